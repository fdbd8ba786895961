/*
 * Plays the tick in a loop from a resource of the opened module and stops every sound at shutdown.
 * Only a failed play is reported; a missing module or disabled audio is silent.
 */
#include "saver/runtime/tick_sound.h"

#include "platform/message_box.h"
#include "platform/sound.h"

namespace {

constexpr char soundResourceType[] = "SOUND";
constexpr uint32_t tickResourceId = 131;

bool playTickResource(platform::ResourceModule* module) {
    const platform::ResourceEntry* resource = platform::findResource(module, soundResourceType, tickResourceId);
    if (!resource) return false;
    const void* bytes = platform::lockResource(platform::loadResource(module, resource));
    return platform::playLoopingSound(bytes, platform::resourceSize(module, resource));
}

}  // namespace

void startTickSound(const RuntimeState& state) {
    // A null module skips sound entirely, even though model loading falls back to the running
    // image in that case.
    if (state.settingsRecord.isAudioEnabled == 0 || state.resourceModule == nullptr) return;
    if (!playTickResource(state.resourceModule)) {
        platform::showMessageBox("Sound error", "ERROR", platform::MessageIcon::Warning);
    }
}

void stopAllSounds() { platform::purgeSounds(); }
