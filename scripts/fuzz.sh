#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given seconds (default 60)
# on a scratch copy of its seed corpus. A finding fails the run and leaves its input in
# build/fuzz/findings/.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds="${1:-60}"
build="$QUILLOMB_ROOT/build/fuzz"
CC=clang CXX=clang++ cmake -S "$QUILLOMB_ROOT" -B "$build" -DQUILLOMB_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" -j "$JOBS" --target fuzz_targets
mkdir -p "$build/findings"
shopt -s nullglob
status=0
for target in "$build"/tests/fuzz/fuzz_*; do
    name="${target##*/fuzz_}"
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    if [ -d "$QUILLOMB_ROOT/tests/fuzz/corpus/$name" ]; then
        cp -r "$QUILLOMB_ROOT/tests/fuzz/corpus/$name/." "$corpus/"
    fi
    echo "fuzzing $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -artifact_prefix="$build/findings/$name-" \
        -print_final_stats=1 "$corpus" || status=1
done
exit $status
