"""The canvas in the real window: a picture opened from the command line is fitted and shown;
a rectangle dragged with the Select tool gets marching ants and Undo takes it away; select
all, redo, deselect and reselect show and hide the ants; Alt + wheel zooms about the
pointer, the middle button pans, Ctrl+0 and Ctrl+1 fit and show the actual size, and Ctrl+Y
crops the page to the selection."""

import os
import subprocess
import sys
import time

from harness import App, Display, find_word, ocr, ocr_words, similar, window_geometry, window_shot

PAGE = (48, 128, 192)  # the picture's colour
W, H = 400, 300


class Shot:
    """A window screenshot as rows of RGB pixels."""

    def __init__(self, app):
        self.path = window_shot(app)
        self.width, self.height = (int(v) for v in subprocess.run(
            ["identify", "-format", "%w %h", self.path], check=True, stdout=subprocess.PIPE, text=True).stdout.split())
        self.raw = subprocess.run(["convert", self.path, "-depth", "8", "rgb:-"], check=True,
                                  stdout=subprocess.PIPE).stdout

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.raw[i:i + 3])

    def box(self, colour, tolerance=6):
        """(left, top, right, bottom) of the pixels of one colour, right and bottom inclusive."""
        xs, ys = [], []
        for y in range(0, self.height, 2):
            row = self.raw[y * self.width * 3:(y + 1) * self.width * 3]
            for x in range(0, self.width, 2):
                p = row[x * 3:x * 3 + 3]
                if all(abs(p[k] - colour[k]) <= tolerance for k in range(3)):
                    xs.append(x)
                    ys.append(y)
        assert xs, f"no pixel of {colour} in {self.path}"
        return min(xs), min(ys), max(xs), max(ys)

    def ants_on_row(self, y, x0, x1):
        """How many black and white pixels a row holds between two columns."""
        black = white = 0
        for x in range(x0, x1):
            p = self.at(x, y)
            black += p == (0, 0, 0)
            white += p == (255, 255, 255)
        return black, white


def status(app, shot):
    _, _, w, h = window_geometry(app)
    return ocr(shot.path, 150, h - 20, 560, 20)


def expect_status(app, text):
    deadline = time.time() + 5
    got = ""
    while time.time() < deadline:
        got = status(app, Shot(app))
        if similar(got, text) >= 0.75:
            return
        time.sleep(0.3)
    raise AssertionError(f"status line reads {got!r}, expected {text!r}")


def main():
    display = Display()
    folder = None
    app = None
    try:
        import tempfile
        folder = tempfile.mkdtemp(prefix="bw-canvas-")
        page = os.path.join(folder, "page.png")
        subprocess.run(["convert", "-size", f"{W}x{H}", "xc:rgb(48,128,192)", page], check=True)
        app = App(display, args=[page], folder=folder)
        app.wait_window()
        time.sleep(1.5)
        display.run("xdotool", "windowfocus", "--sync", app.window)
        wx, wy, _, _ = window_geometry(app)

        def key(*keys):
            for k in keys:
                display.run("xdotool", "key", k)
                time.sleep(0.4)

        def drag(button, steps, dx, dy, pause):
            """Holds a button down while the pointer moves in small real steps."""
            display.run("xdotool", "mousedown", button)
            time.sleep(0.1)
            for _ in range(steps):
                display.run("xdotool", "mousemove_relative", "--", str(dx), str(dy))
                time.sleep(pause)
            display.run("xdotool", "mouseup", button)
            time.sleep(0.4)

        def pointer_to(x, y):
            display.run("xdotool", "mousemove", str(wx + x), str(wy + y))
            time.sleep(0.2)
            display.run("xdotool", "mousemove_relative", "1", "0")  # real motion, as SDL wants it
            time.sleep(0.2)

        # Fitted: a page smaller than the canvas shows at its actual size (a loaded machine
        # may take a while to open it).
        deadline = time.time() + 20
        while True:
            shot = Shot(app)
            try:
                left, top, right, bottom = shot.box(PAGE)
                break
            except AssertionError:
                if time.time() > deadline:
                    raise
                time.sleep(0.5)
        assert abs((right - left + 2) - W) <= 2 and abs((bottom - top + 2) - H) <= 2, (left, top, right, bottom)

        # The Select tool from the toolbar; a rectangle dragged from page (50, 40) to (250, 180)
        # in small real steps gets ants along its edges, and Undo takes it away.
        tools = ocr_words(shot.path, 0, 20, 150, 420)
        at = find_word(tools, "Seleção")
        assert at, f"no Seleção in the toolbar: {tools}"
        display.run("xdotool", "mousemove", str(wx + int(at[0])), str(wy + int(at[1])))
        time.sleep(0.3)
        display.run("xdotool", "click", "1")
        time.sleep(0.3)
        pointer_to(left + 50 - 1, top + 40)
        drag("1", 20, 10, 7, 0.03)
        shot = Shot(app)
        black, white = shot.ants_on_row(top + 40, left + 54, left + 246)
        assert black > 40 and white > 40, f"no ants on the dragged rectangle ({black} black, {white} white)"
        assert shot.ants_on_row(top + 38, left + 54, left + 246) == (0, 0), "ants off the rectangle"
        key("ctrl+z")
        expect_status(app, "Desfeito.")
        assert Shot(app).ants_on_row(top + 40, left + 54, left + 246) == (0, 0), "Undo left the ants"

        # Select all: ants along the page's top edge; Undo takes them away, Redo back.
        key("ctrl+a")
        shot = Shot(app)
        black, white = shot.ants_on_row(top, left + 4, right - 4)
        assert black > 40 and white > 40, f"no ants on the top edge ({black} black, {white} white)"
        assert similar(status(app, shot), "Imagem inteira selecionada.") >= 0.75, status(app, shot)
        key("ctrl+z")
        expect_status(app, "Desfeito.")
        assert Shot(app).ants_on_row(top, left + 4, right - 4) == (0, 0), "the ants stayed after Undo"
        key("ctrl+shift+z")
        assert Shot(app).ants_on_row(top, left + 4, right - 4)[1] > 40, "Redo brought no ants back"
        key("ctrl+d")
        assert Shot(app).ants_on_row(top, left + 4, right - 4) == (0, 0), "Ctrl+D left the ants"
        key("ctrl+shift+d")
        expect_status(app, "Seleção anterior de volta.")

        # Crop to the whole-page selection keeps the size; the status tells it.
        key("ctrl+y")
        expect_status(app, f"Imagem cortada na seleção: {W} × {H}.")
        key("ctrl+z")

        # Alt + wheel zooms about the pointer: the page point under it stays there.
        cx, cy = left + 100, top + 75
        pointer_to(cx, cy)
        display.run("xdotool", "keydown", "alt")
        display.run("xdotool", "click", "4")
        time.sleep(0.3)
        display.run("xdotool", "keyup", "alt")
        time.sleep(0.4)
        l2, t2, r2, b2 = Shot(app).box(PAGE)
        zoom = (r2 - l2 + 2) / W
        assert 1.15 < zoom < 1.3, f"zoom {zoom} after one notch"
        assert abs((cx - l2) - (cx - left) * zoom) <= 4, "the point under the pointer moved"

        # The middle button pans by the pointer's movement.
        drag("2", 6, -10, 5, 0.05)
        l3, t3, _, _ = Shot(app).box(PAGE)
        assert abs((l3 - l2) + 60) <= 4 and abs((t3 - t2) - 30) <= 4, (l2, t2, l3, t3)

        # Ctrl+1: actual size at the canvas's corner; Ctrl+0: fitted again.
        key("ctrl+1")
        l4, t4, r4, _ = Shot(app).box(PAGE)
        assert abs((r4 - l4 + 2) - W) <= 2, (l4, r4)
        key("ctrl+0")
        l5, t5, _, _ = Shot(app).box(PAGE)
        assert abs(l5 - left) <= 3 and abs(t5 - top) <= 3, f"Ctrl+0 did not fit the page again: {(l5, t5)}"

        # The crop made changes: closing would ask to save them. Nothing here is kept.
        app.proc.kill()
    finally:
        if app:
            app.close()
        display.close()
        if folder:
            import shutil
            shutil.rmtree(folder, ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
