#!/bin/bash
# Makes the pictures that the README shows, into docs/pictures/: a still of each watch, a short
# animation and the settings dialog. Needs a build (default build/release), Xvfb and ImageMagick;
# the dialog is framed by openbox where it is installed.
#   tools/picture/make_readme_pictures.sh [BUILD_DIR]
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$source_dir/build/release}" && pwd)
out=$source_dir/docs/pictures
picture=$build_dir/tools/picture/quillomb-picture
data=$build_dir/assets/
mkdir -p "$out"

work=$(mktemp -d)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Stills: 256 colours keep them small and show no difference worth the bytes.
still() {
    local name=$1; shift
    "$picture" --data "$data" --size 960x540 --out "$work/$name.png" "$@"
    convert "$work/$name.png" -strip -colors 256 "PNG8:$out/$name.png"
}
# Frame 31: the size pulse at its largest, so the stills show the watch as large as it comes.
still varnholt --model 0 --time 10:08:37 --frame 31 --motion 3
still quessant --model 1 --time 10:08:37 --frame 31 --motion 3

# About two seconds of Varnholt rocking, every fifth frame of a 60 Hz display.
mkdir "$work/frames"
"$picture" --data "$data" --model 0 --time 03:45:10 --motion 3 --size 400x225 --frames 24 --step 5 \
    --out-frames "$work/frames"
convert -delay 8 -loop 0 "$work"/frames/frame-*.png -colors 96 -layers Optimize "$out/varnholt-rocking.gif"

# The settings dialog on a private X server, with a settings store of its own.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp 2>/dev/null &
server_pid=$!
read -r -t 10 number <&"$display_fd"
export DISPLAY=":$number" XDG_CONFIG_HOME="$work/config"
window_manager_pid=
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    window_manager_pid=$!
fi
"$build_dir/tools/quillomb-register-data" "$data"
"$build_dir/settings/settings.exe" -c &
dialog_pid=$!
window=
for _ in $(seq 50); do
    window=$(xdotool search --name '^Settings\. Quillomb' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
done
sleep 1  # the window manager's frame is drawn after the window maps
import -frame -window "$window" -strip "PNG8:$out/settings-dialog.png"
kill "$dialog_pid"
[ -n "$window_manager_pid" ] && kill "$window_manager_pid"
ls -l "$out"
