#!/usr/bin/env python3
"""Switches the real program's command panel tasks as a user would.

usage: command_panel_screenshot.py WINERUN PROBE_EXE PROBE WNDCTL_EXE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) starts a private
copy of Lumo with a fresh ini file on the fixture scene, its bent box
selected, and prints its process id.  Only the Create task's window is made
at start: each other task's window is made by the first command that shows
it and then stays, hidden while another task shows.  This script posts the
main window's task commands 300-305 through wndctl, asks wndctl after each
for the task window of that command (its class, visibility and screen
rectangle) and for the others', and
after command 301 grabs the X screen with xwd and checks that the Modify
task's window is painted (not one colour throughout), that its stack list
holds two rows (the box's Test Bend and the box) and is painted, keeping
that picture as command_panel_stack.png in OUTPUT_DIR, and that the time
slider under the viewports is shown, 18 pixels high and painted; after
command 305 it reads the Utilities task's first two buttons, the test
utilities of its current set; after command 302 it reads the Hierarchy task's
first pivot button (the Pivot page opens first) and checks the task is
painted; after command 303 it reads the Motion task's "Parameters" header
button and checks the task is painted.  Back in the Create task it chooses the test
plug-ins' group in the group list, as a user would, and reads the first
class button's text: the test box class, and checks the task is painted.
Text is never compared: fonts differ between machines.  On a failure the
capture is written to OUTPUT_DIR as command_panel_actual.png.
"""
import os
import subprocess
import sys
import time

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture_when_still, close_probe, colours, convert_tool, crop, fail,  # noqa: E402
                        read_until_ready, running_probe, script_arguments)

READY_TIMEOUT_S = 120
SHOWN_TIMEOUT_S = 20
WM_COMMAND = 0x111
FIRST_TASK_COMMAND = 300
TASK_CLASSES = ["CreateTask", "ModifyTask", "HierarchyTask", "MotionTask", "DisplayTask", "UtilTask"]
# Modify first: the check of its picture; Create last: back where it began.
COMMAND_ORDER = [1, 2, 3, 4, 5, 0]
SLIDER_CLASS = "TimeSlider"
SLIDER_HEIGHT = 18
# A painted task shows its background and something else (its title, its
# pages): at least this many pixels differ from the most common colour.
MIN_OTHER_PIXELS = 40
# The Create task's group list, its first class button, and what the test
# plug-ins put there.
GROUP_LIST = 1062
FIRST_CLASS_BUTTON = 2000
TEST_GROUP = "Test Objects"
TEST_CLASS = "Test Box"
# The Hierarchy task opens its Pivot sub-panel first: its first mode button.
PIVOT_BUTTON = 1001
PIVOT_BUTTON_TEXT = "Affect Pivot Only"
# The Motion task's header: its first sub-panel button.
PARAMETERS_BUTTON = 1249
PARAMETERS_BUTTON_TEXT = "Parameters"
# The Modify task's stack list: the selected bent box's bend and the box.
STACK_LIST = 1689
STACK_ROWS = 2
# The Utilities task's first set buttons: the current set's test utilities.
FIRST_UTILITY_BUTTON = 1055
UTILITY_BUTTON_TEXTS = ["Test Utility", "Test Broken Utility"]


class WndCtl:
    """One wndctl process answering every request of the run (starting a
    Wine process per request costs most of this test's time)."""

    def __init__(self, winerun, wndctl_exe):
        self.process = subprocess.Popen([winerun, wndctl_exe, "serve"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, errors="replace", bufsize=1)

    def __call__(self, *args):
        """(exit code, printed text) of one request."""
        self.process.stdin.write("\t".join(str(a) for a in args) + "\n")
        self.process.stdin.flush()
        printed = []
        for line in self.process.stdout:
            line = line.rstrip("\r\n")
            if line.startswith("exit "):
                return int(line[5:]), "\n".join(printed).strip()
            printed.append(line)
        fail("wndctl ended while answering %r" % (args,))
        return None

    def close(self):
        self.process.stdin.close()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()


def task_window(wndctl, pid, class_name):
    """(visible, (left, top, right, bottom)) of the class's window, or None."""
    code, out = wndctl("child", pid, class_name)
    if code != 0:
        return None
    fields = dict(word.split("=", 1) for word in out.split())
    return fields["visible"] == "1", tuple(int(v) for v in fields["rect"].split(","))


def wait_shown(wndctl, pid, class_name):
    deadline = time.time() + SHOWN_TIMEOUT_S
    found = None
    while time.time() < deadline:
        found = task_window(wndctl, pid, class_name)
        if found and found[0]:
            return found[1]
        time.sleep(0.25)
    fail("the %s window is not shown after its command: %r" % (class_name, found))
    return None


def check_painted(image, rects):
    """None when each named rectangle shows more than one colour, else what is wrong."""
    for name, rect in rects:
        left, top, right, bottom = rect
        if right - left < 20 or bottom - top < 10:
            return "the %s window is too small to hold anything: %r" % (name, rect)
        counts = colours(image, rect)
        total = sum(counts.values())
        common, most = counts.most_common(1)[0]
        if total - most < MIN_OTHER_PIXELS:
            return "the %s window %r is one colour %r (%d of %d pixels)" % (name, rect, common, most, total)
    return None


def check_create_buttons(wndctl, pid, out_dir):
    """Chooses the test group in the Create task and reads its first button."""
    code, out = wndctl("choose", pid, "CreateTask", GROUP_LIST, TEST_GROUP)
    if code != 0:
        fail("the Create task's group list has no %r entry (%d): %s" % (TEST_GROUP, code, out))
    deadline = time.time() + SHOWN_TIMEOUT_S
    text = None
    while time.time() < deadline:
        code, text = wndctl("text", pid, "CreateTask", FIRST_CLASS_BUTTON)
        if code == 0 and text == TEST_CLASS:
            break
        time.sleep(0.25)
    if text != TEST_CLASS:
        fail("the Create task's first class button reads %r, not %r" % (text, TEST_CLASS))
    rect = wait_shown(wndctl, pid, "CreateTask")
    capture_when_still(lambda image: [crop(image, rect)], lambda image: check_painted(image, [("CreateTask", rect)]),
                       "the Create task never stopped changing", out_dir, "command_panel_actual.png")


def check_task_control(wndctl, pid, class_name, rect, control, expected, out_dir):
    """The task shows `control` reading `expected` and is painted."""
    deadline = time.time() + SHOWN_TIMEOUT_S
    text = None
    while time.time() < deadline:
        code, text = wndctl("text", pid, class_name, control)
        if code == 0 and text == expected:
            break
        time.sleep(0.25)
    if text != expected:
        fail("the %s's control %d reads %r, not %r" % (class_name, control, text, expected))
    capture_when_still(lambda image: [crop(image, rect)], lambda image: check_painted(image, [(class_name, rect)]),
                       "the %s never stopped changing" % class_name, out_dir, "command_panel_actual.png")


def keep(image, rect, out_dir, name):
    """Writes the rectangle of the image to out_dir/name (nothing without out_dir)."""
    if not out_dir:
        return
    left, top, right, bottom = rect
    header = b"P6\n%d %d\n255\n" % (right - left, bottom - top)
    subprocess.run([convert_tool(), "ppm:-", os.path.join(out_dir, name)], input=header + crop(image, rect),
                   check=False)


def check_stack_list(wndctl, pid, task_rect, slider_rect, out_dir):
    """The Modify task lists the bend and the box, and it, its list and the
    time slider are painted; the task's picture is kept."""
    deadline = time.time() + SHOWN_TIMEOUT_S
    fields = {}
    while time.time() < deadline:
        code, out = wndctl("rows", pid, "ModifyTask", STACK_LIST)
        fields = dict(word.split("=", 1) for word in out.split()) if code == 0 else {}
        if fields.get("count") == str(STACK_ROWS):
            break
        time.sleep(0.25)
    if fields.get("count") != str(STACK_ROWS):
        fail("the Modify task's stack list should hold %d rows: %r" % (STACK_ROWS, fields))
    list_rect = tuple(int(v) for v in fields["rect"].split(","))
    rects = [("ModifyTask", task_rect), ("stack list", list_rect), (SLIDER_CLASS, slider_rect)]
    image = capture_when_still(lambda image: [crop(image, r) for _, r in rects],
                               lambda image: check_painted(image, rects),
                               "the Modify task never stopped changing", out_dir, "command_panel_actual.png")
    keep(image, task_rect, out_dir, "command_panel_stack.png")


def check_utility_buttons(wndctl, pid):
    """The Utilities task shows the current set's utilities on its buttons."""
    for offset, expected in enumerate(UTILITY_BUTTON_TEXTS):
        deadline = time.time() + SHOWN_TIMEOUT_S
        text = None
        while time.time() < deadline:
            code, text = wndctl("text", pid, "UtilTask", FIRST_UTILITY_BUTTON + offset)
            if code == 0 and text == expected:
                break
            time.sleep(0.25)
        if text != expected:
            fail("the Utilities task's button %d reads %r, not %r" % (FIRST_UTILITY_BUTTON + offset, text, expected))


def main():
    winerun, probe_exe, probe_name, wndctl_exe, out_dir = script_arguments(
        __doc__, ["WINERUN", "PROBE_EXE", "PROBE", "WNDCTL_EXE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        wndctl = WndCtl(winerun, wndctl_exe)
        pids = [int(words[1]) for words in read_until_ready(lines, READY_TIMEOUT_S, "the probe started no program")
                if words[0] == "pid"]
        if not pids:
            fail("the probe printed no process id")
        pid = pids[-1]
        created = task_window(wndctl, pid, "CreateTask")
        if not created or not created[0]:
            fail("the Create task is not shown at start: %r" % (created,))
        slider = task_window(wndctl, pid, SLIDER_CLASS)
        if not slider or not slider[0] or slider[1][3] - slider[1][1] != SLIDER_HEIGHT:
            fail("the time slider should be shown and %d pixels high: %r" % (SLIDER_HEIGHT, slider))

        made = {"CreateTask"}
        for other in TASK_CLASSES[1:]:
            found = task_window(wndctl, pid, other)
            if found:
                fail("the %s window is made at start, before its task is shown: %r" % (other, found))
        for index in COMMAND_ORDER:
            class_name = TASK_CLASSES[index]
            code, out = wndctl("post", pid, WM_COMMAND, FIRST_TASK_COMMAND + index)
            if code != 0:
                fail("posting command %d failed: %s" % (FIRST_TASK_COMMAND + index, out))
            rect = wait_shown(wndctl, pid, class_name)
            made.add(class_name)
            for other in TASK_CLASSES:
                found = task_window(wndctl, pid, other)
                if other == class_name:
                    continue
                if (other in made and (not found or found[0])) or (other not in made and found):
                    fail("after command %d the %s window is %r" % (FIRST_TASK_COMMAND + index, other, found))
            if class_name == "HierarchyTask":
                check_task_control(wndctl, pid, class_name, rect, PIVOT_BUTTON, PIVOT_BUTTON_TEXT, out_dir)
            if class_name == "MotionTask":
                check_task_control(wndctl, pid, class_name, rect, PARAMETERS_BUTTON, PARAMETERS_BUTTON_TEXT, out_dir)
            if class_name == "ModifyTask":
                check_stack_list(wndctl, pid, rect, slider[1], out_dir)
            if class_name == "UtilTask":
                check_utility_buttons(wndctl, pid)
        check_create_buttons(wndctl, pid, out_dir)
        wndctl.close()
        close_probe(probe, lines)
    print("command panel: every task command shows its task; the Modify task lists the bend and the box and, "
          "with its list and the time slider, is painted; the Utilities task shows the test utilities' buttons; "
          "the Hierarchy task shows its Pivot page; the Motion task its header; the Create task shows the test classes' buttons")
    return 0


if __name__ == "__main__":
    sys.exit(main())
