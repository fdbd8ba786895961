#pragma once

#include "platform/message_box.h"

#include <string>
#include <vector>

// While alive, every message box is recorded as "caption: text" instead of being shown.
class MessageLog {
public:
    MessageLog() {
        platform::setMessageRecorder([this](const std::string& text, const std::string& caption, platform::MessageIcon,
                                            platform::MessageButtons) {
            messages.push_back(caption + ": " + text);
            return platform::MessageAnswer::Ok;
        });
    }
    ~MessageLog() { platform::setMessageRecorder(nullptr); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    std::vector<std::string> messages;
};
