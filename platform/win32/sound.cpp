#include "platform/sound.h"

#include <windows.h>
#include <mmsystem.h>

namespace platform {

// The bytes are a resource of a loaded module and stay in place while the sound loops.
bool playLoopingSound(const void* bytes, size_t size) {
    if (!bytes || size == 0) return false;
    return PlaySoundA(static_cast<const char*>(bytes), nullptr, SND_MEMORY | SND_ASYNC | SND_LOOP);
}

void purgeSounds() { PlaySoundA(nullptr, nullptr, SND_PURGE); }

}  // namespace platform
