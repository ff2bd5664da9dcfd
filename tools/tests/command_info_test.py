#!/usr/bin/env python3
"""Runs tools/command-info.py on a copy of the tables: a command's report
names each table's row by its file and line, an unknown command fails, and
faults planted in the copy are each reported at their line."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "tools", "command-info.py")
# What the tables and the constants they use live in.
COPIED = ["app", "status", "animation", "platform/listro", "platform/lexari/modules"]
SUFFIXES = (".cpp", ".h", ".rc", ".mnu")


def copy_tables(target):
    for folder in COPIED:
        for path, dirs, files in os.walk(os.path.join(ROOT, folder)):
            dirs[:] = [d for d in dirs if d != "tests"]
            for name in files:
                if name.endswith(SUFFIXES):
                    source = os.path.join(path, name)
                    copy = os.path.join(target, os.path.relpath(source, ROOT))
                    os.makedirs(os.path.dirname(copy), exist_ok=True)
                    shutil.copyfile(source, copy)


def run(root, *args):
    done = subprocess.run([sys.executable, SCRIPT, "--root", root] + list(args), capture_output=True, text=True)
    return done.stdout, done.returncode


def line_of(root, path, pattern):
    with open(os.path.join(root, path)) as f:
        for number, text in enumerate(f, 1):
            if re.search(pattern, text):
                return number
    raise AssertionError("%s holds no %s" % (path, pattern))


def blocks(report):
    """{block title: its lines}: a title is a line that does not start with
    a space, after a blank line."""
    found, title = {}, None
    for text in report.split("\n"):
        if text and not text.startswith(" "):
            title = text
            found[title] = []
        elif title and text:
            found[title].append(text)
    return found


def insert_after(root, path, pattern, text):
    """Puts `text` on the line after the first line matching `pattern`;
    answers the new line's number."""
    full = os.path.join(root, path)
    with open(full) as f:
        lines = f.read().split("\n")
    at = next(i for i, t in enumerate(lines) if re.search(pattern, t)) + 1
    lines.insert(at, text)
    with open(full, "w") as f:
        f.write("\n".join(lines))
    return at + 1


class CommandInfo(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.root = os.path.join(cls.temp.name, "clean")
        copy_tables(cls.root)

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def assertRow(self, report, title, path, pattern, root=None):
        line = line_of(root or self.root, path, pattern)
        rows = next((rows for t, rows in blocks(report).items() if t.startswith(title)), None)
        self.assertIsNotNone(rows, "no block " + title)
        self.assertTrue(any(r.strip().startswith("%s:%d:" % (path, line)) for r in rows),
                        "%s: %s:%d not in %s" % (title, path, line, rows))

    def test_a_command_shows_the_row_of_every_table_that_has_one(self):
        report, code = run(self.root, "40140")
        self.assertEqual(0, code, report)
        rows = [
            ("handler", "app/commands/AppCommands.cpp", r"\{40140, 40140, OnGroup"),
            ("enabled", "app/actions/MainUIStates.cpp", r"\{40140, 40140,"),
            ("main UI table description", "app/actions/MainUIDescriptions.cpp", r"\{40140,"),
            ("menu help id", "app/MainWindowMessages.cpp", r"\b40140, 3510"),
            ("script index", "app/MainCommandIndexes.cpp", r"\b40140\b"),
            ("UI extension command index", "app/UIExtension.cpp", r"\{45, 40140,"),
            ("main menu", "app/KivMenu.mnu", r"item 0 40140$"),
            ("built-in main menu", "platform/listro/DefaultLayout.cpp", r"\b40140\b"),
        ]
        for title, path, pattern in rows:
            self.assertRow(report, title, path, pattern)
        self.assertIn("OnGroup is defined at app/commands/", report)
        self.assertRegex(report, r"menu text: &Group\b")
        self.assertEqual(["  (none)"], blocks(report)["checked (MainUIStates.cpp; a command without a row is "
                                                      "unchecked)"])

    def test_keys_toolbar_and_names_are_found(self):
        report, code = run(self.root, "Render Scene")
        self.assertEqual(0, code, report)
        self.assertTrue(report.startswith("command 60010\n"), report)
        self.assertRow(report, "main toolbar", "status/MainToolbar.cpp", r"\{60010, 5121,")
        self.assertRow(report, "keys (accelerator 103", "platform/lexari/modules/default/LumoRes.rc",
                       r'"R", 60010, VIRTKEY')
        self.assertRow(report, "strings under the id itself", "status/MainToolbar.rc", r'60010, "Render Scene"')
        # Shift+R has no item in the main UI table to run.
        self.assertIn("the main UI table has no item for 60010", report)

    def test_an_unknown_command_fails_with_a_message(self):
        for argument, message in (("41997", "no table has a row for command 41997"),
                                  ("Merg", "no command is called \"Merg\"")):
            report, code = run(self.root, argument)
            self.assertEqual(1, code, report)
            self.assertIn(message, report)
        self.assertIn("40195 (&Merge...)", run(self.root, "Merg")[0])

    def test_planted_faults_are_reported_at_their_lines(self):
        root = os.path.join(self.temp.name, "planted")
        shutil.copytree(self.root, root)
        report, code = run(root, "--check")
        self.assertEqual(0, code, report)
        faults = [
            ("app/KivMenu.mnu", r"item 0 40140$", "        item 0 41999", r"main menu 41999 has no command row"),
            ("app/actions/MainUIStates.cpp", r"kEnabledRows\[\] = \{", "    {41998, 41998, [](int) { return TRUE; }},",
             r"enabled row for 41998, which no command row runs"),
            ("app/commands/AppCommands.cpp", r"\{40140, 40140, OnGroup", "    {40140, 40140, OnUngroup, Default},",
             r"command rows: 40140 is already at app/commands/AppCommands.cpp:\d+"),
            ("platform/lexari/modules/default/LumoRes.rc", r'"Q", 50031, VIRTKEY', '    "Q", 40004, VIRTKEY, SHIFT',
             r"accelerator 103: Shift\+Q is already at platform/lexari/modules/default/LumoRes.rc:\d+"),
            ("app/actions/MainUIDescriptions.cpp", r"\{40140,", "    {40141, 61999, 47216, 61113},",
             r"description of 40141: string 61999 is not in the default module"),
            ("app/commands/ViewCommands.cpp", r"\{40026, 40026,", "    {40720, 40720, OnOpenRenderDialog, T::Zero},",
             None),
        ]
        planted = []
        for path, after, text, message in faults:
            planted.append((path, insert_after(root, path, after, text), message))
        # The Y button where the toolbar has X: the extension's button list no longer matches.
        toolbar = os.path.join(root, "status/MainToolbar.cpp")
        with open(toolbar) as f:
            text = f.read()
        with open(toolbar, "w") as f:
            f.write(text.replace("{kAxisX, 5071,", "{kAxisY, 5071,"))
        planted.append(("app/UIExtension.cpp", line_of(root, "app/UIExtension.cpp", r"50004, 50006"),
                        r"UI extension button \d+ is 50004, but the toolbar's layout index \d+ is 50006"))
        report, code = run(root, "--check")
        self.assertEqual(1, code, report)
        for path, line, message in planted:
            if message:
                self.assertRegex(report, r"(?m)^%s:%d: (%s)" % (re.escape(path), line, message))
        # The first row of a command is the one that counts; the later one is named.
        self.assertRegex(report, r"descriptions: 40141 is already at app/actions/MainUIDescriptions.cpp:%d" %
                         planted[4][1])
        self.assertIn("tools/command-info.py: 40720 is listed as having no command row", report)


if __name__ == "__main__":
    unittest.main()
