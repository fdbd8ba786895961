#!/usr/bin/env bash
# XScreenSaver's own daemon runs quillomb: as an ordinary user made for the test (the daemon
# starts no display program as root), on an Xvfb that lets that user in (-ac). Activating draws
# the watch into the daemon's window; deactivating ends our program within 2 s, leaving nothing.
# Usage: xscreensaver_test.sh QUILLOMB ASSET_FOLDER SCREENSHOT_FOLDER
set -euo pipefail
hosted="$1" assets="$2" shots="$3"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
daemon_pid=""
stop_daemon() { [ -z "$daemon_pid" ] || kill "$daemon_pid" 2>/dev/null || true; }
extra_cleanup=stop_daemon

make_user
cp "$hosted" "$work/quillomb"
cp "$assets"/*.bmp "$work/"
mkdir -p "$home/.config/quillomb"
# No motion: the watch faces the camera, so the screenshot tells which watch it is.
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0]\n"pathToData"="%s/"\n"isAudioEnabled"="0"\n"resolution"="0"\n"RotationType"="0"\n' \
    "$work" > "$home/.config/quillomb/user.reg"
chown -R "$user:" "$home"

start_xvfb
as_user() {
    runuser -u "$user" -- env -i HOME="$home" USER="$user" DISPLAY="$display" PATH="$work:/usr/bin:/bin" \
        XDG_CONFIG_DIRS="$work/no-system-settings" SDL_AUDIODRIVER=dummy "$@"
}
screen_mode() { DISPLAY="$display" xrandr --current | head -1; }
# Running, not a zombie that its ended parent left for init to reap.
ours_running() { ps -u "$user" -o stat=,comm= | awk '$1 !~ /^Z/ && $2 == "quillomb" { found = 1 } END { exit !found }'; }
ours_gone() { ! ours_running; }
colours() { DISPLAY="$display" xwd -silent -root | convert xwd:- -format %k info:; }
# A drawn watch has hundreds of colours; the daemon's blank window has one.
watch_drawn() { [ "$(colours)" -gt 100 ]; }
mode_before="$(screen_mode)"

# One activation with the programs line $1; the screenshot goes to $2 and must show watch $3.
run_case() {
    local line="$1" shot="$2" watch="$3"
    printf 'mode: one\nselected: 0\nlock: False\nfade: False\nunfade: False\nsplash: False\ntimeout: 0:30:00\nprograms: GL: %s \\n\\\n' \
        "$line" > "$home/.xscreensaver"
    chown "$user:" "$home/.xscreensaver"
    as_user xscreensaver -no-splash > "$work/daemon.log" 2>&1 &
    daemon_pid=$!
    wait_for 60 as_user xscreensaver-command -time >/dev/null 2>&1 || fail "the daemon did not start: $(cat "$work/daemon.log")"

    as_user xscreensaver-command -activate >/dev/null
    wait_for 60 ours_running || fail "the daemon did not start quillomb: $(cat "$work/daemon.log")"
    [ "$(pgrep -a -n -u "$user" -x quillomb | cut -d' ' -f2-)" = "$line" ] || fail "not run as $line"
    wait_for 90 watch_drawn || fail "no watch on the screen ($(colours) colours)"
    DISPLAY="$display" xwd -silent -root | convert xwd:- "$shots/$shot"
    [ "$("$(dirname "${BASH_SOURCE[0]}")/which_watch.py" "$shots/$shot")" = "$watch" ] || fail "$shot does not show $watch"
    [ -z "$(pgrep -P "$(pgrep -n -u "$user" -x quillomb)")" ] || fail "quillomb has children"

    as_user xscreensaver-command -deactivate >/dev/null
    wait_for 2 ours_gone || fail "quillomb still runs 2 s after -deactivate"
    [ "$(screen_mode)" = "$mode_before" ] || fail "display mode changed: $(screen_mode)"
    as_user xscreensaver-command -exit >/dev/null
    wait "$daemon_pid" 2>/dev/null || true
    daemon_pid=""
    wait_for 5 sh -c "! ps -u $user -o stat= | grep -qv '^Z'" || fail "left running: $(ps -u "$user" -o pid,stat,args)"
}

run_case "quillomb --root" xscreensaver_varnholt.png varnholt
run_case "quillomb --root --watch quessant" xscreensaver_quessant.png quessant
echo "PASS"
