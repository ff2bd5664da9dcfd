#!/usr/bin/env python3
"""Runs tools/command-sweep-report.py on a stand-in driver that prints what
the real one and the program's debug output print: each menu item's state
comes with the neutral answers its queries reached, a menu prepared at once
keeps its own, and a menu walk that hung fails the sweep."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "tools", "command-sweep-report.py")

# As Wine prints the program's debug output with WINEDEBUG=+debugstr.
def debug(text):
    return '0024:trace:debugstr:OutputDebugStringA "%s\\n"' % text


def run(lines):
    """The report of a driver that prints `lines`, and its exit code."""
    with tempfile.TemporaryDirectory() as folder:
        driver = os.path.join(folder, "driver.py")
        with open(driver, "w", encoding="utf-8") as f:
            f.write("import sys\nsys.stdout.write(%r)\n" % "".join(line + "\n" for line in lines))
        # The report runs WINERUN DRIVER: here the interpreter and the script.
        done = subprocess.run([sys.executable, SCRIPT, sys.executable, driver], capture_output=True, text=True)
    return done.stdout, done.returncode


START = ["sweep: commands 1", "sweep: started 42"]
END = ["sweep: done 101 ok", "sweep: closed 0"]


class MenuStates(unittest.TestCase):
    def test_each_item_keeps_its_state_and_the_neutral_answers_before_it(self):
        report, code = run(START + [
            debug("FIXME: viewport services: ActiveViewCanUndo is neutral"),
            debug("menu: Views|40104|Undo View Change|grayed|-"),
            debug("menu: Views > Grids|40078|Show Home Grid|enabled|checked"),
            debug("FIXME: animation services: GetNumSavedTrackViews is neutral"),
            debug("menu-prepared: Viewport menu"),
            debug("menu: Viewport menu|40118|Smooth|enabled|-"),
            "sweep: menus 9 1",
        ] + END)
        self.assertEqual(0, code, report)
        self.assertIn("menus: opened 9 popups of the menu bar and the viewport menu", report)
        lines = report.splitlines()
        undo = lines.index("    Views > Undo View Change (40104): grayed")
        self.assertEqual("        neutral: viewport services: ActiveViewCanUndo", lines[undo + 1])
        grid = lines.index("    Views > Grids > Show Home Grid (40078): enabled, checked")
        self.assertFalse(lines[grid + 1].startswith("        neutral"), report)
        prepared = lines.index("    Viewport menu, while it was prepared:")
        self.assertEqual("        neutral: animation services: GetNumSavedTrackViews", lines[prepared + 1])
        self.assertIn("menus: 3 items: 1 grayed, 1 checked, 1 reached neutral operations", report)

    def test_a_menu_walk_that_hung_fails_the_sweep(self):
        report, code = run(START + ["sweep: menus hung"] + END)
        self.assertEqual(1, code, report)
        self.assertIn("FAIL: the menu walk hung", report)


class SecondPass(unittest.TestCase):
    def test_a_confirmed_command_counts_with_the_neutral_answers_behind_its_question(self):
        report, code = run(START + [
            "sweep: asked 101 1||#456",
            "sweep: done 101 asked",
            "sweep: closed 0",
            "sweep: confirming 1",
            "sweep: started 43",
            debug("FIXME: mode services: CloseAllTreeEntries is neutral"),
            "sweep: asked 101 1||#456",
            "sweep: done 101 asked",
        ])
        self.assertEqual(0, code, report)
        lines = report.splitlines()
        second = lines.index("second pass, the confirmations answered Yes: 1 commands")
        self.assertIn("    neutral: mode services: CloseAllTreeEntries", lines[second:])
        self.assertIn("summary: 2 of 2 commands swept", report)
        self.assertIn("    mode services: CloseAllTreeEntries", report)

    def test_a_second_pass_cut_short_fails_the_sweep(self):
        report, code = run(START + ["sweep: done 101 asked", "sweep: closed 0", "sweep: confirming 1"])
        self.assertEqual(1, code, report)
        self.assertIn("FAIL: the sweep did not finish", report)


if __name__ == "__main__":
    unittest.main()
