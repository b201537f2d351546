"""The program opens its window titled Brushwright with something drawn, and closes."""

import sys
import time

from harness import App, Display, image_stats


def main():
    display = Display()
    app = App(display)
    try:
        app.wait_window()
        assert app.title() == "Brushwright", app.title()
        time.sleep(1.0)
        colours, _ = image_stats(app.screenshot())
        assert colours > 2, f"screen looks blank ({colours} colours)"
        code = app.close()
        assert code == 0, f"exit code {code}"
    finally:
        app.close()
        app.cleanup()
        display.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
