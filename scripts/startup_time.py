#!/usr/bin/env python3
"""Start-up time of the program: launch to the main window shown, with the shipped files installed.

Run under an X server, e.g.  xvfb-run -a python3 scripts/startup_time.py [runs]
Each run starts the release program from a scratch folder holding a copy of the executable, the
shipped files and an installed "ROLK2nd Config" folder, waits until the main window is viewable,
then closes it the way a window manager does (WM_DELETE_WINDOW) and checks the exit status is 0.
Prints every time and the median.
"""
import ctypes
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BIN = ROOT / "build" / "release" / "bin"
TITLE = "ROLK 2nd Edition — Character Creator"


def prepare(folder: Path) -> Path:
    shutil.copy2(BIN / "ROLK2nd_CharGen", folder)
    config = folder / "ROLK2nd Config"
    config.mkdir()
    for f in (ROOT / "data").iterdir():
        if f.suffix in (".toml", ".json", ".png"):
            shutil.copy2(f, folder)
        if f.suffix == ".toml":
            shutil.copy2(f, config)
    return folder / "ROLK2nd_CharGen"


def find_window() -> int | None:
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                         capture_output=True, text=True)
    ids = out.stdout.split()
    return int(ids[0]) if out.returncode == 0 and ids else None


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def close_window(window: int) -> None:
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(None)
    ev = ClientMessage(type=33, window=window, format=32,
                       message_type=x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0))
    ev.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(dpy, window, 0, 0, ctypes.byref(ev))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


def one_run(exe: Path) -> float:
    start = time.perf_counter()
    proc = subprocess.Popen([str(exe)], stdout=subprocess.DEVNULL)
    window = None
    while window is None:
        if proc.poll() is not None:
            sys.exit(f"the program ended with status {proc.returncode} before showing its window")
        window = find_window()
    elapsed = time.perf_counter() - start
    close_window(window)
    status = proc.wait(timeout=10)
    if status != 0:
        sys.exit(f"the program quit with status {status}")
    return elapsed * 1000


def main() -> None:
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    with tempfile.TemporaryDirectory() as tmp:
        exe = prepare(Path(tmp))
        one_run(exe)  # warm the file cache; not counted
        times = [one_run(exe) for _ in range(runs)]
    print("runs (ms):", " ".join(f"{t:.0f}" for t in times))
    print(f"median: {statistics.median(times):.0f} ms (target < 300 ms); quit status 0 every run")


if __name__ == "__main__":
    main()
