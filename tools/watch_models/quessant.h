#pragma once

#include "glyph_outlines.h"
#include "watch_model.h"

// Model 1, "Quessant": a skeleton watch whose dial faces +z with 12 o'clock at +y, its
// gear train showing between the chapter ring and the centre.
WatchModel buildQuessant(const WatchFonts& fonts);
