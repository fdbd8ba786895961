#include "platform/message_box.h"
#include "saver/runtime/watch_model_loading.h"
#include "tests/support/process.h"
#include "tests/support/surroundings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Message {
    std::string text, caption;
    platform::MessageIcon icon;
};

// Runs with an empty current directory and PATH, so that no "Quillomb.scr" is found (the
// test program's directory holds none): the running image stands in for it.
class WatchModelLoading : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setMessageRecorder([this](const std::string& text, const std::string& caption,
                                            platform::MessageIcon icon, platform::MessageButtons) {
            messages_.push_back({text, caption, icon});
            return platform::MessageAnswer::Ok;
        });
    }
    void TearDown() override {
        platform::setMessageRecorder(nullptr);
    }

    testsupport::TempDir empty_;
    testsupport::Surroundings surroundings_{empty_.path(), empty_.path()};
    std::vector<Message> messages_;
};

// The test program carries "WATCHMODELS" 129 (one triangle) but not 132.
TEST_F(WatchModelLoading, ModelOfTheWatchTypeFromTheRunningImage) {
    RuntimeState state;
    state.settingsRecord.WatchType = 0;
    ASSERT_TRUE(loadWatchModel(state));
    EXPECT_EQ(state.resourceModule, nullptr);
    ASSERT_TRUE(state.model);
    EXPECT_EQ(state.model->groupCount(), 1);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(WatchModelLoading, MissingModelIsReported) {
    for (int32_t watchType : {1, 2, -1}) {
        SCOPED_TRACE(watchType);
        messages_.clear();
        RuntimeState state;
        state.settingsRecord.WatchType = watchType;
        EXPECT_FALSE(loadWatchModel(state));
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, "Couldn't load the watch model");
        EXPECT_EQ(messages_[0].caption, "Error");
        EXPECT_EQ(messages_[0].icon, platform::MessageIcon::Error);
        ASSERT_TRUE(state.model);
        EXPECT_EQ(state.model->groupCount(), 0);
    }
}

// A "Quillomb.scr" in the current directory is opened and its resources are used, not the
// image's: the real program carries the two shipped models.
TEST_F(WatchModelLoading, ModuleFoundByBareName) {
    testsupport::writeFile(empty_.path() + "/Quillomb.scr", testsupport::readFile(QUILLOMB_SCR_PATH));
    const int32_t groupsByWatchType[] = {13, 18};
    for (int32_t watchType : {0, 1}) {
        SCOPED_TRACE(watchType);
        RuntimeState state;
        state.settingsRecord.WatchType = watchType;
        ASSERT_TRUE(loadWatchModel(state));
        EXPECT_NE(state.resourceModule, nullptr);
        EXPECT_EQ(state.model->groupCount(), groupsByWatchType[watchType]);
        freeResourceModule(state);
        EXPECT_EQ(state.resourceModule, nullptr);
    }
    EXPECT_TRUE(messages_.empty());
}

// A renamed screensaver started beside an unrelated "Quillomb.scr" (a program without our
// resource table, or no program at all) draws from its own image, as when none is found.
TEST_F(WatchModelLoading, AFoundFileWithoutOurResourcesFallsBackOnTheRunningImage) {
    for (const std::string& contents : {testsupport::readFile("/bin/true"), std::string("MZ not ours\n")}) {
        testsupport::writeFile(empty_.path() + "/Quillomb.scr", contents);
        RuntimeState state;
        ASSERT_TRUE(loadWatchModel(state));
        EXPECT_EQ(state.resourceModule, nullptr);
        EXPECT_EQ(state.model->groupCount(), 1);
    }
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
