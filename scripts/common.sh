# Shared by the set-up, run and test scripts: sourced, not run.
set -euo pipefail

QUILLOMB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PREFIX="${PREFIX:-/usr/local}"
JOBS="$(nproc)"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_packages PACKAGE...: installs those of the Debian packages named that are missing.
install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -q
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

install_missing_packages() {
    # shellcheck disable=SC2046  # one word a package
    install_packages $(sed 's/#.*//' "$QUILLOMB_ROOT/scripts/packages.txt")
}

# build_tree TYPE DIR: configure and build the project in DIR with CMake build type TYPE.
build_tree() {
    cmake -S "$QUILLOMB_ROOT" -B "$2" -DCMAKE_BUILD_TYPE="$1" -DCMAKE_INSTALL_PREFIX="$PREFIX"
    cmake --build "$2" -j "$JOBS"
}

# Installs the release build into PREFIX and puts the data directory into the settings store
# when the store does not name one yet (the installation step).
install_release() {
    local build="$QUILLOMB_ROOT/build/release"
    build_tree RelWithDebInfo "$build"
    if mkdir -p "$PREFIX" 2>/dev/null && [ -w "$PREFIX" ]; then
        cmake --install "$build"
    else
        as_root cmake --install "$build"
    fi
    "$build/tools/quillomb-register-data" "$(installed_data_dir "$build")/"
}

# The data directory that `cmake --install` filled: QUILLOMB_DATA_DIR, relative to PREFIX.
installed_data_dir() {
    local dir
    dir="$(sed -n 's/^QUILLOMB_DATA_DIR:[A-Z]*=//p' "$1/CMakeCache.txt")"
    case "$dir" in
        /*) echo "$dir" ;;
        *) echo "$PREFIX/$dir" ;;
    esac
}
