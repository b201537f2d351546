"""Capturar > App…: the list of other programs' windows; a click captures that window at once
and opens it under the program's name; Esc closes the list without capturing."""

import re
import sys
import time

from capture_gui import close_discarding, key, start_client, stop, wait_status
from harness import App, Display, click_at, find_word, ocr_words, window_geometry, window_shot


def app_list(app):
    """The rows of the "Capturar app" window: (label, x, y) of each word read there."""
    key(app, "ctrl+shift+a")
    end = time.time() + 5
    while time.time() < end:
        shot = window_shot(app)
        _, _, w, h = window_geometry(app)
        words = ocr_words(shot, 0, 0, w, h)
        if find_word(words, "Atualizar") and (find_word(words, "XLogo") or find_word(words, "XClock")):
            return words
        time.sleep(0.3)
    raise AssertionError(f"no app list: {words}")


def numbers(text):
    return [int(n) for n in re.findall(r"\d+", text)]


def framed_size(display, name):
    """Width and height of a client window with its window manager's frame."""
    wid = display.run("xdotool", "search", "--onlyvisible", "--name", name).stdout.split()[0]
    geo = display.run("xwininfo", "-id", wid).stdout
    w = int(re.search(r"Width: (\d+)", geo).group(1))
    h = int(re.search(r"Height: (\d+)", geo).group(1))
    left, right, top, bottom = numbers(display.run("xprop", "-id", wid, "_NET_FRAME_EXTENTS").stdout.split("=")[1])
    return w + left + right, h + top + bottom


def main():
    display = Display(width=1280, height=800, window_manager=True)
    app = App(display)
    clients = []
    try:
        app.wait_window()
        time.sleep(1.0)
        # Both partly under other windows and one of them covered by the main window: the
        # capture is of the window itself, not of what covers it.
        clients.append(start_client(display, "xlogo", "-geometry", "240x100+900+10", name="xlogo"))
        clients.append(start_client(display, "xclock", "-geometry", "160x160+300+300", name="xclock"))
        display.run("xdotool", "windowactivate", "--sync", app.window)

        words = app_list(app)
        assert find_word(words, "XLogo") and find_word(words, "XClock"), words
        assert not find_word(words, "Brushwright", threshold=0.9), "the program lists itself"
        # Esc closes the list.
        key(app, "Escape")
        time.sleep(0.5)
        _, _, w, h = window_geometry(app)
        assert not find_word(ocr_words(window_shot(app), 0, 0, w, h), "Atualizar"), "the list stayed open"

        # A click on xlogo's row captures its window with the frame around it.
        words = app_list(app)
        size = framed_size(display, "xlogo")
        click_at(app, *find_word(words, "XLogo"))
        got = wait_status(app, "Captura {}×{} aberta como nova imagem.".format(*size), timeout=5)
        assert numbers(got) == list(size), got

        # The clock, covered by the main window, becomes a layer named after its program.
        words = app_list(app)
        size = framed_size(display, "xclock")
        click_at(app, *find_word(words, "XClock"))
        got = wait_status(app, "XClock (1) ({}×{}) adicionada como camada.".format(*size), timeout=5)
        assert numbers(got) == [1, *size], got

        assert close_discarding(app) == 0
    finally:
        for c in clients:
            stop(c)
        app.close()
        app.cleanup()
        display.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
