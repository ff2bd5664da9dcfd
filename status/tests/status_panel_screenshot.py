#!/usr/bin/env python3
"""Looks at the real program's status panel as a user would.

usage: status_panel_screenshot.py WINERUN PROBE_EXE [OUTPUT_DIR]

The probe (a Win32 helper run in the build's Wine prefix) starts a private
copy of Lumo and prints the status panel's rectangle and each of its
buttons', and the prompt line's and the selection text's.  This script
checks that every button shows its picture (dark strokes on the panel's
face, none left blank), that the prompt's text is drawn whole in its field
(a sentence's width of strokes, with room left after them; the selection
text's too, when there is one), and that the angle snap command checks its
button on screen and a
second one gives the picture back.  Tools > Display Floater, posted twice,
opens one floater, drawn light over what was there, each command button of
its first page showing its text.  Text is never compared: fonts differ
between machines.  On a failure the capture is written to OUTPUT_DIR as
status_panel_actual.png.
"""
import os
import sys

# The shared screenshot helpers, without leaving a compiled copy beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
from screenshot import (capture, capture_when_still, changed_pixels, close_probe, colours, crop, fail,  # noqa: E402
                        read_until_ready, rect_of, running_probe, script_arguments)

READY_TIMEOUT_S = 120
STEP_TIMEOUT_S = 30
ANGLE_BUTTON = 40074
# A picture's strokes cover at least this many dark pixels inside a
# button's edges (this many pixels in from its rectangle).
MIN_INK_PIXELS = 6
EDGE = 3
INK_LEVEL = 90
# A checked button looks unlike an unchecked one in more pixels than this;
# a picture brought back differs in no more than a few.
MIN_CHECK_PIXELS = 20
MAX_STRAY_PIXELS = 4
ACTUAL = "status_panel_actual.png"
PROMPT_FIELD = 7
# A prompt is a sentence: its strokes span at least this many pixels.  A
# text cut at the field's end (or shortened with "...") runs up to it; a
# whole one leaves at least this much room.
MIN_PROMPT_INK = 100
MIN_ROOM_AFTER = 6
# The display floater's command buttons on its first page; the level of a
# light (face-coloured) pixel; and the level under which a pixel belongs to
# a text, greyed ones too (a fresh scene leaves the commands disabled).
FLOATER_BUTTONS = 10
LIGHT_LEVEL = 150
GREYED_TEXT_LEVEL = 200


def ink(image, level=INK_LEVEL):
    """The pixels of a crop darker than `level`."""
    data = image[2] if isinstance(image, tuple) else image
    return sum(1 for i in range(0, len(data), 3) if max(data[i:i + 3]) < level)


def inside(rect):
    left, top, right, bottom = rect
    return (left + EDGE, top + EDGE, right - EDGE, bottom - EDGE)


def differing(a, b):
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])


def ink_columns(data, width):
    """The first and last columns of a crop `width` pixels wide holding a
    dark pixel, or None."""
    height = len(data) // (3 * width)
    columns = [x for x in range(width)
               if any(max(data[(y * width + x) * 3:(y * width + x) * 3 + 3]) < INK_LEVEL for y in range(height))]
    return (columns[0], columns[-1]) if columns else None


def texts_whole(fields):
    """A check that the prompt shows a sentence and each field's text ends
    before the field does."""
    def check(image):
        for field, rect in fields.items():
            width = rect[2] - rect[0] - 2 * EDGE
            ink = ink_columns(crop(image, inside(rect)), width)
            if ink is None:
                if field == PROMPT_FIELD:
                    return "the prompt line shows no text"
                continue
            first, last = ink
            if field == PROMPT_FIELD and last - first + 1 < MIN_PROMPT_INK:
                return "the prompt line shows %d pixels of text in a field %d wide" % (last - first + 1, width)
            if width - 1 - last < MIN_ROOM_AFTER:
                return "the text of field %d runs to the field's end (%d wide): it is cut" % (field, width)
        return None
    return check


def floater_drawn(before, rect, buttons):
    """A check that the floater's place shows a new window, drawn light,
    and each of its buttons its text (greyed or not)."""
    def check(image):
        width = rect[2] - rect[0]
        area = width * (rect[3] - rect[1])
        changed = len(changed_pixels(crop(before, rect), crop(image, rect), width))
        if changed * 2 < area:
            return "the floater's place looks as before it opened (%d of %d pixels changed)" % (changed, area)
        light = sum(n for c, n in colours(image, rect).items() if min(c) >= LIGHT_LEVEL)
        if light * 2 < area:
            return "the floater is not drawn light (%d of %d pixels)" % (light, area)
        blank = [b for b in buttons if ink(crop(image, inside(b)), GREYED_TEXT_LEVEL) < MIN_INK_PIXELS]
        return "floater buttons without their text: %r" % blank if blank else None
    return check


def step(probe, lines, command):
    probe.stdin.write(command.encode() + b"\n")
    probe.stdin.flush()
    return read_until_ready(lines, STEP_TIMEOUT_S, "the probe did not answer %r" % command)


def main():
    winerun, probe_exe, out_dir = script_arguments(__doc__, ["WINERUN", "PROBE_EXE"])
    with running_probe(winerun, probe_exe) as (probe, lines):
        found = read_until_ready(lines, READY_TIMEOUT_S, "the probe found no status panel")
        panels = [rect_of(words) for words in found if words[0] == "panel"]
        buttons = {int(words[1]): rect_of(words[1:]) for words in found if words[0] == "button"}
        fields = {int(words[1]): rect_of(words[1:]) for words in found if words[0] == "field"}
        if len(panels) != 1 or len(buttons) < 9 or PROMPT_FIELD not in fields:
            fail("expected the panel, nine buttons and the prompt line, got %r" % found)
        panel = panels[0]
        region = lambda image: crop(image, panel)  # noqa: E731

        def pictures_shown(image):
            blank = [b for b, rect in buttons.items() if ink(crop(image, inside(rect))) < MIN_INK_PIXELS]
            return "buttons without their picture: %r" % blank if blank else None

        before = capture_when_still(region, pictures_shown, "the panel never stopped changing", out_dir, ACTUAL)
        capture_when_still(region, texts_whole(fields), "the panel never stopped changing", out_dir, ACTUAL)
        angle = buttons[ANGLE_BUTTON]
        unchecked = crop(before, angle)

        step(probe, lines, "angle")
        capture_when_still(region, lambda image: None if differing(unchecked, crop(image, angle)) >= MIN_CHECK_PIXELS
                           else "the angle snap command left its button as it was",
                           "the panel never stopped changing", out_dir, ACTUAL)
        step(probe, lines, "angle")
        capture_when_still(region, lambda image: None if differing(unchecked, crop(image, angle)) <= MAX_STRAY_PIXELS
                           else "the second angle snap command did not give the button's picture back",
                           "the panel never stopped changing", out_dir, ACTUAL)
        # One look before the floater opens: a blinking caret would keep the
        # whole screen from ever being still.
        screen = capture(compose=True)
        found = step(probe, lines, "floater")
        counts = [int(words[1]) for words in found if words[0] == "floaters"]
        floaters = [rect_of(words) for words in found if words[0] == "floater"]
        floater_buttons = [rect_of(words[1:]) for words in found if words[0] == "floaterbutton"]
        if counts != [1] or len(floaters) != 1 or len(floater_buttons) != FLOATER_BUTTONS:
            fail("expected one display floater and its %d buttons, got %r" % (FLOATER_BUTTONS, found))
        capture_when_still(lambda image: crop(image, floaters[0]), floater_drawn(screen, floaters[0], floater_buttons),
                           "the display floater never stopped changing", out_dir, ACTUAL, compose=True)
        close_probe(probe, lines)
    print("status panel: every button shows its picture; the prompt shows whole in its field; "
          "the angle snap command checks its button and unchecks it; the display floater opens once, "
          "drawn with its buttons' texts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
