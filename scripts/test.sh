#!/usr/bin/env bash
# Set-up, then every test: the release build, the sanitizer build, the fuzz targets, and the
# Windows build under Wine.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages
install_release
status=0
"$QUILLOMB_ROOT/scripts/package.sh" || status=1
(cd "$QUILLOMB_ROOT/build/release" && ctest --output-on-failure -j "$JOBS") || status=1
build_tree Sanitize "$QUILLOMB_ROOT/build/sanitize"
(cd "$QUILLOMB_ROOT/build/sanitize" && ctest --output-on-failure -j "$JOBS") || status=1
"$QUILLOMB_ROOT/scripts/fuzz.sh" "${FUZZ_SECONDS:-60}" || status=1
"$QUILLOMB_ROOT/scripts/windows.sh" --test || status=1
exit $status
