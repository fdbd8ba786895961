# Shared by the host and package tests (sourced): a test user, a private Xvfb that lets that user
# in (-ac), waiting, failing, and taking it all away again at exit. Set `extra_cleanup` to a
# command for what a test adds.
set -euo pipefail
skip=77
if [ "$(id -u)" -ne 0 ]; then echo "needs root to make a test user"; exit $skip; fi

user="qtest$$"
work="$(mktemp -d)"
chmod 755 "$work"
xvfb_pid=""
extra_cleanup=":"
cleanup() {
    $extra_cleanup
    pkill -KILL -u "$user" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    userdel -r "$user" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        [ $SECONDS -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Makes the test user; sets `home`.
make_user() {
    useradd -m -s /bin/bash "$user"
    home="$(getent passwd "$user" | cut -d: -f6)"
}

# Starts the Xvfb; sets `display`.
start_xvfb() {
    Xvfb -displayfd 3 -ac -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    wait_for 30 test -s "$work/display" || fail "Xvfb did not start"
    display=":$(cat "$work/display")"
}
