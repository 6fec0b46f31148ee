#!/usr/bin/env python3
"""Pairs our benchmarks with their peers and prints figures and ratios.

A pair is two benchmarks whose names differ only in the side element: "kestrova" for ours and "peer"
for the reference, e.g. "StringAppend/kestrova/1048576" and "StringAppend/peer/1048576" (any other
path element may follow or precede it). Each figure is the median of its repetitions, with its spread
(half the range of the repetitions, in per cent of the median). The ratio is ours over the peer's
time: its median over the repetitions, repetition i of ours against repetition i of the peer, and
the lowest and highest of those ratios. Benchmarks without a counterpart are printed alone.

A benchmark that reported an error (a pair whose two sides' outputs differ skips itself with the
difference) is printed as failed, and the script then exits with 1.

Usage: pair.py FILE.json...   (Google Benchmark's JSON output, with or without repetitions)
"""
import json
import statistics
import sys

OURS = "kestrova"
PEER = "peer"
NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def pair_key(name, side):
    """The name with its side element replaced by "*", or None when it has no such element."""
    parts = name.split("/")
    if side not in parts:
        return None
    i = parts.index(side)
    return "/".join(parts[:i] + ["*"] + parts[i + 1:])


class Figure:
    """The repetitions of one benchmark."""

    def __init__(self, name):
        self.name = name
        self.times = {}  # repetition index -> real time in nanoseconds
        self.unit = "ns"
        self.error = None

    def add(self, run):
        if run.get("error_occurred"):
            self.error = run.get("error_message", "error")
            return
        self.unit = run.get("time_unit", "ns")
        index = run.get("repetition_index", len(self.times))
        self.times[index] = run["real_time"] * NANOSECONDS[self.unit]

    def median(self):
        return statistics.median(self.times.values())

    def spread(self):
        values = self.times.values()
        return (max(values) - min(values)) / 2 / self.median() * 100

    def text(self):
        return f"{self.median() / NANOSECONDS[self.unit]:10.1f}{self.unit:>2} ±{self.spread():4.1f}%"


def natural(name):
    """A sort key that orders sizes as numbers: "X/*/2500" before "X/*/5000" before "X/*/10000"."""
    return [(0, int(part), "") if part.isdigit() else (1, 0, part) for part in name.split("/")]


def read(files):
    """The figures of each file, by name (programs in file order, benchmarks sorted within each)."""
    figures = {}
    for path in files:
        with open(path) as f:
            text = f.read()
        if not text.strip():
            continue  # a program none of whose benchmarks matched the filter
        data = json.loads(text)
        runs = [r for r in data.get("benchmarks", []) if r.get("run_type") != "aggregate"]
        # The medians are taken here from the repetitions themselves, which random interleaving runs in
        # any order.
        for run in sorted(runs, key=lambda r: natural(r.get("run_name", r["name"]).replace(OURS, "*").replace(PEER, "*"))):
            name = run.get("run_name", run["name"])
            figures.setdefault(name, Figure(name)).add(run)
    return figures


def main(files):
    figures = read(files)
    failed = []
    shown = set()
    print(f"{'benchmark':56} {'ours (median, spread)':>22} {'peer (median, spread)':>22} {'ratio':>6} {'min-max':>11}")
    for name, figure in figures.items():
        if name in shown:
            continue
        shown.add(name)
        ours_key, peer_key = pair_key(name, OURS), pair_key(name, PEER)
        partner = None
        if ours_key is not None:
            partner = figures.get(ours_key.replace("*", PEER))
        elif peer_key is not None:
            partner = figures.get(peer_key.replace("*", OURS))
        if partner is not None and partner.name not in shown:
            shown.add(partner.name)
            ours, peer = (figure, partner) if ours_key is not None else (partner, figure)
            key = ours_key if ours_key is not None else peer_key
            errors = [f.error for f in (ours, peer) if f.error]
            if errors or not ours.times or not peer.times:
                failed.append(key)
                print(f"{key:56} FAILED: {errors[0] if errors else 'no figures'}")
                continue
            common = sorted(set(ours.times) & set(peer.times))
            ratios = [ours.times[i] / peer.times[i] for i in common]
            print(f"{key:56} {ours.text():>22} {peer.text():>22} {statistics.median(ratios):6.2f}"
                  f" {min(ratios):5.2f}-{max(ratios):<5.2f}")
            continue
        if figure.error or not figure.times:
            failed.append(name)
            print(f"{name:56} FAILED: {figure.error or 'no figures'}")
        else:
            print(f"{name:56} {figure.text():>22}")
    if failed:
        print(f"\n{len(failed)} benchmark(s) failed: {', '.join(failed)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
