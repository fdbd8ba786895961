#include "common/settings.h"
#include "platform/message_box.h"
#include "platform/registry.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* keyPath = "software\\Zentavo\\Quillomb1.0";

class RegisterData : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", config.path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    int registerData(const std::string& folder) {
        return testsupport::runProgram({REGISTER_DATA_PATH, folder}, {{{"XDG_CONFIG_HOME", config.path()}}, {}});
    }

    testsupport::TempDir config;
};

TEST_F(RegisterData, AFreshStoreGetsTheDataFolderAndReadableDefaults) {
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
    {
        platform::RegistryChange change;
        change.createKey(keyPath);
        change.setValue(keyPath, "Speed", {platform::registryText, {'9', 0}});
        change.setValue(keyPath, "PATHTODATA", {platform::registryText, {'/', 'u', '/', 0}});
        ASSERT_TRUE(change.commit());
    }
    ASSERT_EQ(registerData("/new/"), 0);
    Settings settings;
    EXPECT_TRUE(readFromRegistry(settings));
    EXPECT_STREQ(settings.pathToData, "/u/");
    EXPECT_EQ(settings.Speed, 9);
    EXPECT_EQ(settings.WatchType, 0);
}

TEST_F(RegisterData, UnusableFoldersAndStoresAreRefused) {
    EXPECT_NE(registerData(""), 0);
    EXPECT_NE(registerData("/" + std::string(255, 'x')), 0) << "too long for the settings record";
    EXPECT_FALSE(platform::RegistryKey::open(keyPath));
    EXPECT_NE(testsupport::runProgram({REGISTER_DATA_PATH, "/d/"}, {{{"XDG_CONFIG_HOME", "/dev/null/x"}}, {}}), 0);
}

}  // namespace
