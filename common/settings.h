#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The in-memory image of the settings key, shared by both programs. Default-initialised to the
// values every program starts from; `drawMode` is the screensaver's own and never stored.
struct Settings {
    static constexpr int textSize = 256;

    char pathToData[textSize] = {};
    char ReflectionTexture[textSize] = {};
    int32_t isReflected = 0;
    int32_t isAnimated = 1;
    int32_t isAudioEnabled = 1;
    int32_t Speed = 5;
    int32_t RotationType = 3;
    int32_t resolution = 0;
    int32_t WatchType = 0;
    int32_t drawMode = 4;  // GL_TRIANGLES

    void setDrawMode(int32_t mode) { drawMode = mode; }
    int32_t getDrawMode() const { return drawMode; }
};

// Fills `settings` from the settings key; on failure shows the one registry message and returns
// false, leaving what was read so far.
bool readFromRegistry(Settings& settings);

// Replaces the settings key with the nine stored values; on failure shows the message and
// returns false. A stored text too long for the record, whose start the record still holds as
// read, is written back as it was stored. No lock is held while the message shows.
bool writeToRegistry(const Settings& settings);

// The installation step: adds to the settings key, creating it if need be, every stored value it
// lacks, taken from `settings`; values already there are kept. Shows no message; false, with
// the reason in `problem`, when the store cannot be read whole or written: it is then unchanged.
bool addMissingToRegistry(const Settings& settings, std::string& problem);

// The names of the stored texts longer than the record's 255 characters, in read order.
std::vector<std::string> textsTooLongForRecord();
