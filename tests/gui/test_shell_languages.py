"""The program starts in the language of its preferences: the menu titles, the width of the
tool column and the idle hint in Portuguese, English and Spanish; the title is the same."""

import json
import os
import sys
import time

from harness import App, Display, ocr, pixel, similar, window_geometry, window_shot

LANGUAGES = {
    None: (["Arquivo", "Editar", "Imagem", "Seleção", "Camadas", "Ver", "Capturar", "Ajuda"], 150),
    "en": (["File", "Edit", "Image", "Selection", "Layers", "View", "Capture", "Help"], 172),
    "es": (["Archivo", "Editar", "Imagen", "Selección", "Capas", "Ver", "Capturar", "Ayuda"], 172),
}
SEPARATOR = (28, 44, 70)  # the night theme's line between panels


def check(display, language):
    titles, column = LANGUAGES[language]
    app = App(display)
    try:
        if language:
            with open(os.path.join(app.folder, "brushwright.config.json"), "w") as f:
                json.dump({"language": language}, f)
        app.wait_window()
        time.sleep(1.0)
        assert app.title() == "Brushwright", app.title()
        shot = window_shot(app)
        text = ocr(shot, 0, 0, 640, 20)
        words = text.split()
        assert len(words) == len(titles), f"{language}: menu bar reads {text!r}"
        for got, want in zip(words, titles):
            assert similar(got, want) >= 0.7, f"{language}: menu bar reads {text!r}, expected {want!r}"
        _, _, _, h = window_geometry(app)
        assert pixel(shot, column - 1, 200) == SEPARATOR, f"{language}: no tool column edge at {column}"
        assert pixel(shot, column + 1, 200) != SEPARATOR
        hint = ocr(shot, column, h - 20, 560, 20)
        assert any(similar("colar", w) >= 0.7 for w in hint.split()), f"{language}: hint reads {hint!r}"
        code = app.close()
        assert code == 0, f"exit code {code}"
        # The first frames record the window size, and the file follows.
        with open(os.path.join(app.folder, "brushwright.config.json")) as f:
            saved = json.load(f)
        assert saved["language"] == (language or "pt"), saved["language"]
        assert saved["window_size"] == [1100.0, 520.0], saved["window_size"]
    finally:
        app.close()
        app.cleanup()


def main():
    display = Display()
    try:
        for language in LANGUAGES:
            check(display, language)
    finally:
        display.close()
    print(f"{len(LANGUAGES)} passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
