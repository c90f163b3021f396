#!/usr/bin/env python3
"""Start-up time of the program: launch to the main window shown, with the shipped files installed,
beside the start-up of an empty Qt Widgets window measured in the same run.

Run under an X server, e.g.  xvfb-run -a python3 scripts/startup_time.py [runs]
Each run starts the release program from a scratch folder holding a copy of the executable, the
shipped files and an installed "ROLK2nd Config" folder, waits for the X server to report the
main window mapped (listening for the event, so no polling process competes with the program),
then closes it the way a window manager does (WM_DELETE_WINDOW) and checks the exit status is 0.
Two yardsticks are started, timed and closed the same way, one run of each before each run of the
program, so all see the same load on a shared machine: an empty Qt Widgets window
(build/release/bin/empty_window), and a bare Qt program showing the program's first screen, its
texts in the same fonts (build/release/bin/first_screen_window). Prints every time, the medians and
the ratios, and the median of each round's own ratio (steadier where the load changes from round to
round).

With --instructions it runs each of them once under valgrind's callgrind instead and counts the
instructions the main thread executes up to the request that maps the window (callgrind dumps
right after Qt's QXcbWindow::show): a measure the load of a shared machine does not move, for
comparing changes. Work on other threads is left out, as it overlaps the main thread's.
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
EMPTY = BIN / "empty_window"
EMPTY_TITLE = "Empty window"
FIRST = BIN / "first_screen_window"
FIRST_TITLE = "First screen"
TARGET_RATIO = 1.5
TARGET_FIRST_SCREEN_RATIO = 1.1


def prepare(folder: Path, exe: Path = BIN / "ROLK2nd_CharGen") -> Path:
    shutil.copy2(exe, folder)
    config = folder / "ROLK2nd Config"
    config.mkdir()
    for f in (ROOT / "data").iterdir():
        if f.suffix in (".toml", ".json", ".png"):
            shutil.copy2(f, folder)
        if f.suffix == ".toml":
            shutil.copy2(f, config)
    return folder / "ROLK2nd_CharGen"


class X11:
    """The few Xlib calls the timing needs, through ctypes: no polling process competes with the
    program for the two cores while it starts."""

    SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
    MAP_NOTIFY = 19
    CLIENT_MESSAGE = 33

    def __init__(self) -> None:
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x = x
        self.dpy = x.XOpenDisplay(None)
        if not self.dpy:
            sys.exit("no X display: run this under xvfb-run")
        x.XSelectInput(self.dpy, x.XDefaultRootWindow(self.dpy), self.SUBSTRUCTURE_NOTIFY_MASK)
        x.XSync(self.dpy, 0)

    def mapped_window(self) -> int | None:
        """The first top-level window mapped since the last call, if any."""
        event = Event()
        while self.x.XPending(self.dpy):
            self.x.XNextEvent(self.dpy, ctypes.byref(event))
            if event.type == self.MAP_NOTIFY:
                return event.window
        return None

    def close(self, window: int) -> None:
        """Asks the window to close as a window manager does (WM_DELETE_WINDOW)."""
        msg = ClientMessage(type=self.CLIENT_MESSAGE, window=window, format=32,
                            message_type=self.x.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0))
        msg.data[0] = self.x.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        self.x.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(msg))
        self.x.XFlush(self.dpy)


class Event(ctypes.Structure):
    # The head of an XMapEvent inside the 24-long XEvent union.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("pad", ctypes.c_long * 18)]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def one_run(exe: Path, x11: X11, expected_title: str = TITLE) -> float:
    start = time.perf_counter()
    proc = subprocess.Popen([str(exe)], stdout=subprocess.DEVNULL)
    window = None
    while window is None:
        if proc.poll() is not None:
            sys.exit(f"the program ended with status {proc.returncode} before showing its window")
        window = x11.mapped_window()
        if window is None:
            time.sleep(0.001)
    elapsed = time.perf_counter() - start
    title = subprocess.run(["xdotool", "getwindowname", str(window)], capture_output=True,
                           text=True).stdout.strip()
    if title != expected_title:
        sys.exit(f"the first window shown was {title!r}, not {expected_title!r}")
    x11.close(window)
    status = proc.wait(timeout=10)
    if status != 0:
        sys.exit(f"{exe.name} quit with status {status}")
    return elapsed * 1000


def instructions_to_map(exe: Path, x11: X11, expected_title: str, scratch: Path) -> int:
    """Instructions the main thread executed up to the map request, loading the libraries included."""
    out = scratch / f"callgrind.{exe.name}"
    cmd = ["valgrind", "--tool=callgrind", "--separate-threads=yes", f"--callgrind-out-file={out}",
           "--dump-after=QXcbWindow::show*", str(exe)]
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = None
    while window is None:
        if proc.poll() is not None:
            sys.exit(f"{exe.name} ended with status {proc.returncode} under valgrind before showing its window")
        window = x11.mapped_window()
        if window is None:
            time.sleep(0.01)
    title = subprocess.run(["xdotool", "getwindowname", str(window)], capture_output=True,
                           text=True).stdout.strip()
    if title != expected_title:
        sys.exit(f"the first window shown was {title!r}, not {expected_title!r}")
    x11.close(window)
    proc.wait(timeout=120)
    # The dump at the map request holds the main thread (threads that ended before it are counted
    # only in the dump at exit, under numbers later threads reuse).
    try:
        with open(f"{out}.1-01", encoding="utf-8") as f:
            return next(int(line.split()[1]) for line in f if line.startswith("totals:"))
    except (OSError, StopIteration):
        sys.exit(f"callgrind wrote no dump at the map request of {exe.name}")


def count_instructions() -> None:
    if shutil.which("valgrind") is None:
        sys.exit("valgrind is missing: apt-get install valgrind")
    with tempfile.TemporaryDirectory() as tmp:
        exe = prepare(Path(tmp))
        x11 = X11()
        empty = instructions_to_map(EMPTY, x11, EMPTY_TITLE, Path(tmp))
        first = instructions_to_map(FIRST, x11, FIRST_TITLE, Path(tmp))
        ours = instructions_to_map(exe, x11, TITLE, Path(tmp))
    print(f"instructions of the main thread up to the map request: empty window {empty / 1e6:.1f}M, "
          f"first screen {first / 1e6:.1f}M, program {ours / 1e6:.1f}M")
    print(f"ratio: {ours / empty:.2f}x the empty window, {ours / first:.2f}x the first screen")


def main() -> None:
    for yardstick in (EMPTY, FIRST):
        if not yardstick.exists():
            sys.exit(f"{yardstick} is missing: build it with  cmake --build build/release --target {yardstick.name}")
    if "--instructions" in sys.argv[1:]:
        count_instructions()
        return
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    with tempfile.TemporaryDirectory() as tmp:
        exe = prepare(Path(tmp))
        x11 = X11()
        # Warm the file cache; not counted.
        one_run(EMPTY, x11, EMPTY_TITLE)
        one_run(FIRST, x11, FIRST_TITLE)
        one_run(exe, x11)
        empty_times, first_times, times = [], [], []
        for _ in range(runs):
            empty_times.append(one_run(EMPTY, x11, EMPTY_TITLE))
            first_times.append(one_run(FIRST, x11, FIRST_TITLE))
            times.append(one_run(exe, x11))
    empty, first = statistics.median(empty_times), statistics.median(first_times)
    ours = statistics.median(times)
    print("empty window runs (ms):", " ".join(f"{t:.0f}" for t in empty_times))
    print("first screen runs (ms):", " ".join(f"{t:.0f}" for t in first_times))
    print("program runs (ms):     ", " ".join(f"{t:.0f}" for t in times))
    print(f"median: empty window {empty:.0f} ms, first screen {first:.0f} ms, program {ours:.0f} ms "
          "(target < 300 ms)")
    # Each round starts the three back to back: the ratio within a round is not moved by a load
    # that comes and goes between rounds on a shared machine.
    paired = statistics.median(t / f for t, f in zip(times, first_times))
    print(f"ratio: {ours / empty:.2f}x the empty window (target <= {TARGET_RATIO}x), "
          f"{ours / first:.2f}x the first screen (target <= {TARGET_FIRST_SCREEN_RATIO}x); "
          "quit status 0 every run")
    print(f"ratio within a round (median of the rounds): {paired:.2f}x the first screen")


if __name__ == "__main__":
    main()
