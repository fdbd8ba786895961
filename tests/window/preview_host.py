#!/usr/bin/python3
"""Stands in for a program that shows a screensaver preview inside one of its windows.

Opens a window of WIDTHxHEIGHT, prints its id in decimal, then obeys lines on standard input:
"resize W H", "destroy" (the window goes, the program stays), "quit".
"""
import ctypes
import sys

xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
xlib.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]
xlib.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("no X display")
width, height = (int(part) for part in sys.argv[1].split("x"))
grey = 0x808080
window = xlib.XCreateSimpleWindow(display, xlib.XDefaultRootWindow(display), 100, 100, width, height, 0, 0, grey)
xlib.XStoreName(display, window, b"preview host")
xlib.XMapWindow(display, window)
xlib.XSync(display, 0)
print(window, flush=True)
for line in sys.stdin:
    words = line.split()
    if words[:1] == ["resize"]:
        xlib.XResizeWindow(display, window, int(words[1]), int(words[2]))
    elif words[:1] == ["destroy"]:
        xlib.XDestroyWindow(display, window)
    elif words[:1] == ["quit"]:
        break
    xlib.XSync(display, 0)
    print("done", flush=True)
