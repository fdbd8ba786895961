/*
 * Packs the shared record into the scene's FrameInput. Motion and frameAngle go by reference, so
 * drawFrame advances them in place.
 */
#include "saver/runtime/run_frame.h"

#include "saver/runtime/runtime_state.h"
#include "saver/scene/scene_frame.h"

bool drawRunFrame(RuntimeState& state) {
    const HandAngles hands{state.secondAngle, state.minuteAngle, state.hourAngle, state.subHourAngle};
    return drawFrame({state.settingsRecord, state.model.get(), state.dateFont.get(), state.dateText, hands,
                      state.motion, state.frameAngle, state.views});
}
