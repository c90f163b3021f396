#!/usr/bin/env python3
"""Closing the main window ends the program, even with the weapon library window open.

Run under an X server:  xvfb-run -a python3 scripts/quit_with_arsenal.py [path/to/ROLK2nd_CharGen]
Starts the program from a scratch folder with the shipped files installed, clicks the arsenal
button (found by its colour in the top bar), waits for the arsenal window, closes the main window
as a window manager does and checks that the process ends with status 0. Exits 1 on failure.
"""
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from startup_time import BIN, TITLE, X11, prepare

ARSENAL_BUTTON = ": (123,104,238)"  # ACCENT3 (#7b68ee), the arsenal button's background only


def wait_for_window(proc: subprocess.Popen, x11: X11) -> int:
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            sys.exit(f"FAIL: the program ended with status {proc.returncode} too early")
        window = x11.mapped_window()
        if window is not None:
            return window
        time.sleep(0.01)
    sys.exit("FAIL: no window was shown")


def title_of(window: int) -> str:
    return subprocess.run(["xdotool", "getwindowname", str(window)], capture_output=True,
                          text=True).stdout.strip()


def arsenal_button_centre(window: int) -> tuple[int, int]:
    """The middle of the pixels of the arsenal button's colour in the top bar of `window`."""
    pixels = subprocess.run(["import", "-window", str(window), "-crop", "800x40+0+0", "-depth", "8",
                             "txt:-"],
                            capture_output=True, text=True, check=True).stdout
    xs, ys = [], []
    for line in pixels.splitlines():
        if ARSENAL_BUTTON in line:
            x, y = line.split(":", 1)[0].split(",")
            xs.append(int(x))
            ys.append(int(y))
    if not xs:
        sys.exit("FAIL: no arsenal button in the top bar")
    return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2


def main() -> None:
    exe = Path(sys.argv[1]) if len(sys.argv) > 1 else BIN / "ROLK2nd_CharGen"
    with tempfile.TemporaryDirectory() as tmp:
        x11 = X11()
        proc = subprocess.Popen([str(prepare(Path(tmp), exe))], stdout=subprocess.DEVNULL)
        try:
            main_window = wait_for_window(proc, x11)
            if title_of(main_window) != TITLE:
                sys.exit(f"FAIL: the first window shown was {title_of(main_window)!r}")
            time.sleep(0.5)  # let the first frame be painted before reading its pixels
            x, y = arsenal_button_centre(main_window)
            subprocess.run(["xdotool", "mousemove", "--window", str(main_window), str(x), str(y),
                            "click", "1"], check=True)
            arsenal = wait_for_window(proc, x11)
            print("opened:", title_of(arsenal))
            x11.close(main_window)
            try:
                status = proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                sys.exit("FAIL: the program still runs 10 s after its main window was closed")
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
    if status != 0:
        sys.exit(f"FAIL: the program quit with status {status}")
    print("PASS: closing the main window with the arsenal open quits with status 0")


if __name__ == "__main__":
    main()
