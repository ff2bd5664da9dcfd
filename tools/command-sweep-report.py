"""Runs the command sweep's driver and reports what each command did.

    command-sweep-report.py WINERUN DRIVER_EXE [--only=ID,ID... | --part=K/N] [SCENE]

The driver (app/tests/sweep) prints "sweep: ..." lines; the program's debug
output, on the same stream, holds the neutral answers ("FIXME: <set>:
<operation> is neutral", once per run of a copy) and failed assertions.
What came before a command's "done" line is that command's.  One line per
command, the neutral operations it reached under it, a summary line and the
neutral operations by service set.  Exit code 1 when a command crashed or
hung or the sweep did not finish, else 0.
"""
import collections
import os
import re
import subprocess
import sys

NEUTRAL = re.compile(r"FIXME: (.+?): (\S+) is neutral")
ASSERTION = re.compile(r"Assertion failed: file ([^,]+), line (\d+)")
SWEEP = re.compile(r"^sweep: (\w+) ?(.*)$")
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

    def debug_line(self, line):
        neutral = NEUTRAL.search(line)
        if neutral:
            self.pending.append(("neutral", "%s: %s" % neutral.groups()))
            self.by_set[neutral.group(1)].add(neutral.group(2))
        assertion = ASSERTION.search(line)
        if assertion:
            self.pending.append(("assertion", "%s line %s" % assertion.groups()))
            self.assertions += 1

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
        swept = sum(self.counts.values())
        parts = ["%d %s" % (self.counts[status], text) for status, text in STATUS_TEXT.items()]
        operations = sum(len(names) for names in self.by_set.values())
        print("summary: %d of %s commands swept: %s; %d assertions failed; %d neutral operations in %d service sets"
              % (swept, self.expected, ", ".join(parts), self.assertions, operations, len(self.by_set)))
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
