#pragma once

#include <ctime>
#include <string>

// What one run of the picture tool draws, and where the picture goes.
struct PictureOptions {
    int watchType = 0;
    std::string modelFile;  // empty: the model built into the tool, as the screensaver has it
    std::string dataDir;    // the bitmaps' folder, with a trailing '/'
    std::tm localTime{};    // date and time on the watch
    long frame = 0;         // frames drawn since the run began
    int motionType = 3;
    float speed = 5;
    bool reflected = false;
    bool animated = true;
    int drawMode = 4;  // GL_TRIANGLES
    int width = 1920;
    int height = 1080;
    std::string output;
    bool frameFiles = false;  // an animation as numbered PNG files in the folder `output`
    int frames = 1;           // more than one: an animation
    int step = 2;    // frames drawn from one animation frame to the next
    int framesPerSecond = 30;
};

// Fills `options` from the command line; false with a message in `error` for anything it cannot
// take. Usage text: pictureUsage.
bool parsePictureOptions(int argc, const char* const* argv, PictureOptions& options, std::string& error);

extern const char* const pictureUsage;
