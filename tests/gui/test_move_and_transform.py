"""The Move tool drags a picture's layer across the canvas by the pointer's movement;
Ctrl+T opens the transform frame, whose corner handle scales the layer (in proportion) and
Enter applies it; a drag outside the frame turns the preview, and the side panel's Cancel
drops the turn."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from harness import App, Display, click_at, drag, find_word, ocr_words, window_geometry, window_shot

RED = (255, 0, 0)


def colour_box(path, colour):
    """(left, top, right, bottom) of the pixels near `colour` in an image, right and bottom
    exclusive, or None."""
    hex_colour = "#%02x%02x%02x" % colour
    out = subprocess.run(["convert", path, "-fuzz", "5%", "-fill", "black", "+opaque", hex_colour, "-format", "%@",
                          "info:"], check=True, capture_output=True, text=True).stdout.strip()
    size, _, rest = out.partition("+")
    w, h = (int(v) for v in size.split("x"))
    x, y = (int(v) for v in rest.split("+"))
    if w == 0 or h == 0 or (w, h, x, y) == (1, 1, 0, 0):
        return None
    return (x, y, x + w, y + h)


def drag_in(app, x, y, dx, dy, steps=8):
    """A drag from (x, y) of the window by (dx, dy) in `steps` even steps."""
    wx, wy, _, _ = window_geometry(app)
    drag(app.display, wx + x, wy + y, steps, dx // steps, dy // steps)


def main():
    display = Display(window_manager=True)
    folder = tempfile.mkdtemp(prefix="bw-gui-")
    picture = os.path.join(folder, "quadro.png")
    subprocess.run(["convert", "-size", "160x120", "xc:#ff0000", picture], check=True)
    app = App(display, args=[picture], folder=folder)
    try:
        app.wait_window()
        time.sleep(1.5)
        before = colour_box(window_shot(app), RED)
        assert before and (before[2] - before[0], before[3] - before[1]) == (160, 120), before

        # The Move tool is the starting tool: the drag takes the layer 64 right, 40 down.
        cx, cy = (before[0] + before[2]) // 2, (before[1] + before[3]) // 2
        drag_in(app, cx, cy, 64, 40)
        moved_shot = window_shot(app)
        moved = colour_box(moved_shot, RED)
        want = (before[0] + 64, before[1] + 40, before[2] + 64, before[3] + 40)
        # The layer's blue frame is drawn around it, its smoothed edge touching the last row.
        assert moved and all(abs(a - b) <= 1 for a, b in zip(moved, want)), (want, moved)
        moved = want

        # Ctrl+T, then the bottom-right handle 40 points right: with the proportions kept the
        # layer becomes 200 × 150; Enter applies.
        app.display.run("xdotool", "key", "--window", app.window, "ctrl+t")
        time.sleep(0.6)
        framed = window_shot(app)
        drag_in(app, moved[2], moved[3], 40, 8)
        stretched = colour_box(window_shot(app), RED)
        app.display.run("xdotool", "key", "--window", app.window, "Return")
        time.sleep(0.8)
        applied_shot = window_shot(app)
        applied = colour_box(applied_shot, RED)
        # The frame's outline lies over the preview's edges: allow it two pixels.
        for box, slack in ((stretched, 2), (applied, 1)):
            want = (moved[0], moved[1], moved[0] + 200, moved[1] + 150)
            assert box and all(abs(a - b) <= slack for a, b in zip(box, want)), (want, box)

        # Outside the frame the drag turns it: 45° about the centre, shown turned at once.
        app.display.run("xdotool", "key", "--window", app.window, "ctrl+t")
        time.sleep(0.6)
        cx, cy = (applied[0] + applied[2]) // 2, (applied[1] + applied[3]) // 2
        drag_in(app, cx + 150, cy, 0, 152)
        turned_shot = window_shot(app)
        turned = colour_box(turned_shot, RED)
        assert turned and turned[2] - turned[0] > 225 and turned[3] - turned[1] > 225, turned
        # The side panel holds the transform's fields; its Cancel drops the turn.
        _, _, w, h = window_geometry(app)
        words = ocr_words(turned_shot, w - 360, 100, 360, 300)
        assert find_word(words, "Transformar") and find_word(words, "Largura"), [t for t, _, _ in words]
        cancel = find_word(words, "Cancelar")
        assert cancel, [t for t, _, _ in words]
        click_at(app, *cancel)
        assert colour_box(window_shot(app), RED) == applied, "the turn was dropped"
        # The layer has unsaved changes: closing would ask about them. Nothing to keep.
        app.proc.kill()
        app.proc.wait()
        shutil.rmtree(folder, ignore_errors=True)
    finally:
        app.close()
        display.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
