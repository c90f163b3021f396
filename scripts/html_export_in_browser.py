#!/usr/bin/env python3
"""The HTML export in a real browser: a crowded character (a name holding <script>, a portrait,
a 31-digit figure, a long web address, damage taken and conditions holding markup) exported by
rolk2nd-cli and loaded by headless Chromium at 360 px and at 1280 px. Checks that no element
reaches past the viewport, that the name and the conditions show as the text typed and that the
page runs no script of its own. Exits 1 on failure.

    python3 scripts/html_export_in_browser.py path/to/rolk2nd-cli tests/fixtures [SHOTS_DIR]

With SHOTS_DIR, screenshots of both widths (and of the dark colours at 360 px) are kept there.
"""
import base64
import html
import json
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

NAME = '<script>alert("x")</script> Jörg & <b>Straße</b>'
CONDITION = '<img src=x onerror="alert(1)"> Hexed & <i>cursed</i>'
NOTE = '</td></tr></table><b>left arm</b> ' + "y" * 120
# Holds the page in a frame of the width tried (a headless window is at least 500 px wide) and
# measures it once it is laid out; the export itself carries no script.
PROBE = """<!DOCTYPE html><html><body style="margin:0">
<iframe id="page" style="border:0;width:WIDTHpx;height:900px" srcdoc="PAGE"></iframe>
<script>
document.getElementById('page').onload = () => {
  const doc = document.getElementById('page').contentDocument;
  let right = 0;
  for (const el of doc.querySelectorAll('body *')) {
    right = Math.max(right, el.getBoundingClientRect().right);
  }
  const out = {width: doc.documentElement.clientWidth, right, scroll: doc.documentElement.scrollWidth,
               scripts: doc.scripts.length, title: doc.querySelector('h1').textContent,
               images: doc.images.length, loaded: [...doc.images].every(i => i.naturalWidth > 0),
               cells: [...doc.querySelectorAll('td')].map(td => td.textContent)};
  document.body.setAttribute('data-probe', JSON.stringify(out));
};
</script></body></html>"""


def browser() -> str:
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    sys.exit("FAIL: no chromium to render the export with")


def crowded_character(fixtures: Path, folder: Path) -> Path:
    doc = json.loads((fixtures / "cli_character.json").read_text(encoding="utf-8"))
    doc["name"] = NAME
    doc["cp_total"] = "1234567890123456789012345678901"
    doc["equip_notes"] = "Rope\nhttps://example.invalid/" + "x" * 150 + "\n" + "9" * 31
    doc["current_hp"] = 3
    doc["conditions"] = [{"name": "Stunned", "note": "", "rounds": 2},
                         {"name": CONDITION, "note": NOTE, "rounds": None}]
    doc["portrait"] = {"type": "image/png",
                       "data": base64.b64encode((fixtures / "portrait_300x200.png").read_bytes()).decode()}
    path = folder / "crowded.json"
    path.write_text(json.dumps(doc), encoding="utf-8")
    return path


def run_browser(chromium: str, args: list) -> subprocess.CompletedProcess:
    return subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                           *args], capture_output=True, text=True, timeout=120, check=False)


def main() -> int:
    cli, fixtures = Path(sys.argv[1]), Path(sys.argv[2])
    shots = Path(sys.argv[3]) if len(sys.argv) > 3 else None
    chromium = browser()
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        folder = Path(tmp)
        page = folder / "crowded.html"
        subprocess.run([str(cli), "--config", str(fixtures / "cli_config.toml"), "export", "--format", "html",
                        str(crowded_character(fixtures, folder)), str(page)], check=True)
        text = page.read_text(encoding="utf-8")
        if "<script" in text.lower():
            failures.append("the export holds a script element")
        if html.escape(NAME, quote=True).replace("&#x27;", "&#39;") not in text:
            failures.append("the name is not escaped as text")
        for width in (360, 1280):
            probed = folder / f"probed_{width}.html"
            probed.write_text(PROBE.replace("WIDTH", str(width)).replace("PAGE", html.escape(text, quote=True)),
                              encoding="utf-8")
            result = run_browser(chromium, ["--virtual-time-budget=2000", f"--window-size={width},900",
                                            "--dump-dom", probed.as_uri()])
            match = re.search(r'data-probe="([^"]*)"', result.stdout)
            if not match:
                failures.append(f"{width} px: the page did not load: {result.stderr[-500:]}")
                continue
            probe = json.loads(html.unescape(match.group(1)))
            print(f"{width} px:", {k: v for k, v in probe.items() if k != "cells"})
            if probe["width"] != width:
                failures.append(f"{width} px: the page was laid out {probe['width']} px wide")
            if probe["right"] > probe["width"] + 0.5 or probe["scroll"] > probe["width"]:
                failures.append(f"{width} px: content reaches {probe['right']:.1f} px, wider than {probe['width']}")
            if probe["scripts"] != 0:
                failures.append(f"{width} px: the export runs {probe['scripts']} scripts")
            if probe["title"] != NAME:
                failures.append(f"{width} px: the name shows as {probe['title']!r}")
            if CONDITION not in probe["cells"] or NOTE not in probe["cells"]:
                failures.append(f"{width} px: the condition does not show as typed")
            if probe["images"] != 1 or not probe["loaded"]:
                failures.append(f"{width} px: the inline portrait did not show")
            if shots:
                shots.mkdir(parents=True, exist_ok=True)
                run_browser(chromium, [f"--window-size={width},2400", f"--screenshot={shots}/html_{width}.png",
                                       page.as_uri()])
        if shots:
            run_browser(chromium, ["--force-dark-mode", "--window-size=360,2400",
                                   f"--screenshot={shots}/html_360_dark.png", page.as_uri()])
            run_browser(chromium, [f"--print-to-pdf={shots}/html_print.pdf", page.as_uri()])
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
