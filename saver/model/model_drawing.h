#pragma once

#include "saver/model/model.h"

#include <cstdint>

// Draws group `groupIndex` of `model` (every group in file order for -1) in immediate mode with
// its material and texture, as primitive `drawMode` (GL_POINTS, GL_LINES or GL_TRIANGLES), with
// sphere-map texture coordinates when `sphereMap` is non-zero. Leaves the material, the bound
// texture and the texture-coordinate generation as the last group set them; only the enable of
// 2D texturing is put back. A group index outside the model draws nothing.
void drawModelGroup(const Model& model, int32_t groupIndex, int32_t sphereMap, int32_t drawMode);

// The group's material and texture (none for a group without a material), as a group draw sets
// them.
void applyMaterial(const Model& model, const ModelGroup& group);
// Sphere-map texture-coordinate generation on for a non-zero `sphereMap`, else off.
void applySphereMap(int32_t sphereMap);
