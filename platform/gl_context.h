#pragma once

#include "platform/window.h"

namespace platform {

// Where GL draws: the inside of one of our windows, or the whole screen (the root window).
struct DrawSurfaceRecord;
using DrawSurface = DrawSurfaceRecord*;

struct GlContextRecord;
using GlContext = GlContextRecord*;

// An X visual id; 0 means none.
using PixelFormat = unsigned long;

// The surface of the window, or of the whole screen for a null window; null when there is no
// X server or no such window.
DrawSurface getDrawSurface(WindowHandle window);
// Releasing the whole screen's surface gives the screen its own background back.
bool releaseDrawSurface(DrawSurface surface);

// The surface's own visual when it can be drawn with GL as the request asks (RGBA, double
// buffered as asked, a depth buffer of at least the bits asked); 0 otherwise. X fixes a
// window's visual when the window is made, so this finds rather than chooses.
PixelFormat choosePixelFormat(DrawSurface surface, const PixelFormatRequest& request);
// True when the surface has that visual.
bool setPixelFormat(DrawSurface surface, PixelFormat format);

// A direct-rendering context for the surface's visual; null on failure.
GlContext createGlContext(DrawSurface surface);
// With both null, leaves no context current.
bool makeCurrent(DrawSurface surface, GlContext context);
bool deleteGlContext(GlContext context);

void swapBuffers(DrawSurface surface);

// Asks for `interval` vertical retraces between swaps where the GLX extensions list swap
// control; false, changing nothing, where they do not.
bool setSwapInterval(DrawSurface surface, int interval);

}  // namespace platform
