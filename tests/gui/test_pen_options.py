"""The pen's options in the side panel: with the width variation off, a stroke drawn at the
default size and one drawn after the size slider was set to 40 are as thick as those sizes
on the canvas; the colour row's on-screen eyedropper takes a colour from the screen, and the
next stroke has it; the preferences file holds the new settings."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from harness import App, Display, find_word, ocr_words, pixel, similar, wait_for, window_geometry, window_shot

PANEL = 360  # the side panel's width
GREEN = (20, 160, 60)  # a corner of the page, where the eyedropper picks


def white_area(shot, width, height):
    """(x, y, w, h) of the pure white part of the canvas in a window screenshot: the page."""
    left, top = 152, 22
    crop = f"{width - PANEL - left}x{height - 60}+{left}+{top}"
    out = subprocess.run(["convert", shot, "-crop", crop, "+repage", "-fill", "black", "+opaque", "white", "-trim",
                          "info:"], check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True).stdout.split()
    place = out[3].split("+") if len(out) > 3 else []
    if len(place) != 3:
        return None
    w, h = (int(v) for v in out[2].split("x"))
    return left + int(place[1]), top + int(place[2]), w, h


def dark_run(shot, x, y0, y1):
    """How many pixels of the column x, from y0 to y1, are dark (the stroke across it)."""
    out = subprocess.run(["convert", shot, "-crop", f"1x{y1 - y0}+{x}+{y0}", "+repage", "-depth", "8", "rgb:-"],
                         check=True, stdout=subprocess.PIPE).stdout
    return sum(1 for i in range(0, len(out), 3) if max(out[i:i + 3]) < 128)


def stroke(display, x, y, steps, dx):
    display.run("xdotool", "mousemove", str(x), str(y))
    time.sleep(0.3)
    display.run("xdotool", "mousedown", "1")
    time.sleep(0.1)
    for _ in range(steps):
        display.run("xdotool", "mousemove_relative", "--", str(dx), "0")
        time.sleep(0.03)
    display.run("xdotool", "mouseup", "1")
    time.sleep(0.4)


def main():
    display = Display()
    folder = tempfile.mkdtemp(prefix="bw-gui-")
    page = os.path.join(folder, "page.png")
    subprocess.run(["convert", "-size", "800x600", "xc:white", "-fill", "rgb(%d,%d,%d)" % GREEN, "-draw",
                    "rectangle 600,450 799,599", page], check=True)
    app = App(display, args=[page], folder=folder)
    try:
        app.wait_window()
        wx, wy, ww, wh = window_geometry(app)
        wait_for(lambda: white_area(window_shot(app), ww, wh) is not None, timeout=30, what="the opened page")
        time.sleep(0.5)
        px, py, pw, ph = white_area(window_shot(app), ww, wh)
        scale = pw / 800.0
        to_screen = lambda ix, iy: (wx + px + round(ix * scale), wy + py + round(iy * scale))

        display.run("xdotool", "windowfocus", "--sync", app.window)
        display.run("xdotool", "mousemove", str(wx + px + pw // 2), str(wy + py + ph // 2))
        time.sleep(0.3)
        display.run("xdotool", "key", "d")  # the Line tool

        found = {}

        def options_shown():
            found["shot"] = window_shot(app)
            words = ocr_words(found["shot"], ww - PANEL, 0, PANEL, wh)
            found["vary"] = find_word(words, "Espessura")
            found["size"] = find_word(words, "Tamanho")
            found["pen"] = find_word(words, "Caneta")
            found["words"] = [w[0] for w in words]
            if not (found["vary"] and found["size"] and found["pen"]):
                return False
            # The short label "Cor" of the colour row, at the panel's left between the kind
            # row and the size slider (often read as "or", or run into the colour button's
            # outline as "o(_)").
            left = ww - PANEL + 40
            rows = [w for w in words if w[1] < left and found["pen"][1] < w[2] < found["size"][1]
                    and (similar(w[0], "Cor") >= 0.6 or re.match(r"C?or?\(", w[0]))]
            found["colour"] = min(rows, key=lambda w: w[2])[1:] if rows else None
            return found["colour"] is not None

        try:
            wait_for(options_shown, timeout=30, what="the pen options")
        except AssertionError:
            raise AssertionError(f"side panel reads {found.get('words')}")

        # The variation off (its label is part of the check box), then a stroke at size 8.
        vx, vy = found["vary"]
        display.run("xdotool", "mousemove", str(wx + round(vx)), str(wy + round(vy)), "click", "1")
        time.sleep(0.4)
        stroke(display, *to_screen(100, 150), 25, 10)

        # Ctrl + click makes the size slider a number field: 40, Enter. The slider (120
        # points) ends just left of its label.
        sx, sy = found["size"]
        slider = (wx + round(sx) - 90, wy + round(sy))
        display.run("xdotool", "mousemove", str(slider[0]), str(slider[1]))
        time.sleep(0.3)
        display.run("xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl")
        time.sleep(0.4)
        display.run("xdotool", "key", "ctrl+a", "type", "40")
        display.run("xdotool", "key", "Return")
        time.sleep(0.4)
        stroke(display, *to_screen(100, 400), 25, 10)
        time.sleep(0.5)

        # The 20-point eyedropper button of the "Cor" row: right of the label (about 20
        # points from the panel's left padding) and the 36-point colour button. The screen
        # freezes; a click on the page's green corner picks its colour for the pen.
        _, cy = found["colour"]
        display.run("xdotool", "mousemove", str(wx + ww - PANEL + 91), str(wy + round(cy)), "click", "1")
        time.sleep(1.5)
        display.run("xdotool", "mousemove", *map(str, to_screen(700, 525)), "click", "1")
        time.sleep(1.0)
        stroke(display, *to_screen(100, 570), 20, 10)
        time.sleep(0.5)

        shot = window_shot(app)
        gx, gy = to_screen(200, 570)
        assert pixel(shot, gx - wx, gy - wy) == GREEN, f"stroke in the picked colour: {pixel(shot, gx - wx, gy - wy)}"
        cx, _ = to_screen(300, 0)
        top = to_screen(0, 100)[1] - wy
        mid = to_screen(0, 275)[1] - wy
        bottom = to_screen(0, 520)[1] - wy
        thin = dark_run(shot, cx - wx, top, mid)
        thick = dark_run(shot, cx - wx, mid, bottom)
        assert abs(thin - 8 * scale) <= 3, f"size 8 drawn {thin} points thick at zoom {scale:.3f} ({shot})"
        assert abs(thick - 40 * scale) <= 4, f"size 40 drawn {thick} points thick at zoom {scale:.3f} ({shot})"

        # Written once the pointer is released, while the program runs.
        with open(os.path.join(folder, "brushwright.config.json")) as f:
            pen = json.load(f)["pen"]
        assert pen["size"] == 40 and pen["vary"] is False and pen["color"] == [*GREEN, 255], pen
    finally:
        app.close()
        shutil.rmtree(folder, ignore_errors=True)
        display.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
