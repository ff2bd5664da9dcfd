#!/usr/bin/env python3
"""View navigation in the real program, as the screen shows it.

usage: navigate_screenshot.py WINERUN PROBE_EXE PROBE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) opens the fixture
scene in a private copy of Lumo and prints the perspective view's client
area.  This script has the probe make that view active and then, with
messages to the program's windows only, zoom it to the scene's extents, take
one wheel step, pan it and rotate it by drags and undo the view three times.
Each step must change what the view shows, and the undos must bring the
framing of the zoom extents back.  Then the region edit: the toolbar's
Region render type and the render button show the region's frame and an OK
button in the view's lower right corner and disable the command panel; a
drag moves the frame; Escape during a drag ends the edit, takes the button
and the frame away and enables the panel again.  Then the single-view
toggle shows the active view alone and, again, all four; a track view put
into the active slot changes it, and the toggle shows the track view alone
over the whole panel.  Throughout, the world axis tripod shows
in the view's lower left corner: at least two of its axes (the third may
point straight into the view) in their pure red, green or blue.  On a failure the capture is written to OUTPUT_DIR as
navigate_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (ask_probe, capture_when_still, changed_pixels, close_probe, colours, crop,  # noqa: E402
                        fail, read_until_ready, rect_of, running_probe, script_arguments, tell_probe)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 30
ACTUAL = "navigate_actual.png"
# A step that moves the view changes at least this many pixels of it.
MIN_CHANGED = 200
# Back at the framing, at most this share of the pixels may differ.
MAX_BACK_SHARE = 0.005
# The tripod stands 25 pixels in from the lower left corner, 25 long.
TRIPOD_SIDE = 60
AXIS_COLOURS = {"x": (255, 0, 0), "y": (0, 255, 0), "z": (0, 0, 255)}
MIN_AXIS_PIXELS = 5
# The region edit's OK button, in the view's lower right corner.
OK_SIZE = (40, 20)


def tripod_problem(image, view):
    corner = (view[0], view[3] - TRIPOD_SIDE, view[0] + TRIPOD_SIDE, view[3])
    found = colours(image, corner)
    shown = [name for name, rgb in AXIS_COLOURS.items() if found.get(rgb, 0) >= MIN_AXIS_PIXELS]
    if len(shown) < 2:
        return "the tripod shows only the axes %r in the lower left corner" % shown
    return None


def expect(answer, key, value, what):
    if answer.get(key) != value:
        fail("%s: %s is %r, not %r" % (what, key, answer.get(key), value))


def region_edit(probe, lines, view, width, before, still, out_dir):
    answer = ask_probe(probe, lines, "region", STEP_TIMEOUT_S, "the probe did not start the region edit")
    expect(answer, "panel", ["disabled"], "the region edit")
    if "ok" not in answer or answer["ok"] == ["none"]:
        fail("the region edit shows no OK button")
    ok = tuple(int(w) for w in answer["ok"])
    if (ok[2] - ok[0], ok[3] - ok[1]) != OK_SIZE or abs(ok[2] - view[2]) > 2 or abs(ok[3] - view[3]) > 2:
        fail("the OK button %r is not in the lower right corner of the view %r" % (ok, view))
    framed = still("the region edit")
    if len(changed_pixels(before, framed, width)) < MIN_CHANGED:
        fail("the region edit shows no frame", None, out_dir, ACTUAL)
    tell_probe(probe, lines, "regiondrag", STEP_TIMEOUT_S, "the probe did not drag the region")
    moved = still("the region drag")
    if len(changed_pixels(framed, moved, width)) < MIN_CHANGED:
        fail("the region drag did not move the frame", None, out_dir, ACTUAL)
    answer = ask_probe(probe, lines, "escape", STEP_TIMEOUT_S, "the probe did not end the region edit")
    expect(answer, "ok", ["none"], "after Escape")
    expect(answer, "panel", ["enabled"], "after Escape")
    after = still("the end of the region edit")
    if len(changed_pixels(before, after, width)) > MAX_BACK_SHARE * width * (view[3] - view[1]):
        fail("the region's frame stays after the edit ended", None, out_dir, ACTUAL)


def single_view_and_track_view(probe, lines, view):
    answer = ask_probe(probe, lines, "maximize", STEP_TIMEOUT_S, "the probe did not toggle the single view")
    expect(answer, "shown", ["1"], "the single view")
    answer = ask_probe(probe, lines, "maximize", STEP_TIMEOUT_S, "the probe did not toggle the single view back")
    expect(answer, "shown", ["4"], "the layout again")
    answer = ask_probe(probe, lines, "trackview", STEP_TIMEOUT_S, "the probe did not ask for a track view")
    if answer.get("hosted", ["none"]) == ["none"]:
        fail("no track view stands in the active slot")
    slot = tuple(int(w) for w in answer["hosted"])
    answer = ask_probe(probe, lines, "maximize", STEP_TIMEOUT_S, "the probe did not enlarge the track view")
    expect(answer, "shown", ["0"], "the track view alone")
    answer = ask_probe(probe, lines, "hosted", STEP_TIMEOUT_S, "the probe did not find the track view")
    alone = tuple(int(w) for w in answer.get("hosted", ["none"])) if answer.get("hosted") != ["none"] else None
    if not alone or (alone[2] - alone[0]) <= (slot[2] - slot[0]):
        fail("the track view %r did not grow from %r when enlarged" % (alone, slot))


def main():
    winerun, probe_exe, probe_name, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE", "PROBE"])
    with running_probe(winerun, probe_exe, [probe_name]) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no perspective view")
        views = [rect_of(words) for words in found if words[0] == "view"]
        if len(views) != 1:
            fail("expected one view line, got %r" % found)
        view = views[0]
        width = view[2] - view[0]
        region = lambda image: crop(image, view)  # noqa: E731

        def still(what):
            return region(capture_when_still(region, lambda image: tripod_problem(image, view),
                                             "the view never stopped changing after " + what, out_dir, ACTUAL))

        def step(command, what, since):
            tell_probe(probe, lines, command, STEP_TIMEOUT_S, "the probe did not " + what)
            now = still(what)
            changed = len(changed_pixels(since, now, width))
            if changed < MIN_CHANGED:
                fail("%s changed only %d pixels of the view" % (what, changed), None, out_dir, ACTUAL)
            return now

        tell_probe(probe, lines, "click", STEP_TIMEOUT_S, "the probe did not click the view")
        start = still("the click")
        framed = step("extents", "zoom extents", start)
        stepped = step("wheel", "the wheel step", framed)
        panned = step("pan", "the pan drag", stepped)
        step("rotate", "the rotate drag", panned)
        for what in ("the rotation", "the pan", "the wheel step"):
            tell_probe(probe, lines, "undo", STEP_TIMEOUT_S, "the probe did not undo " + what)
        back = still("the three undos")
        differ = len(changed_pixels(framed, back, width))
        if differ > MAX_BACK_SHARE * width * (view[3] - view[1]):
            fail("after the undos %d pixels differ from the zoom extents" % differ, None, out_dir, ACTUAL)
        region_edit(probe, lines, view, width, back, still, out_dir)
        single_view_and_track_view(probe, lines, view)
        close_probe(probe, lines)
    print("navigate: zoom extents, the wheel, a pan and a rotate drag move the view; undo brings the framing back;"
          " the tripod shows throughout; the region edit shows its frame and OK button, moves and ends; the"
          " single-view toggle shows one view, then four, and a track view alone")
    return 0


if __name__ == "__main__":
    sys.exit(main())
