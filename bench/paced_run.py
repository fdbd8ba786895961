#!/usr/bin/python3
"""Runs one GL program under the swap probe and measures a stretch of its run: processor time
per second (all its threads), swaps per second, the interval between swaps (median and 99th
percentile), and resident memory at the end. Prints one row of a Markdown table; with
--mappings also the largest resident mappings.

Usage: paced_run.py [--mappings] PROBE LABEL SECONDS COMMAND...
"""
import os, signal, statistics, subprocess, sys, tempfile, time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def processor_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime, stime


def resident_mb(pid):
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Rss:"):
                return int(line.split()[1]) / 1024
    return 0.0


def largest_mappings(pid, count=12):
    totals, name = {}, None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            words = line.split()
            if "-" in words[0] and not words[0].endswith(":"):
                name = words[5] if len(words) > 5 else "[anonymous]"
            elif words[0] == "Rss:":
                totals[name] = totals.get(name, 0) + int(words[1])
    for name, kb in sorted(totals.items(), key=lambda item: -item[1])[:count]:
        print(f"    {kb / 1024:7.1f} MB  {name}")


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def main():
    arguments = sys.argv[1:]
    show_mappings = arguments[0] == "--mappings"
    if show_mappings:
        arguments = arguments[1:]
    probe, label, seconds, command = arguments[0], arguments[1], float(arguments[2]), arguments[3:]
    work = tempfile.mkdtemp()
    swaps_path, errors_path = os.path.join(work, "swaps"), os.path.join(work, "stderr")
    env = dict(os.environ, LD_PRELOAD=probe, QUILLOMB_PROBE_SWAPS=swaps_path,
               QUILLOMB_PROBE_START=str(time.monotonic_ns()))
    with open(errors_path, "w") as errors:
        child = subprocess.Popen(command, env=env, stderr=errors, stdout=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while "first frame swapped" not in open(errors_path).read():
        if child.poll() is not None or time.monotonic() > deadline:
            child.kill()
            sys.exit(f"{label}: no frame swapped\n" + open(errors_path).read())
        time.sleep(0.05)
    time.sleep(1)  # past the start
    start_ns, cpu_start = time.monotonic_ns(), processor_seconds(child.pid)
    time.sleep(seconds)
    end_ns, cpu_end = time.monotonic_ns(), processor_seconds(child.pid)
    resident = resident_mb(child.pid)
    if show_mappings:
        print(f"  {label}: largest resident mappings")
        largest_mappings(child.pid)
    child.send_signal(signal.SIGTERM)
    child.wait(timeout=10)
    swaps = [float(line) for line in open(swaps_path)] if os.path.exists(swaps_path) else []
    swaps = [t for t in swaps if start_ns <= t <= end_ns]
    intervals = [(b - a) / 1e6 for a, b in zip(swaps, swaps[1:])] or [0.0]
    wall = (end_ns - start_ns) / 1e9
    print(f"| {label} | {(cpu_end - cpu_start) / wall:.3f} | {len(swaps) / wall:.1f} | "
          f"{statistics.median(intervals):.1f} | {percentile(intervals, 0.99):.1f} | {resident:.1f} |")


main()
