"""The preferences file at start and while running: a damaged file gives the defaults and
is replaced whole, a saved window size is used, and the file is rewritten only on change."""

import json
import os
import sys
import time

from harness import App, Display, window_geometry

CONFIG = "brushwright.config.json"


def main():
    display = Display()
    try:
        # Damaged: the defaults, and the next save writes a complete file.
        app = App(display)
        path = os.path.join(app.folder, CONFIG)
        with open(path, "w") as f:
            f.write('{"language": "en", "jpeg_quality": 300}')
        app.wait_window()
        time.sleep(1.0)
        _, _, w, h = window_geometry(app)
        assert (w, h) == (1100, 520), (w, h)
        with open(path) as f:
            saved = json.load(f)
        assert saved["language"] == "pt" and saved["jpeg_quality"] == 92, saved
        # Idle: the file is not written again while nothing changes.
        stamp = os.stat(path).st_mtime_ns
        time.sleep(1.0)
        assert os.stat(path).st_mtime_ns == stamp, "the preferences were written without a change"
        assert not [n for n in os.listdir(app.folder) if n.endswith(".tmp")], os.listdir(app.folder)
        assert app.close() == 0
        app.cleanup()

        # A saved window size opens the window at that size.
        app = App(display)
        with open(os.path.join(app.folder, CONFIG), "w") as f:
            json.dump({"window_size": [800, 600], "night_theme": False}, f)
        app.wait_window()
        time.sleep(1.0)
        _, _, w, h = window_geometry(app)
        assert (w, h) == (800, 600), (w, h)
        assert app.close() == 0
        with open(os.path.join(app.folder, CONFIG)) as f:
            saved = json.load(f)
        assert saved["night_theme"] is False and saved["window_size"] == [800.0, 600.0], saved
        app.cleanup()
    finally:
        display.close()
    print("2 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
