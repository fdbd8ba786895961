#pragma once

#include "tools/picture/picture_options.h"
#include "tools/png/png_writer.h"

#include <memory>
#include <vector>

// The screensaver's own frame code drawing into a window of a private X server, read back as
// pictures. One per process: the scene keeps its state for the whole run, as the screensaver's does.
class WatchCamera {
public:
    explicit WatchCamera(const PictureOptions& options);
    ~WatchCamera();
    WatchCamera(const WatchCamera&) = delete;
    WatchCamera& operator=(const WatchCamera&) = delete;

    // Empty when the model, the window or the GL context could not be had; `error` says which.
    bool ready(std::string& error) const;

    // Draws frames up to and including `frame` (counted from the run's start, never backwards)
    // and returns the last one.
    RgbaPicture pictureAt(long frame);

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};
