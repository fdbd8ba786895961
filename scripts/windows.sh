#!/usr/bin/env bash
# The Windows programs: installs what the cross-build and its tests need, builds the asset
# generators natively (build/release), the programs with MinGW-w64 into build/windows, and the
# installer and zip into build/package. With --test, runs the Windows tests under Wine afterwards.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

WINDOWS_PACKAGES="g++-mingw-w64-x86-64 wine64 wine nsis fonts-liberation libgl1-mesa-dri xvfb xdotool x11-utils"
WINDOWS_BUILD="$QUILLOMB_ROOT/build/windows"
HOST_BUILD="$QUILLOMB_ROOT/build/release"

launcher_options() {
    if command -v ccache >/dev/null; then
        echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
    fi
}

install_missing_packages
# shellcheck disable=SC2086  # one word a package
install_packages $WINDOWS_PACKAGES
if [ ! -f "$HOST_BUILD/CMakeCache.txt" ]; then
    # shellcheck disable=SC2046
    cmake -S "$QUILLOMB_ROOT" -B "$HOST_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo $(launcher_options)
fi
# shellcheck disable=SC2046
cmake -S "$QUILLOMB_ROOT" -B "$WINDOWS_BUILD" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$QUILLOMB_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DQUILLOMB_HOST_BUILD="$HOST_BUILD" -DQUILLOMB_PACKAGE_DIR="$QUILLOMB_ROOT/build/package" $(launcher_options)
cmake --build "$WINDOWS_BUILD" -j "$JOBS"
cmake --build "$WINDOWS_BUILD" --target windows_package

if [ "${1:-}" = "--test" ]; then
    (cd "$WINDOWS_BUILD" && ctest --output-on-failure -j "$JOBS")
fi
