#!/usr/bin/env python3
"""Drives the real program over the desktop accessibility bus (AT-SPI), as a screen reader would.

Run:  xvfb-run -a dbus-run-session -- /usr/bin/python3 scripts/accessibility_check.py
(needs python3-pyatspi and at-spi2-core; a release build first). Starts the program from a scratch
folder with the shipped files installed, finds the character name entry by its name, types a name,
opens the attributes page, presses "+ Add" and reads the CP status line change. Exits 1 on failure.
"""
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import pyatspi

from startup_time import prepare


def find(root, pred):
    return pyatspi.findDescendant(root, pred, True)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(60):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and "ROLK" in (app.name or ""):
                return app
        time.sleep(0.5)
    sys.exit("FAIL: the program never appeared on the accessibility bus")


def check(app) -> bool:
    def status():
        node = find(app, lambda n: n.getRoleName() == "label" and (n.name or "").startswith("CP:")
                    and showing(n))
        return node.name if node else None

    name = find(app, lambda n: n.name == "Character Name" and n.getRoleName() == "text")
    name.queryEditableText().setTextContents("Ann")
    print("name entry now reads:", name.queryText().getText(0, -1))
    before = status()
    page = find(app, lambda n: n.getRoleName() == "push button" and (n.name or "").startswith("②"))
    page.queryAction().doAction(0)
    time.sleep(1)
    add = find(app, lambda n: n.name == "+ Add" and n.getRoleName() == "push button" and showing(n))
    add.queryAction().doAction(0)
    time.sleep(1)
    after = status()
    print("CP status line:", before, "->", after)
    level = find(app, lambda n: (n.name or "").startswith("Level of ") and showing(n))
    print("new row's level field:", level and level.name)
    return bool(after) and before != after and level is not None


def main() -> None:
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    with tempfile.TemporaryDirectory() as tmp:
        exe = prepare(Path(tmp))
        proc = subprocess.Popen([str(exe)], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            ok = check(application())
        finally:
            proc.kill()
            proc.wait()
    print("PASS" if ok else "FAIL")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
