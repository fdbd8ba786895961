# Sourced by the benchmark scripts: write_settings CONFIG_HOME BUILD_DIR MODEL writes the settings
# store of a full-screen run of that watch model with its sound, at the screen's own size.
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
