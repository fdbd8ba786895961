#pragma once

#include "common/settings.h"
#include "platform/gl_context.h"
#include "platform/resources.h"
#include "saver/model/ms3d_model.h"
#include "saver/runtime/hand_clock.h"
#include "saver/scene/outline_font.h"
#include "saver/scene/scene_view.h"
#include "saver/scene/watch_motion.h"

#include <cstdint>
#include <memory>
#include <vector>

enum class RunMode { Configure = 1, Preview = 2, Saver = 3, Direct = 4 };

// The screensaver's one run-time record, shared by the runtime and the scene; main thread only.
// Each subsystem adds the fields it owns as it lands.
struct RuntimeState {
    bool active = true;
    bool fullscreen = false;
    bool keys[256] = {};
    RunMode runMode = RunMode::Saver;
    uint32_t previewParent = 0;
    // Started by a screensaver host: never full screen, never takes the keyboard focus.
    bool hosted = false;
    // The program file that carries the resources, opened by name.
    const char* moduleFileName = "Quillomb.scr";
    platform::ResourceModule* resourceModule = nullptr;  // "Quillomb.scr"; null: the running image
    platform::WindowHandle hWnd = nullptr;
    platform::DrawSurface hDC = nullptr;
    platform::GlContext hRC = nullptr;
    Settings settingsRecord;
    std::unique_ptr<MS3DModel> model;
    std::unique_ptr<OutlineFont> dateFont;  // built once the GL context exists, freed before it
    WatchMotion motion;

    float secondAngle = 0;
    float minuteAngle = 0;
    float hourAngle = 0;
    float subHourAngle = 0;
    float frameAngle = 0;
    char dateText[4] = {};
    HandSample handSample;  // what the hand timer counts from
    std::vector<Viewport> views;  // one per monitor in a run over the whole desktop
};

// The one instance.
RuntimeState& runtimeState();
