#include "saver/model/textures.h"

#include "platform/file_mapping.h"
#include "saver/model/model.h"

#include <GL/gl.h>

#include <cstring>

namespace {

constexpr size_t pathBufferSize = 256;
constexpr size_t skippedNameCharacters = 2;  // ".\" in every shipped name
constexpr size_t maxFileNameCharacters = 20;
// The longest data directory that still leaves room for a whole file name and the terminator.
constexpr size_t maxPathToData = pathBufferSize - 1 - maxFileNameCharacters;

// `pathToData` followed by the texture name from its third character, at most 20 characters of
// it; false when the name has no third character or the directory leaves no room for the name.
bool buildTexturePath(const char* pathToData, const char* textureName, char (&path)[pathBufferSize]) {
    size_t directoryLength = strnlen(pathToData, pathBufferSize);
    if (strnlen(textureName, skippedNameCharacters) < skippedNameCharacters || directoryLength > maxPathToData) {
        return false;
    }
    std::memcpy(path, pathToData, directoryLength);
    const char* fileName = textureName + skippedNameCharacters;
    std::memcpy(path + directoryLength, fileName, strnlen(fileName, maxFileNameCharacters));
    return true;
}

// Without a current context the query leaves the limit at 0 and only the decoder's own memory
// bound applies; with one, the driver must take the size, which its proxy texture tells.
bool fitsCurrentContext(int64_t width, int64_t height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize <= 0) return true;
    if (width > maxSize || height > maxSize) return false;
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, 3, GLsizei(width), GLsizei(height), 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    GLint proxyWidth = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &proxyWidth);
    return proxyWidth != 0;
}

// A new texture of the image, left bound; 0 when no rendering context is current, where the GL
// calls do nothing and leave the name untouched.
uint32_t uploadTexture(const RGBImage& image) {
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) {
        return 0;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are packed without filler, so the GL must not look for 4-byte aligned rows; the
    // caller's alignment comes back afterwards.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image.width, image.height, 0, GL_RGB, GL_UNSIGNED_BYTE, image.pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

}  // namespace

void loadModelTextures(Model& model) {
    for (int32_t i = 0; i < model.numMaterials; ++i) {
        ModelMaterial& material = model.materials[i];
        material.texture = material.textureFileName.empty()
                               ? 0
                               : loadTextureFile(model.textureDirectory.c_str(), material.textureFileName.c_str());
    }
}

uint32_t loadTextureFile(const char* directory, const char* textureName) {
    char path[pathBufferSize] = {};
    if (!buildTexturePath(directory, textureName, path)) {
        return 0;
    }
    RGBImagePtr image = openBitmapFile(path);
    return image ? uploadTexture(*image) : 0;
}

RGBImagePtr openBitmapFile(const char* path) {
    // A directory, a FIFO or a device is no bitmap that could be opened: missing, as it were.
    return platform::opensAsRegularFile(path) ? decodeBitmapFile(path, fitsCurrentContext) : nullptr;
}
