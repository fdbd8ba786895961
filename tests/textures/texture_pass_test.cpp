#include "saver/model/textures.h"

#include "common/settings.h"
#include "platform/gl_context.h"
#include "saver/model/ms3d_model.h"
#include "tests/support/ms3d_builder.h"
#include "tests/support/process.h"
#include "tests/support/x_server.h"
#include "tests/textures/bmp_writer.h"
#include "tests/textures/message_log.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string shippedBitmaps = QUILLOMB_BINARY_DIR "/assets/";
const char unknownFormat[] = "Error: Unknown DIB file format.";

// A rendering context on the whole screen of the test's own X server, current while alive.
class CurrentGlContext {
public:
    CurrentGlContext() {
        testsupport::requireXServer();
        surface_ = platform::getDrawSurface(nullptr);
        context_ = surface_ ? platform::createGlContext(surface_) : nullptr;
        current_ = context_ && platform::makeCurrent(surface_, context_);
    }
    ~CurrentGlContext() {
        platform::makeCurrent(nullptr, nullptr);
        if (context_) platform::deleteGlContext(context_);
        if (surface_) platform::releaseDrawSurface(surface_);
    }
    bool isCurrent() const { return current_; }

private:
    platform::DrawSurface surface_ = nullptr;
    platform::GlContext context_ = nullptr;
    bool current_ = false;
};

// A bitmap file with a 108-byte header: found, but not decoded.
std::string unknownFormatFile() { return bmptest::bmpHeaders(108, 2, 2, 24, 0, 0, 122) + std::string(84, '\0'); }

// A model whose materials name these textures in `directory`, each holding a stale texture name.
MS3DModel modelNaming(const std::vector<std::string>& names, const std::string& directory) {
    MS3DModel model;
    model.textureDirectory = directory;
    model.numMaterials = int32_t(names.size());
    model.materials.reset(new ModelMaterial[names.size()]);
    for (size_t i = 0; i < names.size(); ++i) {
        model.materials[i].textureFileName = names[i];
        model.materials[i].texture = 77;
    }
    return model;
}

// The shipped bitmaps, a missing one, an empty name, an undecodable one, and Gold and Jewels
// naming the same file.
std::vector<std::string> passNames() {
    return {".\\gold-Modified.bmp", "", ".\\missing.bmp", ".\\broken.bmp", ".\\gold-Modified.bmp",
            ".\\dark_me-Modified.bmp", ".\\me1.bmp", ".\\me2.bmp"};
}

std::string dataDirectoryWithBitmaps(const testsupport::TempDir& dir) {
    for (const char* name : {"gold-Modified.bmp", "dark_me-Modified.bmp", "me1.bmp", "me2.bmp"}) {
        std::filesystem::copy_file(shippedBitmaps + name, dir.path() + "/" + name);
    }
    testsupport::writeFile(dir.path() + "/broken.bmp", unknownFormatFile());
    return dir.path() + "/";
}

std::vector<uint8_t> texturePixels(uint32_t texture) {
    GLint width = 0, height = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> pixels(size_t(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::vector<uint8_t> decodedPixels(const std::string& path) {
    RGBImagePtr image = decodeBitmapFile(path.c_str());
    return image ? std::vector<uint8_t>(image->pixels, image->pixels + size_t(image->width) * image->height * 3)
                 : std::vector<uint8_t>{};
}

GLint textureParameter(GLenum parameter) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

}  // namespace

TEST(TexturePass, WithNoContextEveryTextureIsZeroAndUndecodableBitmapsAreStillReported) {
    testsupport::TempDir dir;
    MS3DModel model = modelNaming(passNames(), dataDirectoryWithBitmaps(dir));
    MessageLog log;

    loadModelTextures(model);

    for (int32_t i = 0; i < model.numMaterials; ++i) {
        EXPECT_EQ(model.materials[i].texture, 0u) << model.materials[i].textureFileName;
    }
    EXPECT_EQ(log.messages, std::vector<std::string>{unknownFormat});
}

TEST(TexturePass, InGlSetUpEachMaterialNamingADecodableBitmapGetsItsOwnTexture) {
    testsupport::TempDir dir;
    const std::string directory = dataDirectoryWithBitmaps(dir);
    MS3DModel model = modelNaming(passNames(), directory);
    MessageLog log;

    loadModelTextures(model);  // as at the end of the load, before the window exists
    CurrentGlContext gl;
    ASSERT_TRUE(gl.isCurrent());
    loadModelTextures(model);  // as in GL set-up
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);

    const ModelMaterial* m = model.materials.get();
    EXPECT_NE(m[0].texture, 0u);
    EXPECT_EQ(m[1].texture, 0u);
    EXPECT_EQ(m[2].texture, 0u);
    EXPECT_EQ(m[3].texture, 0u);
    EXPECT_NE(m[4].texture, 0u);
    EXPECT_NE(m[4].texture, m[0].texture);
    EXPECT_EQ(GLuint(bound), m[7].texture) << "the last texture made stays bound";
    EXPECT_EQ(alignment, 4) << "the unpack alignment comes back";
    EXPECT_EQ(log.messages, (std::vector<std::string>{unknownFormat, unknownFormat}));

    const char* files[] = {"gold-Modified.bmp", "", "", "", "gold-Modified.bmp", "dark_me-Modified.bmp", "me1.bmp", "me2.bmp"};
    for (int i : {0, 4, 5, 6, 7}) {
        SCOPED_TRACE(files[i]);
        ASSERT_NE(m[i].texture, 0u);
        EXPECT_EQ(texturePixels(m[i].texture), decodedPixels(directory + files[i]));
        EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    }
}

// The texture directory belongs to the model's owner: the load that ends with the texture pass
// looks there, and neither a load nor a refused one forgets it.
TEST(TexturePass, ALoadKeepsTheDirectoryItsTexturesComeFrom) {
    CurrentGlContext gl;
    ASSERT_TRUE(gl.isCurrent());
    const std::string bytes = testsupport::Ms3dBuilder::oneTriangle().bytes();  // names gold-Modified.bmp
    MS3DModel model;
    model.textureDirectory = shippedBitmaps;

    ASSERT_TRUE(model.load(nullptr, bytes.data(), uint32_t(bytes.size())));
    EXPECT_NE(model.materials[0].texture, 0u);
    EXPECT_EQ(model.textureDirectory, shippedBitmaps);
    EXPECT_FALSE(model.load(nullptr, bytes.data(), 3));
    EXPECT_EQ(model.textureDirectory, shippedBitmaps);
}

TEST(TexturePass, RowsOfAnyWidthUploadWhole) {
    // 5 pixels of 3 bytes: rows that are not a multiple of 4 bytes long.
    bmptest::Picture picture;
    picture.width = 5;
    picture.height = 3;
    picture.palette = {{10, 20, 30}, {200, 150, 100}, {0, 255, 0}};
    picture.indices = {0, 1, 2, 1, 0, 2, 2, 1, 0, 0, 1, 1, 1, 2, 2};
    testsupport::TempDir dir;
    testsupport::writeFile(dir.path() + "/five.bmp", bmptest::writeBmp(picture, bmptest::BmpForm{}));
    CurrentGlContext gl;
    ASSERT_TRUE(gl.isCurrent());

    uint32_t texture = loadTextureFile((dir.path() + "/").c_str(), ".\\five.bmp");

    ASSERT_NE(texture, 0u);
    EXPECT_EQ(texturePixels(texture), picture.rgbRows());
}

namespace {

struct NameCase {
    const char* name;
    bool found;  // the bitmap in the data directory was opened (it shows its message)
};

const NameCase nameCases[] = {
    {".\\dark_me-Modified.bmp", true},
    {"XYdark_me-Modified.bmp", true},                  // the first two characters, whatever they are
    {".\\dark_me-Modified.bmp.old", true},             // cut after twenty characters
    {".\\dark_me-Modified.bm", false},
    {".\\", false},                                    // the data directory itself
    {".", false},
};

}  // namespace

TEST(TexturePass, TheNameFromItsThirdCharacterForTwentyCharactersNamesTheFile) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.path() + "/dark_me-Modified.bmp", unknownFormatFile());
    const std::string directory = dir.path() + "/";
    for (const NameCase& c : nameCases) {
        SCOPED_TRACE(c.name);
        // Exactly the name's bytes on the heap, so that reading past its end is caught.
        std::unique_ptr<char[]> name(new char[std::strlen(c.name) + 1]);
        std::strcpy(name.get(), c.name);
        MessageLog log;
        EXPECT_EQ(loadTextureFile(directory.c_str(), name.get()), 0u);
        EXPECT_EQ(log.messages.size(), c.found ? 1u : 0u);
    }
}

TEST(TexturePass, ADataDirectoryLeavingNoRoomForTheNameGivesNoTexture) {
    testsupport::TempDir dir;
    // Directories whose paths, with their final separator, are 235 and 236 characters long.
    for (size_t length : {size_t(235), size_t(236)}) {
        SCOPED_TRACE(length);
        std::string directory = dir.path() + "/" + std::string(length - dir.path().size() - 2, 'd') + "/";
        ASSERT_EQ(directory.size(), length);
        std::filesystem::create_directory(directory);
        testsupport::writeFile(directory + "dark_me-Modified.bmp", unknownFormatFile());
        MessageLog log;
        EXPECT_EQ(loadTextureFile(directory.c_str(), ".\\dark_me-Modified.bmp"), 0u);
        EXPECT_EQ(log.messages.size(), length == 235 ? 1u : 0u);
    }
    // A whole settings text without its terminator, alone on the heap so that reading past it
    // is caught.
    std::unique_ptr<char[]> unterminated(new char[Settings::textSize]);
    std::memset(unterminated.get(), 'x', Settings::textSize);
    MessageLog log;
    EXPECT_EQ(loadTextureFile(unterminated.get(), ".\\me1.bmp"), 0u);
    EXPECT_TRUE(log.messages.empty());
}

namespace {

struct SizeCase {
    const char* name;
    std::string file;
    const char* message;  // nullptr: the texture is made
};

// A 24-bit bitmap of `width` × `height` black pixels.
std::string blackBitmap(int32_t width, int32_t height) {
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    return bmptest::bmpHeaders(40, width, height, 24, 0, 0, 54) + std::string(stride * size_t(height), '\0');
}

}  // namespace

// The driver's largest texture side here is 16384; beyond it, or beyond the decoder's memory
// bound, the bitmap fails as one that cannot be decoded, before its pixels are decoded.
TEST(TexturePass, SizesTheDriverCannotTakeFailAsUndecodableBitmaps) {
    const char conversionError[] = "Error: Image file conversion error.";
    const std::string rle8Header = bmptest::bmpHeaders(40, 1, 50000000, 8, 1, 0, 1078);
    const SizeCase cases[] = {
        {"16384 wide", blackBitmap(16384, 1), nullptr},
        {"16385 wide", blackBitmap(16385, 1), conversionError},
        {"16385 high", blackBitmap(1, 16385), conversionError},
        {"RLE8 of 1 by 50,000,000 in 1080 bytes", rle8Header + std::string(1024, '\0') + std::string("\0\1", 2),
         conversionError},
    };
    testsupport::TempDir dir;
    const std::string directory = dir.path() + "/";
    CurrentGlContext gl;
    ASSERT_TRUE(gl.isCurrent());
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    ASSERT_EQ(maxSize, 16384) << "the cases are made for llvmpipe's limit";
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(dir.path() + "/size.bmp", c.file);
        MessageLog log;
        const uint32_t texture = loadTextureFile(directory.c_str(), ".\\size.bmp");
        EXPECT_EQ(texture != 0, c.message == nullptr);
        EXPECT_EQ(log.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// A FIFO, a directory or a device where a bitmap should be is missing, as it were: no texture,
// no message, and no wait for a writer that never comes.
TEST(TexturePass, DataFilesThatAreNotRegularFilesAreMissing) {
    testsupport::TempDir dir;
    ASSERT_EQ(mkfifo((dir.path() + "/fifo.bmp").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path() + "/folder.bmp");
    std::filesystem::create_symlink("/dev/zero", dir.path() + "/zero.bmp");
    const std::string directory = dir.path() + "/";
    for (const char* name : {".\\fifo.bmp", ".\\folder.bmp", ".\\zero.bmp"}) {
        SCOPED_TRACE(name);
        MessageLog log;
        auto load = std::async(std::launch::async, [&] { return loadTextureFile(directory.c_str(), name); });
        if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let the waiting open go on, so that the test can end.
            close(open((dir.path() + "/fifo.bmp").c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << "the texture pass waits on the file";
        }
        EXPECT_EQ(load.get(), 0u);
        EXPECT_TRUE(log.messages.empty()) << log.messages.front();
    }
}
