#!/usr/bin/env bash
# Soak: Quillomb.scr /s under Xvfb for SECONDS (default 1800) with the tick on a dummy audio
# device, sampling every 10 s its resident memory, open descriptors and X resources; then
# stopped with SIGSTOP for 10 s (it must use no processor) and resumed (it must draw again).
# Usage: scripts/soak.sh [SECONDS] [LOG]; the samples go to LOG (default soak.csv).
source "$(dirname "${BASH_SOURCE[0]}")/long_haul_common.sh"
seconds="${1:-1800}"
log="${2:-soak.csv}"
period=10

start_xvfb
write_settings 0 1
SDL_AUDIODRIVER=dummy "$SAVER" /s 2> "$WORK/saver.err" &
saver=$!
for _ in $(seq 200); do window_shown '^ $' && break; sleep 0.1; done

# Processor time of the saver in clock ticks (user + system).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$saver/stat"; }
# X resources of every client but the server's own and xrestop (only the saver is connected),
# and how many such clients there are: "resources clients".
x_resources() {
    xrestop -b -m 1 2>/dev/null | awk '
        /^[0-9]+ - / { name = $3; counted = 0 }
        /^\tres_base / { counted = (name != "xrestop" && $NF != "0"); if (counted) clients++ }
        counted && /^\t(windows|GCs|fonts|pixmaps|pictures|glyphsets|colormaps|passive grabs|cursors|unknowns) / {
            sum += $NF }
        END { print sum + 0 "," clients + 0 }'
}

echo "seconds,rss_kb,fds,x_resources,x_clients,cpu_ticks" > "$log"
start=$(date +%s)
while [ $(( $(date +%s) - start )) -lt "$seconds" ]; do
    kill -0 "$saver" 2>/dev/null || { echo "the saver ended early: $(cat "$WORK/saver.err")" >&2; exit 1; }
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$saver/status")
    fds=$(ls "/proc/$saver/fd" | wc -l)
    echo "$(( $(date +%s) - start )),$rss,$fds,$(x_resources),$(cpu_ticks)" >> "$log"
    sleep "$period"
done

# Growth after the first minute: the first sample at 60 s or later against the last one.
awk -F, 'NR > 1 && $1 >= 60 && !first { first = $0 } NR > 1 { last = $0 }
         END { split(first, a, ","); split(last, b, ",");
               printf "after the first minute: rss %d -> %d kB, fds %d -> %d, X resources %s -> %s, X clients %s -> %s\n",
                      a[2], b[2], a[3], b[3], a[4], b[4], a[5], b[5] }' "$log"

before_stop=$(xwd -silent -root | md5sum)
kill -STOP "$saver"
ticks=$(cpu_ticks)
sleep 10
stopped_ticks=$(( $(cpu_ticks) - ticks ))
kill -CONT "$saver"
sleep 2
after_continue=$(xwd -silent -root | md5sum)
echo "stopped 10 s: $stopped_ticks clock ticks of processor time used"
[ "$before_stop" != "$after_continue" ] && echo "after SIGCONT: drawing goes on" || echo "after SIGCONT: the screen stands still"
kill -TERM "$saver"
wait "$saver"
echo "ended with $? on SIGTERM"
