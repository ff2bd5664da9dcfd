#!/usr/bin/env python3
"""Runs tools/suite.py's scheduler on a stand-in GoogleTest program whose
cases pass, fail every time, or fail only on their first run, and checks
what the suite makes of each."""
import importlib.util
import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
spec = importlib.util.spec_from_file_location("suite", os.path.join(TOOLS, "suite.py"))
suite = importlib.util.module_from_spec(spec)
spec.loader.exec_module(suite)

# Prints GoogleTest's lines for the cases its filter keeps.  "Once.Flaky"
# fails while its marker file is missing and leaves the marker behind.
PROGRAM = r'''
import os, sys
cases = ["Good.Passes", "Bad.FailsEveryTime", "Once.Flaky"]
for arg in sys.argv[1:]:
    if arg.startswith("--gtest_filter="):
        wanted = arg.split("=", 1)[1]
        cases = [c for c in cases if c == wanted]
if os.environ.get("LUMO_LIST_CASES"):
    for case in cases:
        print("lumo-case: " + case)
marker = os.path.join(os.path.dirname(os.path.abspath(__file__)), "flaky-ran")
failed = False
for case in cases:
    print("[ RUN      ] " + case)
    fail = case == "Bad.FailsEveryTime" or (case == "Once.Flaky" and not os.path.exists(marker))
    if case == "Once.Flaky":
        open(marker, "w").close()
    print("[  %s ] %s (1 ms)" % ("FAILED" if fail else "    OK", case))
    failed = failed or fail
sys.exit(1 if failed else 0)
'''


class SuiteRerun(unittest.TestCase):
    def test_a_failed_case_runs_once_more_and_only_a_steady_failure_counts(self):
        with tempfile.TemporaryDirectory() as folder:
            program = os.path.join(folder, "program.py")
            with open(program, "w") as out:
                out.write(PROGRAM)
            entry = {"name": "program", "command": [sys.executable, program],
                     "properties": [{"name": "LABELS", "value": [suite.GTEST_LABEL]}]}
            # A plain test (a host script) that fails only on its first run.
            plain = os.path.join(folder, "plain.py")
            with open(plain, "w") as out:
                out.write("import os, sys\nmarker = %r\nfirst = not os.path.exists(marker)\n"
                          "open(marker, 'w').close()\nsys.exit(1 if first else 0)\n" % (plain + ".ran"))
            runner = suite.Suite(folder, 2)
            runner.add(suite.Job(suite.Test(entry), "batch"))
            runner.add(suite.Job(suite.Test({"name": "Plain.Flaky", "command": [sys.executable, plain]}), "plain"))
            printed = io.StringIO()
            with redirect_stdout(printed):
                runner.run()
                code = suite.summarize(runner, 0.0)
            results = {name: result for name, result, _ in runner.results}
            self.assertEqual({"Good.Passes": "OK", "Bad.FailsEveryTime": "FAILED", "Once.Flaky": "OK",
                              "Plain.Flaky": "OK"}, results)
            self.assertEqual(["Bad.FailsEveryTime"], [name for _, name, _ in runner.failed])
            self.assertEqual(["Once.Flaky", "Plain.Flaky"], sorted(runner.passed_on_rerun))
            self.assertEqual(1, code)
            log = printed.getvalue()
            self.assertIn("Once.Flaky failed (Failed); running it once more alone", log)
            self.assertIn("Once.Flaky (Passed on the second run)", log)
            self.assertIn("1 tests failed out of 4", log)


if __name__ == "__main__":
    unittest.main()
