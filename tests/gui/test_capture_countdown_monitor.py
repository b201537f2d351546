"""With two monitors side by side and the primary one on the right, the full-screen
countdown sits in the middle of the primary monitor, the one the capture takes, not in the
middle of the whole screen."""

import ctypes
import sys
import time

from capture_gui import key
from harness import App, Display, wait_for


class _MonitorInfo(ctypes.Structure):
    _fields_ = [("name", ctypes.c_ulong), ("primary", ctypes.c_int), ("automatic", ctypes.c_int),
                ("noutput", ctypes.c_int), ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("mwidth", ctypes.c_int), ("mheight", ctypes.c_int),
                ("outputs", ctypes.c_void_p)]


def set_monitors(display_name, monitors):
    """Defines XRandR monitors on the screen (what `xrandr --setmonitor` does): each is
    (name, x, y, width, height, primary)."""
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    xr = ctypes.cdll.LoadLibrary("libXrandr.so.2")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xr.XRRSetMonitor.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_MonitorInfo)]
    d = x.XOpenDisplay(display_name.encode())
    if not d:
        raise RuntimeError("cannot open display " + display_name)
    root = x.XDefaultRootWindow(d)
    for name, mx, my, mw, mh, primary in monitors:
        m = _MonitorInfo()
        m.name = x.XInternAtom(d, name.encode(), 0)
        m.primary = 1 if primary else 0
        m.x, m.y, m.width, m.height = mx, my, mw, mh
        m.mwidth, m.mheight = mw * 254 // 960, mh * 254 // 960
        xr.XRRSetMonitor(d, root, ctypes.byref(m))
    x.XSync(d, 0)
    x.XCloseDisplay(d)


def countdown_place(display):
    r = display.run("xdotool", "search", "--onlyvisible", "--name", "^Brushwright: contador$", check=False)
    ids = r.stdout.split()
    if not ids:
        return None
    geo = display.run("xdotool", "getwindowgeometry", ids[0]).stdout
    pos = geo.split("Position:")[1].split()[0].split(",")
    size = geo.split("Geometry:")[1].split()[0].split("x")
    return int(pos[0]), int(pos[1]), int(size[0]), int(size[1])


def main():
    display = Display(width=2560, height=800, window_manager=True)
    set_monitors(display.name, [("left", 0, 0, 1280, 800, False), ("right", 1280, 0, 1280, 800, True)])
    app = App(display)
    try:
        app.wait_window()
        time.sleep(1.0)
        key(app, "ctrl+shift+s")
        place = []
        wait_for(lambda: place.append(countdown_place(display)) or place[-1] is not None, timeout=3,
                 what="the countdown window")
        x, y, w, h = place[-1]
        assert (w, h) == (260, 260), place[-1]
        # The middle of the right-hand monitor, not of the whole 2560-wide screen (1150, 270).
        assert (x, y) == (1280 + (1280 - 260) // 2, (800 - 260) // 2), place[-1]
        key(app, "Escape")
    finally:
        app.close()
        app.cleanup()
        display.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
