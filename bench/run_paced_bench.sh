#!/usr/bin/env bash
# The paced run: on a private Xvfb of 1024 x 768, each watch model's full-screen run (`/s`), the
# bare loop through the same main loop and pacing, and XScreenSaver's `gears -root`, one after
# the other on the same server, each measured for SECONDS after its start. Prints a Markdown
# table: processor time per second (cores), frames per second, the interval between swaps
# (median and 99th percentile), resident memory at the end. Then the bare loop's processor time
# per frame drawn as fast as it can, the floor that the paced figures are compared with. Last,
# on an Xvfb of 2048 x 768, model 0's run on one monitor and on the same pixels split into two
# monitors (a watch on each): of one size, where the second is a copy of the first, and of two
# sizes, where each is drawn.
# Usage: bench/run_paced_bench.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
source "$(dirname "$0")/bench_settings.sh"
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build/release}" && pwd)"
seconds="${2:-10}"
gears=/usr/libexec/xscreensaver/gears

if [ ! -x "$gears" ]; then
    apt-get install -y --no-install-recommends xscreensaver-gl >/dev/null
fi
cmake --build "$build" -j2 --target frame_bench first_swap_probe Quillomb >/dev/null

config="$(mktemp -d)"
trap 'kill "${xvfb_pids[@]}" 2>/dev/null; rm -rf "$config"' EXIT
use_private_xvfb 1024x768
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$config"

measure() { /usr/bin/python3 "$here/paced_run.py" "$build/bench/libfirst_swap_probe.so" "$@"; }

echo "| run | processor (cores) | frames/s | interval median (ms) | interval p99 (ms) | resident (MB) |"
echo "|---|---|---|---|---|---|"
for model in 0 1; do
    write_settings "$config" "$build" "$model"
    measure "Quillomb.scr /s, model $model" "$seconds" "$build/saver/Quillomb.scr" /s
done
measure "bare loop, paced" "$seconds" "$build/bench/frame_bench" 0 --paced-bare
measure "gears -root" "$seconds" "$gears" -root
echo
"$build/bench/frame_bench" 0 5 | grep "^bare loop"

use_private_xvfb 2048x768
write_settings "$config" "$build" 0
echo
echo "| run | processor (cores) | frames/s | interval median (ms) | interval p99 (ms) | resident (MB) |"
echo "|---|---|---|---|---|---|"
measure "Quillomb.scr /s, model 0, one monitor 2048 x 768" "$seconds" "$build/saver/Quillomb.scr" /s
xrandr --setmonitor left 1024/270x768/203+0+0 screen >/dev/null
xrandr --setmonitor right 1024/270x768/203+1024+0 none >/dev/null
measure "Quillomb.scr /s, model 0, two monitors 1024 x 768" "$seconds" "$build/saver/Quillomb.scr" /s
xrandr --delmonitor left >/dev/null
xrandr --delmonitor right >/dev/null
xrandr --setmonitor wide 1280/338x768/203+0+0 screen >/dev/null
xrandr --setmonitor narrow 768/203x768/203+1280+0 none >/dev/null
measure "Quillomb.scr /s, model 0, two monitors 1280 x 768 and 768 x 768" "$seconds" "$build/saver/Quillomb.scr" /s
