#!/usr/bin/env bash
# The built package (scripts/package.sh) installs on this machine; a new user with no settings of
# their own runs /usr/libexec/xscreensaver/quillomb in a host's window (XSCREENSAVER_WINDOW) and
# gets the watch without a registry message; removing the package takes its files away.
# Usage: package_test.sh PACKAGE_FOLDER PREVIEW_HOST_SCRIPT SCREENSHOT_FOLDER
set -euo pipefail
packages="$1" preview_host="$2" shots="$3"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
deb="$(ls "$packages"/quillomb_*_amd64.deb 2>/dev/null | head -1)"
if [ -z "$deb" ]; then echo "no package in $packages: run scripts/package.sh first"; exit $skip; fi
if dpkg-query -W -f='${Status}' quillomb 2>/dev/null | grep -q 'ok installed'; then
    echo "quillomb is installed on this machine already; the test will not replace it"; exit $skip
fi
host_pid="" installed=""
take_away() {
    [ -z "$host_pid" ] || kill "$host_pid" 2>/dev/null || true
    [ -z "$installed" ] || DEBIAN_FRONTEND=noninteractive apt-get purge -y -q quillomb >/dev/null 2>&1 || true
}
extra_cleanup=take_away

cp "$deb" "$work/"  # apt reads a local package as the unprivileged _apt user
chmod 644 "$work"/*.deb
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$work/$(basename "$deb")" >"$work/apt.log" 2>&1 ||
    fail "install: $(tail -5 "$work/apt.log")"
installed=yes
dpkg -L quillomb | while read -r path; do [ -d "$path" ] || echo "$path"; done > "$work/files"
conffiles="$(dpkg-query -W -f='${Conffiles}' quillomb | awk '{print $1}')"
[ "$conffiles" = "/etc/xdg/quillomb/user.reg" ] || fail "conffiles: $conffiles"
desktop-file-validate /usr/share/applications/screensavers/quillomb.desktop || fail "desktop entry"
xmllint --noout /usr/share/xscreensaver/config/quillomb.xml || fail "XScreenSaver description"
zcat /usr/share/man/man6/quillomb.6.gz | grep -q 'GL: quillomb' || fail "manual page without the host line"

make_user
start_xvfb
mkfifo "$work/commands"  # the host window lives until this script ends
DISPLAY="$display" "$preview_host" 400x300 < "$work/commands" > "$work/host" &
host_pid=$!
exec 4>"$work/commands"
wait_for 20 test -s "$work/host" || fail "no host window"
window="$(head -1 "$work/host")"
colours() { DISPLAY="$display" xwd -silent -id "$window" | convert xwd:- -format %k info:; }
watch_drawn() { [ "$(colours)" -gt 100 ]; }

runuser -u "$user" -- env -i HOME="$home" USER="$user" DISPLAY="$display" PATH=/usr/bin:/bin \
    XSCREENSAVER_WINDOW="$window" SDL_AUDIODRIVER=dummy /usr/libexec/xscreensaver/quillomb 2>"$work/stderr" &
run_pid=$!
wait_for 90 watch_drawn || fail "no watch in the host window: $(cat "$work/stderr")"
DISPLAY="$display" xwd -silent -id "$window" | convert xwd:- "$shots/package_run.png"
pkill -TERM -u "$user" -x quillomb
status=0; wait "$run_pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status after SIGTERM"
[ ! -s "$work/stderr" ] || fail "messages: $(cat "$work/stderr")"
[ ! -e "$home/.config/quillomb" ] || fail "the run wrote the user's store"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -q quillomb >"$work/apt.log" 2>&1 || fail "remove: $(tail -5 "$work/apt.log")"
# Removing keeps the configuration file (dpkg keeps an administrator's edits); purging takes it.
while read -r path; do
    if [ "$path" = "/etc/xdg/quillomb/user.reg" ]; then
        [ -e "$path" ] || fail "remove took the configuration file"
    elif [ -e "$path" ]; then
        fail "left after remove: $path"
    fi
done < "$work/files"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q quillomb >"$work/apt.log" 2>&1 || fail "purge: $(tail -5 "$work/apt.log")"
installed=""
while read -r path; do [ ! -e "$path" ] || fail "left after purge: $path"; done < "$work/files"
for dir in /usr/lib/quillomb /etc/xdg/quillomb /usr/share/doc/quillomb; do [ ! -e "$dir" ] || fail "left: $dir"; done
echo "PASS"
