#!/usr/bin/python3
"""Prints which watch a screenshot shows, varnholt or quessant, for a watch that faces the camera
(no motion): Quessant's plate and chapter ring make about a third of its lit pixels bright silver,
Varnholt's gold case and dark dial about a twentieth. Usage: which_watch.py PNG"""
import sys

import numpy
from PIL import Image

SILVER_SHARE_BETWEEN = 0.15  # between the two watches' shares, about 0.05 and 0.32
LIT = 30  # the sum of red, green and blue above which a pixel shows part of the watch


def silver_share(path):
    pixels = numpy.asarray(Image.open(path).convert("RGB")).astype(float)
    brightest, darkest = pixels.max(axis=2), pixels.min(axis=2)
    lit = pixels.sum(axis=2) > LIT
    silver = lit & (brightest > 110) & (brightest - darkest < 0.15 * brightest)
    return silver.sum() / max(lit.sum(), 1)


if __name__ == "__main__":
    print("quessant" if silver_share(sys.argv[1]) > SILVER_SHARE_BETWEEN else "varnholt")
