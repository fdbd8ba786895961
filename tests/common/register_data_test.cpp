#include "common/settings.h"
#include "platform/message_box.h"
#include "tests/support/settings_store.h"

#include <gtest/gtest.h>

namespace {

using testsupport::settingsKeyPath;

class RegisterData : public ::testing::Test {
protected:
    int registerData(const std::string& folder) {
        return testsupport::runProgram({REGISTER_DATA_PATH, folder}, {{{"XDG_CONFIG_HOME", config.path()}}, {}});
    }

    testsupport::TempConfigHome config;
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
    testsupport::replaceStoredKey({{"Speed", "9"}, {"PATHTODATA", "/u/"}});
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
    EXPECT_FALSE(platform::RegistryKey::open(settingsKeyPath));
    EXPECT_NE(testsupport::runProgram({REGISTER_DATA_PATH, "/d/"}, {{{"XDG_CONFIG_HOME", "/dev/null/x"}}, {}}), 0);
}

}  // namespace
