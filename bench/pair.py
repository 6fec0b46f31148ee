#!/usr/bin/env python3
"""Pairs our benchmarks with their peers and prints figures, ratios, growth and counters.

A pair is two benchmarks of one program whose names differ only in the side element: "kestrova" for
ours and "peer" for the reference, e.g. "StringAppend/kestrova/1048576" and "StringAppend/peer/1048576"
(any other path element may follow or precede it). A second reference of the same figure names its
side "peer-<what>" ("PolygonClip/peer-overlay/2500"); ours is printed beside each reference. Names need
be unique only within a program: each program's figures are printed under its own heading.

Each figure is the median of its repetitions, with its spread (half the range of the repetitions, in
per cent of the median). The ratio is ours over the reference's time: its median over the
repetitions, repetition i of ours against repetition i of the reference, and the lowest and highest of
those ratios. Where a figure is taken at two or more sizes (a last numeric path element), the line of
each larger size shows the growth from the size before it: ours, and the reference's in brackets (the
median time at the larger size over the median at the smaller). The counters a benchmark reports
(crossings, peak memory, bytes per second as MB/s) follow the figures. Benchmarks without a
counterpart are printed alone.

A benchmark that reported an error (a pair whose two sides' outputs differ skips itself with the
difference) is printed as FAILED, and the script then exits with 1; so does a program named on the
command line with --failed PROGRAM (one that crashed before writing its results).

Usage: pair.py [--failed PROGRAM]... FILE.json...   (Google Benchmark's JSON output)
"""
import json
import os
import statistics
import sys

OURS = "kestrova"
PEER = "peer"
NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
# Keys of a run that are not counters; items per second is the time again and is left out.
NOT_COUNTERS = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
                "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit",
                "error_occurred", "error_message", "aggregate_name", "aggregate_unit", "label",
                "items_per_second"}


def is_reference(part):
    return part == PEER or part.startswith(PEER + "-")


def split_name(name):
    """(key, side): the name with its side element replaced by "*" and that element; (None, None) when
    it has none."""
    parts = name.split("/")
    for i, part in enumerate(parts):
        if part == OURS or is_reference(part):
            return "/".join(parts[:i] + ["*"] + parts[i + 1:]), part
    return None, None


def size_of(key):
    """(family, size): the key with its last numeric element replaced by "#", and that number."""
    parts = key.split("/")
    for i in range(len(parts) - 1, -1, -1):
        if parts[i].isdigit():
            return "/".join(parts[:i] + ["#"] + parts[i + 1:]), int(parts[i])
    return None, None


class Figure:
    """The repetitions of one benchmark."""

    def __init__(self, name):
        self.name = name
        self.times = {}  # repetition index -> real time in nanoseconds
        self.counters = {}  # counter -> values over the repetitions
        self.unit = "ns"
        self.error = None

    def add(self, run):
        if run.get("error_occurred"):
            self.error = run.get("error_message", "error")
            return
        self.unit = run.get("time_unit", "ns")
        index = run.get("repetition_index", len(self.times))
        self.times[index] = run["real_time"] * NANOSECONDS[self.unit]
        for key, value in run.items():
            if key not in NOT_COUNTERS and isinstance(value, (int, float)) and not isinstance(value, bool):
                self.counters.setdefault(key, []).append(value)

    def median(self):
        return statistics.median(self.times.values())

    def spread(self):
        values = self.times.values()
        return (max(values) - min(values)) / 2 / self.median() * 100

    def text(self):
        return f"{self.median() / NANOSECONDS[self.unit]:10.1f}{self.unit:>2} ±{self.spread():4.1f}%"

    def counter_texts(self):
        """Each counter's median, "name value" (bytes per second as MB/s)."""
        texts = {}
        for key, values in sorted(self.counters.items()):
            value = statistics.median(values)
            if key == "bytes_per_second":
                texts["MB/s"] = f"{value / 1e6:.0f}"
            elif value == int(value) and abs(value) < 1e15:
                texts[key] = f"{int(value)}"
            else:
                texts[key] = f"{value:.4g}"
        return texts


def natural(name):
    """A sort key that orders sizes as numbers: "X/*/2500" before "X/*/5000" before "X/*/10000"."""
    return [(0, int(part), "") if part.isdigit() else (1, 0, part) for part in name.split("/")]


def read(path):
    """The figures of one program's output, by name; None for an empty file (no benchmark matched)."""
    with open(path) as f:
        text = f.read()
    if not text.strip():
        return None
    figures = {}
    data = json.loads(text)
    for run in data.get("benchmarks", []):
        if run.get("run_type") == "aggregate":
            continue  # the medians are taken here from the repetitions, which interleaving runs in any order
        name = run.get("run_name", run["name"])
        figures.setdefault(name, Figure(name)).add(run)
    return figures


class Program:
    """One program's figures, grouped into lines: ours beside each reference, or a figure alone."""

    def __init__(self, name, figures):
        self.name = name
        self.lines = []  # (shown key, ours or None, reference or None, alone or None)
        by_key = {}
        for figure_name, figure in figures.items():
            key, side = split_name(figure_name)
            if key is None:
                self.lines.append((figure_name, None, None, figure))
            else:
                by_key.setdefault(key, {})[side] = figure
        for key, sides in by_key.items():
            ours = sides.get(OURS)
            references = sorted(side for side in sides if side != OURS)
            if ours is None or not references:
                for figure in sides.values():
                    self.lines.append((figure.name, None, None, figure))
                continue
            for side in references:
                shown = key if side == PEER else key.replace("*", "*:" + side, 1)
                self.lines.append((shown, ours, sides[side], None))
        self.lines.sort(key=lambda line: natural(line[0]))

    def growth(self):
        """For each line at a larger size: (ours, reference or None) times over the next smaller size."""
        families = {}
        for line in self.lines:
            family, size = size_of(line[0])
            if family is not None:
                families.setdefault(family, []).append((size, line))
        grown = {}
        for members in families.values():
            members.sort(key=lambda member: member[0])
            for (_, small), (_, large) in zip(members, members[1:]):
                sides = [(s, l) for s, l in zip(small[1:], large[1:]) if s is not None or l is not None]
                if any(s is None or l is None or s.error or l.error or not s.times or not l.times for s, l in sides):
                    continue
                ratios = [l.median() / s.median() for s, l in sides]
                grown[large[0]] = (ratios[0], ratios[1] if len(ratios) > 1 else None)
        return grown


def counters_text(ours, reference):
    """The counters of both sides: one value where both sides agree, else ours / the reference's."""
    mine = ours.counter_texts() if ours else {}
    theirs = reference.counter_texts() if reference else {}
    texts = []
    for key in sorted(set(mine) | set(theirs)):
        a, b = mine.get(key), theirs.get(key)
        if a is not None and b is not None and a != b:
            texts.append(f"{key} {a} / {b}")
        else:
            texts.append(f"{key} {a if a is not None else b}")
    return ", ".join(texts)


def print_program(program, failed):
    print(f"== {program.name}")
    grown = program.growth()
    for shown, ours, reference, alone in program.lines:
        growth = ""
        if shown in grown:
            mine, theirs = grown[shown]
            growth = f"  growth {mine:.2f}" + (f" (peer {theirs:.2f})" if theirs is not None else "")
        if alone is not None:
            if alone.error or not alone.times:
                failed.append(f"{program.name}: {shown}")
                print(f"{shown:56} FAILED: {alone.error or 'no figures'}")
                continue
            counters = counters_text(alone, None)
            print(f"{shown:56} {alone.text():>22}{growth}" + (f"  [{counters}]" if counters else ""))
            continue
        errors = [f.error for f in (ours, reference) if f.error]
        if errors or not ours.times or not reference.times:
            failed.append(f"{program.name}: {shown}")
            print(f"{shown:56} FAILED: {errors[0] if errors else 'no figures'}")
            continue
        common = sorted(set(ours.times) & set(reference.times))
        ratios = [ours.times[i] / reference.times[i] for i in common]
        counters = counters_text(ours, reference)
        print(f"{shown:56} {ours.text():>22} {reference.text():>22} {statistics.median(ratios):6.2f}"
              f" {min(ratios):5.2f}-{max(ratios):<5.2f}{growth}" + (f"  [{counters}]" if counters else ""))


def main(arguments):
    crashed, files = [], []
    i = 0
    while i < len(arguments):
        if arguments[i] == "--failed" and i + 1 < len(arguments):
            crashed.append(arguments[i + 1])
            i += 2
        else:
            files.append(arguments[i])
            i += 1
    failed = []
    print(f"{'benchmark':56} {'ours (median, spread)':>22} {'peer (median, spread)':>22} {'ratio':>6} {'min-max':>11}")
    for path in files:
        figures = read(path)
        if figures is None:
            continue
        name = os.path.splitext(os.path.basename(path))[0]
        print_program(Program(name, figures), failed)
    for name in crashed:
        print(f"== {name}\nFAILED: the program stopped before it wrote its figures")
        failed.append(name)
    if failed:
        print(f"\n{len(failed)} benchmark(s) failed: {', '.join(failed)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
