"""Help > Sobre…, O que há de novo… and Atalhos… open their windows: the about text in the
interface language with the version filled in, the release notes, the shortcuts table.
"Copiar texto" puts the whole text on the clipboard, a link reaches the desktop's opener as
one argument, and OK, the title-bar close button or Esc closes each window."""

import json
import os
import sys
import tempfile
import time

from harness import App, Display, click_at, find_word, ocr, ocr_words, similar, window_shot

SCREEN_W, SCREEN_H = 1100, 520          # the program's window at its first start
TEXT_W, TEXT_H = 560, 416               # 560 × 0.8 of the height, centred
TEXT_X, TEXT_Y = (SCREEN_W - TEXT_W) // 2, (SCREEN_H - TEXT_H) // 2


MENU = {"pt": ("Ajuda", "Atalhos", "Sobre"), "en": ("Help", "Shortcuts", "About"), "es": ("Ayuda", "Atajos", "Acerca")}
SHORTCUTS, WHATS_NEW, ABOUT = range(3)


def open_help_entry(app, entry):
    """Opens the Help menu and chooses its first, second or third entry. The second is found
    half-way between the other two, whose single words OCR reads reliably."""
    title, first, third = MENU[app.language]
    shot = window_shot(app)
    at = find_word(ocr_words(shot, 0, 0, 640, 20), title)
    assert at, "no Help menu title"
    click_at(app, *at)
    menu = window_shot(app)
    words = ocr_words(menu, int(at[0]) - 30, 20, 300, 120)
    top, bottom = find_word(words, first), find_word(words, third)
    assert top and bottom, f"no help entries in {words} ({menu})"
    click_at(app, top[0], top[1] + (bottom[1] - top[1]) * entry / 2)
    time.sleep(0.4)
    return window_shot(app)


def clipboard(app):
    return app.display.run("xclip", "-o", "-selection", "clipboard").stdout


def bottom_row(app, shot):
    """The words of the text window's buttons row."""
    return ocr_words(shot, TEXT_X, TEXT_Y + TEXT_H - 40, TEXT_W, 40)


def text_window_closed(app, title):
    shot = window_shot(app)
    return similar(ocr(shot, TEXT_X, TEXT_Y, 300, 18), title) < 0.5


def open_text_window(app, entry, title, heading):
    """Opens a text window from the Help menu and checks its title and first line."""
    shot = open_help_entry(app, entry)
    seen = ocr(shot, TEXT_X, TEXT_Y, 300, 18)
    assert similar(seen, title) >= 0.8, seen
    seen = ocr(shot, TEXT_X, TEXT_Y + 22, 400, 26)
    assert similar(seen, heading) >= 0.8 and "0.1226.67" in seen, seen
    return shot


def copy_text(app, shot):
    """Clicks "Copiar texto" and returns what the clipboard then holds."""
    at = find_word(bottom_row(app, shot), "Copiar")
    assert at, "no Copiar texto button"
    click_at(app, *at)
    return clipboard(app)


def check_about_pt(app):
    shot = open_text_window(app, ABOUT, "Sobre o Brushwright", "Brushwright — Versão: 0.1226.67")
    text = copy_text(app, shot)
    lines = text.split("\n")
    assert lines[0] == "Brushwright — Versão: 0.1226.67", lines[0]
    assert "•  usar o programa para qualquer fim;" in lines, lines
    assert "Texto da licença: www.gnu.org/licenses/gpl-3.0.html" in lines, lines
    assert not text.endswith("\n")

    # The licence link: the opener gets the target, not the shown text.
    words = ocr_words(shot, TEXT_X, TEXT_Y + 40, TEXT_W - 20, 200)
    link = find_word(words, "www.gnu.org/licenses/gpl-3.0.html", threshold=0.6)
    assert link, f"no link in {words}"
    click_at(app, *link)
    opened = os.path.join(app.folder, "opened")
    for _ in range(50):
        if os.path.exists(opened):
            break
        time.sleep(0.1)
    with open(opened) as f:
        assert f.read() == "https://www.gnu.org/licenses/gpl-3.0.html|"

    at = find_word(bottom_row(app, shot), "OK")
    assert at, "no OK button"
    click_at(app, *at)
    assert text_window_closed(app, "Sobre o Brushwright"), "OK left the about window open"


def check_whats_new(app):
    shot = open_text_window(app, WHATS_NEW, "O que há de novo", "Brushwright 0.1226.67")
    lines = copy_text(app, shot).split("\n")
    assert lines[:3] == ["Brushwright 0.1226.67", "", "0.1226.67"], lines[:3]
    versions = [l for l in lines if l.startswith("0.1226.")]
    assert len(versions) == 10 and versions[-1] == "0.1226.58", versions
    assert sum(l.startswith("•  ") for l in lines) == 23

    # The title bar's close button, at its right end.
    click_at(app, TEXT_X + TEXT_W - 10, TEXT_Y + 9)
    assert text_window_closed(app, "O que há de novo"), "the close button left the window open"


def shortcuts_geometry(shot):
    # The window is centred and narrower than the text windows.
    words = ocr_words(shot, TEXT_X, TEXT_Y, TEXT_W, TEXT_H, scale=3)
    ok = find_word(words, "OK")
    first = find_word(words, "Ctrl+O", threshold=0.6)
    return words, ok, first


def check_shortcuts(app, action):
    shot = open_help_entry(app, SHORTCUTS)
    words, ok, first = shortcuts_geometry(shot)
    assert first, f"no Ctrl+O row in {words}"
    row = ocr(shot, int(first[0]) - 30, int(first[1]) - 8, 260, 16)
    assert similar(row, "Ctrl+O " + action) >= 0.7, row
    assert find_word(words, "Ctrl+Shift+Z", threshold=0.6), "the redo row is not shown"
    assert ok, "no OK button"
    click_at(app, *ok)
    after = window_shot(app)
    # The empty canvas's hint also names Ctrl+O: look for rows only the table has.
    words = shortcuts_geometry(after)[0]
    assert not any(find_word(words, k, threshold=0.8) for k in ("Ctrl+Shift+Z", "Ctrl+Alt+S")), \
        f"OK left the shortcuts window open ({after})"


def start(display, language):
    """The program in a folder of its own, in `language`, with a stand-in for the desktop's
    link opener first on its PATH that records the arguments it gets."""
    folder = tempfile.mkdtemp(prefix="bw-gui-")
    bin_dir = os.path.join(folder, "bin")
    os.makedirs(bin_dir)
    opener = os.path.join(bin_dir, "xdg-open")
    with open(opener, "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s|' \"$@\" > '{folder}/opened.tmp'\n"
                f"mv '{folder}/opened.tmp' '{folder}/opened'\n")
    os.chmod(opener, 0o755)
    if language != "pt":
        with open(os.path.join(folder, "brushwright.config.json"), "w") as f:
            json.dump({"language": language}, f)
    app = App(display, folder=folder, env={"PATH": bin_dir + ":" + os.environ["PATH"]})
    app.keep_folder = False
    app.language = language
    app.wait_window()
    time.sleep(1.0)
    return app


def main():
    display = Display()
    try:
        app = start(display, "pt")
        try:
            check_about_pt(app)
            check_whats_new(app)
            check_shortcuts(app, "Abrir")
            assert app.close() == 0
        finally:
            app.close()
            app.cleanup()

        app = start(display, "en")
        try:
            open_text_window(app, ABOUT, "About Brushwright", "Brushwright — Version: 0.1226.67")
            app.display.run("xdotool", "key", "--window", app.window, "Escape")
            time.sleep(0.6)
            assert text_window_closed(app, "About Brushwright"), "Esc left the about window open"
            # The key texts stay as they are; the actions are in English.
            check_shortcuts(app, "Open")
            assert app.close() == 0
        finally:
            app.close()
            app.cleanup()
    finally:
        display.close()
    print("2 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
