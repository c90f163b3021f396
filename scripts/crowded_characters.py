#!/usr/bin/env python3
"""Random crowded characters for the sheet checks, the same ones for the same seed.

    python3 scripts/crowded_characters.py SEED COUNT OUT_DIR [CONFIG.toml]

Writes OUT_DIR/crowded_NNN.json: long and short lists of attributes, defects, weapons, skills,
awards and mecha, texts in several scripts (right-to-left ones included), long notes and details,
figures of up to 31 digits. Entry names come from CONFIG (the shipped English file by default).
"""
import json
import random
import sys
import tomllib
from pathlib import Path

SHIPPED_CONFIG = Path(__file__).parent.parent / "data/rolk2nd_config_eng.toml"
WORDS = ["rope", "lantern", "Ali", "علي", "دود", "David", "דוד", "כהן", "Zoë", "Straße", "東京", "ключ",
         "https://example.invalid/a/very/long/address/that/never/breaks", "42", "⚔", "naïve", "—", "x" * 40]


# Some characters are tame, as most real ones are: short words of left-to-right scripts, short
# figures, details and notes that their boxes hold, a few awards. Their sheets never change.
PLAIN_WORDS = [w for w in WORDS if len(w) < 12 and not any("\u0590" <= ch <= "\u08ff" for ch in w)]
plain_only = False


def text(rng: random.Random, words: int) -> str:
    return " ".join(rng.choice(PLAIN_WORDS if plain_only else WORDS) for _ in range(words))


def paragraph(rng: random.Random, lines: int, box_lines: int) -> str:
    if plain_only:
        return "\n".join(text(rng, rng.randint(0, 6)) for _ in range(min(lines, box_lines)))
    return "\n".join(text(rng, rng.randint(0, 14)) for _ in range(lines))


def figure(rng: random.Random) -> str:
    if not plain_only and rng.random() < 0.1:
        return str(10 ** rng.randint(10, 30) + rng.randint(0, 9))
    return str(rng.choice([rng.randint(0, 9), rng.randint(10, 999)]))


def entries(rng: random.Random, names: list, count: int) -> list:
    return [{"name": rng.choice(names), "base_cost": rng.randint(1, 5), "level": str(rng.randint(1, 6)),
             "desc": text(rng, rng.randint(0, 6))} for _ in range(count)]


def weapons(rng: random.Random, advantages: list, defects: list, count: int) -> list:
    return [{"name": text(rng, rng.randint(0, 4)), "level": str(rng.randint(1, 5)), "gear": rng.random() < 0.2,
             "desc": text(rng, rng.randint(0, 8)),
             "advantages": [[rng.choice(advantages), rng.randint(1, 3)] for _ in range(rng.randint(0, 6))],
             "defects": [[rng.choice(defects), rng.randint(1, 3)] for _ in range(rng.randint(0, 3))]}
            for _ in range(count)]


def character(rng: random.Random, cfg: dict) -> dict:
    global plain_only
    plain_only = rng.random() < 0.3
    names = [e["name"] for e in cfg["attributes"]]
    defect_names = [e["name"] for e in cfg["defects"]]
    advantages = [e["name"] for e in cfg["weapon_advantages"]]
    weapon_defects = [e["name"] for e in cfg["weapon_defects"]]
    skills = [s["name"] for s in cfg["skills"].values()]
    combat = [s["name"] for s in cfg["combat_skills"].values()]
    crowd = rng.choice([1, 4, 12, 30])
    doc = {
        "name": text(rng, rng.randint(0, 6)),
        "cp_total": figure(rng),
        "body": str(10 ** 30 if not plain_only and rng.random() < 0.05 else rng.randint(1, 12)), "mind": str(rng.randint(1, 12)),
        "soul": str(rng.randint(1, 12)),
        "sp_total": figure(rng),
        "char_details": paragraph(rng, rng.randint(0, 3 * crowd), 3),
        "equip_notes": paragraph(rng, rng.randint(0, 4 * crowd), 5),
        "skill_levels": {k: rng.randint(1, 9) for k in rng.sample(skills, rng.randint(0, len(skills)))},
        "combat_levels": {k: rng.randint(1, 9) for k in rng.sample(combat, rng.randint(0, len(combat)))},
        "attributes": entries(rng, names, rng.randint(0, 3 * crowd)),
        "defects": entries(rng, defect_names, rng.randint(0, 3 * crowd)),
        "weapons": weapons(rng, advantages, weapon_defects, rng.randint(0, crowd)),
        "mechas": [{"name": text(rng, rng.randint(0, 3)), "mp_total": figure(rng),
                    "details": paragraph(rng, rng.randint(0, crowd), 3),
                    "attributes": entries(rng, names, rng.randint(0, crowd)),
                    "defects": entries(rng, defect_names, rng.randint(0, crowd)),
                    "weapons": weapons(rng, advantages, weapon_defects, rng.randint(0, crowd // 2 + 1))}
                   for _ in range(rng.randint(0, 3))],
    }
    awards = rng.randint(0, 6 if plain_only else 2 * crowd)
    if awards:
        doc["advancement"] = [{"date": f"2026-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}",
                               "cp": rng.randint(0, 9), "sp": rng.randint(0, 9), "note": text(rng, rng.randint(0, 6))}
                              for _ in range(awards)]
    return doc


def edge_character(k: int, cfg: dict) -> dict:
    """The k-th of a row of characters that grow by one attribute, so that each block of page 1
    (the columns, weapons, skills, awards, notes) in turn meets the bottom margin."""
    skills = [s["name"] for s in cfg["skills"].values()]
    return {"name": f"Edge {k}", "equip_notes": "\n".join(f"note line {i}" for i in range(k % 9)),
            "char_details": "\n".join(f"detail line {i}" for i in range(k % 6)),
            "attributes": [{"name": "Edge", "base_cost": 1, "level": "1", "desc": f"row {i}"} for i in range(k)],
            "defects": [{"name": "Edge", "base_cost": 1, "level": "1"} for _ in range(k // 2)],
            "weapons": [{"name": f"Weapon {i}", "level": "1"} for i in range(k % 5)],
            "skill_levels": {name: 1 for name in skills[:k % 13]},
            "advancement": [{"date": "2026-01-01", "cp": 1, "sp": 0, "note": f"award {i}"} for i in range(k % 8)]}


def write_characters(seed: int, count: int, out: Path, config: Path = SHIPPED_CONFIG) -> None:
    cfg = tomllib.loads(config.read_text(encoding="utf-8"))
    rng = random.Random(seed)
    out.mkdir(parents=True, exist_ok=True)
    for i in range(count):
        (out / f"crowded_{i:03d}.json").write_text(json.dumps(character(rng, cfg), ensure_ascii=False), encoding="utf-8")
    for k in range(60):
        (out / f"edge_{k:03d}.json").write_text(json.dumps(edge_character(k, cfg)), encoding="utf-8")


def main() -> int:
    config = Path(sys.argv[4]) if len(sys.argv) > 4 else SHIPPED_CONFIG
    write_characters(int(sys.argv[1]), int(sys.argv[2]), Path(sys.argv[3]), config)
    return 0


if __name__ == "__main__":
    sys.exit(main())
