#!/usr/bin/env python3
"""Runs every test of a build: each GoogleTest program once for all its
cases, and alone only the cases that need a process of their own.

usage: suite.py BUILD_DIR [-j JOBS] [--only REGEX]

--only keeps the programs and plain tests whose CTest name REGEX finds.

The tests come from CTest itself, listed with LUMO_SUITE_PROGRAMS set: each
GoogleTest program is then one CTest test (labelled "lumo-gtest", with an
"alone=FILTER" label naming the cases that run one per process) instead of
one test per case, so listing starts no Wine process.  Other tests (host
scripts, fixtures) run as CTest would run them, with their working folder,
environment, time-out, serial flag, resource locks and fixtures.  Cases of
suites named `...PointerRun` (real-program cases) or `...Pointer` (unit
cases, which the program's alone filter must name) move the display's one
pointer: each runs alone while nothing else runs.  Other "...Run" cases (they start private
copies of the real program) run a few to a process, one after the other.

A program runs with LUMO_LIST_CASES=1, which makes the tests' main print
every case it holds ("lumo-case: Suite.Name") before running; GoogleTest's
own lines then give each case's result.  A case that never reported (its
program died or hung in another case) runs again alone, and the output of
the case a program died in is printed first (the test main names a fault's
case, code, module and offset in a "lumo-fault:" line); a case that hangs
past the time-out fails as "Timeout".  Wine 8 now and then dies of a Linux
segmentation fault while a program exits after every case passed: cases
that reported stand, and a run alone that died that way without reporting
runs once more.

A GoogleTest case or a plain test (one that sets up no fixture) that
fails, not by time-out, runs once more (a case alone), its first output
printed with a note; it counts as passed only if that run
passes, and the run ends by naming every case that passed only the second
time.  The real-program tests share one display, where another program may
take the focus in the middle of a posted drag: a fault that shows every
time still fails, and one that comes and goes is named, not hidden.

Each result is printed as it comes, the output of a failed case with it,
and the run ends with CTest's closing lines, counting cases.  The results
are also written to BUILD_DIR/suite-results.txt, one "name result seconds"
line each, and the processes to BUILD_DIR/suite-jobs.txt, one "start end
kind name before after" line each, in seconds from the suite's start, with
a program's seconds before its first case and after its last report ("-"
for none): where the cases' own times do not explain the run's, it shows
what ran when.
"""
import argparse
import json
import os
import re
import signal
import subprocess
import sys
import threading
import time

GTEST_LABEL = "lumo-gtest"
ALONE_LABEL = "alone="
CASE_LIST_PREFIX = "lumo-case: "
DEFAULT_TIMEOUT = 1500  # CTest's own default
RESULT_LINE = re.compile(r"^\[ +(OK|FAILED|SKIPPED) +\] (\S+)(?: \((\d+) ms\))?")
RUN_LINE = re.compile(r"^\[ RUN +\] (\S+)")
END_LINE = re.compile(r"^\[=+\] \d+ tests? from .* ran\.")
SIGSEGV_CODE = -signal.SIGSEGV
# Cases that move the display's one pointer (a drag that the system's drag
# loop follows by the real pointer, a tip shown under a resting pointer) run
# alone and while nothing else runs, as a RUN_SERIAL program does: real-
# program cases of "...PointerRun" suites, unit cases of "...Pointer" ones.
SERIAL_CASE = re.compile(r"^\w*Pointer(Run)?\.")
# Real-program cases (suites named "...Run", the alone filter's first
# pattern) need no process of their own, only not to share one with the
# other cases: a few of a program's run in one process, one after the
# other, which saves the test program's start for all but the first (about
# half a second of CPU under Wine).  Others that the alone filter names
# (state that one of them leaves behind) still run one per process.
RUN_CASE = re.compile(r"^\w*Run\.")
RUN_ALONE_PATTERN = "*Run.*"
GROUP_SIZE = 4


def list_tests(build):
    env = dict(os.environ, LUMO_SUITE_PROGRAMS="1")
    out = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], env=env, check=True,
                         stdout=subprocess.PIPE).stdout
    return json.loads(out)["tests"]


class Test:
    """One CTest test of the listing: a GoogleTest program or a plain test."""

    def __init__(self, entry):
        self.name = entry["name"]
        self.command = entry.get("command", [])
        props = {p["name"]: p["value"] for p in entry.get("properties", [])}
        self.workdir = props.get("WORKING_DIRECTORY")
        self.timeout = float(props.get("TIMEOUT", DEFAULT_TIMEOUT))
        self.env = dict(os.environ)
        for assignment in props.get("ENVIRONMENT", []):
            key, _, value = assignment.partition("=")
            self.env[key] = value
        self.serial = bool(props.get("RUN_SERIAL", False))
        self.cost = float(props.get("COST", 0))
        self.locks = set(props.get("RESOURCE_LOCK", []))
        self.setup = set(props.get("FIXTURES_SETUP", []))
        self.cleanup = set(props.get("FIXTURES_CLEANUP", []))
        self.requires = set(props.get("FIXTURES_REQUIRED", []))
        self.will_fail = bool(props.get("WILL_FAIL", False))
        self.skip_code = props.get("SKIP_RETURN_CODE")
        self.disabled = bool(props.get("DISABLED", False))
        labels = props.get("LABELS", [])
        self.is_program = GTEST_LABEL in labels
        self.alone = ""
        for label in labels:
            if label.startswith(ALONE_LABEL):
                self.alone = label[len(ALONE_LABEL):]
        try:
            self.size = os.path.getsize(self.command[-1]) if self.is_program else 0
        except OSError:
            self.size = 0


class Job:
    """One process to start: a program for many cases, one case alone, or a plain test."""

    def __init__(self, test, kind, case=None, attempt=1, rerun=False, cases=()):
        self.test = test
        self.kind = kind  # "batch", "alone", "group" or "plain"
        self.case = case
        self.cases = list(cases)  # a group's cases, run one after the other
        self.attempt = attempt
        self.rerun = rerun  # a failed case run once more

    def serial(self):
        return self.test.serial or (self.kind == "alone" and bool(SERIAL_CASE.match(self.case)))

    def command(self):
        if self.kind == "plain":
            return list(self.test.command)
        if self.kind == "alone":
            return self.test.command + ["--gtest_filter=" + self.case]
        if self.kind == "group":
            return self.test.command + ["--gtest_filter=" + ":".join(self.cases)]
        if self.test.alone:
            return self.test.command + ["--gtest_filter=-" + self.test.alone]
        return list(self.test.command)

    def priority(self):
        # Serial jobs last.  First the tests whose COST says they take long
        # (a real run watched on the screen), most costly first, so that none
        # is left to run on its own at the end; then the cases alone, as
        # soon as they are known, since each starts a program of its own;
        # then the biggest programs.
        if self.serial():
            return (2, 0, 0)
        if self.kind == "plain" and self.test.cost > 0:
            return (0, -self.test.cost, 0)
        if self.kind in ("alone", "group"):
            return (0, 0, 0)
        return (1, 0, -self.test.size)


class Outcome:
    def __init__(self):
        self.cases = []  # every case the program holds, in order
        self.results = {}  # case -> (result, seconds, output lines)
        self.running = None
        self.output = []
        self.case_output = []
        self.returncode = None
        self.timed_out = False
        self.first_case = None  # when the first case started
        self.last_result = None  # when the last case reported


def read_output(process, job, outcome, progress):
    for raw in process.stdout:
        line = raw.decode("utf-8", "replace").rstrip("\r\n")
        outcome.output.append(line)
        if job.kind == "plain":
            continue
        if line.startswith(CASE_LIST_PREFIX):
            outcome.cases.append(line[len(CASE_LIST_PREFIX):].strip())
            continue
        match = RUN_LINE.match(line)
        if match:
            outcome.running = match.group(1)
            outcome.case_output = [line]
            progress[0] = time.monotonic()
            if outcome.first_case is None:
                outcome.first_case = progress[0]
            continue
        if outcome.running is not None:
            outcome.case_output.append(line)
        match = RESULT_LINE.match(line)
        if match and match.group(2) == outcome.running:
            seconds = int(match.group(3) or 0) / 1000.0
            outcome.results[outcome.running] = (match.group(1), seconds, outcome.case_output)
            outcome.running = None
            progress[0] = time.monotonic()
            outcome.last_result = progress[0]


def run_process(job):
    """Runs the job's process; for GoogleTest, a case that runs past the time-out is ended."""
    test = job.test
    env = dict(test.env)
    if job.kind != "plain":
        env["LUMO_LIST_CASES"] = "1"
    outcome = Outcome()
    start = time.monotonic()
    try:
        process = subprocess.Popen(job.command(), cwd=test.workdir, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
    except OSError as error:
        outcome.output.append("could not start: %s" % error)
        outcome.returncode = 127
        return outcome, 0.0
    progress = [start]
    reader = threading.Thread(target=read_output, args=(process, job, outcome, progress))
    reader.start()
    while True:
        try:
            outcome.returncode = process.wait(timeout=1)
            break
        except subprocess.TimeoutExpired:
            # A program's time-out counts per case; a plain test's for the whole run.
            since = progress[0] if job.kind != "plain" else start
            if time.monotonic() - since > test.timeout:
                outcome.timed_out = True
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
    reader.join()
    process.stdout.close()
    return outcome, time.monotonic() - start


class Suite:
    def __init__(self, build, jobs):
        self.build = build
        self.slots = jobs
        self.lock = threading.Condition()
        self.pending = []
        self.running = []
        self.results = []  # (name, result, seconds)
        self.failed = []  # (number, name, why)
        self.numbers = {}
        self.fixture_state = {}  # name -> "ok" / "failed"
        self.fixture_users = {}  # name -> jobs still to finish that need it
        self.notes = []
        self.passed_on_rerun = []
        self.start = time.monotonic()
        self.jobs = []  # (start, end, kind, name), seconds from the start

    # ---- bookkeeping ----
    def add(self, job):
        for fixture in job.test.requires:
            self.fixture_users[fixture] = self.fixture_users.get(fixture, 0) + 1
        self.pending.append(job)

    def number(self, name):
        if name not in self.numbers:
            self.numbers[name] = len(self.numbers) + 1
        return self.numbers[name]

    def report(self, name, result, seconds, output=None, why=None):
        number = self.number(name)
        self.results.append((name, result, seconds))
        shown = {"OK": "Passed", "SKIPPED": "Skipped"}.get(result, why or "Failed")
        dots = "." * max(3, 60 - len(name))
        print("Test #%d: %s %s %8s %7.2f sec" % (number, name, dots, shown, seconds), flush=True)
        if result not in ("OK", "SKIPPED"):
            self.failed.append((number, name, why or "Failed"))
            if output:
                print("\n".join(output), flush=True)

    def case_verdict(self, job, case, result, seconds, output=None, why=None):
        """Reports a case's result, or runs a case that failed once more alone."""
        if result == "FAILED" and why != "Timeout" and not job.rerun:
            self.note("%s failed (%s); running it once more alone. Its output:" % (case, why or "Failed"))
            if output:
                print("\n".join(output), flush=True)
            self.add(Job(job.test, "alone", case, rerun=True))
            return
        if result == "OK" and job.rerun:
            self.passed_on_rerun.append(case)
        self.report(case, result, seconds, output, why)

    def note(self, text):
        self.notes.append(text)
        print("suite: " + text, flush=True)

    # ---- scheduling ----
    def ready(self, job):
        test = job.test
        if job.serial() and self.running:
            return False
        if any(other.serial() for other in self.running):
            return False
        held = set()
        for other in self.running:
            held |= other.test.locks
        if test.locks & held:
            return False
        for fixture in test.requires:
            if self.fixture_state.get(fixture) is None and self.has_setup(fixture):
                return False
        for fixture in test.cleanup:
            if self.fixture_users.get(fixture, 0) > 0:
                return False
        return True

    def has_setup(self, fixture):
        return any(fixture in job.test.setup for job in self.pending + self.running)

    def fixture_failed(self, job):
        return [f for f in job.test.requires if self.fixture_state.get(f) == "failed"]

    def run(self):
        workers = []
        with self.lock:
            while self.pending or self.running:
                self.pending.sort(key=lambda j: j.priority())
                started = False
                if len(self.running) < self.slots:
                    for job in self.pending:
                        if self.ready(job):
                            self.pending.remove(job)
                            if self.fixture_failed(job):
                                self.skip_for_fixture(job)
                            else:
                                self.running.append(job)
                                worker = threading.Thread(target=self.work, args=(job,))
                                worker.start()
                                workers.append(worker)
                            started = True
                            break
                if not started:
                    self.lock.wait(timeout=1)
        for worker in workers:
            worker.join()

    def skip_for_fixture(self, job):
        names = [job.test.name] if job.kind == "plain" else [job.case or job.test.name]
        for name in names:
            self.report(name, "FAILED", 0.0, why="Not Run")
        self.release(job)

    def release(self, job):
        for fixture in job.test.requires:
            self.fixture_users[fixture] -= 1
        self.lock.notify_all()

    def work(self, job):
        began = time.monotonic()
        outcome, seconds = run_process(job)
        # A program's time before its first case and after its last report:
        # its start and its exit, which no case's own time counts.
        start = "-" if outcome.first_case is None else "%.2f" % (outcome.first_case - began)
        end = "-" if outcome.last_result is None else "%.2f" % (began + seconds - outcome.last_result)
        with self.lock:
            name = ":".join(job.cases) if job.cases else job.case or job.test.name
            self.jobs.append((began - self.start, began - self.start + seconds, job.kind, name, start, end))
            self.running.remove(job)
            finish = {"plain": self.finish_plain, "alone": self.finish_alone, "group": self.finish_group,
                      "batch": self.finish_batch}
            finish[job.kind](job, outcome, seconds)
            self.release(job)

    # ---- verdicts ----
    def finish_plain(self, job, outcome, seconds):
        test = job.test
        code = outcome.returncode
        if code == SIGSEGV_CODE and job.attempt == 1:
            self.note("%s died of a segmentation fault; running it once more" % test.name)
            self.add(Job(test, "plain", attempt=2, rerun=job.rerun))
            return
        if outcome.timed_out:
            result, why = "FAILED", "Timeout"
        elif test.skip_code is not None and code == int(test.skip_code):
            result, why = "SKIPPED", None
        elif (code == 0) != test.will_fail:
            result, why = "OK", None
        else:
            result, why = "FAILED", "Failed"
        if result == "FAILED" and why != "Timeout" and not test.setup and not job.rerun:
            self.note("%s failed; running it once more. Its output:" % test.name)
            print("\n".join(outcome.output), flush=True)
            self.add(Job(test, "plain", rerun=True))
            return
        if result == "OK" and job.rerun:
            self.passed_on_rerun.append(test.name)
        for fixture in test.setup:
            self.fixture_state[fixture] = "ok" if result == "OK" else "failed"
        self.report(test.name, result, seconds, outcome.output, why)

    def finish_alone(self, job, outcome, seconds):
        case = job.case
        if case in outcome.results:
            result, case_seconds, output = outcome.results[case]
            self.case_verdict(job, case, result, case_seconds,
                              output + outcome.output[-20:] if result == "FAILED" else None)
            return
        if outcome.timed_out:
            self.report(case, "FAILED", seconds, outcome.output, "Timeout")
        elif outcome.returncode == SIGSEGV_CODE and job.attempt == 1:
            self.note("%s died of a segmentation fault before reporting; running it once more" % case)
            self.add(Job(job.test, "alone", case, attempt=2, rerun=job.rerun))
        else:
            why = "Exit code %s" % outcome.returncode
            self.case_verdict(job, case, "FAILED", seconds, outcome.output, why)

    def finish_batch(self, job, outcome, seconds):
        test = job.test
        if not outcome.cases:
            # The program did not get as far as its main: nothing tells its cases.
            self.report(test.name, "FAILED", seconds, outcome.output, "No case list (exit %s)" % outcome.returncode)
            return
        expected_alone = set(alone_cases(test, outcome.cases))
        unreported = [case for case in outcome.cases if case not in outcome.results and case not in expected_alone]
        code = outcome.returncode
        hung = self.settle_cases(job, test.name, outcome.cases, unreported, outcome)
        run_cases = []
        for case in outcome.cases:
            if case in outcome.results or case == hung:
                continue
            if case not in expected_alone:
                self.note("%s did not report in its program's run (exit %s); running it alone" % (case, code))
            elif groupable(test, case):
                run_cases.append(case)
                continue
            self.add(Job(test, "alone", case))
        for at in range(0, len(run_cases), GROUP_SIZE):
            group = run_cases[at:at + GROUP_SIZE]
            self.add(Job(test, "group", cases=group) if len(group) > 1 else Job(test, "alone", group[0]))

    def settle_cases(self, job, label, cases, unreported, outcome):
        """Gives the verdicts of the cases a process reported and answers the
        case it hung in, if any.  A process that failed at exit after every
        case passed has its results dropped, so that each case runs alone
        and tells which of them leaves the fault behind (a segmentation
        fault of Wine's at exit is only noted)."""
        code = outcome.returncode
        if code != 0 and not unreported and not any(r[0] == "FAILED" for r in outcome.results.values()):
            if code == SIGSEGV_CODE:
                self.note("%s died of Wine's segmentation fault at exit after every case reported" % label)
            else:
                self.note("%s ended with exit code %s after every case passed; running them alone" % (label, code))
                outcome.results = {}
        for case in cases:
            if case in outcome.results:
                result, case_seconds, output = outcome.results[case]
                self.case_verdict(job, case, result, case_seconds, output)
        hung = outcome.running if outcome.timed_out else None
        if outcome.running and not hung and code != 0:
            # The program ended in this case (a fault, most likely): the case
            # runs again alone and may pass, so what it printed before the
            # end, and the fault the test main names, are shown now.
            self.note("%s was running when %s ended (exit %s). Its output:" % (outcome.running, label, code))
            print("\n".join(crash_report(outcome.case_output)), flush=True)
        if hung:
            self.report(hung, "FAILED", job.test.timeout, outcome.case_output, "Timeout")
        return hung

    def finish_group(self, job, outcome, seconds):
        """As a batch's, for the few real-program cases run in one process."""
        test = job.test
        code = outcome.returncode
        unreported = [case for case in job.cases if case not in outcome.results]
        hung = self.settle_cases(job, ":".join(job.cases), job.cases, unreported, outcome)
        for case in job.cases:
            if case in outcome.results or case == hung:
                continue
            self.note("%s did not report in its group's run (exit %s); running it alone" % (case, code))
            self.add(Job(test, "alone", case))


def crash_report(lines):
    """A dead case's output up to Wine's debugger's list of modules and
    threads, which follows its backtrace and tells nothing of the case."""
    for at, line in enumerate(lines):
        if line.startswith("Modules:"):
            return lines[:at]
    return lines[-60:]


def alone_cases(test, cases):
    """The cases the program's alone filter names (GoogleTest's pattern syntax)."""
    if not test.alone:
        return []
    patterns = [re.compile(re_from_glob(p)) for p in test.alone.split(":") if p]
    return [case for case in cases if any(p.fullmatch(case) for p in patterns)]


def groupable(test, case):
    """Whether a case the alone filter names may share a process with a few
    other real-program cases: a "...Run" case that moves no pointer and that
    no other pattern of the filter names."""
    if not RUN_CASE.match(case) or SERIAL_CASE.match(case):
        return False
    others = [p for p in test.alone.split(":") if p and p != RUN_ALONE_PATTERN]
    return not any(re.fullmatch(re_from_glob(p), case) for p in others)


def re_from_glob(pattern):
    return "".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in pattern)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("-j", "--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--only", default="", help="keep the programs and plain tests whose name this finds")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    start = time.monotonic()
    print("Test project %s" % build, flush=True)
    suite = Suite(build, max(1, args.jobs))
    for entry in list_tests(build):
        test = Test(entry)
        if test.disabled or not re.search(args.only, test.name):
            continue
        suite.add(Job(test, "batch" if test.is_program else "plain"))
    suite.run()
    write_results(build, suite.results, suite.jobs)
    return summarize(suite, time.monotonic() - start)


def write_results(build, results, jobs):
    with open(os.path.join(build, "suite-results.txt"), "w") as out:
        for name, result, seconds in sorted(results):
            out.write("%s %s %.3f\n" % (name, result, seconds))
    with open(os.path.join(build, "suite-jobs.txt"), "w") as out:
        for began, ended, kind, name, start, end in sorted(jobs):
            out.write("%.2f %.2f %s %s %s %s\n" % (began, ended, kind, name, start, end))


def summarize(suite, seconds):
    total = len(suite.results)
    failed = len(suite.failed)
    passed = total - failed
    percent = 100 if total == 0 else int(100 * passed / total)
    print("\n%d%% tests passed, %d tests failed out of %d\n" % (percent, failed, total))
    print("Total Test time (real) = %7.2f sec" % seconds)
    skipped = [(suite.numbers[name], name) for name, result, _ in suite.results if result == "SKIPPED"]
    if skipped:
        print("\nThe following tests did not run:")
        for number, name in sorted(skipped):
            print("\t%3d - %s (Skipped)" % (number, name))
    if suite.passed_on_rerun:
        print("\nThe following tests failed, then passed when run once more:")
        for name in sorted(suite.passed_on_rerun):
            print("\t%3d - %s (Passed on the second run)" % (suite.numbers[name], name))
    if suite.failed:
        print("\nThe following tests FAILED:")
        for number, name, why in sorted(suite.failed):
            print("\t%3d - %s (%s)" % (number, name, why))
        print("Errors while running the suite")
    sys.stdout.flush()
    return 1 if failed or total == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
