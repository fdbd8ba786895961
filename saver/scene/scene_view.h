#pragma once

// A part of the window that shows one watch, in GL window coordinates: from the bottom-left
// corner, in pixels.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Viewport& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// Draws into `view` from now on: its viewport, and a perspective of 45 degrees across its
// narrower side (near plane 1, far plane 1000) with its own aspect, so the watch is never
// stretched. A height of 0 is taken as 1.
// Leaves the modelview matrix current and the identity.
void applyView(Viewport view);
