"""A text box typed straight onto an opened picture with the Text tool: letters that are
also tool shortcuts go into the box, the arrow keys and Backspace edit it in place, Enter
starts a second line after End, Esc ends the editing, and one Undo takes the whole box away."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from harness import App, Display, wait_for, window_geometry, window_shot
from test_drawing_tools import white_area

_OCR_ENV = dict(os.environ, OMP_THREAD_LIMIT="1")


def read_dark_text(shot, x, y, w, h, scale=3):
    """The lines tesseract reads in a rectangle of dark (here red) text on white."""
    tmp = shot.replace(".png", f"-text-{x}-{y}.png")
    subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-resize", f"{scale * 100}%",
                    "-colorspace", "Gray", "-normalize", "-threshold", "60%", tmp], check=True)
    out = subprocess.run(["tesseract", tmp, "-", "--psm", "6"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True, check=True, env=_OCR_ENV).stdout
    return [" ".join(line.split()) for line in out.splitlines() if line.strip()]


def red_pixels(shot, x, y, w, h):
    """How many strongly red pixels a rectangle of the screenshot holds (the text's colour)."""
    out = subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-fx",
                          "r > 0.6 && g < 0.45 && b < 0.45 ? 1 : 0", "-format", "%[fx:mean*w*h]", "info:"],
                         check=True, stdout=subprocess.PIPE, text=True).stdout
    return int(float(out))


def key(display, *names):
    display.run("xdotool", "key", "--delay", "60", *names)
    time.sleep(0.2)


def main():
    display = Display()
    folder = tempfile.mkdtemp(prefix="bw-gui-")
    page = os.path.join(folder, "page.png")
    subprocess.run(["convert", "-size", "800x600", "xc:white", page], check=True)
    app = App(display, args=[page], folder=folder)
    try:
        app.window = app.wait_window()
        wx, wy, ww, wh = window_geometry(app)
        wait_for(lambda: white_area(window_shot(app), ww, wh) is not None, timeout=30, what="the opened page")
        time.sleep(0.5)
        px, py, pw, ph = white_area(window_shot(app), ww, wh)
        scale = pw / 800.0
        to_window = lambda ix, iy: (px + round(ix * scale), py + round(iy * scale))

        display.run("xdotool", "windowfocus", "--sync", app.window)
        display.run("xdotool", "mousemove", str(wx + px + pw // 2), str(wy + py + ph // 2))
        time.sleep(0.3)
        key(display, "t")  # the Text tool
        tx, ty = to_window(80, 80)
        display.run("xdotool", "mousemove", str(wx + tx), str(wy + ty))
        time.sleep(0.3)
        display.run("xdotool", "click", "1")
        time.sleep(0.6)
        # "l", "d", "r" and "e" are tool shortcuts: in the box they are letters.
        display.run("xdotool", "type", "--delay", "60", "Hello wxrld")
        time.sleep(0.3)
        key(display, "Left", "Left", "Left", "BackSpace")
        display.run("xdotool", "type", "--delay", "60", "o")
        key(display, "End", "Return")
        display.run("xdotool", "type", "--delay", "60", "Line 2")
        time.sleep(0.5)

        # The box: 28-pixel text at the fitted zoom, two lines, starting at the click.
        box = (tx - 10, ty - 10, round(260 * scale) + 20, round(90 * scale) + 20)
        found = {}

        def reads_both_lines():
            found["shot"] = window_shot(app)
            found["lines"] = read_dark_text(found["shot"], *box)
            text = " | ".join(found["lines"])
            return "Hello world" in text and "Line 2" in text

        try:
            wait_for(reads_both_lines, timeout=30, what="the typed text")
        except AssertionError:
            raise AssertionError(f"the box reads {found['lines']} (screenshot {found['shot']})")

        if os.environ.get("BW_KEEP_SHOT"):
            shutil.copy(found["shot"], os.environ["BW_KEEP_SHOT"])
        # Esc ends the editing; the box stays. One Undo takes the box away.
        key(display, "Escape")
        time.sleep(0.4)
        assert red_pixels(window_shot(app), *box) > 200, "the text stays after Esc"
        key(display, "ctrl+z")
        wait_for(lambda: red_pixels(window_shot(app), *box) == 0, timeout=15, what="the box undone in one step")

        # The picture was changed and changed back: closing asks about saving, which is not
        # this test's subject. The program must still be running, though.
        assert app.proc.poll() is None, f"the program ended: {app.read_log()}"
    finally:
        app.close(timeout=1)
        shutil.rmtree(folder, ignore_errors=True)
        display.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
