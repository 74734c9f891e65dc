#!/usr/bin/env python3
"""Runs the same benchmark binary of two builds in turn, round after round, so that both see
the same machine load, and reports the median and the fastest CPU time of each benchmark for
each build, with the ratio of the medians.

  bench/alternate.py BUILD_A BUILD_B --bench compose_bench [--filter REGEX]... [--rounds N]
                     [--ratio NUM:DEN]...

BUILD_A and BUILD_B are build folders (holding bench/BENCH). Each --filter is run as its own
process (scene_bench takes one size a process). --ratio NUM:DEN also reports, per build and
per size, the median of NUM over the median of DEN (e.g. BM_ComposeFrame:BM_ComposeFloor).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys


def run(binary, flt, extra):
    cmd = [binary, "--benchmark_format=json"] + extra
    if flt:
        cmd.append("--benchmark_filter=" + flt)
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    results = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "aggregate" or "error_occurred" in b:
            continue
        # Benchmark's cpu_time is per iteration; manual-time benchmarks give real_time.
        t = b["real_time"] if b["name"].endswith("manual_time") else b["cpu_time"]
        unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b.get("time_unit", "ns")]
        results[b["name"]] = (t * unit, {k: v for k, v in b.items() if k.endswith("_per_tick")
                                         or k.endswith("_per_frame")})
    return results


def fmt(seconds):
    if seconds >= 1e-1:
        return f"{seconds:.3f} s"
    if seconds >= 1e-4:
        return f"{seconds * 1e3:.3f} ms"
    return f"{seconds * 1e6:.2f} us"


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    p.add_argument("a")
    p.add_argument("b")
    p.add_argument("--bench", required=True)
    p.add_argument("--filter", action="append", default=[])
    p.add_argument("--rounds", type=int, default=7)
    p.add_argument("--ratio", action="append", default=[])
    p.add_argument("--arg", action="append", default=[], help="passed to the binary")
    args = p.parse_args()
    builds = [args.a, args.b]
    binaries = [os.path.join(b, "bench", args.bench) for b in builds]
    for b in binaries:
        if not os.access(b, os.X_OK):
            sys.exit(f"no benchmark binary {b}")
    times = [{}, {}]  # build -> name -> [seconds]
    counters = [{}, {}]
    filters = args.filter or [None]
    for r in range(args.rounds):
        # Alternate which build goes first, so neither always runs on a warmer machine.
        order = [0, 1] if r % 2 == 0 else [1, 0]
        for flt in filters:
            for i in order:
                for name, (t, c) in run(binaries[i], flt, args.arg).items():
                    times[i].setdefault(name, []).append(t)
                    counters[i][name] = c
        print(f"round {r + 1}/{args.rounds} done", file=sys.stderr)

    names = [n for n in times[0] if n in times[1]]
    width = max(len(n) for n in names) if names else 10
    print(f"{'benchmark':<{width}}  {'A median':>11} {'A fastest':>11}  "
          f"{'B median':>11} {'B fastest':>11}  B/A")
    for n in names:
        ma, mb = statistics.median(times[0][n]), statistics.median(times[1][n])
        print(f"{n:<{width}}  {fmt(ma):>11} {fmt(min(times[0][n])):>11}  "
              f"{fmt(mb):>11} {fmt(min(times[1][n])):>11}  {mb / ma:.2f}")
        for i, label in ((0, "A"), (1, "B")):
            if counters[i].get(n):
                shown = " ".join(f"{k}={v:.3g}" for k, v in sorted(counters[i][n].items()))
                print(f"{'':<{width}}  {label}: {shown}")
    for spec in args.ratio:
        num, den = spec.split(":")
        print(f"\n{num} / {den} (medians)")
        for n in names:
            if not n.startswith(num + "/"):
                continue
            d = den + n[len(num):]
            if d not in times[0] or d not in times[1]:
                continue
            ra = statistics.median(times[0][n]) / statistics.median(times[0][d])
            rb = statistics.median(times[1][n]) / statistics.median(times[1][d])
            print(f"  {n[len(num) + 1:]:<20} A {ra:.2f}x   B {rb:.2f}x")


if __name__ == "__main__":
    main()
