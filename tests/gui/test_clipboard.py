"""The clipboard with other programs: a PNG that xclip offers pastes as the page, Ctrl+C puts the
page on the clipboard as a PNG and a BMP that xclip reads back unchanged, a picture of several
megabytes travels between two running copies of the program in pieces (INCR), a text pastes as a
text layer, and a clipboard owner that never answers costs one short wait and a message, not a
frozen window."""

import ctypes
import os
import subprocess
import sys
import tempfile
import time

from harness import App, Display, ocr, similar, wait_for, window_geometry, window_shot


def rgba(path):
    """(width, height, bytes) of a picture file, 8-bit RGBA as ImageMagick reads it."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, stdout=subprocess.PIPE,
                          text=True).stdout.split()
    data = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, stdout=subprocess.PIPE).stdout
    return int(size[0]), int(size[1]), data


def xclip_in(display, path, target="image/png"):
    """xclip takes the clipboard with the file's bytes; it serves them from the background."""
    # Its complaint when the display goes away at the end is no concern of the test.
    subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-i", path], env=display.env, check=True,
                   timeout=10, stderr=subprocess.DEVNULL)
    time.sleep(0.4)


def xclip_out(display, target):
    return subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"], env=display.env,
                          stdout=subprocess.PIPE, timeout=20).stdout


def status(app):
    _, _, w, h = window_geometry(app)
    return ocr(window_shot(app), 150, h - 22, 560, 22)


def wait_status(app, text, timeout=10):
    seen = []

    def matches():
        seen.append(status(app))
        return similar(seen[-1], text) >= 0.75

    try:
        wait_for(matches, timeout, f"status {text!r}")
    except AssertionError:
        raise AssertionError(f"status never read {text!r}; last {seen[-1:]}")


def key(app, chord):
    # Without a window manager the two copies of the program lie on top of each other: the
    # one that gets the key is brought to the front, so that its status line can be read.
    app.display.run("xdotool", "windowraise", app.window, check=False)
    app.display.run("xdotool", "windowfocus", "--sync", app.window, check=False)
    time.sleep(0.2)
    app.display.run("xdotool", "key", chord)


class SilentOwner:
    """A client that takes the clipboard and never answers a request for it."""

    def __init__(self, display_name):
        x = self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
            [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.d = x.XOpenDisplay(display_name.encode())
        win = x.XCreateSimpleWindow(self.d, x.XDefaultRootWindow(self.d), 0, 0, 1, 1, 0, 0, 0)
        x.XSetSelectionOwner(self.d, x.XInternAtom(self.d, b"CLIPBOARD", 0), win, 0)
        x.XSync(self.d, 0)

    def close(self):
        self.x.XCloseDisplay(self.d)


def main():
    display = Display()
    folder = tempfile.mkdtemp(prefix="bw-clip-")
    small = os.path.join(folder, "small.png")
    # Red over green, with a half-transparent corner: alpha must survive both ways.
    subprocess.run(["convert", "-size", "240x160", "xc:none", "-fill", "rgb(20,180,40)", "-draw", "rectangle 0,0 199,159",
                    "-fill", "rgb(230,20,30)", "-draw", "rectangle 0,0 119,79", "-fill", "rgba(0,0,255,0.5)",
                    "-draw", "rectangle 200,120 239,159", small], check=True)
    big = os.path.join(folder, "big.png")
    subprocess.run(["convert", "-size", "1200x800", "plasma:fractal", "-depth", "8", big], check=True)
    a = b = None
    try:
        a = App(display)
        a.wait_window()
        time.sleep(1.0)

        # A PNG offered by another program becomes the page of the empty document.
        xclip_in(display, small)
        key(a, "ctrl+v")
        wait_status(a, "Imagem colada. Escolha uma ferramenta e desenhe.")

        # Ctrl+C: the page as PNG and as BMP, each read back unchanged.
        key(a, "ctrl+c")
        wait_status(a, "Imagem copiada. Já pode colar (Ctrl+V) em outro app.")
        targets = xclip_out(display, "TARGETS").decode().split()
        assert "image/png" in targets and "image/bmp" in targets, targets
        out = os.path.join(folder, "out.png")
        with open(out, "wb") as f:
            f.write(xclip_out(display, "image/png"))
        assert rgba(out) == rgba(small), "the copied page differs from the pasted picture"
        out_bmp = os.path.join(folder, "out.bmp")
        with open(out_bmp, "wb") as f:
            f.write(xclip_out(display, "image/bmp"))
        assert rgba(out_bmp) == rgba(small), "the copied bitmap differs from the pasted picture"

        # Several megabytes between two copies of the program: B copies its page, A pastes it.
        b = App(display, args=[big])
        b.wait_window(name="big.png")
        time.sleep(1.0)
        key(b, "ctrl+c")
        wait_status(b, "Imagem copiada. Já pode colar (Ctrl+V) em outro app.")
        key(a, "ctrl+v")
        wait_status(a, "Imagem colada. Escolha uma ferramenta e desenhe.")
        b.close()
        b = None
        key(a, "ctrl+c")
        wait_status(a, "Imagem copiada. Já pode colar (Ctrl+V) em outro app.")
        with open(out, "wb") as f:
            f.write(xclip_out(display, "image/png"))
        assert rgba(out) == rgba(big), "the big picture did not arrive whole"

        # Plain text pastes as a text layer.
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"Ola mundo", env=display.env,
                       check=True, timeout=10, stderr=subprocess.DEVNULL)
        time.sleep(0.4)
        key(a, "ctrl+v")
        wait_status(a, "Texto colado como camada nova.")

        # An owner that never answers: one wait of our own, then a message; the window lives on.
        silent = SilentOwner(display.name)
        try:
            start = time.time()
            key(a, "ctrl+v")
            wait_status(a, "Área de transferência indisponível.", timeout=15)
            assert time.time() - start < 8, "the wait for a silent owner is too long"
        finally:
            silent.close()
        key(a, "ctrl+c")
        wait_status(a, "Imagem copiada. Já pode colar (Ctrl+V) em outro app.")
    finally:
        for app in (b, a):
            if app:
                app.close()
                app.cleanup()
        display.close()
        subprocess.run(["rm", "-rf", folder])
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
