/*
 * Tests the settings record's round trip through the store file: readFromRegistry and
 * writeToRegistry run in this process against a temporary config home, while a recorder installed
 * in SetUp captures each message box as "caption: text" and checks that it is an error with an OK
 * button. Tests seed the store through replaceStoredKey or a RegistryChange, and stored reads one
 * raw value back, so expectations can compare exact bytes, including the NUL each text value
 * carries. The cases cover missing keys and values, C-style integer parsing, over-long texts,
 * whole-key replacement, unwritable and locked stores, damaged files and the fallback to
 * system-wide keys under XDG_CONFIG_DIRS.
 */
#include "common/settings.h"

#include "platform/message_box.h"
#include "platform/registry.h"
#include "tests/support/process.h"
#include "tests/support/settings_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <filesystem>
#include <random>
#include <cstring>

namespace {

using testsupport::settingsKeyPath;
// Text of the failure message; the recorder puts the caption, "ERROR", in front of it.
constexpr const char* registryMessage = "Error accessing to registry. Please reinstall application";

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        // Replaces the real message box for the whole test, so messages are counted rather than
        // shown; answering Ok lets the code under test go on.
        platform::setMessageRecorder([this](const std::string& text, const std::string& caption,
                                            platform::MessageIcon icon, platform::MessageButtons buttons) {
            messages.push_back(caption + ": " + text);
            EXPECT_EQ(icon, platform::MessageIcon::Error);
            EXPECT_EQ(buttons, platform::MessageButtons::Ok);
            return platform::MessageAnswer::Ok;
        });
    }
    void TearDown() override {
        // Cleared so no later call reaches a recorder that captured a destroyed fixture.
        platform::setMessageRecorder(nullptr);
    }

    // Raw bytes of one value under the settings key, or "<missing>" when the key or the value is
    // absent; texts come back with their terminating NUL.
    std::string stored(const std::string& name) {
        auto key = platform::RegistryKey::open(settingsKeyPath);
        const platform::RegistryValue* value = key ? key->query(name) : nullptr;
        return value ? std::string(value->bytes.begin(), value->bytes.end()) : "<missing>";
    }

    // Temporary config home holding this test's store.
    testsupport::TempConfigHome config;
    std::vector<std::string> messages;
};

// What a default-constructed Settings holds; the draw mode of 4 belongs to the defaults though it
// is never stored.
void expectDefaults(const Settings& s) {
    EXPECT_STREQ(s.pathToData, "");
    EXPECT_STREQ(s.ReflectionTexture, "");
    EXPECT_EQ(s.isReflected, 0);
    EXPECT_EQ(s.isAnimated, 1);
    EXPECT_EQ(s.isAudioEnabled, 1);
    EXPECT_EQ(s.Speed, 5);
    EXPECT_EQ(s.RotationType, 3);
    EXPECT_EQ(s.resolution, 0);
    EXPECT_EQ(s.WatchType, 0);
    EXPECT_EQ(s.getDrawMode(), 4);
}

TEST_F(SettingsStore, WithoutTheKeyTheReadFailsOnceAndLeavesTheDefaults) {
    // The store holds only a different key, so the settings key itself is absent.
    testsupport::replaceStoredKey({{"resolution", "3"}}, "software\\Zentavo\\Other");
    Settings settings;
    EXPECT_FALSE(readFromRegistry(settings));
    // Exactly one message for the whole read, not one per value.
    EXPECT_EQ(messages, std::vector<std::string>{std::string("ERROR: ") + registryMessage});
    expectDefaults(settings);
}

TEST_F(SettingsStore, OnlyAMissingResolutionFailsTheRead) {
    // Only resolution decides the result; the other missing values read as 0.
    testsupport::replaceStoredKey({{"pathToData", "/data/"}, {"RotationType", "2"}, {"resolution", "7"}});
    Settings settings;
    EXPECT_TRUE(readFromRegistry(settings));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(settings.Speed, 0) << "a missing value reads as 0, not its default";
    EXPECT_EQ(settings.isAnimated, 0);
    EXPECT_EQ(settings.RotationType, 2);
    EXPECT_EQ(settings.resolution, 7);
    EXPECT_STREQ(settings.pathToData, "/data/");

    // Without resolution the read reports failure and shows the message, though the values before
    // it were already filled in.
    testsupport::replaceStoredKey({{"Speed", "8"}});
    Settings partial;
    EXPECT_FALSE(readFromRegistry(partial));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(partial.Speed, 8) << "what was read before the failure stays";
    EXPECT_EQ(partial.resolution, 0);
}

TEST_F(SettingsStore, IntegersAreReadLikeTheCLibraryReadsDecimalText) {
    struct Case {
        std::string text;
        int32_t expected;
    };
    // Worked cases: "12abc" stops at the first non-digit and gives 12, "- 3" has no digit right
    // after the sign and gives 0, and 99999999999 clamps to INT32_MAX.
    const Case cases[] = {
        {"7", 7}, {"   7", 7}, {"\t\n7", 7}, {"-1", -1}, {"+5", 5}, {"12abc", 12}, {"abc", 0}, {"", 0},
        {"- 3", 0}, {"0010", 10}, {"2147483647", INT32_MAX}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
    };
    for (const Case& c : cases) {
        // resolution is stored in every case so the read succeeds and only Speed's parse is under
        // test.
        testsupport::replaceStoredKey({{"Speed", c.text}, {"resolution", "0"}});
        Settings settings;
        ASSERT_TRUE(readFromRegistry(settings));
        EXPECT_EQ(settings.Speed, c.expected) << "text \"" << c.text << "\"";
    }
}

TEST_F(SettingsStore, StoredTypesAreNotCheckedAndLongTextsAreCut) {
    const std::string longText(300, 'L');
    {
        // Writes typed values directly, so each can carry a type writeToRegistry would never use.
        platform::RegistryChange change;
        change.createKey(settingsKeyPath);
        // The bytes 10, 0, 0, 0 are read as text: byte 10 is a newline, skipped as leading
        // whitespace, and the NUL then ends the text, so resolution reads 0.
        change.setValue(settingsKeyPath, "resolution", {platform::registryNumber32, {10, 0, 0, 0}});
        change.setValue(settingsKeyPath, "Speed", {platform::registryBinary, {'6'}});  // no NUL
        // 300 characters with no NUL; only the first 255 fit before the record's terminator.
        change.setValue(settingsKeyPath, "pathToData", {platform::registryText, {longText.begin(), longText.end()}});
        // A text value of only the NUL byte, which reads as empty.
        change.setValue(settingsKeyPath, "ReflectionTexture", {platform::registryText, {0}});
        ASSERT_TRUE(change.commit());
    }
    Settings settings;
    EXPECT_TRUE(readFromRegistry(settings)) << "a number-typed resolution still answers the query";
    EXPECT_EQ(settings.resolution, 0) << "its bytes are no decimal text";
    EXPECT_EQ(settings.Speed, 6);
    EXPECT_EQ(std::string(settings.pathToData), longText.substr(0, 255));
    EXPECT_EQ(settings.pathToData[255], '\0');
}

// A text longer than the record holds is written back byte for byte while the record still
// holds what the read took of it; a text the record changed is written as the record has it.
TEST_F(SettingsStore, TextsTooLongForTheRecordAreKeptUnlessChanged) {
    // 302 characters: a slash, 300 'p' and a slash.
    const std::string path302 = "/" + std::string(300, 'p') + "/";
    const std::string megabyte(1 << 20, 'r');
    // Both texts exceed what the record holds, so textsTooLongForRecord must report both.
    testsupport::replaceStoredKey({{"pathToData", path302}, {"ReflectionTexture", megabyte}, {"resolution", "0"}});
    EXPECT_EQ(textsTooLongForRecord(), (std::vector<std::string>{"ReflectionTexture", "pathToData"}));

    Settings settings;
    ASSERT_TRUE(readFromRegistry(settings));
    // Only Speed changes; the cut texts are still what the read put in the record, so the full
    // stored texts are written back.
    settings.Speed = 9;
    ASSERT_TRUE(writeToRegistry(settings));
    EXPECT_EQ(stored("pathToData"), path302 + '\0');
    EXPECT_EQ(stored("ReflectionTexture"), megabyte + '\0');
    EXPECT_EQ(stored("Speed"), std::string("9\0", 2));

    // Both texts now differ from what the read took, one replaced and one cut to 200 characters,
    // so each is written as the record holds it.
    std::strcpy(settings.pathToData, "/new/");
    settings.ReflectionTexture[200] = '\0';  // its start, cut shorter: a change too
    ASSERT_TRUE(writeToRegistry(settings));
    EXPECT_EQ(stored("pathToData"), std::string("/new/\0", 6));
    EXPECT_EQ(stored("ReflectionTexture"), megabyte.substr(0, 200) + '\0');
    // With both written at record length, none is too long any more.
    EXPECT_TRUE(textsTooLongForRecord().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(SettingsStore, WriteStoresDecimalTextWithItsNulInOneReplacementOfTheKey) {
    // stranger is a value the settings do not know; replacing the whole key drops it.
    testsupport::replaceStoredKey({{"resolution", "1"}, {"stranger", "old"}});
    Settings settings;
    // Values outside what the options accept, such as -3 and 2, are written unchanged as decimal
    // text.
    settings.resolution = 10;
    settings.Speed = -3;
    settings.isReflected = 2;
    std::strcpy(settings.pathToData, "/opt/quillomb/");
    ASSERT_TRUE(writeToRegistry(settings));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(stored("resolution"), std::string("10\0", 3));
    EXPECT_EQ(stored("Speed"), std::string("-3\0", 3));
    EXPECT_EQ(stored("isReflected"), std::string("2\0", 2));
    // The untouched ReflectionTexture is written as the lone NUL.
    EXPECT_EQ(stored("ReflectionTexture"), std::string("\0", 1));
    EXPECT_EQ(stored("pathToData"), std::string("/opt/quillomb/\0", 15));
    EXPECT_EQ(stored("stranger"), "<missing>") << "the key was replaced whole";
    // The file text shows the order in which the values are written and that the NUL is not part
    // of the quoted text.
    std::string file = testsupport::readFile(platform::registryFilePath());
    EXPECT_NE(file.find("\"pathToData\"=\"/opt/quillomb/\"\n\"ReflectionTexture\"=\"\"\n\"RotationType\"=\"3\"\n"
                        "\"WatchType\"=\"0\"\n\"Speed\"=\"-3\"\n\"isAnimated\"=\"1\"\n\"isReflected\"=\"2\"\n"
                        "\"isAudioEnabled\"=\"1\"\n\"resolution\"=\"10\"\n"),
              std::string::npos)
        << file;
}

TEST_F(SettingsStore, AKeyWithSubkeysIsOverwrittenInPlace) {
    // The key first gets a foreign value, then a subkey beneath it.
    testsupport::replaceStoredKey({{"resolution", "1"}, {"stranger", "kept"}});
    testsupport::replaceStoredKey({}, std::string(settingsKeyPath) + "\\Sub");
    Settings settings;
    settings.WatchType = 1;
    // With a subkey present the key is updated value by value, so stranger survives beside the
    // settings values.
    ASSERT_TRUE(writeToRegistry(settings));
    EXPECT_EQ(stored("stranger"), std::string("kept\0", 5));
    EXPECT_EQ(stored("WatchType"), std::string("1\0", 2));
    EXPECT_EQ(stored("resolution"), std::string("0\0", 2));
}

TEST_F(SettingsStore, WrittenRecordsReadBackTheSame) {
    Settings written;
    // Fills the text to 255 characters, the most the record holds before its NUL.
    std::memset(written.pathToData, 'p', 255);
    written.pathToData[255] = '\0';
    std::strcpy(written.ReflectionTexture, "");  // an empty text must not shorten the next one
    written.isReflected = 1;
    written.isAnimated = 0;
    written.isAudioEnabled = 0;
    written.Speed = 10;
    written.RotationType = 4;
    // A negative number checks that the sign survives the decimal round trip.
    written.resolution = -1;
    written.WatchType = 1;
    written.setDrawMode(1);
    ASSERT_TRUE(writeToRegistry(written));
    Settings read;
    ASSERT_TRUE(readFromRegistry(read));
    // All textSize bytes are compared, not only those up to the terminator.
    EXPECT_EQ(std::memcmp(read.pathToData, written.pathToData, Settings::textSize), 0);
    EXPECT_EQ(std::memcmp(read.ReflectionTexture, written.ReflectionTexture, Settings::textSize), 0);
    EXPECT_EQ(read.isReflected, 1);
    EXPECT_EQ(read.isAnimated, 0);
    EXPECT_EQ(read.isAudioEnabled, 0);
    EXPECT_EQ(read.Speed, 10);
    EXPECT_EQ(read.RotationType, 4);
    EXPECT_EQ(read.resolution, -1);
    EXPECT_EQ(read.WatchType, 1);
    EXPECT_EQ(read.getDrawMode(), 4) << "drawMode is never stored";
}

TEST_F(SettingsStore, AStoreThatCannotBeWrittenFailsWithTheMessageAndKeepsTheOldFile) {
    testsupport::replaceStoredKey({{"resolution", "2"}});
    std::string before = testsupport::readFile(platform::registryFilePath());
    // A config home under /dev/null cannot be created, so the write fails; the environment is put
    // back before the file is compared.
    setenv("XDG_CONFIG_HOME", "/dev/null/nowhere", 1);
    EXPECT_FALSE(writeToRegistry(Settings()));
    EXPECT_EQ(messages.size(), 1u);
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    // Resolved again with the restored config home; the failed write must not have touched this
    // file.
    EXPECT_EQ(testsupport::readFile(platform::registryFilePath()), before);
}

// A person may take their time over the message: no other program's read or write waits on it.
TEST_F(SettingsStore, AFailedWriteShowsItsMessageWithTheStoreUnlocked) {
    testsupport::replaceStoredKey({{"resolution", "2"}});
    const std::string store = platform::registryFilePath();
    std::filesystem::remove(store);
    std::filesystem::create_directory(store);  // neither read whole nor replaced
    // Set from inside the recorder, that is, while the message is showing.
    bool lockFree = false;
    platform::setMessageRecorder([&](const std::string&, const std::string&, platform::MessageIcon,
                                     platform::MessageButtons) {
        // Tries to take the lock exclusively without blocking; success while the message is up
        // shows the writer released it first.
        int fd = open((store + ".lock").c_str(), O_RDWR | O_CLOEXEC);
        // A lock file that cannot be opened also counts as not free.
        lockFree = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) close(fd);
        return platform::MessageAnswer::Ok;
    });
    EXPECT_FALSE(writeToRegistry(Settings()));
    EXPECT_TRUE(lockFree);
}

// Hand-edited or damaged store files: what can be read is read, the rest counts as missing.
TEST_F(SettingsStore, DamagedStoreFilesAreReadAsFarAsTheyMakeSense) {
    // Fixed seed, so the junk is the same on every run.
    std::mt19937 random(7);
    std::string junk(10 * 1024 * 1024, '\0');
    for (char& c : junk) c = static_cast<char>(random());
    // Header of the settings key's section; the cases put values under it or break it.
    const std::string section = "[HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0]\n";
    struct Case {
        const char* label;
        std::string file;
        bool readSucceeds;
        int32_t speed;
    };
    // speed is what the read leaves: 5 when the read fails and the defaults stay, 0 when the key
    // is found but Speed cannot be used.
    const Case cases[] = {
        {"binary garbage", junk.substr(0, 4096), false, 5},
        {"ten megabytes of junk before the key", junk + "\n" + section + "\"Speed\"=\"8\"\n\"resolution\"=\"1\"\n", true, 8},
        {"unterminated quotes", section + "\"Speed\"=\"8\n\"resolution\"=\"1\"\n", true, 0},
        {"unknown escapes", section + "\"Speed\"=\"\\q9\"\n\"resolution\"=\"\\x1\"\n", true, 0},
        {"unclosed section", "[HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0\n\"resolution\"=\"1\"\n", false, 5},
        {"empty file", "", false, 5},
    };
    for (const Case& c : cases) {
        // Makes sure the store's directory exists before the file is written.
        std::filesystem::create_directories(config.path() + "/quillomb");
        testsupport::writeFile(platform::registryFilePath(), c.file);
        // Cleared so each case counts only its own messages.
        messages.clear();
        Settings settings;
        EXPECT_EQ(readFromRegistry(settings), c.readSucceeds) << c.label;
        EXPECT_EQ(messages.size(), c.readSucceeds ? 0u : 1u) << c.label;
        EXPECT_EQ(settings.Speed, c.speed) << c.label;
        // The next write replaces the damage with a clean store.
        ASSERT_TRUE(writeToRegistry(settings)) << c.label;
        Settings reread;
        EXPECT_TRUE(readFromRegistry(reread)) << c.label;
        EXPECT_EQ(reread.Speed, c.speed) << c.label;
    }
}

// A system-wide install keeps the key under XDG_CONFIG_DIRS for users who have none of their own.
TEST_F(SettingsStore, WithoutTheUsersKeyTheFirstSystemKeyIsReadWholeAndOnlyTheUsersFileIsWritten) {
    // Stands in for the system config directories: one empty, two holding the key with different
    // values.
    testsupport::TempDir system;
    const std::string empty = system.path() + "/empty", first = system.path() + "/first", second = system.path() + "/second";
    const std::string section = "REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0]\n";
    const std::string firstFile = section + "\"pathToData\"=\"/usr/lib/quillomb/\"\n\"Speed\"=\"7\"\n\"resolution\"=\"0\"\n";
    for (const std::string& dir : {empty, first + "/quillomb", second + "/quillomb"}) std::filesystem::create_directories(dir);
    testsupport::writeFile(first + "/quillomb/user.reg", firstFile);
    testsupport::writeFile(second + "/quillomb/user.reg", section + "\"Speed\"=\"9\"\n\"resolution\"=\"1\"\n");
    const char* outside = std::getenv("XDG_CONFIG_DIRS");
    const std::string before = outside ? outside : "";
    // A relative entry and a directory without the file come before first, and the read must still
    // land on first rather than on second.
    setenv("XDG_CONFIG_DIRS", ("relative/dir:" + empty + ":" + first + ":" + second).c_str(), 1);

    Settings settings;
    EXPECT_TRUE(readFromRegistry(settings));
    EXPECT_TRUE(messages.empty());
    EXPECT_STREQ(settings.pathToData, "/usr/lib/quillomb/");
    EXPECT_EQ(settings.Speed, 7);

    // The dialog's Apply: the user's own file gets the key, the system's stays as it was.
    settings.Speed = 3;
    ASSERT_TRUE(writeToRegistry(settings));
    // The system file is unchanged byte for byte; the new value lives in the user's file.
    EXPECT_EQ(testsupport::readFile(first + "/quillomb/user.reg"), firstFile);
    EXPECT_EQ(stored("Speed"), std::string("3\0", 2));

    // A user's key wins whole: what it lacks is not filled in from the system's.
    testsupport::replaceStoredKey({{"resolution", "2"}});
    Settings mine;
    EXPECT_TRUE(readFromRegistry(mine));
    EXPECT_STREQ(mine.pathToData, "");
    EXPECT_EQ(mine.Speed, 0);
    EXPECT_EQ(mine.resolution, 2);

    // An unset and an empty XDG_CONFIG_DIRS both fall back to /etc/xdg, giving one candidate path.
    unsetenv("XDG_CONFIG_DIRS");
    EXPECT_EQ(platform::systemRegistryFilePaths(), std::vector<std::string>{"/etc/xdg/quillomb/user.reg"});
    setenv("XDG_CONFIG_DIRS", "", 1);
    EXPECT_EQ(platform::systemRegistryFilePaths(), std::vector<std::string>{"/etc/xdg/quillomb/user.reg"});
    // Puts the outside value back; a variable that was unset comes back empty, which resolves the
    // same way.
    setenv("XDG_CONFIG_DIRS", before.c_str(), 1);
}

}  // namespace
