#!/usr/bin/env python3
"""Formula evaluation against CPython: the time of one call of each formula in
bench/formula_bench.cpp beside the time CPython takes for the same function, in one run.

Run after a release build:  python3 scripts/formula_vs_python.py [rounds]
Each round runs the benchmark program once and then every CPython equivalent once with the
timeit module (as `python3 -m timeit` does), so both sides see the same machine load; each side
keeps its best round, as `python3 -m timeit` reports its best. Both are wall-clock times.
Prints a table (expression, our ns, CPython ns, ratio, target) and exits with status 1 when a
ratio misses its target: 10 times CPython, or at least as fast past 64 bits.
"""
import json
import subprocess
import sys
import timeit
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BENCH = ROOT / "build" / "release" / "bin" / "formula_bench"

# Benchmark name -> (the function in CPython, the call timed, the speed-up wanted).
CASES = {
    "BM_AttributeLinear": ("def f(base_cost, level): return base_cost * level", "f(3, 4)", 10),
    "BM_StatClampedSquare": ("def f(v): return min(max(v, 1), 10) ** 2", "f(7)", 10),
    "BM_StatThreeLineBody": (
        "def f(v):\n"
        "    if v <= 5:\n"
        "        return v * 2\n"
        "    return 10 + (v - 5) * 3",
        "f(7)", 10),
    "BM_StatTiered": (
        "def f(v):\n"
        "    if v <= 4:\n"
        "        return v * 2\n"
        "    elif v <= 8:\n"
        "        return 8 + (v - 4) * 3\n"
        "    else:\n"
        "        return 20 + (v - 8) * 4",
        "f(7)", 10),
    "BM_StatBeyond64Bits": ("def f(v): return v ** 30 + 1", "f(7)", 1),
    "BM_StatIdentity": ("def f(v): return v", "f(7)", 10),
}


def ours() -> dict[str, float]:
    out = subprocess.run([str(BENCH), "--benchmark_format=json", "--benchmark_min_time=0.3"],
                         check=True, capture_output=True, text=True).stdout
    result = {}
    for b in json.loads(out)["benchmarks"]:
        scale = {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
        result[b["name"]] = b["real_time"] * scale
    return result


def cpython(setup: str, stmt: str) -> float:
    timer = timeit.Timer(stmt, setup)
    number, _ = timer.autorange()
    number *= 3  # about 0.6 s, like the benchmark's runs
    return timer.timeit(number) / number * 1e9


def main() -> int:
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    best_ours: dict[str, float] = {}
    best_py: dict[str, float] = {}
    for _ in range(rounds):
        for name, ns in ours().items():
            if name not in CASES:
                sys.exit(f"{name} has no CPython equivalent in {Path(__file__).name}")
            best_ours[name] = min(ns, best_ours.get(name, ns))
        for name, (setup, stmt, _) in CASES.items():
            ns = cpython(setup, stmt)
            best_py[name] = min(ns, best_py.get(name, ns))
    missed = 0
    print(f"{'expression':<24} {'ours ns':>9} {'CPython ns':>11} {'ratio':>7} {'target':>7}")
    for name, (_, _, target) in CASES.items():
        ratio = best_py[name] / best_ours[name]
        ok = ratio >= target
        missed += not ok
        print(f"{name[3:]:<24} {best_ours[name]:>9.1f} {best_py[name]:>11.1f} {ratio:>6.1f}x "
              f"{'>= ' + str(target) + 'x':>7}{'' if ok else '  MISSED'}")
    print(f"best of {rounds} rounds each, wall-clock")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
