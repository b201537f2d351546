"""Disabled colour rows and the Selection menu's windows in the real window: with "Degradê" and
"Transparente" ticked in the New image dialog, a click on the red swatch under "Cor 1 (topo)"
changes nothing, so the gradient made after "Transparente" is unticked again starts white;
"Selecionar de novo" brings the deselected selection back also a second time; the "Preencher
seleção" window stays open for a second Apply, which paints a second layer, and closes with
"Fechar"."""

import subprocess
import sys
import time

from harness import App, Display, click_at, find_word, ocr_words, similar, wait_for, window_geometry, window_shot
from test_clipboard import key, status

RED = (230, 30, 40)  # the first swatch of a colour row
PANEL = 360  # the side panel's width


def words_once(app, check, x=0, y=0, w=None, h=None, timeout=15):
    """The words of a part of the window once `check(words)` holds; the last reading when it
    never does."""
    end = time.time() + timeout
    while True:
        shot = window_shot(app)
        _, _, ww, wh = window_geometry(app)
        words = ocr_words(shot, x, y, w or ww - x, h or wh - y)
        if check(words) or time.time() > end:
            return shot, words
        time.sleep(0.3)


def has(text, threshold=0.7):
    return lambda words: find_word(words, text, threshold) is not None


def click_word(app, words, text, threshold=0.7):
    at = find_word(words, text, threshold)
    assert at, f"no {text!r} in {[w[0] for w in words]}"
    click_at(app, *at)
    return at


def rgb_rows(shot, x, y, w, h):
    out = subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                         check=True, stdout=subprocess.PIPE).stdout
    return [[tuple(out[(r * w + c) * 3:(r * w + c) * 3 + 3]) for c in range(w)] for r in range(h)]


def first_patch(shot, area, rgb):
    """The centre of the top-left patch of `rgb` (the first swatch of its colour) in `area`."""
    x, y, w, h = area
    rows = rgb_rows(shot, x, y, w, h)
    hits = [(c, r) for r in range(h) for c in range(w) if max(abs(a - b) for a, b in zip(rows[r][c], rgb)) < 6]
    assert hits, f"no {rgb} in {area} of {shot}"
    top = min(r for _, r in hits)
    left = min(c for c, r in hits if r - top < 4)
    return x + left + 5, y + top + 5


def wait_status_of(app, want, refusal):
    """Waits for the status line to read `want` rather than `refusal`."""
    seen = []

    def reads():
        seen.append(status(app))
        return similar(seen[-1], want) >= 0.75 and similar(seen[-1], want) > similar(seen[-1], refusal)

    try:
        wait_for(reads, 10, f"status {want!r}")
    except AssertionError:
        raise AssertionError(f"status never read {want!r}; last {seen[-1:]}")


def main():
    display = Display()
    app = App(display)
    try:
        app.wait_window()
        time.sleep(1.0)
        _, _, ww, wh = window_geometry(app)
        dialog_area = (150, 22, ww - PANEL - 150, wh - 60)

        # New image: a gradient, then the whole background section disabled by "Transparente".
        key(app, "ctrl+n")
        shot, words = words_once(app, has("Transparente"), *dialog_area)
        click_word(app, words, "Degradê", 0.6)
        shot, words = words_once(app, has("(topo)"), *dialog_area)
        label = find_word(words, "(topo)")
        assert label, [w[0] for w in words]
        swatch = first_patch(shot, (150, int(label[1]) + 4, ww - PANEL - 150, 30), RED)
        click_word(app, words, "Transparente")
        click_at(app, *swatch)
        shot, words = words_once(app, has("Transparente"), *dialog_area)
        click_word(app, words, "Transparente")
        key(app, "Return")  # the grown dialog reaches below the window: Enter creates
        wait_for(lambda: similar(status(app), "Nova imagem 1920×1080 criada.") >= 0.75, 10, "the new image")
        # The page's top rows have colour 1: still the white it was, not the swatch's red.
        shot = window_shot(app)
        column = [row[0] for row in rgb_rows(shot, 445, 30, 1, 300)]
        ground = column[0]
        top = next(i for i, p in enumerate(column) if max(abs(a - b) for a, b in zip(p, ground)) > 40)
        r, g, b = column[top + 6]
        assert min(r, g, b) > 200, f"colour 1 at the page's top is {(r, g, b)} in {shot}"

        # Reselect, undo it, and reselect again: the deselected selection is still there.
        key(app, "ctrl+a")
        wait_for(lambda: similar(status(app), "Imagem inteira selecionada.") >= 0.75, 10, "select all")
        key(app, "ctrl+d")
        time.sleep(0.4)
        key(app, "ctrl+shift+d")
        wait_status_of(app, "Seleção anterior de volta.", "Não há seleção anterior.")  # the first time
        key(app, "ctrl+a")  # the same selection: only the status changes
        wait_for(lambda: similar(status(app), "Imagem inteira selecionada.") >= 0.75, 10, "select all")
        key(app, "ctrl+z")
        time.sleep(0.4)
        key(app, "ctrl+shift+d")
        wait_status_of(app, "Seleção anterior de volta.", "Não há seleção anterior.")

        # Selection > Fill selection: two applies, two layers, and the window stays until "Fechar".
        key(app, "ctrl+a")
        time.sleep(0.4)
        _, bar = words_once(app, has("Camadas"), 0, 0, 640, 20)
        a, b = find_word(bar, "Imagem"), find_word(bar, "Camadas")
        assert a and b, f"menu bar reads {[w[0] for w in bar]}"
        click_at(app, (a[0] + b[0]) / 2, a[1])  # "Seleção", which OCR reads poorly
        _, menu = words_once(app, has("Preencher"), 0, 20, 480, 300)
        click_word(app, menu, "Preencher")
        def fill_layers(words):  # OCR may join a name and its number
            return " ".join(w[0] for w in words).lower().count("enchimento")

        for n in (1, 2):
            shot, words = words_once(app, has("Aplicar"), *dialog_area)
            assert find_word(words, "Fechar"), f"no fill window before Apply {n} in {shot}"
            click_word(app, words, "Aplicar")
            _, layers = words_once(app, lambda w: fill_layers(w) >= n, ww - PANEL, 95, PANEL, 75)
            assert fill_layers(layers) == n, f"after Apply {n} the layers read {[w[0] for w in layers]}"
        _, words = words_once(app, has("Fechar"), *dialog_area)
        assert find_word(words, "Aplicar"), f"the window is gone: {[w[0] for w in words]}"
        click_word(app, words, "Fechar")
        shot, words = words_once(app, lambda w: not has("Fechar")(w), *dialog_area)
        assert not find_word(words, "Fechar"), f"still open in {shot}"
    finally:
        app.close()
        app.cleanup()
        display.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
