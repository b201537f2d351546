"""Saving through the real save dialog: Ctrl+S proposes a PSD and a name typed without an
extension gets ".psd"; "Salvar como…" to a ".png" writes a PNG that becomes the document's
file; saving over an existing file asks first, and Enter replaces it; a saved document
closes without a question."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from harness import (App, Display, answer_file_dialog, find_word, menu_entry, ocr_words, wait_for, window_geometry,
                     window_shot)


def identify(path):
    return subprocess.run(["identify", "-format", "%m %w %h", path], check=True, capture_output=True,
                          text=True).stdout.strip()


def main():
    display = Display(window_manager=True)
    folder = tempfile.mkdtemp(prefix="bw-gui-")
    picture = os.path.join(folder, "foto.png")
    subprocess.run(["convert", "-size", "64x48", "xc:#ff8000", picture], check=True)
    app = App(display, args=[picture], folder=folder)
    try:
        app.wait_window()
        wait_for(lambda: app.title() == "Brushwright — foto.png", what="the picture's title")
        out = os.path.join(folder, "saida")
        time.sleep(1.0)
        display.run("xdotool", "windowactivate", "--sync", app.window, check=False)

        display.run("xdotool", "key", "ctrl+s")
        answer_file_dialog(display, "Save", out)
        wait_for(lambda: os.path.exists(out + ".psd"), what="the PSD")
        assert identify(out + ".psd").startswith("PSD 64 48"), identify(out + ".psd")
        wait_for(lambda: app.title() == "Brushwright — saida.psd", what="the PSD's title")

        menu_entry(app, "Arquivo", "como...")  # "Salvar como…", as OCR reads it
        answer_file_dialog(display, "Save", out + ".png")
        wait_for(lambda: os.path.exists(out + ".png"), what="the PNG")
        assert identify(out + ".png") == "PNG 64 48", identify(out + ".png")
        wait_for(lambda: app.title() == "Brushwright — saida.png", what="the PNG's title")

        before = os.stat(out + ".png").st_mtime_ns
        display.run("xdotool", "key", "ctrl+s")
        answer_file_dialog(display, "Save", out + ".png")
        _, _, w, h = window_geometry(app)
        words = ocr_words(window_shot(app), w // 2 - 220, h // 2 - 90, 440, 180)
        assert find_word(words, "Substituir"), [t for t, _, _ in words]
        assert os.stat(out + ".png").st_mtime_ns == before, "nothing written before the answer"
        display.run("xdotool", "key", "Return")
        wait_for(lambda: os.stat(out + ".png").st_mtime_ns != before, what="the file replaced")
        leftovers = [n for n in os.listdir(folder) if n.startswith(".brushwright-tmp")]
        assert not leftovers, leftovers

        code = app.close()
        assert code == 0, f"a saved document closes at once (exit code {code})"
    finally:
        app.close()
        display.close()
        shutil.rmtree(folder, ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
