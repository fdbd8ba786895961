#!/usr/bin/env bash
# The settings store under kill -9 (not CI): TRIALS (default 1000) times, a writer that saves
# the whole key again and again (bench/store_writer, the store's own write path) is killed
# with SIGKILL at a random moment 0 to 30 ms after it starts; then the key is read. It must
# hold the generation from before the trial or the trial's own, whole: never damaged, never
# missing. Prints the counts; exits 1 on any bad read.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
trials="${1:-1000}"
writer="${STORE_WRITER:-$QUILLOMB_ROOT/build/release/bench/store_writer}"
[ -x "$writer" ] || { echo "no $writer: build the release tree first" >&2; exit 1; }
export XDG_CONFIG_HOME="$(mktemp -d)"
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
unset DISPLAY WAYLAND_DISPLAY  # a failed read's message goes to standard error

"$writer" write 0 &
for _ in $(seq 100); do old=$("$writer" read 2>/dev/null); [ "$old" = 0 ] && break; sleep 0.1; done
kill -9 $! 2>/dev/null || true
wait $! 2>/dev/null || true
[ "$old" = 0 ] || { echo "the first save did not land: $old" >&2; exit 1; }
kept_old=0 took_new=0 bad=0
for trial in $(seq 1 "$trials"); do
    "$writer" write "$trial" 2>/dev/null &
    sleep "0.0$(printf '%02d' $((RANDOM % 30)))"
    kill -9 $! 2>/dev/null || true
    wait $! 2>/dev/null || true
    got=$("$writer" read 2>/dev/null)
    if [ "$got" = "$old" ]; then
        kept_old=$((kept_old + 1))
    elif [ "$got" = "$trial" ]; then
        took_new=$((took_new + 1))
        old=$trial
    else
        bad=$((bad + 1))
        echo "trial $trial: read \"$got\" (before: $old)" >&2
    fi
done
echo "$trials trials: $kept_old kept the old key, $took_new the new one, $bad damaged or missing"
echo "leftover files in the store folder: $(ls -A "$XDG_CONFIG_HOME/quillomb" | grep -vx user.reg | wc -l)"
[ "$bad" -eq 0 ]
