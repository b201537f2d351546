"""A saved window size larger than the screen's work area opens the window fitted into it,
title bar, menus and status line on the screen; a saved size that fits is kept."""

import json
import os
import sys
import tempfile
import time

from harness import App, Display, window_geometry


def frame_extents(app):
    out = app.xprop("_NET_FRAME_EXTENTS")  # "... = left, right, top, bottom"
    if "=" not in out:
        return 0, 0, 0, 0
    return tuple(int(v) for v in out.split("=")[1].split(","))


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0


def open_with(display, size):
    folder = tempfile.mkdtemp(prefix="bw-gui-")
    with open(os.path.join(folder, "brushwright.config.json"), "w") as f:
        json.dump({"window_size": size}, f)
    app = App(display, folder=folder)
    app.keep_folder = False
    app.wait_window()
    time.sleep(2.5)
    return app


def main():
    display = Display(width=1280, height=800, window_manager=True)
    try:
        for size in ([2000, 1200], [10000, 10000]):
            app = open_with(display, size)
            try:
                x, y, w, h = window_geometry(app)
                left, right, top, bottom = frame_extents(app)
                assert top > 0, "openbox gave the window no frame"
                # The whole frame on the 1280 × 800 screen.
                assert x - left >= 0 and y - top >= 0, (x, y, w, h, size)
                assert x + w + right <= 1280 and y + h + bottom <= 800, (x, y, w, h, size)
                assert w >= 1000 and h >= 600, f"window shrunk to {w}x{h} for {size}"
                used = resident_mb(app.proc.pid)
                assert used < 400, f"{used:.0f} MB resident with a saved size of {size}"
            finally:
                app.close()
                app.cleanup()
        app = open_with(display, [800, 600])
        try:
            _, _, w, h = window_geometry(app)
            assert (w, h) == (800, 600), (w, h)
        finally:
            app.close()
            app.cleanup()
    finally:
        display.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
