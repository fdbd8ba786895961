#!/usr/bin/env python3
"""Starts Quillomb.scr /s once with the first-swap probe preloaded and prints the time from the
start to its first swapped frame; the run is then ended with SIGTERM.
Usage: first_swap.py PROGRAM PROBE CONFIG_HOME LABEL"""
import os
import signal
import subprocess
import sys
import time

program, probe, config, label = sys.argv[1:5]
env = dict(os.environ, LD_PRELOAD=probe, XDG_CONFIG_HOME=config, SDL_AUDIODRIVER="dummy",
           QUILLOMB_PROBE_START=str(time.monotonic_ns()))
child = subprocess.Popen([program, "/s"], env=env, stderr=subprocess.PIPE, text=True)
for line in child.stderr:
    if line.startswith("first frame swapped"):
        print(label + ":", line.strip())
        break
child.send_signal(signal.SIGTERM)
child.wait(timeout=10)
