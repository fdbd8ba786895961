#!/usr/bin/env bash
# The long fuzzing run (not CI): every fuzz target at once for SECONDS (default 3600) at the
# lowest priority, each on its corpus in build/fuzz/corpus/ that grows from run to run, so
# shorter runs add up. Then what the grown corpus reaches beyond the seeds is merged into
# tests/fuzz/corpus/NAME/ (only inputs that add coverage; the seeds stay as they are). A
# finding is left in build/fuzz/findings/ and fails the run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds="${1:-3600}"
build="$QUILLOMB_ROOT/build/fuzz"
"$QUILLOMB_ROOT/scripts/fuzz.sh" 1 > "$build/smoke.log" 2>&1  # builds the targets, seeds build/fuzz/corpus/

pids=()
for target in "$build"/tests/fuzz/fuzz_*; do
    name="${target##*/fuzz_}"
    nice -n 19 "$target" -max_total_time="$seconds" -artifact_prefix="$build/findings/$name-" \
        -print_final_stats=1 "$build/corpus/$name" > "$build/$name.log" 2>&1 &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

for target in "$build"/tests/fuzz/fuzz_*; do
    name="${target##*/fuzz_}"
    kept="$QUILLOMB_ROOT/tests/fuzz/corpus/$name"
    mkdir -p "$kept"
    "$target" -merge=1 "$kept" "$build/corpus/$name" > /dev/null 2>&1
    echo "$name: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/$name.log" | awk '{print $2}') runs," \
         "corpus $(ls "$kept" | wc -l) files ($(du -sk "$kept" | cut -f1) kB)"
done
ls "$build/findings" 2>/dev/null | sed 's/^/finding: /'
exit $status
