#pragma once

#include <memory>

namespace testsupport {

// A GL context on a small window of the private Xvfb (started if needed), current on this
// thread while the object lives. For tests of code that needs a context but no run.
class OffscreenGlContext {
public:
    OffscreenGlContext(int width, int height);
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

}  // namespace testsupport
