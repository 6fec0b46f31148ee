#!/usr/bin/env python3
"""bench/pair.py on Google Benchmark output made here: pairing, medians, ratios and failed pairs."""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

PAIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pair.py")


def run(name, times, unit="ms", error=None, counters=None):
    """The repetition runs of one benchmark, as Google Benchmark writes them."""
    runs = []
    for i, t in enumerate(times):
        r = {"name": name, "run_name": name, "run_type": "iteration", "repetition_index": i,
             "real_time": t, "cpu_time": t, "time_unit": unit, "iterations": 10, "items_per_second": 1e6}
        r.update(counters or {})
        if error:
            r.update({"error_occurred": True, "error_message": error})
        runs.append(r)
    runs.append({"name": name + "_median", "run_name": name, "run_type": "aggregate",
                 "aggregate_name": "median", "real_time": 1e9, "time_unit": unit})
    return runs


def programs(outputs, options=()):
    """pair.py over one output file per program (name -> benchmarks), beside a program whose
    benchmarks all missed the filter (an empty file)."""
    with tempfile.TemporaryDirectory() as folder:
        files = []
        for name, benchmarks in outputs.items():
            files.append(os.path.join(folder, name + ".json"))
            with open(files[-1], "w") as f:
                json.dump({"benchmarks": [r for b in benchmarks for r in b]}, f)
        files.append(os.path.join(folder, "bench_empty.json"))
        open(files[-1], "w").close()
        p = subprocess.run([sys.executable, PAIR, *options, *files], capture_output=True, text=True)
    return p.returncode, p.stdout, p.stderr


def pair(*benchmarks):
    return programs({"bench_one": benchmarks})


def line(out, key):
    return next(l for l in out.splitlines() if l.startswith(key + " "))


def ratio(out, key):
    """The median ratio of a pair's line: the figure before the lowest-highest range."""
    return re.search(r" ([0-9.]+) +[0-9.]+-[0-9.]+", line(out, key)).group(1)


class PairTest(unittest.TestCase):
    def test_pairs_with_medians_spreads_and_ratio_range(self):
        code, out, _ = pair(run("WriteFile/peer/50", [10, 20, 12]), run("WriteFile/kestrova/50", [9, 10, 6]),
                            run("Split/kestrova/1000", [1.5]), run("Sum/kestrova", [2000], "ns"),
                            run("Sum/peer", [4], "us"))
        self.assertEqual(code, 0)
        fields = line(out, "WriteFile/*/50").split()
        # Ours: median 9 ms, spread (10 - 6) / 2 / 9; peer: median 12 ms; ratios 0.9, 0.5, 0.5.
        self.assertEqual(fields[1:3], ["9.0ms", "±22.2%"])
        self.assertEqual(fields[3], "12.0ms")
        self.assertEqual(fields[-2:], ["0.50", "0.50-0.90"])
        self.assertIn("Split/kestrova/1000", out)
        self.assertEqual(line(out, "Sum/*").split()[-2], "0.50")  # units converted before the ratio

    def test_sizes_sort_as_numbers(self):
        _, out, _ = pair(run("X/kestrova/10000", [1]), run("X/peer/10000", [1]), run("X/kestrova/2500", [1]),
                         run("X/peer/2500", [1]))
        self.assertLess(out.index("X/*/2500"), out.index("X/*/10000"))

    def test_a_pair_whose_outputs_differ_fails_the_run(self):
        code, out, err = pair(run("A/kestrova", [1], error="the two sides' outputs differ: sums: 1 against 2"),
                              run("A/peer", [1], error="the two sides' outputs differ: sums: 1 against 2"),
                              run("B/kestrova", [1]), run("B/peer", [2]))
        self.assertEqual(code, 1)
        self.assertIn("A/*", line(out, "A/*"))
        self.assertIn("FAILED: the two sides' outputs differ", line(out, "A/*"))
        self.assertIn("0.50", line(out, "B/*"))
        self.assertIn("A/*", err)

    def test_the_same_name_in_two_programs_keeps_both(self):
        code, out, _ = programs({"bench_keynotes": [run("Merge/kestrova/10", [3]), run("Merge/peer/10", [2])],
                                 "bench_userdb": [run("Merge/kestrova/10", [1]), run("Merge/peer/10", [4])]})
        self.assertEqual(code, 0)
        keynotes, userdb = out.split("== bench_keynotes")[1].split("== bench_userdb")
        self.assertEqual(ratio(keynotes, "Merge/*/10"), "1.50")
        self.assertEqual(ratio(userdb, "Merge/*/10"), "0.25")

    def test_a_second_reference_gets_its_own_line(self):
        _, out, _ = pair(run("Clip/kestrova/5", [6]), run("Clip/peer/5", [12]), run("Clip/peer-overlay/5", [3]))
        self.assertEqual(ratio(out, "Clip/*/5"), "0.50")
        self.assertEqual(ratio(out, "Clip/*:peer-overlay/5"), "2.00")

    def test_growth_between_sizes_for_pairs_and_lone_figures(self):
        _, out, _ = pair(run("X/kestrova/100", [2, 2]), run("X/peer/100", [1, 1]), run("X/kestrova/200", [5, 5]),
                         run("X/peer/200", [3, 3]), run("Body/kestrova/20", [4]), run("Body/kestrova/40", [9]))
        self.assertNotIn("growth", line(out, "X/*/100"))
        self.assertIn("growth 2.50 (peer 3.00)", line(out, "X/*/200"))
        self.assertIn("growth 2.25", line(out, "Body/kestrova/40"))

    def test_counters_are_printed_once_when_both_sides_agree(self):
        _, out, _ = pair(run("Read/kestrova", [1], counters={"bytes_per_second": 2.5e8, "crossings": 40}),
                         run("Read/peer", [1], counters={"bytes_per_second": 1e8, "crossings": 40}))
        text = line(out, "Read/*")
        self.assertIn("MB/s 250 / 100", text)
        self.assertIn("crossings 40", text)
        self.assertNotIn("crossings 40 /", text)
        self.assertNotIn("items_per_second", text)

    def test_a_program_that_stopped_fails_the_run_after_the_others(self):
        code, out, err = programs({"bench_fine": [run("A/kestrova", [1]), run("A/peer", [2])]},
                                  ["--failed", "bench_crashed"])
        self.assertEqual(code, 1)
        self.assertIn("0.50", line(out, "A/*"))
        self.assertIn("== bench_crashed\nFAILED", out)
        self.assertIn("bench_crashed", err)


if __name__ == "__main__":
    unittest.main()
