#pragma once

#include "glyph_outlines.h"
#include "watch_model.h"

// Model 0, "Varnholt": a gold watch with a 24-hour dial and three sub-dials over open works.
// Built in the dial's own frame (x towards 3 o'clock, y towards 12, z out of the dial) and
// turned at the end so the dial faces +y with 12 o'clock at -z.
WatchModel buildVarnholt(const WatchFonts& fonts);
