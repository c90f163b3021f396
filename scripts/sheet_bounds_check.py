#!/usr/bin/env python3
"""Nothing on the sheet below the bottom margin or outside its box, over random crowded characters.

    python3 scripts/sheet_bounds_check.py path/to/rolk2nd-cli [--seed N] [--count N] [--keep DIR]
                                          [--sheet "SHEET OPTIONS"] [--golden FILE]

Makes COUNT crowded characters (scripts/crowded_characters.py, fixed seed), exports each sheet
with rolk2nd-cli and reads every page back: the rectangles and lines from the page's drawing
operators, the words with `pdftotext -bbox`. A page fails when a rectangle, a line or a word
(the page number excepted) reaches below 12 mm or past the side margins, or when a word overlaps
a box without lying inside one (a figure drawn over its neighbours). Exits 1 on failure.
"""
import argparse
import hashlib
import html
import re
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

import crowded_characters

MM = 72 / 25.4
MARGIN = 12 * MM
EPS = 0.5  # points: rounding of coordinates written with a few decimals
# pdftotext gives a word the whole descent of its font, deeper in a CJK fallback font than its
# glyphs reach.
WORD_EPS = 1.0


def pages_of(pdf: bytes):
    """Each page's size and its rectangles and line segments, in page coordinates."""
    objects = {}
    for m in re.finditer(rb"(\d+) 0 obj(.*?)endobj", pdf, re.S):
        objects[int(m.group(1))] = m.group(2)

    def stream(body: bytes) -> bytes:
        start = body.index(b"stream") + len(b"stream")
        start += 2 if body[start:start + 2] == b"\r\n" else 1
        data = body[start:body.rindex(b"endstream")]
        return zlib.decompress(data) if b"/FlateDecode" in body[:start] else data

    root = next(b for b in objects.values() if re.search(rb"/Type\s*/Pages\b", b))
    kids = [int(k) for k in re.findall(rb"(\d+) 0 R", re.search(rb"/Kids\s*\[(.*?)\]", root, re.S).group(1))]
    for kid in kids:
        page = objects[kid]
        box = [float(v) for v in re.search(rb"/MediaBox\s*\[([^\]]*)\]", page).group(1).split()]
        contents = re.search(rb"/Contents\s+(\d+) 0 R", page)
        ops = stream(objects[int(contents.group(1))]) if contents else b""
        yield box[2], box[3], shapes(ops)


def shapes(ops: bytes):
    rects, lines = [], []
    stack, ctm, args, here = [], (1.0, 0.0, 0.0, 1.0, 0.0, 0.0), [], (0.0, 0.0)
    in_text = False

    def at(x, y):
        a, b, c, d, e, f = ctm
        return a * x + c * y + e, b * x + d * y + f

    for tok in re.findall(rb"\((?:\\.|[^\\)])*\)|<[0-9A-Fa-f\s]*>|<<|>>|\[|\]|/[^\s/\[\]()<>]+|[^\s/\[\]()<>]+", ops):
        try:
            args.append(float(tok))
            continue
        except ValueError:
            pass
        op = tok.decode("latin-1")
        if op.startswith(("(", "<", "/", "[", "]")):
            args.append(op)
            continue
        if op == "BT":
            in_text = True
        elif op == "ET":
            in_text = False
        elif op == "q":
            stack.append(ctm)
        elif op == "Q":
            ctm = stack.pop() if stack else ctm
        elif op == "cm" and len(args) >= 6:
            a, b, c, d, e, f = args[-6:]
            A, B, C, D, E, F = ctm
            ctm = (a * A + b * C, a * B + b * D, c * A + d * C, c * B + d * D, e * A + f * C + E, e * B + f * D + F)
        elif op == "re" and not in_text and len(args) >= 4:
            x, y, w, h = args[-4:]
            (x1, y1), (x2, y2) = at(x, y), at(x + w, y + h)
            rects.append((min(x1, x2), min(y1, y2), max(x1, x2), max(y1, y2)))
        elif op == "m" and len(args) >= 2:
            here = at(*args[-2:])
        elif op == "l" and len(args) >= 2:
            to = at(*args[-2:])
            lines.append((here, to))
            here = to
        args = []
    return rects, lines


def words_of(pdf_path: Path):
    out = subprocess.run(["pdftotext", "-bbox", str(pdf_path), "-"], capture_output=True, text=True, check=True).stdout
    pages = []
    for page in re.findall(r"<page[^>]*>(.*?)</page>", out, re.S):
        pages.append([(float(a), float(b), float(c), float(d), html.unescape(w)) for a, b, c, d, w in re.findall(
            r'<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>', page)])
    return pages


def faults_of(pdf_path: Path):
    faults = []
    word_pages = words_of(pdf_path)
    for number, ((width, height, (rects, lines)), words) in enumerate(zip(pages_of(pdf_path.read_bytes()), word_pages),
                                                                      start=1):
        where = f"page {number}"
        for x1, y1, x2, y2 in rects:
            if y1 < MARGIN - EPS:
                faults.append(f"{where}: a box reaches {y1 / MM:.1f} mm from the bottom")
            if y2 < height - 30 * MM and (x1 < MARGIN - EPS or x2 > width - MARGIN + EPS):
                faults.append(f"{where}: a box reaches past the side margins ({x1 / MM:.1f} to {x2 / MM:.1f} mm)")
        for (xa, ya), (xb, yb) in lines:
            if min(ya, yb) < MARGIN - EPS:
                faults.append(f"{where}: a line reaches {min(ya, yb) / MM:.1f} mm from the bottom")
        for x1, top, x2, bottom, text in words:
            y1, y2 = height - bottom, height - top  # from the bottom, as the drawing is
            if y2 < 9 * MM:
                continue  # the page number, alone below the margin
            if y1 < MARGIN - WORD_EPS:
                faults.append(f"{where}: {text!r} reaches {y1 / MM:.1f} mm from the bottom")
            if x1 < MARGIN - EPS or x2 > width - MARGIN + EPS:
                faults.append(f"{where}: {text!r} reaches past the side margins ({x1 / MM:.1f} to {x2 / MM:.1f} mm)")
            overlaps = [r for r in rects if x1 < r[2] and x2 > r[0] and y1 < r[3] and y2 > r[1]]
            inside = any(x1 >= r[0] - EPS and x2 <= r[2] + EPS and y1 >= r[1] - 1.5 and y2 <= r[3] + 1.5
                         for r in overlaps)
            if overlaps and not inside:
                faults.append(f"{where}: {text!r} at {x1 / MM:.1f}-{x2 / MM:.1f} mm runs out of its box")
    return faults, len(word_pages)


def plain(character: Path) -> bool:
    """No right-to-left text and no figure of more than six digits: a sheet that never changes."""
    text = character.read_text(encoding="utf-8")
    return not re.search("[\u0590-\u08ff]", text) and not re.search(r"\d{7}", text)


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--seed", type=int, default=49)
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--keep")
    parser.add_argument("--golden", help="SHA-256 of sheets that must stay byte for byte as they are")
    parser.add_argument("--write-golden", help="write those of the characters that fit, for --golden")
    parser.add_argument("--sheet", default="", help="options of rolk2nd-cli sheet, as one word")
    args = parser.parse_args()
    failures, pages, digests = [], 0, {}
    with tempfile.TemporaryDirectory() as tmp:
        folder = Path(args.keep) if args.keep else Path(tmp)
        crowded_characters.write_characters(args.seed, args.count, folder)
        for character in sorted(folder.glob("*_[0-9][0-9][0-9].json")):
            pdf = character.with_suffix(".pdf")
            run = subprocess.run([args.cli, "sheet", *args.sheet.split(), str(character), str(pdf)],
                                 capture_output=True, text=True, check=False)
            if run.returncode != 0:
                failures.append(f"{character.name}: {run.stderr.strip()}")
                continue
            faults, count = faults_of(pdf)
            pages += count
            failures += [f"{character.name} {fault}" for fault in faults]
            digests[character.stem] = (hashlib.sha256(pdf.read_bytes()).hexdigest(), not faults and plain(character))
        if args.write_golden:
            Path(args.write_golden).write_text("".join(f"{name} {digest}\n" for name, (digest, fits) in
                                                       sorted(digests.items()) if fits))
            return 0
        if args.golden:
            for line in Path(args.golden).read_text().splitlines():
                if line.startswith("#"):
                    continue
                name, digest = line.split()
                if digests.get(name, ("",))[0] != digest:
                    failures.append(f"{name}.json: its sheet changed although it fits")
    for failure in failures[:60]:
        print("FAIL:", failure)
    faulty = len({f.split(" ")[0] for f in failures})
    print(f"{len(digests)} characters, {pages} pages, {len(failures)} faults in {faulty} characters")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
