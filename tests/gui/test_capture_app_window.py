"""Capturar > App…: the list of other programs' windows; a click captures that window at once
and opens it under the program's name; Esc closes the list without capturing."""

import re
import sys
import time

from capture_gui import CANVAS_ORIGIN, client_rect, close_unsaved, key, page_differs, start_client, stop, wait_status
from harness import App, Display, click_at, find_word, ocr_words, pixel, window_geometry, window_shot


LIST_AREA = (55, 55, 470, 390)


def app_list(app, *names):
    """Opens the "Capturar app" window and waits until it lists `names`: the words read
    there, each with its place."""
    key(app, "ctrl+shift+a")
    end = time.time() + 15
    while time.time() < end:
        # Only where the list window stands (Dear ImGui's first place for a window): the
        # picture on the canvas beside it confuses the reading.
        words = ocr_words(window_shot(app), *LIST_AREA)
        if find_word(words, "Atualizar") and all(find_word(words, n) for n in names):
            return words
        time.sleep(0.3)
    raise AssertionError(f"no app list: {words}")


def numbers(text):
    return [int(n) for n in re.findall(r"\d+", text)]


def frame_extents(display, name):
    """(left, right, top, bottom) of the window manager's frame around a client."""
    wid = display.run("xdotool", "search", "--onlyvisible", "--name", name).stdout.split()[0]
    return tuple(numbers(display.run("xprop", "-id", wid, "_NET_FRAME_EXTENTS").stdout.split("=")[1]))


def main():
    display = Display(width=1280, height=800, window_manager=True)
    app = App(display)
    clients = []
    try:
        app.wait_window()
        time.sleep(1.0)
        # The clock under the main window's side panel: its capture is of the window itself,
        # not of what covers it.
        clients.append(start_client(display, "xlogo", "-geometry", "240x100+900+10", name="xlogo"))
        clients.append(start_client(display, "xclock", "-geometry", "160x160+950+300", name="xclock"))
        display.run("xdotool", "windowactivate", "--sync", app.window)

        words = app_list(app, "XLogo", "XClock")
        assert not find_word(words, "Brushwright", threshold=0.9), "the program lists itself"
        # Esc closes the list.
        key(app, "Escape")
        time.sleep(0.5)
        assert not find_word(ocr_words(window_shot(app), *LIST_AREA), "Atualizar"), "the list stayed open"

        # A click on xlogo's row captures its window with the frame around it: the client's
        # pixels are those on the screen.
        screen = app.screenshot()
        x, y, w, h = client_rect(display, "xlogo")
        left, right, top, bottom = frame_extents(display, "xlogo")
        words = app_list(app, "XLogo")
        click_at(app, *find_word(words, "XLogo"))
        size = [w + left + right, h + top + bottom]
        got = wait_status(app, "Captura {}×{} aberta como nova imagem.".format(*size), timeout=15)
        assert numbers(got) == size, got
        assert page_differs(app, screen, x, y, w, h, left, top) == 0, "the image is not xlogo's window"

        # The clock, covered by the main window, becomes a layer named after its program, with
        # its own face: white where the main window covers it on the screen.
        x, y, w, h = client_rect(display, "xclock")
        left, right, top, bottom = frame_extents(display, "xclock")
        words = app_list(app, "XClock")
        click_at(app, *find_word(words, "XClock"))
        size = [w + left + right, h + top + bottom]
        got = wait_status(app, "XClock (1) ({}×{}) adicionada como camada.".format(*size), timeout=15)
        assert numbers(got) == [1, *size], got
        # Higher than the page: the size question, left as it is.
        shot = window_shot(app)
        _, _, ww, wh = window_geometry(app)
        area = (ww // 2 - 260, wh // 2 - 90, 520, 180)
        words = ocr_words(shot, *area)
        assert find_word(words, "maior"), f"no size question: {words}"
        click_at(app, *find_word(words, "Deixar"))
        covered = app.screenshot()
        ox, oy = CANVAS_ORIGIN
        for px, py in ((left + 3, top + 3), (left + w - 4, top + 3)):
            assert pixel(covered, x + px - left, y + py - top) != (255, 255, 255), "xclock is not covered"
            key(app, "ctrl+1")
            time.sleep(0.4)
            assert pixel(window_shot(app), ox + px, oy + py) == (255, 255, 255), (px, py)

        close_unsaved(app)
    finally:
        for c in clients:
            stop(c)
        app.close()
        app.cleanup()
        display.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
