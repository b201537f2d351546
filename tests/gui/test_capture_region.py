"""Capturar > Janela: the main window steps aside, the frozen screen fills the display, and a
rectangle dragged on it opens as an image or, larger than the page, as a layer with the
question of the page size; Esc and a drag too small to mean an area cancel."""

import re
import sys
import time

from capture_gui import (close_unsaved, drag, hidden, key, page_differs, start_client, stop, wait_for,
                         wait_status)
from harness import (App, Display, click_at, find_word, ocr, ocr_words, pixel, similar, window_geometry,
                     window_shot)

SHADE = 255 - 110  # white under the overlay's black shade at alpha 110


def wait_overlay(app):
    """Waits until the frozen screen is up (the main window hidden, the hint shown)."""
    wait_for(lambda: hidden(app), 10.0, "the main window to step aside")
    end = time.time() + 15
    while time.time() < end:
        root = app.screenshot()
        hint = ocr(root, 340, 45, 600, 50)
        if similar(hint, "Arraste para escolher a área a capturar. ESC cancela.") >= 0.75:
            return root
        time.sleep(0.2)
    raise AssertionError(f"no overlay hint: {hint!r}")


def main():
    display = Display(width=1280, height=800, window_manager=True)
    app = App(display)
    logo = None
    try:
        app.wait_window()
        time.sleep(1.0)
        logo = start_client(display, "xlogo", "-geometry", "240x100+900+10", name="xlogo")
        before = app.screenshot()
        white = (920, 60)  # inside xlogo, left of its X
        assert pixel(before, *white) == (255, 255, 255), pixel(before, *white)

        # Esc on the frozen screen cancels and brings the window back.
        key(app, "ctrl+shift+w")
        frozen = wait_overlay(app)
        # The frozen screen is the real one, shaded; the main window is not on it.
        assert all(abs(c - SHADE) <= 2 for c in pixel(frozen, *white)), pixel(frozen, *white)
        x, y, w, h = 91, 141, 1100, 540  # where the main window was
        assert pixel(frozen, x + w // 2, y + h // 2) == (0, 0, 0), pixel(frozen, x + w // 2, y + h // 2)
        display.run("xdotool", "key", "Escape")
        wait_for(lambda: not hidden(app), 10.0, "the main window to come back")
        wait_status(app, "Captura cancelada.", timeout=15)

        # A drag of 3 points is no area.
        key(app, "ctrl+shift+w")
        wait_overlay(app)
        drag(display, 600, 300, 3, 3, steps=3)
        wait_for(lambda: not hidden(app), 10.0, "the main window to come back")
        wait_status(app, "Captura cancelada.", timeout=15)

        # A drag over xlogo: the selection is outlined and measured while dragging; the
        # rectangle opens as a new image of its size.
        key(app, "ctrl+shift+w")
        wait_overlay(app)
        drag(display, 940, 40, 200, 80)
        wait_for(lambda: not hidden(app), 10.0, "the main window to come back")
        wait_status(app, "Captura 200×80 aberta como nova imagem.", timeout=15)
        assert page_differs(app, before, 940, 40, 200, 80) == 0, "the image is not the dragged area"

        # A larger rectangle becomes a layer and asks about the page size; enlarging the page
        # makes it the capture's size.
        key(app, "ctrl+shift+w")
        wait_overlay(app)
        drag(display, 400, 300, 300, 200)
        wait_for(lambda: not hidden(app), 10.0, "the main window to come back")
        wait_status(app, "Janela (2) (300×200) adicionada como camada.", timeout=15)
        shot = window_shot(app)
        _, _, w, h = window_geometry(app)
        words = ocr_words(shot, 0, 0, w, h)
        assert find_word(words, "maior"), f"no size question: {words}"
        at = find_word(words, "Aumentar")
        assert at, f"no enlarge option: {words}"
        click_at(app, at[0] - 30, at[1])
        at = find_word(ocr_words(window_shot(app), 0, 0, w, h), "Aplicar")
        assert at, "no Aplicar button"
        click_at(app, *at)
        wait_status(app, "Imagem aumentada para 300×200.", timeout=15)
        size = ocr(window_shot(app), w - 120, h - 20, 120, 20)
        assert re.findall(r"\d+", size)[:2] == ["300", "200"], f"page size reads {size!r}"

        close_unsaved(app)
    finally:
        if logo:
            stop(logo)
        app.close()
        app.cleanup()
        display.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
