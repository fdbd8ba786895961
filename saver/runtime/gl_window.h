#pragma once

#include <cstdint>

// The hand timer: its ticks reach the window procedure as timer messages with this identifier.
constexpr uintptr_t handTimerId = 0x4000;
constexpr unsigned handTimerPeriodMs = 100;

// Opens the run's GL window as `runMode` and `fullscreen` ask: display mode, window, visual,
// context, projection, GL states and the hand timer. On false it has shown its message and
// undone what it did.
bool openGlWindow(const char* title, int width, int height, int bits);

// Undoes openGlWindow step by step, each step on its own; safe on a half-opened window.
void closeGlWindow();

// Viewport and projection for a client area of width × height. A run over the whole desktop
// takes the monitors' views in it: one view is set here, several by each frame.
void resizeScene(int width, int height);

// The fixed GL states of every frame; needs a current context.
bool setupGlState();
