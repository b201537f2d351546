"""View > Full screen fills the screen with the canvas alone; Esc brings the window back."""

import sys
import time

from harness import App, Display, click_at, find_word, ocr, ocr_words, similar, window_geometry, window_shot




def main():
    display = Display(width=1280, height=800, window_manager=True)
    app = App(display)
    try:
        app.wait_window()
        time.sleep(1.0)
        shot = window_shot(app)
        at = find_word(ocr_words(shot, 0, 0, 640, 20), "Ver")
        assert at, "no Ver title"
        click_at(app, *at)
        menu = window_shot(app)
        at = find_word(ocr_words(menu, 200, 20, 300, 100), "cheia")
        assert at, "no Tela cheia entry"
        click_at(app, *at)
        time.sleep(0.5)
        state = app.xprop("_NET_WM_STATE")
        assert "_NET_WM_STATE_FULLSCREEN" in state, state
        _, _, w, h = window_geometry(app)
        assert (w, h) == (1280, 800), (w, h)
        full = window_shot(app)
        assert not ocr(full, 0, 0, 640, 20).strip(), "the menu bar is still shown"

        app.display.run("xdotool", "key", "--window", app.window, "Escape")
        time.sleep(1.0)
        assert "_NET_WM_STATE_FULLSCREEN" not in app.xprop("_NET_WM_STATE")
        _, _, w, h = window_geometry(app)
        assert (w, h) == (1100, 520), (w, h)
        back = window_shot(app)
        status = ocr(back, 150, h - 20, 400, 20)
        assert similar(status, "Janela normal.") >= 0.7, status
        assert app.close() == 0
    finally:
        app.close()
        app.cleanup()
        display.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
