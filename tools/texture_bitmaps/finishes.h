#pragma once

#include "tools/texture_bitmaps/bmp_file.h"

// The four shipped bitmaps, mostly seen as sphere maps (reflections), each size × size.

// Polished gold in a warm studio: bright soft light boxes, a dark horizon band, amber gradients.
Bitmap goldStudio(int size);
// Darker blued steel in a cooler studio; an 8-bit palette bitmap of one tinted ramp.
Bitmap darkSteel(int size);
// Bright silver with a fine turned (lathe) finish of concentric rings.
Bitmap turnedSilver(int size);
// Warm grey rhodium with Geneva stripes, the wavy bands of a watch plate.
Bitmap genevaStripes(int size);
