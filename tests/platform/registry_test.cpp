/*
 * Tests the in-memory registry tree and the file-backed store built on it. The RegistryTree tests
 * set values, serialise them as REGEDIT4 text and parse that text back. They check value types and
 * bytes, case-insensitive names, the rules for creating and deleting keys, and how damaged or
 * junk-filled input is read. The RegistryStore tests each get a temporary config home from the
 * fixture and work through RegistryChange (open, edit, commit) and RegistryKey::open. They check
 * that uncommitted edits never reach the file and that a commit refuses to replace a store changed
 * since it was read. They also check that readers are not held up by writers or by odd file types,
 * and that forked writers lose no increments.
 */
#include "platform/registry.h"

#include "tests/support/settings_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::RegistryTree;
using platform::RegistryValue;

namespace {

// Full key path used by the tree tests; its mixed spelling is what serialise is expected to write
// back, so the case tests below compare against it.
constexpr const char* key = "HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0";

// Builds a text value; the expectations below compare its bytes with strings that carry a trailing
// NUL, so text("7") is compared with the two bytes '7' and NUL.
const auto text = testsupport::storedText;

// Builds a value of any type from exactly the given bytes with no NUL added, for the forms that
// text cannot express.
RegistryValue raw(uint32_t type, const std::string& s) { return {type, {s.begin(), s.end()}}; }

// Copies a value's bytes into a string so gtest can compare and print them; a null pointer gives a
// marker that none of the expected byte strings here equals, so a missing value fails with a
// readable message.
std::string bytesOf(const RegistryValue* value) {
    return value ? std::string(value->bytes.begin(), value->bytes.end()) : "<missing>";
}

// Round trip: every case is written to one key, serialised, parsed into a fresh tree and compared
// by type and exact bytes, then a few exact lines of the file are checked.
TEST(RegistryTree, WrittenValuesReadBackWithTheirTypeAndBytes) {
    struct Case {
        const char* label;
        std::string name;
        RegistryValue value;
    };
    const std::string binaryRun(100, '\x7f');  // long enough to be continued over several rows
    // Each case is one way the text format could alter a value: escapes, missing or inner NULs,
    // line breaks, high bytes, a short number, a long binary run, type 7 and the unnamed default
    // value.
    const Case cases[] = {
        {"plain text keeps its NUL", "pathToData", text("/usr/lib/quillomb/")},
        {"empty text is one NUL", "ReflectionTexture", text("")},
        {"quotes and backslashes", "q\"uote\\d", text("C:\\Watch\\ \"x\"")},
        {"text without NUL", "noNul", raw(platform::registryText, "abc")},
        {"text with inner NUL", "innerNul", raw(platform::registryText, std::string("a\0b\0", 4))},
        {"text with line break", "newline", text("two\nlines\r")},
        {"high bytes", "latin", text("caf\xe9 \xc3\xa9")},
        {"number", "number", raw(platform::registryNumber32, std::string("\x0a\0\0\x80", 4))},
        {"short number", "shortNumber", raw(platform::registryNumber32, "\x01")},
        {"binary", "binary", raw(platform::registryBinary, binaryRun)},
        {"empty binary", "emptyBinary", raw(platform::registryBinary, "")},
        {"other type", "multi", raw(7, std::string("a\0b\0\0", 5))},
        {"default value", "", text("unnamed")},
    };
    RegistryTree tree;
    // The key must exist first, because setValue on a missing key fails (see the key test below).
    ASSERT_TRUE(tree.createKey(key));
    for (const Case& c : cases) ASSERT_TRUE(tree.setValue(key, c.name, c.value)) << c.label;

    std::string file = tree.serialise();
    // Parsing the serialised text must rebuild the same values, so serialise and parse are tested
    // as a pair.
    RegistryTree reread = RegistryTree::parse(file);
    for (const Case& c : cases) {
        const RegistryValue* value = reread.findValue(key, c.name);
        // The whole file is printed on failure so a misformatted line can be seen.
        ASSERT_NE(value, nullptr) << c.label << "\n" << file;
        EXPECT_EQ(value->type, c.value.type) << c.label;
        EXPECT_EQ(bytesOf(value), bytesOf(&c.value)) << c.label << "\n" << file;
    }
    // rfind from position 0 only matches at the start, so this checks that the file begins with
    // the header line.
    EXPECT_EQ(file.rfind("REGEDIT4\n", 0), 0u);
    EXPECT_NE(file.find("\"pathToData\"=\"/usr/lib/quillomb/\"\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\"q\\\"uote\\\\d\"=\"C:\\\\Watch\\\\ \\\"x\\\"\"\n"), std::string::npos) << file;
    // The four bytes 0a 00 00 80 are read little-endian as 0x8000000a, printed as eight lowercase
    // hex digits.
    EXPECT_NE(file.find("\"number\"=dword:8000000a\n"), std::string::npos) << file;
    // A text value lacking its trailing NUL cannot be written as a quoted string, so it is
    // expected as hex(1) with its bytes 61, 62 and 63.
    EXPECT_NE(file.find("\"noNul\"=hex(1):61,62,63\n"), std::string::npos) << file;
    // Only the full key was created, yet its parent is expected as a section of its own.
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\software\\Zentavo]\n"), std::string::npos) << file;
}

TEST(RegistryTree, NamesCompareWithoutCaseAndKeepTheirSpelling) {
    RegistryTree tree;
    tree.createKey(key);
    // A path spelled in a different case reaches the same key, so this value lands there.
    tree.setValue("hkey_current_user\\SOFTWARE\\zentavo\\quillomb1.0", "Speed", text("5"));
    tree.setValue(key, "SPEED", text("7"));
    EXPECT_EQ(bytesOf(tree.findValue(key, "speed")), std::string("7\0", 2));
    // Parent keys are found regardless of case too.
    EXPECT_TRUE(tree.hasKey("HKEY_CURRENT_USER\\Software\\ZENTAVO"));
    std::string file = tree.serialise();
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0]\n\"Speed\"=\"7\"\n"),
              std::string::npos) << file;
}

TEST(RegistryTree, KeysAreCreatedWithParentsAndDeletedOnlyWithoutSubkeys) {
    RegistryTree tree;
    EXPECT_FALSE(tree.deleteKey(key)) << "a missing key cannot be deleted";
    EXPECT_FALSE(tree.setValue(key, "a", text("1"))) << "values need an existing key";
    // Creating the subkey also creates the key and its parents, which the next checks rely on.
    ASSERT_TRUE(tree.createKey(std::string(key) + "\\Sub"));
    EXPECT_TRUE(tree.hasKey(key));
    EXPECT_TRUE(tree.hasSubkeys(key));
    EXPECT_FALSE(tree.deleteKey(key)) << "refused while a subkey exists";
    EXPECT_TRUE(tree.hasKey(key));
    // Deletion matches the subkey's name without regard to case.
    EXPECT_TRUE(tree.deleteKey(std::string(key) + "\\SUB"));
    EXPECT_TRUE(tree.deleteKey(key));
    EXPECT_FALSE(tree.hasKey(key));
    EXPECT_TRUE(tree.hasKey("HKEY_CURRENT_USER\\software\\Zentavo")) << "parents stay";
    // A path made only of separators names no key.
    EXPECT_FALSE(tree.createKey("\\\\")) << "a path of nothing is no key";
    EXPECT_FALSE(tree.createKey("HKEY_CURRENT_USER\\bad\nname"));
    // A key name starting with '-' would be written as a section that a parser reads as a
    // deletion, so createKey refuses it.
    EXPECT_FALSE(tree.createKey("\\-HKEY_CURRENT_USER")) << "would be written as a deletion";
    // A deletion section of nothing is dropped on parse with the value under it, leaving the same
    // text as an empty tree.
    EXPECT_EQ(RegistryTree::parse("[\\-]\n\"a\"=\"1\"\n").serialise(), RegistryTree().serialise());
}

TEST(RegistryTree, DamagedFilesAreReadAsFarAsTheyMakeSense) {
    struct Case {
        const char* label;
        std::string file;
        const char* valueName;
        const char* expected;  // null: the value must be missing
    };
    const std::string section = std::string("[") + key + "]\n";
    // The first case has no REGEDIT4 header and ends lines with CRLF; the others each damage one
    // line and check whether the value survives.
    const Case cases[] = {
        {"no header, CRLF lines", section.substr(0, section.size() - 1) + "\r\n\"a\"=\"1\"\r\n", "a", "1"},
        {"unterminated quote", section + "\"a\"=\"abc\n\"b\"=\"2\"\n", "a", nullptr},
        {"line after unterminated quote", section + "\"a\"=\"abc\n\"b\"=\"2\"\n", "b", "2"},
        {"unterminated name", section + "\"a=\"1\"\n", "a", nullptr},
        {"unknown escapes kept as written", section + "\"a\"=\"x\\ny\\t\\\"\"\n", "a", "x\\ny\\t\""},
        {"unclosed section owns nothing", section + "[HKEY_CURRENT_USER\\other\n\"a\"=\"1\"\n", "a", nullptr},
        {"deletion section owns nothing", "[-" + section.substr(1) + "\"a\"=\"1\"\n", "a", nullptr},
        {"value before any section", "\"a\"=\"1\"\n" + section, "a", nullptr},
        {"bad hex byte", section + "\"a\"=hex(1):31,zz,00\n", "a", nullptr},
        {"hex continued over lines", section + "\"a\"=hex(1):31,\\\n  32,\\\n  00\n", "a", "12"},
        {"dword too long", section + "\"a\"=dword:123456789\n", "a", nullptr},
        {"unknown value form", section + "\"a\"=str:1\n", "a", nullptr},
        {"no equals sign", section + "\"a\" \"1\"\n", "a", nullptr},
        {"binary garbage around a value",
         std::string("\0\xff\x01[\x80\n", 6) + section + "\"a\"=\"1\"\n" + std::string("\xfe\0]\"\n", 5), "a", "1"},
        {"later value wins", section + "\"a\"=\"1\"\n\"A\"=\"2\"\n", "a", "2"},
    };
    for (const Case& c : cases) {
        RegistryTree tree = RegistryTree::parse(c.file);
        const RegistryValue* value = tree.findValue(key, c.valueName);
        if (!c.expected) {
            EXPECT_EQ(value, nullptr) << c.label << ": " << bytesOf(value);
        } else {
            EXPECT_EQ(bytesOf(value), std::string(c.expected) + '\0') << c.label;
        }
    }
}

TEST(RegistryTree, TenMegabytesOfJunkAreSkippedUpToTheReadablePart) {
    // A fixed seed gives the same junk on every run, so a failure can be repeated.
    std::mt19937 random(42);
    std::string junk(10 * 1024 * 1024, '\0');
    for (char& c : junk) c = static_cast<char>(random());
    // The newline makes the section start on a line of its own after the junk.
    std::string file = junk + "\n[" + key + "]\n\"Speed\"=\"4\"\n";
    RegistryTree tree = RegistryTree::parse(file);
    EXPECT_EQ(bytesOf(tree.findValue(key, "Speed")), std::string("4\0", 2));
    RegistryTree::parse(tree.serialise());  // whatever the junk made, it writes back readably
}

// Each test gets its own config home through config; the store file lies under its path, as the
// first test checks.
class RegistryStore : public ::testing::Test {
protected:
    testsupport::TempConfigHome config;
};

TEST_F(RegistryStore, ChangesReachTheFileOnlyOnCommit) {
    EXPECT_EQ(platform::registryFilePath(), config.path() + "/quillomb/user.reg");
    // No store file exists yet, so no key can be opened.
    EXPECT_FALSE(platform::RegistryKey::open("software\\Zentavo\\Quillomb1.0")) << "no file: no key";
    {
        // This change goes out of scope without commit, so its edits must be discarded.
        platform::RegistryChange change;
        ASSERT_TRUE(change.isOpen());
        ASSERT_TRUE(change.createKey("software\\Zentavo\\Quillomb1.0"));
        ASSERT_TRUE(change.setValue("software\\Zentavo\\Quillomb1.0", "Speed", text("5")));
    }
    EXPECT_FALSE(platform::RegistryKey::open("software\\Zentavo\\Quillomb1.0")) << "not committed";
    {
        platform::RegistryChange change;
        change.createKey("software\\Zentavo\\Quillomb1.0");
        change.setValue("software\\Zentavo\\Quillomb1.0", "Speed", text("5"));
        ASSERT_TRUE(change.commit());
    }
    // Keys are given without the hive here and opened without regard to case; the file check below
    // expects the HKEY_CURRENT_USER prefix to be added on write.
    auto opened = platform::RegistryKey::open("SOFTWARE\\zentavo\\QUILLOMB1.0");
    ASSERT_TRUE(opened);
    EXPECT_EQ(bytesOf(opened->query("speed")), std::string("5\0", 2));
    EXPECT_EQ(opened->query("missing"), nullptr);
    std::string file = testsupport::readFile(platform::registryFilePath());
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0]\n\"Speed\"=\"5\"\n"), std::string::npos)
        << file;
}

TEST_F(RegistryStore, AStoreThatCannotBeReadCountsAsMissing) {
    platform::RegistryChange().createKey("x");
    std::string folder = config.path() + "/quillomb";
    // A folder where the file should be cannot be read, and cannot be replaced either.
    ASSERT_EQ(mkdir(platform::registryFilePath().c_str(), 0700), 0);
    EXPECT_FALSE(platform::RegistryKey::open("x"));
    platform::RegistryChange change;
    change.createKey("x");
    EXPECT_FALSE(change.commit());

    // A config home under /dev/null cannot exist as a directory, so no change can open and every
    // later call fails.
    setenv("XDG_CONFIG_HOME", "/dev/null/nowhere", 1);
    platform::RegistryChange impossible;
    EXPECT_FALSE(impossible.isOpen());
    EXPECT_FALSE(impossible.createKey("x"));
    EXPECT_FALSE(impossible.commit());
}

// A change is written only over the file it read, and only when readers can take what it
// writes: otherwise the commit fails with its reason and the store stays as it was.
TEST_F(RegistryStore, ACommitNeverReplacesAStoreItDidNotReadOrWritesOneTooLargeToRead) {
    const std::string keyPath = "software\\Zentavo\\Quillomb1.0";
    const std::string store = platform::registryFilePath();
    const std::string rewritten = "REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\Other]\n\"keep\"=\"1\"\n";
    const std::string header = "REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\Other]\n\"pad\"=\"";
    // The header, the filler and the closing quote with its newline add up to exactly 64 << 20 =
    // 67108864 bytes, so the store already sits at the read limit and any added value would pass
    // it.
    const std::string atTheReadLimit = header + std::string((64 << 20) - header.size() - 2, 'x') + "\"\n";
    struct Case {
        const char* label;
        std::string before;                      // the store when the change reads it ("" none)
        std::function<void()> meanwhile;         // what happens before the commit
        // A substring that problem() must contain after the refused commit.
        const char* reason;
    };
    // The first three cases change the file between the change's read and its commit; the last
    // leaves it alone but is too large to grow.
    const Case cases[] = {
        {"rewritten in place", rewritten, [&] { testsupport::writeFile(store, rewritten + "\n"); }, "changed it"},
        {"truncated", rewritten, [&] { truncate(store.c_str(), 0); }, "changed it"},
        {"made where there was none", "", [&] { testsupport::writeFile(store, rewritten); }, "changed it"},
        {"at the read limit already", atTheReadLimit, [] {}, "larger than 64 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        platform::RegistryChange().commit();  // makes the folder
        // Each case starts with no store, then writes the one it names.
        std::filesystem::remove(store);
        if (!c.before.empty()) testsupport::writeFile(store, c.before);
        platform::RegistryChange change;
        ASSERT_TRUE(change.isOpen()) << change.problem();
        change.createKey(keyPath);
        change.setValue(keyPath, "Speed", text("5"));
        c.meanwhile();
        const std::string left = std::filesystem::exists(store) ? testsupport::readFile(store) : "";
        EXPECT_FALSE(change.commit());
        EXPECT_NE(change.problem().find(c.reason), std::string::npos) << change.problem();
        EXPECT_EQ(testsupport::readFile(store), left);
    }
}

// A reader that cannot have the lock within a second (a writer holding it) reads the file as
// the last change left it, which is whole since changes arrive by rename.
TEST_F(RegistryStore, AReaderDoesNotWaitLongForAWriter) {
    const std::string keyPath = "software\\Zentavo\\Quillomb1.0";
    {
        platform::RegistryChange change;
        change.createKey(keyPath);
        change.setValue(keyPath, "Speed", text("4"));
        ASSERT_TRUE(change.commit());
    }
    // Kept open without commit so that it holds the writer's lock while the reader runs.
    auto writer = std::make_unique<platform::RegistryChange>();
    ASSERT_TRUE(writer->isOpen());
    writer->setValue(keyPath, "Speed", text("9"));  // not committed while the reader reads
    const auto start = std::chrono::steady_clock::now();
    // The reader runs on its own thread so a wait on the lock shows as a timeout instead of a
    // hang.
    auto read = std::async(std::launch::async, [&] { return platform::RegistryKey::open(keyPath); });
    // The five-second bound only keeps a blocked reader from stopping the test.
    const bool ready = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    writer.reset();  // lets a reader that waits for the lock go on, so that the test can end
    EXPECT_TRUE(ready) << "the reader waited for the writer";
    auto opened = read.get();
    ASSERT_TRUE(opened);
    // The reader sees 4, the last committed value, not the writer's pending 9.
    EXPECT_EQ(bytesOf(opened->query("Speed")), std::string("4\0", 2));
    // At least 900 ms must pass, which shows the reader first tried for the lock for about a
    // second before reading without it.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

// Whatever stands where the store or its lock file should be, nothing waits on it: a store that
// is no regular file reads as missing and is never replaced; a lock file that is none lets
// reads go on unlocked, and changes fail.
TEST_F(RegistryStore, StoresAndLockFilesThatAreNotRegularFilesNeverHoldARunUp) {
    const std::string keyPath = "x";
    struct Case {
        const char* label;
        std::string path;  // made a FIFO or a folder
        bool fifo;
        bool keyReadable;  // the committed key is still read
    };
    const std::string store = platform::registryFilePath();
    const Case cases[] = {
        {"store is a FIFO", store, true, false},
        {"store is a folder", store, false, false},
        {"lock file is a FIFO", store + ".lock", true, true},
        {"lock file is a folder", store + ".lock", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removing the folder gives each case a fresh store holding one committed key.
        std::filesystem::remove_all(config.path() + "/quillomb");
        {
            platform::RegistryChange change;
            change.createKey(keyPath);
            ASSERT_TRUE(change.commit());
        }
        std::filesystem::remove(c.path);
        ASSERT_EQ(c.fifo ? mkfifo(c.path.c_str(), 0600) : mkdir(c.path.c_str(), 0700), 0);
        // Both calls run on another thread because opening a FIFO can block, and the test must
        // notice that instead of hanging.
        auto attempt = std::async(std::launch::async, [&] {
            const bool keyRead = bool(platform::RegistryKey::open(keyPath));
            platform::RegistryChange change;
            return std::make_pair(keyRead, std::make_pair(change.isOpen(), change.problem()));
        });
        if (attempt.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            close(open(c.path.c_str(), O_WRONLY | O_NONBLOCK));  // lets a waiting open go on
            ADD_FAILURE() << "waits on " << c.path;
        }
        // In every case a change must refuse to open and give a reason, whether or not the key
        // could still be read.
        const auto [keyRead, change] = attempt.get();
        EXPECT_EQ(keyRead, c.keyReadable);
        EXPECT_FALSE(change.first);
        EXPECT_FALSE(change.second.empty());
    }
}

// A writer killed before its rename leaves its temporary file; the next save clears it away,
// and nothing else beside the store.
TEST_F(RegistryStore, ASaveRemovesTheTemporaryFilesOfKilledWriters) {
    platform::RegistryChange().commit();  // makes the folder
    const std::string folder = config.path() + "/quillomb/";
    // Only the two user.reg.saving- names are temporary files of this store; the others are near
    // misses that must survive.
    const char* const names[] = {"user.reg.saving-Ab12Cd", "user.reg.saving-zzzzzz", "user.reg.backup",
                                 "user.reg.bak", "user.reg.lock", "other.saving-Ab12Cd"};
    for (const char* name : names) {
        testsupport::writeFile(folder + name, "left behind");
    }
    ASSERT_TRUE(platform::RegistryChange().commit());
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    // The expected listing holds everything but the two user.reg.saving- files, and the store
    // itself is written.
    const std::vector<std::string> kept{"other.saving-Ab12Cd", "user.reg", "user.reg.backup", "user.reg.bak",
                                        "user.reg.lock"};
    EXPECT_EQ(left, kept);
}

// Several processes change the store at once, each adding one to a shared counter and setting a
// value of its own, while another process reads it. No change may be lost and no reader may see
// a half-written file.
TEST_F(RegistryStore, ConcurrentWritersLoseNothingAndReadersNeverSeeATornFile) {
    // Four writers of 40 changes each must bring the counter to 160.
    constexpr int writers = 4;
    constexpr int changesPerWriter = 40;
    const std::string counterKey = "software\\Zentavo\\Quillomb1.0";
    {
        platform::RegistryChange change;
        change.createKey(counterKey);
        change.setValue(counterKey, "count", text("0"));
        change.setValue(counterKey, "padding", text(std::string(200000, 'p')));  // a slow write
        ASSERT_TRUE(change.commit());
    }
    // Runs in a forked child; it reads the count inside the same change it commits, so a lost
    // update would leave the total below 160. It leaves with _exit so the child skips the parent's
    // gtest teardown.
    auto runWriter = [&](int id) {
        for (int i = 0; i < changesPerWriter; ++i) {
            platform::RegistryChange change;
            // atoi stops at the NUL that text values end with.
            int count = std::atoi(reinterpret_cast<const char*>(change.query(counterKey, "count")->bytes.data()));
            change.setValue(counterKey, "count", text(std::to_string(count + 1)));
            change.setValue(counterKey, "writer" + std::to_string(id), text(std::to_string(i)));
            if (!change.commit()) _exit(1);
        }
        _exit(0);
    };
    // Exit code 2 marks a read that missed the key or either value, which is how a torn or
    // half-written file would show.
    auto runReader = [&]() {
        for (int i = 0; i < 200; ++i) {
            auto opened = platform::RegistryKey::open(counterKey);
            if (!opened || !opened->query("count") || !opened->query("padding")) _exit(2);
        }
        _exit(0);
    };
    std::vector<pid_t> children;
    for (int id = 0; id < writers; ++id) {
        pid_t pid = fork();
        if (pid == 0) runWriter(id);
        children.push_back(pid);
    }
    pid_t reader = fork();
    if (reader == 0) runReader();
    children.push_back(reader);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << pid << " status " << status;
    }
    auto opened = platform::RegistryKey::open(counterKey);
    ASSERT_TRUE(opened);
    // 4 × 40 = 160, written as text with its NUL.
    EXPECT_EQ(bytesOf(opened->query("count")), std::to_string(writers * changesPerWriter) + '\0');
    for (int id = 0; id < writers; ++id) {
        // Each writer's last change sets its own value to i = 39.
        EXPECT_EQ(bytesOf(opened->query("writer" + std::to_string(id))),
                  std::to_string(changesPerWriter - 1) + '\0');
    }
}

}  // namespace
