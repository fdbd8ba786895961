"""Runs the Windows programs under Wine on an Xvfb of their own, each test in a fresh prefix.

A prefix is booted once per build tree (wineboot takes seconds) and every session starts from a
copy of it: files hard-linked, the registry files copied, so nothing a test does reaches the
template. QUILLOMB_WINDOWS_BUILD names the cross-build tree.
"""
import fcntl
import os
import shutil
import struct
import signal
import subprocess
import tempfile
import time

import numpy
from PIL import Image

BUILD = os.environ.get("QUILLOMB_WINDOWS_BUILD", os.path.join(os.path.dirname(__file__), "../../build/windows"))
BUILD = os.path.abspath(BUILD)
SAVER = os.path.join(BUILD, "saver", "Quillomb.scr")
SETTINGS = os.path.join(BUILD, "settings", "win32", "settings.exe")
ASSETS = os.path.join(BUILD, "assets")
HELPERS = os.path.join(BUILD, "tests", "windows")
SETTINGS_KEY = r"HKCU\software\Zentavo\Quillomb1.0"
SCREEN = (1280, 1024)

BASE_ENV = {
    "WINEARCH": "win64",
    "WINEDEBUG": "-all",
    # No Mono or Gecko prompt, no sound-system noise.
    "WINEDLLOVERRIDES": "mscoree,mshtml=;winealsa.drv,winepulse.drv=",
}


def windows_path(unix_path):
    """The path as Wine's Z: drive shows it, with a trailing separator for folders."""
    path = "Z:" + os.path.abspath(unix_path).replace("/", "\\")
    return path + "\\" if os.path.isdir(unix_path) else path


def wait_until(condition, timeout, step=0.2):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(step)
    return condition()


def _template_prefix():
    template = os.path.join(BUILD, "tests", "wine-prefix")
    os.makedirs(os.path.dirname(template), exist_ok=True)
    with open(template + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(os.path.join(template, ".ready")):
            shutil.rmtree(template, ignore_errors=True)
            env = dict(os.environ, **BASE_ENV, WINEPREFIX=template)
            env.pop("DISPLAY", None)
            subprocess.run(["wine", "wineboot", "-i"], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Without a window manager every window close would otherwise stall for 2 s.
            subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed",
                            "/t", "REG_SZ", "/d", "N", "/f"], env=env, check=True, stdout=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-w"], env=env, check=True)
            open(os.path.join(template, ".ready"), "w").close()
    return template


class WineSession:
    """An Xvfb, a fresh prefix and helpers to drive programs in them; use with `with`."""

    def __enter__(self):
        self.workdir = tempfile.mkdtemp(prefix="quillomb-wine-")
        self.prefix = os.path.join(self.workdir, "prefix")
        template = _template_prefix()
        subprocess.run(["cp", "-al", template, self.prefix], check=True)
        for name in os.listdir(template):
            if name.endswith(".reg"):
                shutil.copyfile(os.path.join(template, name), os.path.join(self.prefix + "/" + name + ".new"))
                os.replace(self.prefix + "/" + name + ".new", os.path.join(self.prefix, name))
        self._start_xvfb()
        self.env = dict(os.environ, **BASE_ENV, WINEPREFIX=self.prefix, DISPLAY=self.display)
        self.processes = []
        return self

    def __exit__(self, *exc):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.workdir, ignore_errors=True)

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN, "-nolisten", "tcp"],
            pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            self.display = ":" + pipe.readline().strip()

    # Programs

    def start(self, *args, cwd=None):
        process = subprocess.Popen(["wine", *args], env=self.env, cwd=cwd,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def run(self, *args, **kwargs):
        return subprocess.run(args, env=self.env, **kwargs)

    def wine(self, *args):
        return self.run("wine", *args, capture_output=True, text=True)

    # Registry

    def set_settings(self, values):
        """Writes the values into the settings key with one registry import."""
        lines = ["REGEDIT4", "", "[HKEY_CURRENT_USER\\software\\Zentavo\\Quillomb1.0]"]
        for name, text in values.items():
            lines.append('"%s"="%s"' % (name, text.replace("\\", "\\\\").replace('"', '\\"')))
        path = os.path.join(self.workdir, "settings.reg")
        with open(path, "w", newline="\r\n") as file:
            file.write("\n".join(lines) + "\n")
        self.wine("regedit", "/S", windows_path(path))

    def installed_settings(self, data_dir=ASSETS, **changes):
        values = {"pathToData": windows_path(data_dir), "ReflectionTexture": "", "isReflected": "0",
                  "isAnimated": "1", "isAudioEnabled": "1", "Speed": "5", "RotationType": "3",
                  "resolution": "0", "WatchType": "0"}
        values.update({name: str(value) for name, value in changes.items()})
        self.set_settings(values)

    def settings_values(self):
        """The values of the settings key as name → (type, data), or None when there is no key."""
        self.run("wineserver", "-w")
        result = self.wine("reg", "query", SETTINGS_KEY)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) >= 2 and parts[1].startswith("REG_"):
                values[parts[0]] = (parts[1], parts[2] if len(parts) == 3 else "")
        return values

    # Screen and input

    def xdotool(self, *args):
        return self.run("xdotool", *args, capture_output=True, text=True)

    def windows_named(self, pattern):
        result = self.xdotool("search", "--onlyvisible", "--name", pattern)
        return result.stdout.split()

    def wait_for_window(self, pattern, timeout=20):
        found = wait_until(lambda: self.windows_named(pattern), timeout)
        return found[0] if found else None

    def answer(self, pattern, key, timeout=20):
        """Presses key in the first window named pattern once it shows; that window, or None
        when none came."""
        window = self.wait_for_window(pattern, timeout)
        if window is not None:
            self.key(key, window=window)
        return window

    def window_texts(self, title):
        """The texts inside the top-level window titled `title`, each ended by a line break: for
        a message box, its text and its buttons, in the order the system keeps them."""
        return self.wine(os.path.join(HELPERS, "window_text.exe"), title).stdout.replace("\r\n", "\n")

    def key(self, *keys, window=None):
        if window:
            self.xdotool("windowfocus", "--sync", window)
        for name in keys:
            self.xdotool("key", name)

    def screen_size(self):
        out = self.run("xdpyinfo", capture_output=True, text=True).stdout
        for line in out.splitlines():
            if "dimensions:" in line:
                width, height = line.split()[1].split("x")
                return int(width), int(height)
        return None

    def screenshot(self, window="root"):
        """The window's picture (the whole screen by default), read from xwd's 32-bit output."""
        where = ["-root"] if window == "root" else ["-id", str(window)]
        data = self.run("xwd", "-silent", *where, capture_output=True, check=True).stdout
        header = struct.unpack(">25I", data[:100])
        header_size, width, height, bytes_per_line, colours = header[0], header[4], header[5], header[12], header[19]
        start = header_size + colours * 12
        rows = numpy.frombuffer(data, numpy.uint8, bytes_per_line * height, start).reshape(height, bytes_per_line)
        bgrx = rows[:, :width * 4].reshape(height, width, 4)
        return Image.fromarray(numpy.ascontiguousarray(bgrx[:, :, 2::-1]), "RGB")


def lit_share(image, box):
    """The share of sampled pixels in `box` (left, top, right, bottom) that are not black."""
    left, top, right, bottom = box
    lit = samples = 0
    for y in range(top, bottom, 4):
        for x in range(left, right, 4):
            samples += 1
            lit += sum(image.getpixel((x, y))) > 30
    return lit / samples


def watch_in_the_middle(image):
    """The watch fills the middle of the picture and leaves the corners black."""
    width, height = image.size
    middle = lit_share(image, (width // 2 - width // 7, height // 2 - height // 5,
                               width // 2 + width // 7, height // 2 + height // 5))
    corner_w, corner_h = width // 12, height // 12
    corners = [lit_share(image, box) for box in ((0, 0, corner_w, corner_h), (width - corner_w, 0, width, corner_h),
                                                 (0, height - corner_h, corner_w, height),
                                                 (width - corner_w, height - corner_h, width, height))]
    return middle > 0.5 and max(corners) == 0
