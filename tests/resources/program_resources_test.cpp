/*
 * Checks that the built screensaver program carries each generated asset byte for byte. The
 * program file is opened as a resource module, and each asset is looked up by its type name and
 * numeric id. Its locked bytes, cut to the resource's size, are compared with the asset file in
 * the build tree.
 */
#include "platform/resources.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Quillomb.scr carries the generated assets byte for byte, found through its file.
TEST(ProgramResources, QuillombCarriesTheGeneratedAssets) {
    struct Asset {
        const char* type;
        uint32_t id;
        const char* file;
    };
    const Asset assets[] = {
        {"SOUND", 131, "tick.wav"},
        {"WATCHMODELS", 129, "watch0.ms3d"},
        {"WATCHMODELS", 132, "watch1.ms3d"},

    };
    platform::ResourceModule* module = platform::loadResourceModule(QUILLOMB_SCR_PATH);
    ASSERT_NE(module, nullptr);
    for (const Asset& asset : assets) {
        SCOPED_TRACE(asset.file);
        const platform::ResourceEntry* resource = platform::findResource(module, asset.type, asset.id);
        ASSERT_NE(resource, nullptr);
        const void* bytes = platform::lockResource(platform::loadResource(module, resource));
        // The length comes from resourceSize, so any NUL bytes inside the binary assets are kept.
        std::string carried(static_cast<const char*>(bytes), platform::resourceSize(module, resource));
        EXPECT_TRUE(carried == testsupport::readFile(std::string(QUILLOMB_BINARY_DIR) + "/assets/" + asset.file));
    }
    platform::freeResourceModule(module);
}

}  // namespace
