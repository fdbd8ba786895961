#pragma once

namespace platform {

// Shows the screen at width × height for this run only: the screen's own size needs no change;
// otherwise the primary output switches to one of its modes of that size, and the X screen
// takes that size. An X screen cannot change its colour depth, so `bits` is taken as whatever
// the server has. False, changing nothing, when the output has no such mode or the server
// refuses it.
bool changeDisplayMode(int width, int height, int bits);

// Puts back the desktop's own mode, the one from before the first of several overlapping runs
// changed it, once no other run still holds a changed mode; does nothing when nothing was
// changed. Should the program end without calling it (killed, crashed, its X connection lost),
// a watcher process does the same when it sees the program gone.
void restoreDisplayMode();

}  // namespace platform
