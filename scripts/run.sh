#!/usr/bin/env bash
# Set-up, then the screensaver full screen. Any key ends it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages
install_release
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    echo "Quillomb is installed in $PREFIX, but there is no X display to show it on." >&2
    echo "Run this from a desktop session, or start one, e.g.: Xvfb :1 & DISPLAY=:1 $0" >&2
    exit 1
fi
exec "$PREFIX/bin/Quillomb.scr" /s
