# Sourced by the benchmark scripts: write_settings CONFIG_HOME BUILD_DIR MODEL writes the settings
# store of a full-screen run of that watch model with its sound, at the screen's own size;
# use_private_xvfb WIDTHxHEIGHT starts an Xvfb of that size and points DISPLAY at it.
write_settings() {
    mkdir -p "$1/quillomb"
    cat > "$1/quillomb/user.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0]
"pathToData"="$2/assets/"
"WatchType"="$3"
"isAudioEnabled"="1"
"resolution"="0"
REG
}

# The servers it started, for the script's exit trap to stop. -noreset: a benchmark's runs come
# and go, and the server must not reset between them.
xvfb_pids=()
use_private_xvfb() {
    local fd display
    exec {fd}< <(Xvfb -displayfd 1 -screen 0 "${1}x24" -nolisten tcp -noreset 2>/dev/null)
    xvfb_pids+=("$!")
    read -r display <&"$fd"
    export DISPLAY=":$display"
}
