"""What start-up found wrong is said in the status line and nothing is wiped: a preferences
file with one stray character is kept aside as "brushwright.config.json.damaged" before the
first frame writes the defaults, and said once; a recovery copy listed in session.json that
cannot be opened is named in the status line and stays on disk and listed, start after start."""

import json
import os
import shutil
import sys
import tempfile
import time

from harness import App, Display, ocr, similar, wait_for, window_geometry, window_shot


def status_line(app):
    shot = window_shot(app)
    _, _, w, h = window_geometry(app)
    return ocr(shot, 150, h - 20, 700, 20)


def main():
    display = Display(window_manager=True)
    folder = tempfile.mkdtemp(prefix="bw-gui-")
    prefs = os.path.join(folder, "brushwright.config.json")
    damaged = '{\n  "recent": ["/a/b.png"],x\n  "language": "pt"\n}'
    with open(prefs, "w") as f:
        f.write(damaged)
    copies = os.path.join(folder, "home", "Documents", "Brushwright")
    os.makedirs(copies)
    cut = os.path.join(copies, "Cortada.bwnb")
    with open(cut, "wb") as f:
        f.write(b"PK\x03\x04 cut short")
    session_file = os.path.join(folder, "session.json")
    session = {"docs": [{"auto": cut, "original": "/a/Cortada.png"}]}
    with open(session_file, "w") as f:
        json.dump(session, f)

    apps = []

    def start():
        """A new run of the program in the folder, and its status line once it has settled."""
        app = App(display, folder=folder)
        apps.append(app)
        app.wait_window()
        time.sleep(1.0)
        return app, status_line(app)

    try:
        app, status = start()
        assert similar(status[:25], "O arquivo de preferências") >= 0.7, status
        with open(prefs + ".damaged") as f:
            assert f.read() == damaged
        # The first frames write the defaults in the file's place.
        wait_for(lambda: os.path.exists(prefs), what="the rewritten preferences file")
        with open(prefs) as f:
            assert json.load(f)["language"] == "pt"
        app.close()

        # The next start finds sound preferences and says what is wrong with the copy.
        app, status = start()
        assert similar(status[:22], "A cópia de recuperação") >= 0.7, status
        assert "Cortada" in status, status
        assert not os.path.exists(prefs + ".damaged-2")
        with open(prefs + ".damaged") as f:
            assert f.read() == damaged
        app.close()
        with open(session_file) as f:
            assert json.load(f) == session
        assert os.path.exists(cut)
    finally:
        for a in apps:
            a.close()
        display.close()
        shutil.rmtree(folder, ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
