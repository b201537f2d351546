"""Capturar > App…: the list of other programs' windows; a click captures that window at once
and opens it under the program's name; Esc closes the list without capturing."""

import re
import sys
import time

from capture_gui import (CANVAS_ORIGIN, Desk, answer_size_question, client_rect, close_unsaved, key,
                         page_differs, wait_status)
from harness import click_at, find_word, ocr_words, pixel, window_shot

# Where the list window stands (Dear ImGui's first place for a window); reading only there,
# since a picture on the canvas beside it confuses the reading.
LIST_AREA = (55, 55, 470, 390)


def app_list(app, *names):
    """Opens the "Capturar app" window and waits until it lists `names`: the words read
    there, each with its place."""
    key(app, "ctrl+shift+a")
    end = time.time() + 15
    while time.time() < end:
        words = ocr_words(window_shot(app), *LIST_AREA)
        if find_word(words, "Atualizar") and all(find_word(words, n) for n in names):
            return words
        time.sleep(0.3)
    raise AssertionError(f"no app list: {words}")


def numbers(text):
    return [int(n) for n in re.findall(r"\d+", text)]


def capture_from_list(desk, row, title, status):
    """Captures the window of `title` through its row of the list; the window's own place on
    the screen (x, y, width, height) and its frame's left and top. `status` is the status
    line expected, with {w} and {h} for the framed window's size."""
    x, y, w, h = client_rect(desk.display, title)
    wid = desk.display.run("xdotool", "search", "--onlyvisible", "--name", title).stdout.split()[0]
    left, right, top, bottom = numbers(desk.display.run("xprop", "-id", wid, "_NET_FRAME_EXTENTS").stdout.split("=")[1])
    click_at(desk.app, *find_word(app_list(desk.app, row), row))
    size = [w + left + right, h + top + bottom]
    got = wait_status(desk.app, status.format(w=size[0], h=size[1]))
    assert numbers(got)[-2:] == size, got
    return (x, y, w, h), (left, top)


def main():
    with Desk() as desk:
        app = desk.app
        # The clock under the main window's side panel: its capture is of the window itself,
        # not of what covers it.
        desk.start_client("xlogo", "-geometry", "240x100+900+10", name="xlogo")
        desk.start_client("xclock", "-geometry", "160x160+950+300", name="xclock")
        desk.display.run("xdotool", "windowactivate", "--sync", app.window)

        words = app_list(app, "XLogo", "XClock")
        assert not find_word(words, "Brushwright", threshold=0.9), "the program lists itself"
        # Esc closes the list.
        key(app, "Escape")
        time.sleep(0.5)
        assert not find_word(ocr_words(window_shot(app), *LIST_AREA), "Atualizar"), "the list stayed open"

        # xlogo with the frame around it: the window's pixels are those on the screen.
        screen = app.screenshot()
        (x, y, w, h), (left, top) = capture_from_list(desk, "XLogo", "xlogo", "Captura {w}×{h} aberta como nova imagem.")
        assert page_differs(app, screen, x, y, w, h, left, top) == 0, "the image is not xlogo's window"

        # The clock, covered on the screen, becomes a layer named after its program, with its
        # own white face; it is higher than the page, and the page is left as it is.
        (x, y, w, h), (left, top) = capture_from_list(desk, "XClock", "xclock",
                                                      "XClock (1) ({w}×{h}) adicionada como camada.")
        answer_size_question(app, enlarge=False)
        covered = app.screenshot()
        key(app, "ctrl+1")
        time.sleep(0.5)
        page = window_shot(app)
        ox, oy = CANVAS_ORIGIN
        for px, py in ((3, 3), (w - 4, 3)):
            assert pixel(covered, x + px, y + py) != (255, 255, 255), "xclock is not covered"
            assert pixel(page, ox + left + px, oy + top + py) == (255, 255, 255), (px, py)

        close_unsaved(app)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
