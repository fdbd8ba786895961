# Shared by the long-haul scripts (soak, kill and start loops): sourced, not run. They use the
# release build (scripts/setup.sh or cmake) and their own Xvfb; none of them is part of CI.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

SAVER="${QUILLOMB_SCR:-$QUILLOMB_ROOT/build/release/saver/Quillomb.scr}"
DATA_DIR="$QUILLOMB_ROOT/build/release/assets/"
[ -x "$SAVER" ] || { echo "no $SAVER: build the release tree first" >&2; exit 1; }

WORK="$(mktemp -d)"
XVFB_PID=""
cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# start_xvfb [EXTRA ARGS]: a private 1280x1024 Xvfb on a free display; sets DISPLAY.
start_xvfb() {
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp "$@" > "$WORK/display" 2> "$WORK/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -1 "$WORK/display")"
}

# write_settings RESOLUTION AUDIO: the saver's settings in a store of its own.
write_settings() {
    export XDG_CONFIG_HOME="$WORK/config"
    mkdir -p "$XDG_CONFIG_HOME/quillomb"
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0]\n"pathToData"="%s"\n"isAudioEnabled"="%s"\n"resolution"="%s"\n' \
        "$DATA_DIR" "$2" "$1" > "$XDG_CONFIG_HOME/quillomb/user.reg"
}

# The screen's size as RandR reports it, e.g. 1280x1024.
screen_size() { xrandr 2>/dev/null | sed -n 's/.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }

# True while a visible window has the title (an xdotool --name pattern).
window_shown() { xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; }
