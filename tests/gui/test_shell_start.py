"""The program starts in Portuguese with its window, icon, panel frame, menu titles and idle
hint, uses no CPU while idle, and keeps its start-up language when another is chosen."""

import sys
import time

from harness import (App, Display, click_at, cpu_ticks, find_word, ocr, ocr_words, similar,
                     window_geometry, window_shot)

PT_TITLES = ["Arquivo", "Editar", "Imagem", "Seleção", "Camadas", "Ver", "Capturar", "Ajuda"]


def check_titles(shot, expected):
    text = ocr(shot, 0, 0, 640, 20)
    words = text.split()
    assert len(words) == len(expected), f"menu bar reads {text!r}"
    for got, want in zip(words, expected):
        assert similar(got, want) >= 0.7, f"menu bar reads {text!r}, expected {want!r}"




def main():
    display = Display(window_manager=True)
    app = App(display)
    try:
        app.wait_window()
        time.sleep(1.0)
        assert app.title() == "Brushwright", app.title()
        icon = display.run("xprop", "-id", app.window, "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON").stdout
        assert "= 256, 256," in icon, icon[:80]
        hints = app.xprop("WM_NORMAL_HINTS")
        assert "minimum size: 640 by 400" in hints, hints
        _, _, w, h = window_geometry(app)
        assert (w, h) == (1100, 520), (w, h)

        shot = window_shot(app)
        check_titles(shot, PT_TITLES)
        hint = ocr(shot, 150, h - 20, 560, 20)
        for word in ("colar", "copiar", "camada", "salvar", "desfazer", "Atalhos"):
            assert any(similar(word, got) >= 0.7 for got in hint.split()), f"status hint reads {hint!r}"

        # Idle: not a frame is drawn, so the process uses no CPU at all.
        before = cpu_ticks(app.proc.pid)
        time.sleep(2.0)
        used = cpu_ticks(app.proc.pid) - before
        assert used <= 1, f"{used} ticks of CPU in 2 s of idling"

        # Help > Language > English: stored for the next start, announced in Portuguese.
        at = find_word(ocr_words(shot, 0, 0, 640, 20), "Ajuda")
        assert at, "no Ajuda title"
        click_at(app, *at)
        menu = window_shot(app)
        at = find_word(ocr_words(menu, 300, 20, 300, 120), "Idioma")
        assert at, "no Idioma entry"
        click_at(app, *at)
        sub = window_shot(app)
        at = find_word(ocr_words(sub, 300, 20, 500, 160), "English")
        assert at, "no English entry"
        click_at(app, *at)
        time.sleep(0.5)
        after = window_shot(app)
        status = ocr(after, 150, h - 20, 560, 20)
        assert similar(status, "Reinicie o Brushwright para aplicar o novo idioma.") >= 0.7, status
        check_titles(after, PT_TITLES)

        code = app.close()
        assert code == 0, f"exit code {code}"
    finally:
        app.close()
        app.cleanup()
        display.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
