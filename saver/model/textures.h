#pragma once

#include "saver/model/bitmap_decoder.h"

#include <cstdint>

class Model;

// The texture pass: each material that names a bitmap gets a new GL texture made from that file
// in the model's texture directory (0 when none could be made); a material with no name gets 0
// and no file is touched. With no rendering context current every texture stays 0, though each
// bitmap is still found and decoded.
void loadModelTextures(Model& model);

// Uploads the bitmap that `textureName` names (".\name.bmp": from its third character, at most 20
// characters, in `directory`) as a new texture, left bound; 0 when none was made.
uint32_t loadTextureFile(const char* directory, const char* textureName);

// The decoded bitmap at `path`; none, without a message, when the file cannot be opened.
RGBImagePtr openBitmapFile(const char* path);
