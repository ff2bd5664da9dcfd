#!/usr/bin/env python3
"""Plants service sets and their implementations in a small tree and runs
tools/check-service-sets.py on it: an operation no class of the program
overrides is named unless it is listed as a constant answer, an override in
a class built on the implementation counts, and the list of constant
answers must stay true."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "check-service-sets.py")

SET = """#pragma once
class DrawServices {
  public:
    virtual ~DrawServices() = default;
    // A constant answer.
    virtual int Ready() { return 1; }
    virtual void Paint(int x) { NEUTRAL_ANSWER(); }
    virtual int Count() const
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void Flush() { NEUTRAL_ANSWER(); }
};
"""
IMPL = """class DrawImpl : public DrawServices {
  public:
    void Paint(int x) override { m_x = x; }
};
"""
MORE = """class DrawMore final : public DrawImpl {
    int Count() const override { return 2; }
};
"""
DOUBLE = """class DrawDouble : public DrawServices {
    void Flush() override {}
};
"""


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
    return done.stdout, done.returncode


class PlantedSets(unittest.TestCase):
    def test_operations_left_to_the_set_are_named_unless_listed(self):
        report, code = run({"services/DrawServices.h": SET, "draw/DrawImpl.h": IMPL, "draw/DrawMore.cpp": MORE,
                            "draw/tests/DrawDouble.h": DOUBLE,
                            "tools/service-set-constants.txt": "DrawServices Ready  # always ready\n"})
        self.assertEqual(1, code, report)
        problems = [line.split(" (")[0] for line in report.splitlines() if "keeps its neutral answer" in line]
        self.assertEqual(["DrawServices: Flush keeps its neutral answer"], problems)

    def test_the_list_of_constant_answers_stays_true(self):
        report, code = run({"services/DrawServices.h": SET, "draw/DrawImpl.h": IMPL + MORE.replace("Count", "Flush"),
                            "tools/service-set-constants.txt":
                                "DrawServices Ready\nDrawServices Paint\nDrawServices Gone\nPaintServices Ready\n"})
        self.assertEqual(1, code, report)
        self.assertIn("DrawServices: Count keeps its neutral answer", report)
        self.assertIn("DrawServices Paint is overridden: take it off the list", report)
        self.assertIn("DrawServices Gone is no operation of the set", report)
        self.assertIn("PaintServices is no service set", report)
        self.assertNotIn("Ready", report.replace("DrawServices Ready", ""))


if __name__ == "__main__":
    unittest.main()
