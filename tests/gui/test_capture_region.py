"""Capturar > Janela: the main window steps aside, the frozen screen fills the display, and a
rectangle dragged on it opens as an image or, larger than the page, as a layer with the
question of the page size; Esc and a drag too small to mean an area cancel."""

import re
import sys
import time

from capture_gui import Desk, answer_size_question, close_unsaved, drag, hidden, key, page_differs, wait_status
from harness import ocr, pixel, similar, wait_for, window_geometry, window_shot

SHADE = 255 - 110  # white under the overlay's black shade at alpha 110


def start_region(app):
    """Ctrl+Shift+W, then waits until the frozen screen is up (the main window out of the
    way, the hint shown); the screen as shown then."""
    key(app, "ctrl+shift+w")
    wait_for(lambda: hidden(app), 10.0, "the main window to step aside")
    end = time.time() + 15
    while time.time() < end:
        root = app.screenshot()
        hint = ocr(root, 340, 45, 600, 50)
        if similar(hint, "Arraste para escolher a área a capturar. ESC cancela.") >= 0.75:
            return root
        time.sleep(0.2)
    raise AssertionError(f"no overlay hint: {hint!r}")


def finish_region(app, status):
    """Waits until the main window is back and its status line reads `status`."""
    wait_for(lambda: not hidden(app), 10.0, "the main window to come back")
    wait_status(app, status)


def main():
    with Desk() as desk:
        app, display = desk.app, desk.display
        desk.start_client("xlogo", "-geometry", "240x100+900+10", name="xlogo")
        before = app.screenshot()
        white = (920, 60)  # inside xlogo, left of its X
        assert pixel(before, *white) == (255, 255, 255), pixel(before, *white)

        # Esc on the frozen screen cancels and brings the window back.
        frozen = start_region(app)
        # The frozen screen is the real one, shaded; the main window is not on it.
        assert all(abs(c - SHADE) <= 2 for c in pixel(frozen, *white)), pixel(frozen, *white)
        assert pixel(frozen, 640, 400) == (0, 0, 0), "the main window is on the frozen screen"
        display.run("xdotool", "key", "Escape")
        finish_region(app, "Captura cancelada.")

        # A drag of 3 points is no area.
        start_region(app)
        drag(display, 600, 300, 3, 3, steps=3)
        finish_region(app, "Captura cancelada.")

        # A drag over xlogo opens as a new image of its size, the screen's pixels.
        start_region(app)
        drag(display, 940, 40, 200, 80)
        finish_region(app, "Captura 200×80 aberta como nova imagem.")
        assert page_differs(app, before, 940, 40, 200, 80) == 0, "the image is not the dragged area"

        # A larger rectangle becomes a layer and asks about the page size; enlarging the page
        # makes it the capture's size.
        start_region(app)
        drag(display, 400, 300, 300, 200)
        finish_region(app, "Janela (2) (300×200) adicionada como camada.")
        answer_size_question(app, enlarge=True)
        wait_status(app, "Imagem aumentada para 300×200.")
        _, _, w, h = window_geometry(app)
        size = ocr(window_shot(app), w - 120, h - 20, 120, 20)
        assert re.findall(r"\d+", size)[:2] == ["300", "200"], f"page size reads {size!r}"

        close_unsaved(app)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
