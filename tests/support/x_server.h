#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// Starts a private Xvfb (1280x1024x24, GLX and RandR) on a free display the first time it is
// called in this process, and points DISPLAY at it. Returns the display name, e.g. ":57".
const std::string& requireXServer();

// An Xvfb of its own on a free display, with `arguments` after the display choice (screens,
// extensions), kept from resetting when its last client goes; stopped with the object.
class PrivateXServer {
public:
    explicit PrivateXServer(const std::vector<std::string>& arguments);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace testsupport
