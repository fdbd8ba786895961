#!/usr/bin/env bash
# The display mode under kill -9 (not CI): RUNS (default 100) full-screen runs at 1024 x 768 on
# a 1280 x 1024 Xvfb that has that mode added (tests/window/randr_modes.py), each killed with
# SIGKILL at a random moment from 0 to 3 s after its start, from start-up to steady state. The
# screen must be back at 1280 x 1024 within 5 s every time. Prints the counts; exits 1 on a miss.
source "$(dirname "${BASH_SOURCE[0]}")/long_haul_common.sh"
runs="${1:-100}"
start_xvfb
write_settings 8 0
mkfifo "$WORK/modes.in"
"$QUILLOMB_ROOT/tests/window/randr_modes.py" 1024x768 < "$WORK/modes.in" > "$WORK/modes.out" &
exec {keep_modes}> "$WORK/modes.in"  # the helper keeps the mode while this stays open
for _ in $(seq 100); do grep -q ready "$WORK/modes.out" && break; sleep 0.1; done

switched=0 back=0 missed=0
for run in $(seq 1 "$runs"); do
    "$SAVER" /s 2> /dev/null &
    saver=$!
    delay_ms=$((RANDOM % 3000))
    sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
    [ "$(screen_size)" = 1024x768 ] && switched=$((switched + 1))
    kill -9 "$saver" 2>/dev/null || true
    wait "$saver" 2>/dev/null || true
    restored=no
    for _ in $(seq 50); do [ "$(screen_size)" = 1280x1024 ] && { restored=yes; break; }; sleep 0.1; done
    if [ "$restored" = yes ]; then back=$((back + 1)); else missed=$((missed + 1)); echo "run $run (killed at ${delay_ms} ms): screen $(screen_size)" >&2; fi
done
echo "$runs runs killed at random: $switched were at 1024x768 when killed, $back came back to 1280x1024, $missed did not"
[ "$missed" -eq 0 ]
