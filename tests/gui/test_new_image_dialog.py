"""File > New (Ctrl+N): the New image dialog opens on the first preset, Enter creates a
1920 × 1080 image; with a picture on the clipboard it opens on its size, and a transparent
image of that size comes in a new tab; a notebook takes the paper colour picked from the
swatches; Esc closes the dialog without making anything."""

import os
import subprocess
import sys
import tempfile
import time

from harness import App, Display, click_at, find_word, ocr_words, pixel, similar, window_shot
from test_clipboard import key, wait_status, xclip_in

DIALOG = (401, 146, 298, 228)  # inside the centred dialog of the 1100 × 520 window, its borders left out


def dialog_words(app, area=DIALOG):
    shot = window_shot(app)
    return shot, ocr_words(shot, *area)


def click_word(app, words, text, threshold=0.7):
    at = find_word(words, text, threshold)
    assert at, f"no {text!r} in {[w[0] for w in words]}"
    click_at(app, *at)


def main():
    display = Display()
    folder = tempfile.mkdtemp(prefix="bw-new-")
    app = None
    try:
        app = App(display)
        app.wait_window()
        time.sleep(1.0)

        key(app, "ctrl+n")
        time.sleep(0.8)
        shot, words = dialog_words(app)
        assert find_word(words, "Nova") and find_word(words, "imagem"), f"no dialog in {shot}"
        assert find_word(words, "1920×1080", 0.6) and find_word(words, "1080"), [w[0] for w in words]
        display.run("xdotool", "key", "Return")
        wait_status(app, "Nova imagem 1920×1080 criada.")

        # A picture on the clipboard: its size, as a custom size.
        picture = os.path.join(folder, "orange.png")
        subprocess.run(["convert", "-size", "640x360", "xc:rgb(255,140,0)", picture], check=True)
        xclip_in(display, picture)
        key(app, "ctrl+n")
        time.sleep(0.8)
        shot, words = dialog_words(app)
        assert find_word(words, "Personalizado"), [w[0] for w in words]
        assert find_word(words, "640", 0.9) and find_word(words, "360", 0.9), [w[0] for w in words]
        click_word(app, words, "Transparente")
        click_word(app, words, "Criar")
        wait_status(app, "Nova imagem 640×360 criada.")
        shot = window_shot(app)
        # The new tab's page shows the checkerboard of transparency, not the clipboard's orange.
        r, g, b = pixel(shot, 445, 280)
        assert abs(r - g) < 20 and abs(g - b) < 20, f"page centre {(r, g, b)} in {shot}"
        tabs = ocr_words(shot, 150, 20, 590, 40)
        assert sum(similar(w[0], "Sem título") > 0.6 or similar(w[0], "título") > 0.6 for w in tabs) >= 1, \
            f"no tabs strip in {[w[0] for w in tabs]}"

        # A notebook on dark blue paper.
        key(app, "ctrl+n")
        time.sleep(0.8)
        shot, words = dialog_words(app)
        click_word(app, words, "Caderno")
        shot, words = dialog_words(app)
        # The swatches (64 × 44, 8 apart) stand above the name of the chosen paper.
        label = find_word(words, "Branco")
        assert label, [w[0] for w in words]
        left = label[0] - 16
        click_at(app, left + 2 * 72 + 32, label[1] - 32)  # the third swatch
        # Only the label's line: the swatch's tooltip lies beside it.
        shot, words = dialog_words(app, (401, int(label[1]) - 10, 150, 20))
        assert find_word(words, "Azul") and find_word(words, "escuro"), [w[0] for w in words]
        shot, words = dialog_words(app)
        click_word(app, words, "Criar")
        wait_status(app, "Caderno criado. Escreva onde quiser: a tela cresce junto.")
        shot = window_shot(app)
        r, g, b = pixel(shot, 445, 300)
        assert r < 15 and g < 20 and 20 < b < 45, f"notebook paper {(r, g, b)} in {shot}"

        # Esc closes the dialog and makes nothing. The dark paper around the dialog lets the
        # reader take a wider look, short of the side panel (from x = 740), whose pen options
        # read close enough to "Cancelar".
        wide = (300, 120, 430, 290)
        key(app, "ctrl+n")
        time.sleep(0.8)
        shot, words = dialog_words(app, wide)
        assert find_word(words, "Criar"), f"no dialog in {[w[0] for w in words]}"
        display.run("xdotool", "key", "Escape")
        time.sleep(0.8)
        shot, words = dialog_words(app, wide)
        assert not find_word(words, "Criar") and not find_word(words, "Cancelar"), f"dialog still open in {shot}"
    finally:
        if app:
            app.close()
            app.cleanup()
        display.close()
        subprocess.run(["rm", "-rf", folder])
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
