#!/usr/bin/env bash
# Runs the scene benchmark on a private Xvfb of 1024 x 768: the start-up stages and frame rates
# of both models against the bare loop, then the real program's start up to its first swapped
# frame; last, on an Xvfb of 2048 x 768, one monitor against the same pixels split into two
# monitors (one watch each). Usage: bench/run_frame_bench.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
source "$(dirname "$0")/bench_settings.sh"
build="$(cd "${1:-$(dirname "$0")/../build/release}" && pwd)"
seconds="${2:-5}"
cmake --build "$build" -j2 --target frame_bench first_swap_probe Quillomb >/dev/null

config="$(mktemp -d)"
trap 'kill "${xvfb_pids[@]}" 2>/dev/null; rm -rf "$config"' EXIT
use_private_xvfb 1024x768

for model in 0 1; do
    "$build/bench/frame_bench" "$model" "$seconds"
    echo
done

for model in 0 1; do
    write_settings "$config" "$build" "$model"
    for run in 1 2 3; do
        "$(dirname "$0")/first_swap.py" "$build/saver/Quillomb.scr" "$build/bench/libfirst_swap_probe.so" \
            "$config" "model $model"
    done
done

# The same pixels as one monitor and as two: processor time per frame of model 0.
use_private_xvfb 2048x768
milliseconds_per_frame() { "$build/bench/frame_bench" 0 "$seconds" | sed -n 's/^drawFrame: .* \([0-9.]*\) ms processor per frame$/\1/p'; }
one=$(milliseconds_per_frame)
xrandr --setmonitor left 1024/270x768/203+0+0 screen >/dev/null
xrandr --setmonitor right 1024/270x768/203+1024+0 none >/dev/null
two=$(milliseconds_per_frame)
echo
echo "monitors on 2048 x 768, model 0 (processor per frame; at a paced rate the processor time goes with it):"
printf '  one monitor  2048 x 768       %6.2f ms\n' "$one"
awk -v two="$two" -v one="$one" 'BEGIN { printf "  two monitors 2 x 1024 x 768   %6.2f ms  (%.2f x one)\n", two, two / one }'
