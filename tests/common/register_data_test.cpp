/*
 * Runs the register-data program as a child process against a temporary config home and checks the
 * settings store it leaves behind, reading it back with readFromRegistry in this process. The
 * fixture's registerData sets only XDG_CONFIG_HOME for the child, so each test starts from an
 * empty store of its own. The cases cover a fresh install, a reinstall that keeps present values
 * and then leaves the file untouched, refused folders and stores, and stores that cannot be read
 * whole, which must stay unchanged as statOf sees them.
 */
#include "common/settings.h"
#include "platform/message_box.h"
#include "tests/support/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::settingsKeyPath;

// User and group id given to chown and to setpriv for the case that must run as an ordinary user;
// both places must use the same number.
constexpr uid_t nobody = 65534;

// Inode, size and modification time: what a replacement by rename changes.
std::string statOf(const std::string& path) {
    // lstat describes the path itself, so a link put in the store's place would not be followed.
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return "<none>";
    // Only the nanosecond field of the modification time is used; a replacement by rename also
    // brings a new inode, which the comparison catches either way.
    return std::to_string(info.st_ino) + "/" + std::to_string(info.st_size) + "/" + std::to_string(info.st_mtim.tv_nsec);
}

class RegisterData : public ::testing::Test {
protected:
    int registerData(const std::string& folder) {
        // Returns the child's exit status; the empty second list asks for no variable to be unset.
        return testsupport::runProgram({REGISTER_DATA_PATH, folder}, {{{"XDG_CONFIG_HOME", config.path()}}, {}});
    }

    // Per-test config home; the reads in each test are expected to find the store the child wrote
    // here.
    testsupport::TempConfigHome config;
};

TEST_F(RegisterData, AFreshStoreGetsTheDataFolderAndReadableDefaults) {
    // The folder is given without a trailing slash, and the stored path gains one.
    ASSERT_EQ(registerData("/opt/quillomb/lib/quillomb"), 0);
    Settings settings;
    EXPECT_TRUE(readFromRegistry(settings));
    EXPECT_STREQ(settings.pathToData, "/opt/quillomb/lib/quillomb/");
    EXPECT_EQ(settings.Speed, 5);
    EXPECT_EQ(settings.RotationType, 3);
    EXPECT_EQ(settings.isAnimated, 1);
    EXPECT_EQ(settings.isAudioEnabled, 1);
    EXPECT_EQ(settings.resolution, 0);
}

TEST_F(RegisterData, ValuesAlreadyThereAreKept) {
    // The name PATHTODATA is stored in upper case yet reads back as pathToData, so value names
    // match regardless of case.
    testsupport::replaceStoredKey({{"Speed", "9"}, {"PATHTODATA", "/u/"}});
    ASSERT_EQ(registerData("/new/"), 0);
    Settings settings;
    EXPECT_TRUE(readFromRegistry(settings));
    EXPECT_STREQ(settings.pathToData, "/u/");
    EXPECT_EQ(settings.Speed, 9);
    // WatchType was missing and is added with its default 0, while the values already present keep
    // theirs.
    EXPECT_EQ(settings.WatchType, 0);
    // Nothing missing any more: a reinstall leaves the file itself alone.
    const std::string before = statOf(platform::registryFilePath());
    // Every value is present now, so the file must keep its inode, size and timestamp.
    ASSERT_EQ(registerData("/newer/"), 0);
    EXPECT_EQ(statOf(platform::registryFilePath()), before);
}

TEST_F(RegisterData, UnusableFoldersAndStoresAreRefused) {
    EXPECT_NE(registerData(""), 0);
    // A slash and 255 characters is 256, one more than the 255 the record's text holds before its
    // NUL.
    EXPECT_NE(registerData("/" + std::string(255, 'x')), 0) << "too long for the settings record";
    // Neither refused run may have created the settings key.
    EXPECT_FALSE(platform::RegistryKey::open(settingsKeyPath));
    // A config home below /dev/null cannot hold a directory, so the store cannot be written and
    // the run fails.
    EXPECT_NE(testsupport::runProgram({REGISTER_DATA_PATH, "/d/"}, {{{"XDG_CONFIG_HOME", "/dev/null/x"}}, {}}), 0);
}

// A store that cannot be read whole is never replaced by the defaults: the step says why and
// fails. Mode 000 is unreadable only to an ordinary user, so that case runs as "nobody".
TEST_F(RegisterData, AStoreThatCannotBeReadWholeIsLeftAsItIs) {
    const std::string store = platform::registryFilePath();
    struct Case {
        const char* label;
        std::function<void()> make;
        bool asNobody;
    };
    // Header, one section and a padding value of 65 MiB of 'x', just over the 64 MiB the case
    // label names.
    const std::string big = "REGEDIT4\n\n[HKEY_CURRENT_USER\\software]\n\"pad\"=\"" + std::string(65 << 20, 'x') + "\"\n";
    const Case cases[] = {
        {"mode 000", [&] { chmod(store.c_str(), 0); }, true},
        {"over 64 MiB", [&] { testsupport::writeFile(store, big); }, false},
        {"a FIFO", [&] { std::filesystem::remove(store); mkfifo(store.c_str(), 0600); }, false},
    };
    // Each case seeds a readable store first and then damages it, so any replacement shows in
    // statOf.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Recreates the store and its key, since the previous case removed the store at the end of
        // the loop.
        testsupport::replaceStoredKey({{"Speed", "9"}});
        c.make();
        // Taken after the damage: the child must leave the damaged store exactly so.
        const std::string before = statOf(store);
        std::string standardError;
        std::vector<std::string> argv{REGISTER_DATA_PATH, "/new/"};
        if (c.asNobody) {
            // The lock file exists after the seeding, else chown would fail the assertion; the
            // child as nobody needs the directories and the lock.
            for (const std::string& path : {config.path(), config.path() + "/quillomb", store, store + ".lock"}) {
                ASSERT_EQ(chown(path.c_str(), nobody, nobody), 0) << path;
            }
            // setpriv switches to nobody's uid and gid and drops supplementary groups, so mode 000
            // really denies the read.
            argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        }
        // The 30-second limit bounds the run should it hang, for example when opening the FIFO.
        EXPECT_EQ(testsupport::runProgram(argv, {{{"XDG_CONFIG_HOME", config.path()}}, {}}, std::chrono::seconds(30),
                                          &standardError),
                  1);
        EXPECT_NE(standardError.find("was left as it is: "), std::string::npos) << standardError;
        EXPECT_EQ(statOf(store), before) << "the store was replaced";
        // Removed so the next case's seeding starts from nothing; for the FIFO case this drops the
        // special file too.
        std::filesystem::remove(store);
    }
}

}  // namespace
