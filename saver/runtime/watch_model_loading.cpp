/*
 * Creates the model and opens the resource module, then loads the model from the in-memory
 * resource bytes. WatchType picks the resource. freeResourceModule undoes the opening at shutdown.
 */
#include "saver/runtime/watch_model_loading.h"

#include "platform/message_box.h"

#include <cstring>
#include <iterator>

namespace {

constexpr char modelResourceType[] = "WATCHMODELS";
// Resource id of the model, indexed by WatchType.
constexpr uint32_t modelResourceIds[] = {129, 132};

bool loadModelResource(RuntimeState& state) {
    int32_t watchType = state.settingsRecord.WatchType;
    // Only WatchType 0 (resource 129) and 1 (resource 132) are accepted; any other value fails
    // before any look-up.
    if (watchType < 0 || watchType >= static_cast<int32_t>(std::size(modelResourceIds))) return false;
    const platform::ResourceEntry* resource =
        platform::findResource(state.resourceModule, modelResourceType, modelResourceIds[watchType]);
    if (!resource) return false;
    const void* bytes = platform::lockResource(platform::loadResource(state.resourceModule, resource));
    // No file name is given, so the model is read from the resource's bytes and size alone.
    return state.model->load(nullptr, bytes, platform::resourceSize(state.resourceModule, resource));
}

}  // namespace

bool loadWatchModel(RuntimeState& state) {
    state.model = std::make_unique<MS3DModel>();
    const char* dataDirectory = state.settingsRecord.pathToData;
    // strnlen bounds the copy by textSize, so a path that fills the field without a NUL still
    // stays inside it.
    state.model->textureDirectory.assign(dataDirectory, strnlen(dataDirectory, Settings::textSize));
    // May yield null; the look-ups below are passed that null unchanged.
    state.resourceModule = platform::loadResourceModule(state.moduleFileName);
    if (loadModelResource(state)) return true;
    platform::showMessageBox("Couldn't load the watch model", "Error", platform::MessageIcon::Error);
    return false;
}

void freeResourceModule(RuntimeState& state) {
    platform::freeResourceModule(state.resourceModule);
    // Reset to null, so later readers such as startTickSound see no module.
    state.resourceModule = nullptr;
}
