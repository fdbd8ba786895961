#!/usr/bin/env bash
# Time from the start to the first swapped frame of Quillomb.scr /s on a private Xvfb of
# 1024 x 768, ten starts each: with everything in the page cache; with the fonts and
# fontconfig's caches dropped from it before every start (the first start after installing,
# when font packages and their caches were just written or never read since boot); and with an
# empty GL shader cache (a user whose GL driver has never compiled this scene's shaders).
# Usage: bench/run_cold_start_bench.sh [BUILD_DIR] [STARTS]
set -euo pipefail
source "$(dirname "$0")/bench_settings.sh"
build="$(cd "${1:-$(dirname "$0")/../build/release}" && pwd)"
starts="${2:-10}"
cmake --build "$build" -j2 --target first_swap_probe Quillomb >/dev/null

config="$(mktemp -d)"
shader_cache="$config/shader-cache"
trap 'kill "${xvfb_pids[@]}" 2>/dev/null; rm -rf "$config"' EXIT
use_private_xvfb 1024x768

# Drops these files' clean pages from the page cache (no root needed for files one can read).
drop_font_pages() {
    /usr/bin/python3 - /usr/share/fonts /var/cache/fontconfig /etc/fonts "$HOME/.cache/fontconfig" <<'PY'
import os, sys
for top in sys.argv[1:]:
    for folder, _, names in os.walk(top):
        for name in names:
            try:
                fd = os.open(os.path.join(folder, name), os.O_RDONLY)
            except OSError:
                continue
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
            os.close(fd)
PY
}

start_once() {
    "$(dirname "$0")/first_swap.py" "$build/saver/Quillomb.scr" "$build/bench/libfirst_swap_probe.so" \
        "$config" "$1"
}

for model in 0 1; do
    write_settings "$config" "$build" "$model"
    start_once "model $model, warming up" >/dev/null
    for run in $(seq "$starts"); do start_once "model $model, warm, start $run"; done
    for run in $(seq "$starts"); do
        drop_font_pages
        start_once "model $model, fonts not in the page cache, start $run"
    done
    for run in $(seq "$starts"); do
        rm -rf "$shader_cache"
        MESA_SHADER_CACHE_DIR="$shader_cache" start_once "model $model, empty shader cache, start $run"
    done
done
