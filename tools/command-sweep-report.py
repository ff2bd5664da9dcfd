"""Runs the command sweep's driver and reports what each command did.

    command-sweep-report.py WINERUN DRIVER_EXE [--only=ID,ID... | --part=K/N] [SCENE]

The driver (app/tests/sweep) prints "sweep: ..." lines; the program's debug
output, on the same stream, holds the neutral answers ("FIXME: <set>:
<operation> is neutral", once per run of a copy) and failed assertions.
What came before a command's "done" line is that command's.  One line per
command, the neutral operations it reached under it, a summary line and the
neutral operations by service set.  Exit code 1 when a command crashed or
hung or the sweep did not finish, else 0.

A second pass sends once more each command whose questions only confirmed
it (Reset's), to a fresh copy that answers them Yes or OK: its lines follow
a "second pass" heading and count in the summary like the others.

Before its first command, the first part's copy opens the menu bar's
popups and the viewport menu; the copy prints each item's state as it sets
it ("menu: <path>|<id>|<text>|enabled or grayed|checked or -"), after the
neutral answers its state queries reached.  The report lists every item
with its state and those answers, and a menu walk that hung or ended the
copy fails the sweep like a command.
"""
import collections
import os
import re
import subprocess
import sys

NEUTRAL = re.compile(r"FIXME: (.+?): (\S+) is neutral")
ASSERTION = re.compile(r"Assertion failed: file ([^,]+), line (\d+)")
SWEEP = re.compile(r"^sweep: (\w+) ?(.*)$")
MENU_PREPARED = re.compile(r"menu-prepared: (.*?)(?:\\n)?\"?$")
MENU_ITEM = re.compile(r"menu: (.*?)\|(\d+)\|(.*?)\|(enabled|grayed)\|(checked|-)")
QUESTION_KINDS = {"0": "message box", "1": "dialog", "2": "open file", "3": "save file"}
STATUS_TEXT = {
    "ok": "ok",
    "opened": "opened a window",
    "asked": "asked a question",
    "crashed": "crashed",
    "hung": "hung",
    "ended": "ended the program on purpose",
}
FAILURES = ("crashed", "hung")


def windows_path(path):
    """A Linux path as the Wine program sees it (drive Z: is the root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def question_text(line):
    kind, _, rest = line.partition("|")
    caption, _, text = rest.partition("|")
    return "%s \"%s\": %s" % (QUESTION_KINDS.get(kind, kind), caption, text)


class Report:
    def __init__(self):
        self.pending = []  # (kind, text) of the debug output since the last command
        self.details = collections.defaultdict(list)
        self.counts = collections.Counter()
        self.by_set = collections.defaultdict(set)
        self.assertions = 0
        self.expected = None
        self.finished = False
        self.error = None
        self.menu_items = {}  # (path, id) -> (text, state, checked, neutral operations), in order
        self.menu_walk = None

    def debug_line(self, line):
        prepared = MENU_PREPARED.search(line)
        if prepared:
            self.menu_prepared(prepared.group(1))
            return
        menu_item = MENU_ITEM.search(line)
        if menu_item:
            self.menu_line(*menu_item.groups())
            return
        neutral = NEUTRAL.search(line)
        if neutral:
            self.pending.append(("neutral", "%s: %s" % neutral.groups()))
            self.by_set[neutral.group(1)].add(neutral.group(2))
        assertion = ASSERTION.search(line)
        if assertion:
            self.pending.append(("assertion", "%s line %s" % assertion.groups()))
            self.assertions += 1

    def menu_line(self, path, command, text, state, checked):
        """An item's state; the neutral answers since the last line are its."""
        key = (path, command)
        neutral = [text for kind, text in self.pending if kind == "neutral"]
        self.pending = [entry for entry in self.pending if entry[0] != "neutral"]
        if key not in self.menu_items:
            self.menu_items[key] = (text, state, checked, neutral)
        else:
            self.menu_items[key][3].extend(neutral)

    def menu_prepared(self, path):
        """A whole menu prepared at once: the neutral answers so far are its own."""
        neutral = [text for kind, text in self.pending if kind == "neutral"]
        self.pending = [entry for entry in self.pending if entry[0] != "neutral"]
        self.menu_items.setdefault((path, "prepared"), ("(preparing the menu)", "", "-", []))[3].extend(neutral)

    def menus_line(self, rest):
        words = rest.split()
        if words and words[0] in ("hung", "ended"):
            self.menu_walk = " ".join(words)
            self.error = self.error or "the menu walk %s" % self.menu_walk
            return
        popups, viewport = (words + ["0", "0"])[:2]
        self.menu_walk = "opened %s popups of the menu bar%s" % (
            popups, " and the viewport menu" if viewport == "1" else "; the viewport menu did not open")
        print("menus: %s" % self.menu_walk)
        self.flush_pending()

    def menu_report(self):
        if not self.menu_items:
            return
        print("menu items (state, and the neutral operations its state queries reached):")
        for (path, command), (text, state, checked, neutral) in self.menu_items.items():
            if command == "prepared":
                print("    %s, while it was prepared:" % path)
                for operation in neutral:
                    print("        neutral: %s" % operation)
                continue
            marks = state + (", checked" if checked == "checked" else "")
            print("    %s > %s (%s): %s" % (path, text, command, marks) if path else "    %s (%s): %s" % (text, command, marks))
            for operation in neutral:
                print("        neutral: %s" % operation)

    def flush_pending(self):
        for kind, text in self.pending:
            print("    %s: %s" % (kind, text))
        self.pending = []

    def sweep_line(self, word, rest):
        if word == "commands":
            self.expected = int(rest)
            print("command sweep: %s commands" % rest)
        elif word == "started":
            print("started a copy (process %s)" % rest)
            self.flush_pending()
        elif word in ("asked", "opened", "log"):
            command, _, text = rest.partition(" ")
            self.details[command].append((word, text))
        elif word == "done":
            self.done(rest)
        elif word == "closed":
            self.flush_pending()
            print("closed the last copy: exit %s" % rest)
            self.finished = True
        elif word == "menus":
            self.menus_line(rest)
        elif word == "confirming":
            self.expected += int(rest)
            self.flush_pending()
            print("second pass, the confirmations answered Yes: %s commands" % rest)
        elif word == "error":
            self.error = rest

    def done(self, rest):
        command, status, *code = rest.split()
        self.counts[status] += 1
        text = STATUS_TEXT.get(status, status)
        if code:
            text += " (exit %s)" % code[0]
        print("%s %s" % (command, text))
        for word, detail in self.details.pop(command, []):
            if word == "asked":
                print("    asked: %s" % question_text(detail))
            elif word == "opened":
                print("    opened: %s" % detail)
            else:
                print("    log: %s" % detail)
        self.flush_pending()

    def summary(self):
        self.menu_report()
        swept = sum(self.counts.values())
        parts = ["%d %s" % (self.counts[status], text) for status, text in STATUS_TEXT.items()]
        operations = sum(len(names) for names in self.by_set.values())
        print("summary: %d of %s commands swept: %s; %d assertions failed; %d neutral operations in %d service sets"
              % (swept, self.expected, ", ".join(parts), self.assertions, operations, len(self.by_set)))
        if self.menu_items:
            items = [item for key, item in self.menu_items.items() if key[1] != "prepared"]
            print("menus: %d items: %d grayed, %d checked, %d reached neutral operations"
                  % (len(items), sum(1 for item in items if item[1] == "grayed"),
                     sum(1 for item in items if item[2] == "checked"), sum(1 for item in items if item[3])))
        if self.by_set:
            print("neutral operations reached, by service set:")
            for name in sorted(self.by_set):
                print("    %s: %s" % (name, ", ".join(sorted(self.by_set[name]))))

    def failed(self):
        if self.error:
            print("FAIL: %s" % self.error)
            return True
        if any(self.counts[status] for status in FAILURES):
            print("FAIL: %s" % ", ".join("%d %s" % (self.counts[s], s) for s in FAILURES))
            return True
        if not self.finished or sum(self.counts.values()) != self.expected:
            print("FAIL: the sweep did not finish")
            return True
        return False


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    rest = sys.argv[3:]
    only = [rest.pop(0)] if rest and rest[0].startswith(("--only=", "--part=")) else []
    command = sys.argv[1:3] + only + [windows_path(path) for path in rest[:1]]
    report = Report()
    driver = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                              text=True, errors="replace")
    for line in driver.stdout:
        line = line.rstrip("\r\n")
        sweep = SWEEP.match(line)
        if sweep:
            report.sweep_line(*sweep.groups())
        else:
            report.debug_line(line)
        sys.stdout.flush()
    status = driver.wait()
    report.summary()
    if status != 0 and not report.error:
        report.error = "the driver ended with exit code %d" % status
    return 1 if report.failed() else 0


if __name__ == "__main__":
    sys.exit(main())
