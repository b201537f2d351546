"""Steps shared by the screen-capture window tests: other programs' windows to capture, the
status line, keys and drags the way a user makes them."""

import subprocess
import time

from harness import App, Display, ocr, similar, window_geometry, window_shot


class Desk:
    """A 1280 × 800 screen with openbox and the program shown on it; the X clients started
    here stop with it. Use with `with`."""

    def __init__(self):
        self.display = Display(width=1280, height=800, window_manager=True)
        self.app = App(self.display)
        self.clients = []

    def __enter__(self):
        try:
            self.app.wait_window()
        except BaseException:
            self.__exit__()
            raise
        time.sleep(1.0)
        return self

    def __exit__(self, *exc):
        for proc in self.clients:
            if proc.poll() is None:
                proc.terminate()
                proc.wait(5)
        self.app.close()
        self.app.cleanup()
        self.display.close()

    def start_client(self, *cmd, name, timeout=10):
        """Starts an X client (xlogo, xclock) and waits until its window is shown."""
        proc = subprocess.Popen(list(cmd), env=self.display.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        self.clients.append(proc)
        end = time.time() + timeout
        while time.time() < end:
            r = self.display.run("xdotool", "search", "--onlyvisible", "--name", name, check=False)
            if r.stdout.split():
                time.sleep(0.5)  # the first expose drawn
                return
            time.sleep(0.1)
        raise TimeoutError(f"{name} did not show")


def client_rect(display, name):
    """(x, y, width, height) on the screen of a client's own window, inside its frame (whose
    title bar changes with the focus)."""
    import re
    wid = display.run("xdotool", "search", "--onlyvisible", "--name", name).stdout.split()[0]
    geo = display.run("xwininfo", "-id", wid).stdout
    return tuple(int(re.search(pattern + r":\s+(-?\d+)", geo).group(1))
                 for pattern in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def status(app):
    """The status line's text as read by OCR."""
    shot = window_shot(app)
    _, _, _, h = window_geometry(app)
    return ocr(shot, 150, h - 20, 600, 20)


def wait_status(app, text, timeout=15.0, threshold=0.8):
    """Waits until the status line reads like `text`; the last reading otherwise."""
    end = time.time() + timeout
    got = ""
    while time.time() < end:
        got = status(app)
        if similar(got, text) >= threshold:
            return got
        time.sleep(0.2)
    shot = app.screenshot()
    raise AssertionError(f"status reads {got!r}, expected {text!r} (screen: {shot})")


def key(app, chord):
    """Presses a key chord in the program's window, as typed on the keyboard (XTEST): keys
    sent to a window directly can race the focus change after a capture brings it back."""
    app.display.run("xdotool", "windowactivate", "--sync", app.window)
    time.sleep(0.1)
    app.display.run("xdotool", "key", chord)


def hidden(app):
    return "_NET_WM_STATE_HIDDEN" in app.xprop("_NET_WM_STATE")


def drag(display, x0, y0, dx, dy, steps=10):
    """A primary-button drag from screen point (x0, y0) by (dx, dy) through XTEST motion,
    which a real pointer makes (absolute warps bring no motion of their own to SDL)."""
    display.run("xdotool", "mousemove", str(x0), str(y0))
    time.sleep(0.2)
    display.run("xdotool", "mousedown", "1")
    time.sleep(0.1)
    sx, sy = dx // steps, dy // steps
    for i in range(steps):
        mx = dx - sx * (steps - 1) if i == steps - 1 else sx
        my = dy - sy * (steps - 1) if i == steps - 1 else sy
        display.run("xdotool", "mousemove_relative", "--", str(mx), str(my))
        time.sleep(0.03)
    time.sleep(0.2)
    display.run("xdotool", "mouseup", "1")


def close_unsaved(app):
    """Asks the program to close: a capture is unsaved work, so it stays open (with the
    save-changes prompt, which is not this test's subject); it is then stopped."""
    from harness import send_delete_window
    send_delete_window(app.display.name, app.window)
    time.sleep(1.0)
    still_open = app.proc.poll() is None
    app.proc.kill()
    app.proc.wait()
    assert still_open, "the program closed without asking about the captured image"


# Window points of the canvas's top-left corner: right of the tool column, below the menu bar.
CANVAS_ORIGIN = (150, 20)


def page_differs(app, reference, x, y, w, h, page_x=0, page_y=0):
    """Shows the page at actual size (Ctrl+1: its top-left corner at the canvas's) and counts
    the pixels of its w × h rectangle at (page_x, page_y) that differ from the screenshot
    `reference` at (x, y)."""
    key(app, "ctrl+1")
    time.sleep(0.5)
    shot = window_shot(app)
    got = shot.replace(".png", "-page.png")
    want = shot.replace(".png", "-want.png")
    ox, oy = CANVAS_ORIGIN
    subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{ox + page_x}+{oy + page_y}", "+repage", got], check=True)
    subprocess.run(["convert", reference, "-crop", f"{w}x{h}+{x}+{y}", "+repage", want], check=True)
    r = subprocess.run(["compare", "-metric", "AE", got, want, "null:"], stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, text=True)
    return int(float(r.stderr.split()[0]))


def answer_size_question(app, enlarge):
    """Answers the "Captura maior que a imagem" question: "Aplicar" with "Aumentar a imagem"
    ticked, or "Deixar como está"."""
    from harness import click_at, find_word, ocr_words
    _, _, w, h = window_geometry(app)
    # Only the middle of the window, where the question stands: a picture on the canvas
    # around it confuses the reading.
    area = (w // 2 - 260, h // 2 - 90, 520, 180)
    words = ocr_words(window_shot(app), *area)
    assert find_word(words, "maior"), f"no size question: {words}"
    if not enlarge:
        click_at(app, *find_word(words, "Deixar"))
        return
    at = find_word(words, "Aumentar")
    assert at, f"no enlarge option: {words}"
    click_at(app, at[0] - 30, at[1])  # its check box
    click_at(app, *find_word(words, "Aplicar"))
