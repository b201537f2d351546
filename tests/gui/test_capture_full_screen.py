"""Capturar > Tela cheia: a 3-second countdown on the screen, then the whole screen opens as
a new image; Esc during the countdown cancels."""

import sys
import time

from capture_gui import Desk, client_rect, close_unsaved, key, page_differs, status, wait_status
from harness import click_at, find_word, ocr, ocr_words, pixel, similar, window_geometry, window_shot


def main():
    with Desk() as desk:
        app, display = desk.app, desk.display
        # xlogo in the corner above the main window, which the menu and the countdown leave alone.
        desk.start_client("xlogo", "-geometry", "240x100+0+0", name="xlogo")
        before = app.screenshot()

        shot = window_shot(app)
        click_at(app, *find_word(ocr_words(shot, 0, 0, 640, 20), "Capturar"))
        menu = window_shot(app)
        at = find_word(ocr_words(menu, 280, 20, 360, 60), "cheia")
        assert at, "no Tela cheia entry"
        click_at(app, *at, settle=0.3)
        started = time.time()
        # The countdown: a dark panel in the middle of the screen with the digit in white,
        # and the seconds left in the status line.
        root = app.screenshot()
        left, top = (1280 - 260) // 2, (800 - 260) // 2
        panel = pixel(root, left + 30, top + 30)
        assert max(panel) < 20 and panel != pixel(root, left - 30, top + 30), panel
        digit = ocr(root, left + 40, top + 40, 180, 180, scale=1)
        assert digit in ("3", "2", "1"), f"countdown reads {digit!r}"  # less on a loaded machine
        x, y, _, h = window_geometry(app)
        got = ocr(root, x + 150, y + h - 20, 600, 20)
        assert similar(got, f"Capturando em {digit}… ESC cancela.") >= 0.75, got

        got = wait_status(app, "Captura 1280×800 aberta como nova imagem.")
        took = time.time() - started
        assert 3.0 <= took <= 30.0, f"captured after {took:.1f} s"
        # The countdown is gone from the screen once the capture is taken, and the image is
        # the screen as it was.
        root = app.screenshot()
        assert pixel(root, left + 30, top + 30) != panel, "the countdown is still shown"
        x, y, w, h = client_rect(display, "xlogo")
        assert page_differs(app, before, x, y, w, h, x, y) == 0, "the image is not the screen"

        # Esc in the main window during the countdown cancels.
        key(app, "ctrl+shift+s")
        time.sleep(0.5)
        key(app, "Escape")
        wait_status(app, "Captura cancelada.")
        time.sleep(3.0)
        assert "adicionada" not in status(app), "a cancelled capture went on"

        close_unsaved(app)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
