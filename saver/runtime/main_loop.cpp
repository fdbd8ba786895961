/*
 * Runs the message pump and the drawing from one loop. Pending messages always come first. A frame
 * is drawn only when the queue is empty and the pacer's deadline has passed. The pacer is told a
 * frame started before anything is drawn.
 */
#include "saver/runtime/main_loop.h"

#include "platform/clock.h"
#include "platform/gl_context.h"
#include "platform/message_queue.h"
#include "platform/virtual_keys.h"
#include "saver/runtime/frame_pacing.h"
#include "saver/runtime/runtime_state.h"

int runMainLoop(RuntimeState& state, FrameFunction drawFrame) {
    FramePacer& pacer = framePacer();
    for (;;) {
        platform::Message message;
        if (platform::peekMessage(message)) {
            if (message.kind == platform::MessageKind::Quit) return int(message.wParam);
            platform::dispatchMessage(message);
            continue;
        }
        const int64_t nowNs = platform::monotonicNanoseconds();
        // A message that arrives before the deadline wakes the wait and sends control back to the
        // top, so input is handled at once rather than after the frame.
        if (nowNs < pacer.nextFrameDueNs()) {
            platform::waitForMessage(pacer.nextFrameDueNs());
            continue;
        }
        pacer.frameStarted(nowNs);
        // While inactive (minimised) drawFrame is skipped but Escape is still checked and the
        // buffer is still swapped.
        const bool over = (state.active && !drawFrame(state)) || state.keys[platform::vk::escape];
        if (over) return 0;
        platform::swapBuffers(state.hDC);
    }
}
