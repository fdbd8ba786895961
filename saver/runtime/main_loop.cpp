#include "saver/runtime/main_loop.h"

#include "platform/gl_context.h"
#include "platform/message_queue.h"
#include "platform/virtual_keys.h"
#include "saver/runtime/runtime_state.h"

int runMainLoop(RuntimeState& state, FrameFunction drawFrame) {
    for (;;) {
        platform::Message message;
        if (platform::peekMessage(message)) {
            if (message.kind == platform::MessageKind::Quit) return int(message.wParam);
            platform::dispatchMessage(message);
            continue;
        }
        const bool over = (state.active && !drawFrame(state)) || state.keys[platform::vk::escape];
        if (over) return 0;
        platform::swapBuffers(state.hDC);
    }
}
