"""The image size and select-by-colour windows driven with the pointer and the keyboard: a
400 × 300 picture (red left half, blue right half) is resized to 200 px wide with the ratio
kept and the nearest-neighbour filter, the red pixels are selected by comparing the red
channel alone, the page is cropped to that selection and saved: the file is the 100 × 150
red half."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from harness import (App, Display, answer_file_dialog, click_at, find_word, ocr_words, wait_for, window_geometry,
                     window_shot)


def identify(path):
    return subprocess.run(["identify", "-format", "%w %h %[fx:mean.r] %[fx:mean.b]", path], check=True,
                          capture_output=True, text=True).stdout.split()


def double_click_at(app, x, y):
    wx, wy, _, _ = window_geometry(app)
    app.display.run("xdotool", "mousemove", str(int(wx + x)), str(int(wy + y)))
    time.sleep(0.3)
    app.display.run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
    time.sleep(0.5)


def words_in(app, x=0, y=0, w=None, h=None):
    shot = window_shot(app)
    _, _, ww, wh = window_geometry(app)
    return shot, ocr_words(shot, x, y, w or ww - x, h or wh - y)


def words_once(app, check, x=0, y=0, w=None, h=None, timeout=15):
    """The words of a part of the window once `check(words)` holds (a loaded machine may take
    a while to draw the next frame); the last reading when it never does."""
    end = time.time() + timeout
    while True:
        _, words = words_in(app, x, y, w, h)
        if check(words) or time.time() > end:
            return words
        time.sleep(0.3)


def has(text, threshold=0.7):
    return lambda words: find_word(words, text, threshold) is not None


def open_menu(app, left_of, right_of):
    """Opens the menu between two menu names (OCR reads "Seleção" poorly)."""
    _, bar = words_in(app, 0, 0, 640, 20)
    a, b = find_word(bar, left_of), find_word(bar, right_of)
    assert a and b, f"menu bar reads {[w[0] for w in bar]}"
    click_at(app, (a[0] + b[0]) / 2, a[1])


def click_word(app, words, text, threshold=0.7):
    at = find_word(words, text, threshold)
    assert at, f"no {text!r} in {[w[0] for w in words]}"
    click_at(app, *at)
    return at


def status_reads(app, text):
    _, _, ww, wh = window_geometry(app)
    words = words_once(app, has(text), 150, wh - 20, ww - 150, 20)
    return " ".join(w[0] for w in words), find_word(words, text) is not None


def main():
    display = Display()
    folder = tempfile.mkdtemp(prefix="bw-gui-")
    picture = os.path.join(folder, "page.png")
    subprocess.run(["convert", "-size", "400x300", "xc:blue", "-fill", "red", "-draw", "rectangle 0,0 199,299",
                    picture], check=True)
    app = App(display, args=[picture], folder=folder)
    try:
        app.wait_window()
        time.sleep(1.5)
        display.run("xdotool", "windowfocus", "--sync", app.window)
        _, _, ww, wh = window_geometry(app)

        # The picture's only layer becomes the current one.
        click_word(app, words_once(app, has("Fundo"), ww - 360, 90, 360, 60), "Fundo")

        # Image > Image size: 200 px wide, the height follows; nearest neighbour.
        click_word(app, words_once(app, has("Imagem"), 0, 0, 640, 20), "Imagem")
        click_word(app, words_once(app, has("Tamanho"), 0, 20, 480, 300), "Tamanho")
        dialog = words_once(app, has("Largura"))
        label = find_word(dialog, "Largura")
        assert label, f"no size window: {[w[0] for w in dialog]}"
        double_click_at(app, label[0] + 100, label[1])
        display.run("xdotool", "key", "ctrl+a")
        display.run("xdotool", "type", "--delay", "60", "200")
        display.run("xdotool", "key", "Return")
        time.sleep(0.6)
        click_word(app, dialog, "Automatico")
        click_word(app, words_once(app, has("Vizinho")), "Vizinho")
        dialog = words_once(app, lambda words: "150" in [w[0] for w in words] and has("Vizinho")(words))
        seen = [w[0] for w in dialog]
        assert "150" in seen and "Vizinho" in seen, f"the window reads {seen}"
        click_word(app, dialog, "Aplicar")
        text, ok = status_reads(app, "redimensionada")
        assert ok and "200" in text and "150" in text, f"status reads {text!r}"

        # Selection > Select colour: white compared on the red channel alone is the red half.
        open_menu(app, "Imagem", "Camadas")
        menu = words_once(app, has("Modificar..."), 0, 20, 480, 300)
        entry = [w for w in menu if w[0].lower().startswith("cor") and not w[0].lower().startswith("cort")]
        assert entry, f"no colour entry in {[w[0] for w in menu]}"
        click_at(app, entry[0][1], entry[0][2])
        dialog = words_once(app, has("Compararoscanais:", 0.6))
        compare = find_word(dialog, "Compararoscanais:", 0.6)
        assert compare, f"no compare row in {[w[0] for w in dialog]}"
        row = [w for w in dialog if abs(w[2] - compare[1]) < 4 and w[1] > compare[0] + 40]
        row.sort(key=lambda w: w[1])
        assert len(row) == 3, f"compare row reads {row}"
        click_at(app, row[1][1], row[1][2])  # G
        click_at(app, row[2][1], row[2][2])  # B
        # The action button opens the row of "Fechar" (OCR reads its text as one word or two).
        close = find_word(dialog, "Fechar")
        assert close, f"no button row in {[w[0] for w in dialog]}"
        button = min((w for w in dialog if abs(w[2] - close[1]) < 4 and w[1] > compare[0] - 60), key=lambda w: w[1])[1:]
        click_at(app, *button)
        text, ok = status_reads(app, "selecionados")
        assert ok, f"status reads {text!r}"
        click_word(app, dialog, "Fechar")

        # Selection > Crop to selection, then save.
        open_menu(app, "Imagem", "Camadas")
        click_word(app, words_once(app, has("Cortar"), 0, 20, 480, 300), "Cortar")
        out = os.path.join(folder, "red-half.png")
        display.run("xdotool", "key", "ctrl+s")
        answer_file_dialog(display, "Save", out)
        wait_for(lambda: os.path.exists(out), what="the saved picture")
        time.sleep(0.5)
        w, h, red, blue = identify(out)
        assert (w, h) == ("100", "150"), (w, h)
        assert float(red) > 0.99 and float(blue) < 0.01, (red, blue)

        code = app.close()
        assert code == 0, f"exit code {code}"
    finally:
        app.close()
        shutil.rmtree(folder, ignore_errors=True)
        display.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
