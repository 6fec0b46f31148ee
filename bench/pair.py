#!/usr/bin/env python3
"""Pairs our benchmarks with their peers and prints figures and ratios.

A pair is two runs whose names differ only in the side element: "kestrova" for ours and "peer"
for the reference, e.g. "StringAppend/kestrova/1048576" and "StringAppend/peer/1048576".
Unpaired runs are printed alone. With --benchmark_repetitions, each figure is the median of the
repetitions.
"""
import json
import sys

OURS = "kestrova"
PEER = "peer"


def key(name, side):
    parts = name.split("/")
    if side in parts:
        i = parts.index(side)
        return "/".join(parts[:i] + ["*"] + parts[i + 1:])
    return None


def main(files):
    runs = {}
    order = []
    for f in files:
        with open(f) as fh:
            data = json.load(fh)
        for b in data.get("benchmarks", []):
            # A run's median follows its repetitions and replaces them.
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            name = b.get("run_name", b["name"])
            if name not in runs:
                order.append(name)
            runs[name] = b
    seen = set()
    print(f"{'benchmark':60} {'ours':>14} {'peer':>14} {'ratio':>7}")
    for name in order:
        if name in seen:
            continue
        k = key(name, OURS)
        if k is not None:
            peer_name = k.replace("*", PEER)
            ours = runs[name]
            peer = runs.get(peer_name)
            seen.add(name)
            if peer:
                seen.add(peer_name)
                t_o, t_p = ours["real_time"], peer["real_time"]
                unit = ours.get("time_unit", "ns")
                print(f"{k:60} {t_o:12.1f}{unit:>2} {t_p:12.1f}{unit:>2} {t_o / t_p:7.2f}")
                continue
        if key(name, PEER) is not None and name in seen:
            continue
        b = runs[name]
        seen.add(name)
        print(f"{name:60} {b['real_time']:12.1f}{b.get('time_unit', 'ns'):>2}")


if __name__ == "__main__":
    main(sys.argv[1:])
