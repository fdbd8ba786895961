// For scripts/store_kill.sh, which kills this program in the middle of a save.
//   store_writer write N   replaces the settings key with generation N, again and again until
//                          killed: every stored value is made from N
//   store_writer read      prints the generation that the key holds, "missing" when a value
//                          cannot be read, or "damaged" when the values do not agree
#include "common/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Long texts, so that a save takes long enough to be caught in the middle.
std::string textOf(int generation, char fill) {
    return "/generation/" + std::to_string(generation) + "/" + std::string(200, fill);
}

Settings generation(int n) {
    Settings settings;
    std::strcpy(settings.pathToData, textOf(n, 'p').c_str());
    std::strcpy(settings.ReflectionTexture, textOf(n, 'r').c_str());
    settings.isReflected = n % 2;
    settings.isAnimated = (n + 1) % 2;
    settings.isAudioEnabled = n % 2;
    settings.Speed = n;
    settings.RotationType = n + 1;
    settings.resolution = n + 2;
    settings.WatchType = n + 3;
    return settings;
}

bool sameStoredValues(const Settings& a, const Settings& b) {
    return std::strcmp(a.pathToData, b.pathToData) == 0 && std::strcmp(a.ReflectionTexture, b.ReflectionTexture) == 0 &&
           a.isReflected == b.isReflected && a.isAnimated == b.isAnimated && a.isAudioEnabled == b.isAudioEnabled &&
           a.Speed == b.Speed && a.RotationType == b.RotationType && a.resolution == b.resolution &&
           a.WatchType == b.WatchType;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "write" && argc == 3) {
        const Settings settings = generation(std::atoi(argv[2]));
        for (;;) {
            if (!writeToRegistry(settings)) return 1;
        }
    }
    if (command == "read") {
        Settings settings;
        if (!readFromRegistry(settings)) {
            std::puts("missing");
        } else if (!sameStoredValues(settings, generation(settings.Speed))) {
            std::puts("damaged");
        } else {
            std::printf("%d\n", settings.Speed);
        }
        return 0;
    }
    std::fprintf(stderr, "usage: %s write GENERATION | read\n", argv[0]);
    return 2;
}
