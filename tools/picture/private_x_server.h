#pragma once

#include <string>
#include <sys/types.h>

// An Xvfb of our own with one screen of the asked size, so that pictures of any size can be
// drawn without a display of the user's; DISPLAY names it while the object lives.
class PrivateXServer {
public:
    PrivateXServer(int width, int height);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool running() const { return !display_.empty(); }

private:
    pid_t pid_ = -1;
    std::string display_;
};
