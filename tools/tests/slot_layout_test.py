#!/usr/bin/env python3
"""Runs tools/slot-layout.py on a copy of the headers: the committed tables
are the ones the headers give, a layout change needs a new plug-in API
version, and a position written out of order is refused."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "tools", "slot-layout.py")
TABLES = "platform/orvane/tests/SlotLayoutTables.h"


def read(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        return f.read()


def edit(root, rel, old, new):
    text = read(root, rel)
    assert old in text, old
    with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, 1))


def bare(text):
    return re.sub(r"\s+", "", text)


class SlotLayoutScript(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        for folder, _, files in os.walk(os.path.join(ROOT, "platform")):
            for name in files:
                if name.endswith(".h"):
                    src = os.path.join(folder, name)
                    dst = os.path.join(self.root, os.path.relpath(src, ROOT))
                    os.makedirs(os.path.dirname(dst), exist_ok=True)
                    shutil.copy(src, dst)
        shutil.copy(os.path.join(ROOT, ".clang-format"), self.root)

    def tearDown(self):
        self.tmp.cleanup()

    def run_script(self):
        return subprocess.run([sys.executable, SCRIPT, self.root], capture_output=True, text=True)

    def test_committed_tables_are_the_ones_the_headers_give(self):
        before = read(self.root, TABLES)
        self.assertEqual(self.run_script().returncode, 0)
        self.assertEqual(bare(read(self.root, TABLES)), bare(before),
                         "a positional header changed: run python3 tools/slot-layout.py")

    def test_a_new_base_virtual_needs_a_new_version(self):
        before = read(self.root, TABLES)
        # The header may stand above every recorded version (a raise for an
        # interface the tables do not list records nothing): start from the
        # newest recorded one, which plug-ins have been built against.
        header = "platform/orvane/PluginApiVersion.h"
        current = int(re.search(r"ORVANE_PLUGIN_API_VERSION (\d+)", read(self.root, header))[1])
        version = max(int(v) for v in re.findall(r'\{"\w+",\s*(\d+),\s*0x', before))
        edit(self.root, header, "ORVANE_PLUGIN_API_VERSION %d" % current, "ORVANE_PLUGIN_API_VERSION %d" % version)
        edit(self.root, "platform/orvane/Animatable.h", "    virtual void FreeCaches();\n",
             "    virtual void FreeCaches();\n    virtual int NumKeyOps();\n")
        refused = self.run_script()
        self.assertEqual(refused.returncode, 1)
        self.assertIn("raise it in platform/orvane/PluginApiVersion.h", refused.stderr)
        edit(self.root, header, "ORVANE_PLUGIN_API_VERSION %d" % version,
             "ORVANE_PLUGIN_API_VERSION %d" % (version + 1))
        self.assertEqual(self.run_script().returncode, 0)
        tables = read(self.root, TABLES)
        # The base, and every interface after it, is recorded again; the
        # others keep their layout.
        for name in ("Animatable", "INode"):
            self.assertEqual(self.versions(tables, name), self.versions(before, name) + [version + 1])
        self.assertEqual(self.versions(tables, "IAppInternal"), self.versions(before, "IAppInternal"))
        # A row after the base moves by one slot.
        answer_self = r't\.Row\(\s*(\d+),\s*"AnswerSelf"'
        self.assertEqual(int(re.search(answer_self, tables)[1]), int(re.search(answer_self, before)[1]) + 1)

    def test_an_interface_new_to_the_list_is_recorded_under_the_current_version(self):
        tables = read(self.root, TABLES)
        entry = re.search(r'\s*\{"IKivBitmapViewer",\s*(\d+),[^}]*\},', tables)
        edit(self.root, TABLES, entry.group(), "")
        self.assertEqual(self.run_script().returncode, 0)
        version = int(re.search(r"ORVANE_PLUGIN_API_VERSION (\d+)", read(self.root, "platform/orvane/PluginApiVersion.h"))[1])
        self.assertEqual(self.versions(read(self.root, TABLES), "IKivBitmapViewer"), [version])

    @staticmethod
    def versions(tables, name):
        return [int(v) for v in re.findall(r'\{"%s",\s*(\d+),' % name, tables)]

    def test_a_position_out_of_order_is_refused(self):
        text = read(self.root, "platform/orvane/Interface.h").split("\n")
        i = next(k for k, line in enumerate(text) if line.rstrip().endswith("// 30"))
        text[i], text[i + 1] = text[i + 1], text[i]
        with open(os.path.join(self.root, "platform/orvane/Interface.h"), "w", encoding="utf-8") as f:
            f.write("\n".join(text))
        refused = self.run_script()
        self.assertEqual(refused.returncode, 1)
        self.assertIn("Interface::SetActiveViewport is written 31 but sits at 30", refused.stderr)


if __name__ == "__main__":
    unittest.main()
