"""Steps shared by the screen-capture window tests: other programs' windows to capture, the
status line, keys and drags the way a user makes them."""

import subprocess
import time

from harness import ocr, similar, window_geometry, window_shot


def start_client(display, *cmd, name, timeout=10):
    """Starts an X client (xlogo, xclock) and waits until its window is shown."""
    proc = subprocess.Popen(list(cmd), env=display.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    end = time.time() + timeout
    while time.time() < end:
        r = display.run("xdotool", "search", "--onlyvisible", "--name", name, check=False)
        if r.stdout.split():
            time.sleep(0.5)  # the first expose drawn
            return proc
        time.sleep(0.1)
    proc.kill()
    raise TimeoutError(f"{name} did not show")


def stop(proc):
    if proc.poll() is None:
        proc.terminate()
        proc.wait(5)


def status(app):
    """The status line's text as read by OCR."""
    shot = window_shot(app)
    _, _, _, h = window_geometry(app)
    return ocr(shot, 150, h - 20, 600, 20)


def wait_status(app, text, timeout=8.0, threshold=0.8):
    """Waits until the status line reads like `text`; the last reading otherwise."""
    end = time.time() + timeout
    got = ""
    while time.time() < end:
        got = status(app)
        if similar(got, text) >= threshold:
            return got
        time.sleep(0.2)
    raise AssertionError(f"status reads {got!r}, expected {text!r}")


def key(app, chord):
    """Presses a key chord in the program's window, as typed on the keyboard (XTEST): keys
    sent to a window directly can race the focus change after a capture brings it back."""
    app.display.run("xdotool", "windowactivate", "--sync", app.window)
    time.sleep(0.1)
    app.display.run("xdotool", "key", chord)


def hidden(app):
    return "_NET_WM_STATE_HIDDEN" in app.xprop("_NET_WM_STATE")


def wait_for(cond, timeout=5.0, what="condition"):
    end = time.time() + timeout
    while time.time() < end:
        if cond():
            return
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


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


def close_discarding(app):
    """Closes the program, answering "Não salvar" to the save-changes prompt that a
    capture's unsaved image brings up; the exit code."""
    from harness import click_at, find_word, ocr_words, send_delete_window
    send_delete_window(app.display.name, app.window)
    time.sleep(1.0)
    shot = window_shot(app)
    _, _, w, h = window_geometry(app)
    words = ocr_words(shot, 0, 0, w, h)
    cancel = find_word(words, "Cancelar")
    assert cancel, f"no save-changes prompt: {words}"
    # OCR reads the "Não salvar" button as one word or two: the first word left of
    # "Cancelar" on its row.
    row = sorted((wd for wd in words if abs(wd[2] - cancel[1]) < 4 and wd[1] < cancel[0]), key=lambda wd: wd[1])
    assert row, f"no button beside Cancelar: {words}"
    click_at(app, row[0][1], row[0][2])
    app.proc.wait(10)
    return app.proc.returncode
