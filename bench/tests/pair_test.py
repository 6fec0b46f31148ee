#!/usr/bin/env python3
"""bench/pair.py on Google Benchmark output made here: pairing, medians, ratios and failed pairs."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

PAIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pair.py")


def run(name, times, unit="ms", error=None):
    """The repetition runs of one benchmark, as Google Benchmark writes them."""
    runs = []
    for i, t in enumerate(times):
        r = {"name": name, "run_name": name, "run_type": "iteration", "repetition_index": i,
             "real_time": t, "cpu_time": t, "time_unit": unit}
        if error:
            r.update({"error_occurred": True, "error_message": error})
        runs.append(r)
    runs.append({"name": name + "_median", "run_name": name, "run_type": "aggregate",
                 "aggregate_name": "median", "real_time": 1e9, "time_unit": unit})
    return runs


def pair(*benchmarks):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump({"benchmarks": [r for b in benchmarks for r in b]}, f)
    empty = tempfile.NamedTemporaryFile("w", suffix=".json", delete=False)
    empty.close()  # a program whose benchmarks all missed the filter
    try:
        p = subprocess.run([sys.executable, PAIR, f.name, empty.name], capture_output=True, text=True)
    finally:
        os.unlink(f.name)
        os.unlink(empty.name)
    return p.returncode, p.stdout, p.stderr


def line(out, key):
    return next(l for l in out.splitlines() if l.startswith(key + " "))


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


if __name__ == "__main__":
    unittest.main()
