#!/usr/bin/env bash
# Builds the Debian package build/package/quillomb_<version>_amd64.deb from this checkout:
# a release build for the prefix /usr in build/deb, packed by CPack, checked by lintian.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages
tree="$QUILLOMB_ROOT/build/deb"
out="$QUILLOMB_ROOT/build/package"
# The data folder is /usr/lib/quillomb, not the multiarch library folder.
cmake -S "$QUILLOMB_ROOT" -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
      -DQUILLOMB_DATA_DIR=lib/quillomb -DQUILLOMB_PACKAGE=ON
cmake --build "$tree" -j "$JOBS"
mkdir -p "$out"
rm -f "$out"/quillomb_*.deb
(cd "$tree" && cpack -G DEB -B "$out")
rm -rf "$out/_CPack_Packages"
deb="$(ls "$out"/quillomb_*_amd64.deb)"
if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb"
fi
echo "$deb"
