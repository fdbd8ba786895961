#!/usr/bin/env bash
# Start-up under load (a script, not a CI test: it takes minutes): STARTS (default 100) runs of
# Quillomb.scr /s at resolution 0 in a row, each on an Xvfb that resets when its last client
# leaves (no -noreset: the saver is its only client), with two processor-bound loops running
# beside them. Every run must show its full-screen window and never a window named "ERROR";
# each is ended with SIGTERM and must end with 0. Prints the counts; exits 1 on any failure.
source "$(dirname "${BASH_SOURCE[0]}")/long_haul_common.sh"
starts="${1:-100}"
start_xvfb
write_settings 0 0
busy=()
for _ in 1 2; do (while :; do :; done) & busy+=($!); done
trap 'kill "${busy[@]}" 2>/dev/null; cleanup' EXIT

good=0 error_box=0 no_window=0 bad_exit=0
for start in $(seq 1 "$starts"); do
    "$SAVER" /s 2> "$WORK/saver.err" &
    saver=$!
    seen=""
    for _ in $(seq 300); do
        if window_shown '^ERROR$'; then seen=error; break; fi
        if window_shown '^ $'; then seen=window; break; fi
        sleep 0.1
    done
    # A question that comes late still counts: look once more after the window.
    [ "$seen" = window ] && sleep 0.3 && window_shown '^ERROR$' && seen=error
    kill -TERM "$saver" 2>/dev/null || true
    code=0
    wait "$saver" || code=$?
    case "$seen" in
        window) [ "$code" -eq 0 ] && good=$((good + 1)) || { bad_exit=$((bad_exit + 1)); echo "start $start: exit $code" >&2; } ;;
        error) error_box=$((error_box + 1)); echo "start $start: an ERROR window: $(cat "$WORK/saver.err")" >&2 ;;
        *) no_window=$((no_window + 1)); echo "start $start: no window: $(cat "$WORK/saver.err")" >&2 ;;
    esac
done
echo "$starts starts beside two busy loops: $good ran full screen and ended with 0, $error_box showed \"ERROR\", $no_window showed no window, $bad_exit ended otherwise"
[ "$good" -eq "$starts" ]
