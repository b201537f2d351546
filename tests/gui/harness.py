"""Starts Brushwright under a private Xvfb server from a temporary folder, so that its
preferences and session files stay there, and drives it with xdotool."""

import ctypes
import os
import shutil
import subprocess
import tempfile
import time


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def send_delete_window(display_name, window):
    """Asks a window to close the way a window manager's close button does (WM_DELETE_WINDOW)."""
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    d = x.XOpenDisplay(display_name.encode())
    if not d:
        raise RuntimeError("cannot open display " + display_name)
    ev = _XEvent()
    ev.xclient.type = 33  # ClientMessage
    ev.xclient.window = int(window)
    ev.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
    ev.xclient.format = 32
    ev.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
    ev.xclient.data[1] = 0  # CurrentTime
    x.XSendEvent(d, int(window), 0, 0, ctypes.byref(ev))
    x.XFlush(d)
    x.XCloseDisplay(d)


class Display:
    def __init__(self, width=1280, height=800, window_manager=False):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        num = b""
        while not num.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            num += chunk
        os.close(r)
        self.name = ":" + num.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.wm = None
        if window_manager:
            self.wm = subprocess.Popen(["openbox"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)

    def run(self, *args, check=True, timeout=30):
        return subprocess.run(list(args), env=self.env, check=check, timeout=timeout,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def close(self):
        for p in (self.wm, self.xvfb):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()


class App:
    """The program copied into a temporary folder and started there."""

    def __init__(self, display, args=(), env=None, folder=None, keep_folder=False):
        self.display = display
        self.folder = folder or tempfile.mkdtemp(prefix="bw-gui-")
        self.keep_folder = keep_folder or folder is not None
        exe = os.path.join(self.folder, "brushwright")
        if not os.path.exists(exe):
            shutil.copy2(os.environ["BW_EXE"], exe)
        home = os.path.join(self.folder, "home")
        os.makedirs(home, exist_ok=True)
        self.env = dict(display.env, HOME=home, GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1",
                        XDG_DATA_HOME=os.path.join(home, ".local/share"),
                        XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"))
        if env:
            self.env.update(env)
        self.log = open(os.path.join(self.folder, "app.log"), "w")
        self.proc = subprocess.Popen([exe, *args], cwd=self.folder, env=self.env,
                                     stdout=self.log, stderr=subprocess.STDOUT)
        self.window = None

    def wait_window(self, name="Brushwright", timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            if self.proc.poll() is not None:
                raise RuntimeError(f"program exited with {self.proc.returncode}: {self.read_log()}")
            r = self.display.run("xdotool", "search", "--onlyvisible", "--name", name, check=False)
            ids = r.stdout.split()
            if ids:
                self.window = ids[0]
                return self.window
            time.sleep(0.2)
        raise TimeoutError(f"no window named {name!r}: {self.read_log()}")

    def title(self):
        return self.display.run("xdotool", "getwindowname", self.window).stdout.strip()

    def xprop(self, prop):
        return self.display.run("xprop", "-id", self.window, prop).stdout.strip()

    def screenshot(self, path=None):
        path = path or os.path.join(self.folder, f"shot-{time.time():.3f}.png")
        self.display.run("import", "-window", "root", path)
        return path

    def read_log(self):
        self.log.flush()
        with open(os.path.join(self.folder, "app.log")) as f:
            return f.read()

    def close(self, timeout=10):
        if self.proc.poll() is None and self.window:
            send_delete_window(self.display.name, self.window)
            try:
                self.proc.wait(timeout)
            except subprocess.TimeoutExpired:
                pass
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.log.close()
        return self.proc.returncode

    def cleanup(self):
        if not self.keep_folder:
            shutil.rmtree(self.folder, ignore_errors=True)


def image_stats(path):
    """Number of distinct colours and the mean brightness of a screenshot."""
    out = subprocess.run(["identify", "-format", "%k %[fx:mean]", path],
                         check=True, stdout=subprocess.PIPE, text=True).stdout.split()
    return int(out[0]), float(out[1])


def pixel(path, x, y):
    """The (r, g, b) of one pixel of an image file."""
    out = subprocess.run(["convert", path, "-crop", f"1x1+{x}+{y}", "-depth", "8", "rgb:-"],
                         check=True, stdout=subprocess.PIPE).stdout
    return tuple(out[:3])


def window_geometry(app):
    """(x, y, width, height) of the program's window on the screen."""
    out = app.display.run("xwininfo", "-id", app.window).stdout
    v = {}
    for line in out.splitlines():
        if ":" in line:
            k, _, val = line.partition(":")
            v[k.strip()] = val.strip()
    return (int(v["Absolute upper-left X"]), int(v["Absolute upper-left Y"]), int(v["Width"]),
            int(v["Height"]))


def window_shot(app, path=None):
    """A screenshot cut to the program's window."""
    full = app.screenshot()
    x, y, w, h = window_geometry(app)
    path = path or full.replace(".png", "-window.png")
    subprocess.run(["convert", full, "-crop", f"{w}x{h}+{x}+{y}", "+repage", path], check=True)
    return path


# One thread per reading: the GUI tests run side by side, and tesseract's own threads then
# only fight each other (a reading took close to a minute on a loaded machine).
_OCR_ENV = dict(os.environ, OMP_THREAD_LIMIT="1")


def ocr(path, x, y, w, h, scale=4):
    """The text tesseract reads in a rectangle of an image (light text on a dark ground)."""
    tmp = path.replace(".png", f"-ocr-{x}-{y}.png")
    subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-resize", f"{scale * 100}%",
                    "-colorspace", "Gray", "-negate", "-normalize", tmp], check=True)
    out = subprocess.run(["tesseract", tmp, "-", "--psm", "7"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, check=True, env=_OCR_ENV).stdout
    return " ".join(out.split())


def ocr_words(path, x, y, w, h, scale=4):
    """The words tesseract reads in a rectangle, each with its centre in image coordinates."""
    tmp = path.replace(".png", f"-ocrw-{x}-{y}.png")
    subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-resize", f"{scale * 100}%",
                    "-colorspace", "Gray", "-negate", "-normalize", tmp], check=True)
    out = subprocess.run(["tesseract", tmp, "-", "--psm", "11", "tsv"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, check=True, env=_OCR_ENV).stdout
    words = []
    for line in out.splitlines()[1:]:
        f = line.split("\t")
        if len(f) == 12 and f[11].strip():
            left, top, width, height = (int(v) for v in f[6:10])
            words.append((f[11].strip(), x + (left + width / 2) / scale, y + (top + height / 2) / scale))
    return words


def similar(a, b):
    """How alike two texts are, 0 to 1, forgiving the small slips of OCR."""
    import difflib
    return difflib.SequenceMatcher(None, a.lower(), b.lower()).ratio()


def find_word(words, text, threshold=0.7):
    """The (x, y) of the word most like `text`, or None."""
    best = max(words, key=lambda w: similar(w[0], text), default=None)
    if best and similar(best[0], text) >= threshold:
        return best[1], best[2]
    return None


def cpu_ticks(pid):
    """User plus system CPU time of a process so far, in clock ticks."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def drag(display, x, y, steps, dx, dy):
    """Presses at (x, y) of the screen and moves in small relative steps, as a hand would."""
    display.run("xdotool", "mousemove", str(x), str(y))
    time.sleep(0.3)
    display.run("xdotool", "mousedown", "1")
    time.sleep(0.1)
    for _ in range(steps):
        display.run("xdotool", "mousemove_relative", "--", str(dx), str(dy))
        time.sleep(0.02)
    display.run("xdotool", "mouseup", "1")
    time.sleep(0.4)


def click_at(app, x, y, settle=0.6):
    """Moves the pointer to (x, y) of the program's window and clicks the primary button."""
    wx, wy, _, _ = window_geometry(app)
    app.display.run("xdotool", "mousemove", str(int(wx + x)), str(int(wy + y)))
    time.sleep(0.3)
    app.display.run("xdotool", "click", "1")
    time.sleep(settle)


def wait_for(predicate, timeout=10.0, what="condition"):
    """Polls `predicate` until it is true; fails after `timeout` seconds."""
    end = time.time() + timeout
    while time.time() < end:
        if predicate():
            return
        time.sleep(0.2)
    raise AssertionError(f"timed out waiting for {what}")


def answer_file_dialog(display, title, path, timeout=15):
    """Types a full path into the program's open or save dialog (GTK's, titled `title`, such
    as "Open" or "Save") and presses Enter, as a user would."""
    out = display.run("xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{title}$", timeout=timeout).stdout
    dialog = out.split()[0]
    display.run("xdotool", "windowfocus", "--sync", dialog, check=False)
    time.sleep(0.5)
    if title == "Save":
        # The proposed name is selected without its extension: replace all of it.
        display.run("xdotool", "key", "ctrl+a")
    display.run("xdotool", "type", "--delay", "15", path)
    time.sleep(0.4)
    display.run("xdotool", "key", "Return")
    time.sleep(1.0)


def menu_entry(app, menu, entry, menu_width=640):
    """Opens a menu of the menu bar and clicks one of its entries, both found by their text."""
    shot = window_shot(app)
    at = find_word(ocr_words(shot, 0, 0, menu_width, 20), menu)
    assert at, f"no menu {menu!r}"
    click_at(app, *at)
    opened = window_shot(app)
    words = ocr_words(opened, 0, 20, 480, 420)
    at = find_word(words, entry)
    assert at, f"no entry {entry!r} in {[w[0] for w in words]}"
    click_at(app, *at)
