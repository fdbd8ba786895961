/*
 * Tests the resource lookup API against the test program itself, whose image carries a small
 * resource table. checkTestResources holds the shared expectations and runs both on the running
 * image (a null module) and on a copy of the program opened as a file. Further tests trace how a
 * bare program name is searched for and how damaged or foreign files are refused. Each lookup goes
 * through findResource, then loadResource, lockResource and resourceSize, and a module from
 * loadResourceModule is released with freeResourceModule.
 */
#include "platform/resources.h"
#include "tests/support/process.h"
#include "tests/support/surroundings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unistd.h>

namespace {

// The expected content of TESTTEXT 1 in the test program's table.
const std::string textResource = "Quillomb resource test\n";

// Returns a marker for a missing entry, so an empty resource (TESTTEXT 2 gives "") stays distinct
// from an absent one.
std::string resourceText(platform::ResourceModule* module, const char* type, uint32_t id) {
    const platform::ResourceEntry* entry = platform::findResource(module, type, id);
    if (!entry) return "<missing>";
    const void* bytes = platform::lockResource(platform::loadResource(module, entry));
    return std::string(static_cast<const char*>(bytes), platform::resourceSize(module, entry));
}

void checkTestResources(platform::ResourceModule* module) {
    EXPECT_EQ(resourceText(module, "TESTTEXT", 1), textResource);
    EXPECT_EQ(resourceText(module, "testText", 1), textResource) << "type names ignore case";
    // An entry may exist and hold zero bytes.
    EXPECT_EQ(resourceText(module, "TESTTEXT", 2), "");
    // Only the first ten bytes of the model are compared.
    EXPECT_EQ(resourceText(module, "WATCHMODELS", 129).substr(0, 10), "MS3D000000");
    EXPECT_EQ(resourceText(module, "TESTTEXT", 3), "<missing>");
    // A type name that is a prefix of a real one must find nothing.
    EXPECT_EQ(resourceText(module, "TESTTEX", 1), "<missing>");
    // Model 132 is not in the test program's table, so it must be missing here.
    EXPECT_EQ(resourceText(module, "WATCHMODELS", 132), "<missing>");
}

TEST(Resources, FromTheRunningImage) {
    // A null module means the running image.
    checkTestResources(nullptr);
    // Null arguments give null or zero instead of a crash.
    EXPECT_EQ(platform::findResource(nullptr, nullptr, 1), nullptr);
    EXPECT_EQ(platform::lockResource(platform::loadResource(nullptr, nullptr)), nullptr);
    EXPECT_EQ(platform::resourceSize(nullptr, nullptr), 0u);
}

TEST(Resources, FromAProgramFile) {
    testsupport::TempDir dir;
    std::string copy = dir.path() + "/copy.scr";
    // A copy under another name, so the module is read from a file that is not the running
    // executable.
    testsupport::writeFile(copy, testsupport::readFile(testsupport::ownProgramPath()));
    platform::ResourceModule* module = platform::loadResourceModule(copy.c_str());
    ASSERT_NE(module, nullptr);
    checkTestResources(module);
    // The bytes lie in the file's mapping, not in the running image.
    const void* inFile = platform::lockResource(
        platform::loadResource(module, platform::findResource(module, "TESTTEXT", 1)));
    const void* inImage = platform::lockResource(
        platform::loadResource(nullptr, platform::findResource(nullptr, "TESTTEXT", 1)));
    // Different addresses show that the bytes came from the file's mapping.
    EXPECT_NE(inFile, inImage);
    EXPECT_TRUE(platform::freeResourceModule(module));
    // Freeing a null module reports failure.
    EXPECT_FALSE(platform::freeResourceModule(nullptr));
}

// The search for a bare name: the program's directory, then the current directory, then PATH.
// A program file with our table and one without (an ELF program of the system) tell the
// places apart: the first file found decides, and one without our table opens as no module.
TEST(Resources, SearchOrderForABareName) {
    // firstOnPath stays empty, so the search must also pass over a PATH entry that lacks the file.
    testsupport::TempDir cwd, firstOnPath, secondOnPath;
    // The process id keeps concurrent runs from colliding on the name.
    std::string name = "quillomb-probe-" + std::to_string(getpid()) + ".scr";
    std::string withTable = testsupport::readFile(testsupport::ownProgramPath());
    std::string withoutTable = testsupport::readFile("/bin/true");
    // Placed beside the test program, the program's directory, and removed at the end.
    std::string programDirCopy = testsupport::ownProgramPath().substr(0, testsupport::ownProgramPath().rfind('/')) + "/" + name;

    struct Case {
        const char* name;
        const char* programDir;  // contents placed in each place, null for none
        const char* currentDir;
        const char* secondPathDir;
        const char* expected;  // "table" or "none"
    };
    // "current directory before PATH" expects none: the table-less file in the current directory
    // wins although PATH holds one with the table.
    const Case cases[] = {
        {"nowhere", nullptr, nullptr, nullptr, "none"},
        {"only on PATH", nullptr, nullptr, "table", "table"},
        {"current directory before PATH", nullptr, "no table", "table", "none"},
        {"program directory before current directory", "table", "no table", nullptr, "table"},
        {"program directory before PATH", "no table", nullptr, "table", "none"},
    };
    auto place = [&](const std::string& path, const char* what) {
        // Unlinking first keeps a file from the previous case from deciding this one.
        unlink(path.c_str());
        if (what) testsupport::writeFile(path, std::string(what) == "table" ? withTable : withoutTable);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(programDirCopy, c.programDir);
        place(cwd.path() + "/" + name, c.currentDir);
        place(secondOnPath.path() + "/" + name, c.secondPathDir);
        // The current directory and a PATH listing firstOnPath before secondOnPath hold only for
        // this case.
        testsupport::Surroundings surroundings(cwd.path(), firstOnPath.path() + ":" + secondOnPath.path());
        platform::ResourceModule* module = platform::loadResourceModule(name.c_str());
        std::string found = module && platform::findResource(module, "TESTTEXT", 1) ? "table" : "none";
        // Any module that opens must have the table, found through TESTTEXT 1.
        EXPECT_TRUE(!module || found == "table") << "a module without resources";
        EXPECT_EQ(found, c.expected);
        platform::freeResourceModule(module);
    }
    unlink(programDirCopy.c_str());
}

// Damaged program files open as no module, never a crash.
TEST(Resources, DamagedProgramFiles) {
    std::string program = testsupport::readFile(testsupport::ownProgramPath());
    // Built at run time, so that the search cannot stop at a literal of this test.
    std::string tableStart("SERQ");
    std::reverse(tableStart.begin(), tableStart.end());
    tableStart += std::string("\x03\0\0\0", 4) + "TESTTEXT";
    // The table is found by its reversed marker, an entry count of three and the first entry's
    // type name.
    size_t table = program.find(tableStart);
    ASSERT_NE(table, std::string::npos);
    // The first entry starts 8 bytes in: the 4-byte marker, then the 4-byte count.
    size_t firstEntry = table + 8;
    // Each patch works on a copy, so every case starts from the unchanged program.
    auto patched = [&](size_t offset, const std::string& bytes) {
        std::string copy = program;
        copy.replace(offset, bytes.size(), bytes);
        return copy;
    };
    // Written over a count, offset or size field so that it points far past what the file holds.
    const std::string huge("\xFF\xFF\xFF\x7F", 4);
    struct Case {
        const char* name;
        std::string contents;
    };
    // Each case is cut short or has one field broken, and every one must be refused with a null
    // module.
    const Case cases[] = {
        {"empty file", ""},
        {"text file", "not a program\n"},
        {"ELF identifier only", program.substr(0, 16)},
        {"cut after the ELF header", program.substr(0, 64)},
        {"cut in half", program.substr(0, program.size() / 2)},
        {"section headers beyond the end", patched(0x28, std::string("\xFF\xFF\xFF\xFF\0\0\0\0", 8))},
        {"table entry count too large", patched(table + 4, huge)},
        {"resource offset beyond the table", patched(firstEntry + 36, huge)},
        {"resource size beyond the table", patched(firstEntry + 40, huge)},
        {"type without terminator", patched(firstEntry, std::string(32, 'T'))},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.path() + "/damaged.scr";
        testsupport::writeFile(path, c.contents);
        EXPECT_EQ(platform::loadResourceModule(path.c_str()), nullptr);
    }
    // A directory and a null path are refused as well.
    EXPECT_EQ(platform::loadResourceModule(dir.path().c_str()), nullptr) << "a directory";
    EXPECT_EQ(platform::loadResourceModule(nullptr), nullptr);
}

}  // namespace
