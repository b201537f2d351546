"""Unsaved work survives a killed program: a picture opened from the command line gets a
second layer through File > Insert image as layer (the real file dialog, the path typed),
its autosave copy appears in the documents folder and in session.json; after kill -9 the
next start brings the document back from the copy, under its own file name, and closing it
asks to save the layers."""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from harness import App, Display, answer_file_dialog, menu_entry, ocr, similar, wait_for, window_geometry, window_shot


def main():
    display = Display(window_manager=True)
    folder = tempfile.mkdtemp(prefix="bw-gui-")
    picture = os.path.join(folder, "foto.png")
    layer = os.path.join(folder, "tinta.png")
    subprocess.run(["convert", "-size", "64x48", "xc:#ff8000", picture], check=True)
    subprocess.run(["convert", "-size", "32x32", "xc:#0040ff", layer], check=True)
    app = App(display, args=[picture], folder=folder)
    restarted = None
    try:
        app.wait_window()
        wait_for(lambda: app.title() == "Brushwright — foto.png", what="the picture's title")

        menu_entry(app, "Arquivo", "Inserir")
        answer_file_dialog(display, "Open", layer)
        session_file = os.path.join(folder, "session.json")
        copy = os.path.join(folder, "home", "Documents", "Brushwright", "foto.bwnb")
        wait_for(lambda: os.path.exists(copy), what="the autosave copy")
        with open(session_file) as f:
            session = json.load(f)
        assert session == {"docs": [{"auto": copy, "original": picture}]}, session
        listing = subprocess.run(["unzip", "-l", copy], check=True, capture_output=True, text=True).stdout
        assert "document.json" in listing, listing

        os.kill(app.proc.pid, signal.SIGKILL)
        app.proc.wait()
        app.log.close()

        restarted = App(display, folder=folder)
        restarted.wait_window()
        wait_for(lambda: restarted.title() == "Brushwright — foto.png", what="the recovered document")
        shot = window_shot(restarted)
        _, _, w, h = window_geometry(restarted)
        status = ocr(shot, 150, h - 20, 700, 20)
        assert similar(status[:22], "Alterações recuperadas") >= 0.7, status
        with open(session_file) as f:
            assert json.load(f) == session, "the session lists the adopted copy again"

        # Closing the recovered document asks first: its two layers were never saved.
        menu_entry(restarted, "Arquivo", "Fechar")
        shot = window_shot(restarted)
        prompt = ocr(shot, w // 2 - 220, h // 2 - 60, 440, 40)
        assert "camadas" in prompt.lower(), prompt
        display.run("xdotool", "key", "Escape")
        time.sleep(0.8)
        assert restarted.title() == "Brushwright — foto.png"
        assert os.path.exists(copy)
    finally:
        app.close()
        if restarted:
            restarted.close()
        display.close()
        shutil.rmtree(folder, ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
