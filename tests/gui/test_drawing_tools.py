"""A pen stroke and a rectangle drawn with the pointer on an opened picture: each lands on a
layer of its own, the layers panel lists them top first, the canvas shows them, and the
document saved as PSD holds the three layers where they were drawn."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from harness import (App, Display, answer_file_dialog, drag, find_word, ocr_words, pixel, wait_for, window_geometry,
                     window_shot)


def white_area(shot, width, height):
    """(x, y, w, h) of the pure white part of the canvas in a window screenshot: the page.
    The panels are left out: their white icons and texts would count too."""
    left, top = 152, 22  # right of the tool column, below the menu bar
    crop = f"{width - 360 - left}x{height - 60}+{left}+{top}"
    out = subprocess.run(["convert", shot, "-crop", crop, "+repage", "-fill", "black", "+opaque", "white", "-trim",
                          "info:"], check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True).stdout.split()
    place = out[3].split("+") if len(out) > 3 else []
    if len(place) != 3:
        return None  # no page drawn yet
    w, h = (int(v) for v in out[2].split("x"))
    return left + int(place[1]), top + int(place[2]), w, h


def psd_layers(path):
    """(name, width, height, x, y) of every layer of a PSD file, as ImageMagick reads it."""
    out = subprocess.run(["identify", "-format", "%l|%w|%h|%X|%Y\n", path], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    layers = []
    for line in out.splitlines()[1:]:  # the first frame is the merged picture
        name, w, h, x, y = line.split("|")
        layers.append((name, int(w), int(h), int(x), int(y)))
    return layers


def main():
    display = Display()
    folder = tempfile.mkdtemp(prefix="bw-gui-")
    page = os.path.join(folder, "page.png")
    subprocess.run(["convert", "-size", "800x600", "xc:white", page], check=True)
    app = App(display, args=[page], folder=folder)
    try:
        app.wait_window()
        wx, wy, ww, wh = window_geometry(app)
        wait_for(lambda: white_area(window_shot(app), ww, wh) is not None, timeout=30, what="the opened page")
        time.sleep(0.5)  # the view settles on its fitted zoom
        px, py, pw, ph = white_area(window_shot(app), ww, wh)
        scale = pw / 800.0  # the page is fitted into the canvas
        to_screen = lambda ix, iy: (wx + px + round(ix * scale), wy + py + round(iy * scale))

        # Without a window manager nothing gives the window the keyboard.
        display.run("xdotool", "windowfocus", "--sync", app.window)
        display.run("xdotool", "mousemove", str(wx + px + pw // 2), str(wy + py + ph // 2))
        time.sleep(0.3)
        # The Line tool (D) from page (100, 100), 20 steps of (8, 3) screen points.
        display.run("xdotool", "key", "d")
        time.sleep(0.3)
        drag(display, *to_screen(100, 100), 20, 8, 3)
        # The rectangle tool (R) from page (300, 350), 10 steps of (15, 8).
        display.run("xdotool", "key", "r")
        time.sleep(0.3)
        drag(display, *to_screen(300, 350), 10, 15, 8)

        # The layers panel lists the new layers top first once the frames have caught up.
        found = {}

        def panel_rows():
            found["shot"] = window_shot(app)
            found["words"] = ocr_words(found["shot"], ww - 360, 60, 360, 120)
            found["rows"] = [find_word(found["words"], w) for w in ("Retângulo", "Linha", "Fundo")]
            return all(found["rows"])

        try:
            wait_for(panel_rows, timeout=30, what="three layer rows")
        except AssertionError:
            raise AssertionError(f"layers panel reads {[w[0] for w in found['words']]}")
        shot, rows = found["shot"], found["rows"]
        assert rows[0][1] < rows[1][1] < rows[2][1], f"rows out of order: {rows}"

        # The stroke's middle is dark, the rectangle's top edge red, the page elsewhere white.
        sx, sy = to_screen(100, 100)
        mid = (sx - wx + 80, sy - wy + 30)
        r, g, b = pixel(shot, *mid)
        assert max(r, g, b) < 120, f"stroke pixel {(r, g, b)} at {mid}"
        rx, ry = to_screen(300, 350)
        edge = (rx - wx + 75, ry - wy)
        r, g, b = pixel(shot, *edge)
        assert r > 180 and g < 90 and b < 90, f"rectangle edge {(r, g, b)} at {edge}"
        inside = (rx - wx + 75, ry - wy + 40)
        assert pixel(shot, *inside) == (255, 255, 255), f"inside the rectangle {pixel(shot, *inside)}"

        # Saved as PSD through the file dialog: the layers, bottom first, where they were drawn.
        target = os.path.join(app.folder, "drawn.psd")
        display.run("xdotool", "key", "ctrl+s")
        answer_file_dialog(display, "Save", target, timeout=30)
        wait_for(lambda: os.path.exists(target), timeout=30, what="the saved file")
        time.sleep(0.5)
        layers = psd_layers(target)
        names = [l[0] for l in layers]
        assert names[0] == "Fundo" and names[1] == "Linha 1" and names[2].startswith("Ret"), names
        _, lw, lh, lx, ly = layers[1]
        # 20 steps of (8, 3) points at the fitted zoom, with the pen's half width around.
        assert abs(lx - 100) <= 10 and abs(ly - 100) <= 10, layers[1]
        assert lw >= 20 * 8 / scale and lh >= 20 * 3 / scale, layers[1]
        _, rw, rh, rx0, ry0 = layers[2]
        assert abs(rx0 - 300) <= 6 and abs(ry0 - 350) <= 6, layers[2]
        assert abs(rw - 150 / scale) <= 12 and abs(rh - 80 / scale) <= 12, layers[2]

        code = app.close()
        assert code == 0, f"exit code {code}"
    finally:
        app.close()
        shutil.rmtree(folder, ignore_errors=True)
        display.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
