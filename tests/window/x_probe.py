#!/usr/bin/python3
"""Answers questions about the X server that the command-line tools do not.

  x_probe.py cursor       number of pixels of the current pointer image that are not transparent
  x_probe.py saver-state  the X screen saver's state: on, off, cycle or disabled (suspended)
  x_probe.py keyboard     "free" when another client could take the keyboard, else "grabbed"
"""
import ctypes
import sys

xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


class ScreenSaverInfo(ctypes.Structure):
    _fields_ = [("window", ctypes.c_ulong), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong), ("eventMask", ctypes.c_ulong)]


def cursor_pixels(display):
    xfixes = ctypes.CDLL("libXfixes.so.3")
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    image = xfixes.XFixesGetCursorImage(display).contents
    alpha_shift = 24
    return sum(1 for i in range(image.width * image.height) if (image.pixels[i] >> alpha_shift) & 0xFF)


def saver_state(display):
    xss = ctypes.CDLL("libXss.so.1")
    xss.XScreenSaverAllocInfo.restype = ctypes.POINTER(ScreenSaverInfo)
    xss.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ScreenSaverInfo)]
    info = xss.XScreenSaverAllocInfo()
    xss.XScreenSaverQueryInfo(display, xlib.XDefaultRootWindow(display), info)
    return ["off", "on", "cycle", "disabled"][info.contents.state]


def keyboard(display):
    grab_success, grab_mode_async, current_time = 0, 1, 0
    xlib.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_ulong]
    xlib.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    result = xlib.XGrabKeyboard(display, xlib.XDefaultRootWindow(display), 0, grab_mode_async, grab_mode_async,
                                current_time)
    if result != grab_success:
        return "grabbed"
    xlib.XUngrabKeyboard(display, current_time)
    return "free"


display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("no X display")
print({"cursor": cursor_pixels, "saver-state": saver_state, "keyboard": keyboard}[sys.argv[1]](display))
