// quillomb-register-data FOLDER: the installation step. Names FOLDER as `pathToData` in the
// current user's settings key when the key has none yet, and gives every other setting the key
// lacks its default, since both programs refuse a key without `resolution`. Values already there
// are kept, so reinstalling never undoes a user's choice; a store that cannot be read whole is
// left alone, and the step fails saying why.
#include "common/settings.h"
#include "platform/registry.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';  // file names are appended to it directly
    Settings defaults;
    if (folder.size() >= sizeof defaults.pathToData) {
        std::fprintf(stderr, "%s: the data folder path is longer than %zu characters\n", argv[0],
                     sizeof defaults.pathToData - 1);
        return 1;
    }
    std::memcpy(defaults.pathToData, folder.c_str(), folder.size() + 1);
    std::string problem;
    if (!addMissingToRegistry(defaults, problem)) {
        std::fprintf(stderr, "%s: the settings store %s was left as it is: %s\n", argv[0], platform::registryFilePath().c_str(),
                     problem.c_str());
        return 1;
    }
    return 0;
}
