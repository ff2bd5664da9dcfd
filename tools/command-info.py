#!/usr/bin/env python3
"""Prints every table's row for a main window command, or checks that the
tables agree with each other.

usage: command-info.py [--root DIR] ID|NAME
       command-info.py [--root DIR] --check

A command of the main window is described by many tables, each kept where
its owner reads it: the dispatcher's rows (the handler), the main UI
table's descriptions (its texts), its checked, enabled and visible rows,
the UI extension's command table (menu texts the descriptions lack), the
menu help ids, the script indexes, the menu file, the viewport menu, the
main toolbar, and the accelerator tables.  This script reads them from the
sources with plain text parsing (no compiler) and prints one block per
table, each row with its file and line.  NAME finds the commands whose
menu text, toolbar tip or handler is NAME ('&' and a trailing "..." left
out, any case).  An id or name no table knows: a message and exit code 1.

--check reports, one line each with its file and line, a command placed on
the main menu, the viewport menu or a key without a row the dispatcher
runs, a row of a secondary table (states, descriptions, help ids, script
indexes, the UI extension's commands) for a command the dispatcher does not
know, a UI extension toolbar button that is not the toolbar's button at
its index, an id twice in one table, a key twice in one accelerator table, a
string id twice in one module, a menu item without a text, a viewport menu
item without a description, and a description whose text is not in the
default module; exit code 1 when it reports one.  The commands the tables
name on purpose without a row are listed in ROWLESS below.
"""
import bisect
import os
import re
import sys

# ---- reading C++ and resource scripts ----

NUMBER_RE = re.compile(r"^(?:0[xX][0-9a-fA-F]+|-?\d+)[uUlL]*$")
CONST_RE = re.compile(r"\b(?:constexpr|const)\s+(?:static\s+)?(?:unsigned\s+)?(?:int|UINT|WORD|DWORD|LONG|long)\s+"
                      r"(\w+)\s*=\s*(0[xX][0-9a-fA-F]+|-?\d+)\s*;")
DEFINE_RE = re.compile(r"^\s*#\s*define\s+(\w+)\s+\(?\s*(0[xX][0-9a-fA-F]+|-?\d+)\s*\)?\s*(?://.*)?$", re.M)
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def to_int(text):
    text = text.rstrip("uUlL")
    return int(text, 16) if text.lower().startswith("0x") else int(text)


def blank_comments(text):
    """The text with its comments turned into spaces (lines kept)."""
    def blank(match):
        found = match.group(0)
        return found if found[0] in "\"'" else re.sub(r"[^\n]", " ", found)
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', blank, text, flags=re.S)


class Source:
    """One file of the tree: its text, the text without comments, and the
    line of an offset."""

    def __init__(self, root, path):
        self.path = path
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            self.text = f.read()
        self.code = blank_comments(self.text)
        self.starts = [0] + [m.end() for m in re.finditer("\n", self.text)]

    def line(self, offset):
        return bisect.bisect_right(self.starts, offset)

    def span(self, start, end):
        """The source text from start to end, its whitespace collapsed."""
        return " ".join(self.text[start:end].split())


def split_top(code, start, end):
    """(offset, text) of each comma-separated item of code[start:end] at
    nesting depth 0, surrounding space left out."""
    items, depth, begin, i = [], 0, start, start
    while i < end:
        c = code[i]
        if c in "\"'":
            close = code.find(c, i + 1)
            while close > 0 and code[close - 1] == "\\":
                close = code.find(c, close + 1)
            i = close + 1
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 0:
            items.append((begin, i))
            begin = i + 1
        i += 1
    items.append((begin, end))
    found = []
    for a, b in items:
        text = code[a:b]
        if text.strip():
            found.append((a + len(text) - len(text.lstrip()), text.strip()))
    return found


def matching(code, open_at):
    """The offset of the brace that closes the one at open_at."""
    depth = 0
    for i in range(open_at, len(code)):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                return i
    raise ValueError("unbalanced braces")


def initializer(source, name):
    """(open, close) offsets of the braces of `name[] = {...}` or
    `name = {...}`; None when the file has no such definition."""
    match = re.search(r"\b" + re.escape(name) + r"\s*(?:\[[^\]]*\])?\s*=\s*\{", source.code)
    if not match:
        return None
    open_at = match.end() - 1
    return open_at, matching(source.code, open_at)


class Tree:
    def __init__(self, root):
        self.root = root
        self.sources = {}
        self.constants_of = {}

    def exists(self, path):
        return os.path.exists(os.path.join(self.root, path))

    def source(self, path):
        if path not in self.sources:
            self.sources[path] = Source(self.root, path)
        return self.sources[path]

    def constants(self, path, seen=None):
        """The numeric constants a file defines and those of the project
        headers it includes."""
        if path in self.constants_of:
            return self.constants_of[path]
        seen = seen if seen is not None else set()
        seen.add(path)
        values = {}
        source = self.source(path)
        for kind, included in INCLUDE_RE.findall(source.code):
            candidates = [os.path.normpath(os.path.join(os.path.dirname(path), included))]
            if kind == "<":
                candidates[:0] = [included, "platform/" + included]
            for candidate in candidates:
                if candidate not in seen and self.exists(candidate) and not candidate.endswith(".rc"):
                    values.update(self.constants(candidate, seen))
                    break
        for name, value in DEFINE_RE.findall(source.code) + CONST_RE.findall(source.code):
            values[name] = to_int(value)
        self.constants_of[path] = values
        return values

    def value(self, path, token):
        """The number a token names in a file: a literal, a constant, or a
        qualified constant; None for anything else."""
        token = token.strip()
        if NUMBER_RE.match(token):
            return to_int(token)
        return self.constants(path).get(token.split("::")[-1])


class Row:
    """One row of one table for one command (or a range of commands)."""

    def __init__(self, first, last, path, line, text):
        self.first, self.last, self.path, self.line, self.text = first, last, path, line, text

    def covers(self, command):
        return self.first <= command <= self.last

    def where(self):
        return "%s:%d" % (self.path, self.line)


def struct_rows(tree, path, name, first_field=0, last_field=None, single=False):
    """A row per element of an array of structs (or of one struct): ids
    from the given fields (the last one when the row is a range), the
    element's own text."""
    source = tree.source(path)
    span = initializer(source, name)
    if not span:
        return []
    rows = []
    items = [(span[0], "{")] if single else split_top(source.code, span[0] + 1, span[1])
    for offset, item in items:
        if not item.startswith("{"):
            continue
        close = matching(source.code, offset)
        fields = [text for _, text in split_top(source.code, offset + 1, close)]
        first = tree.value(path, fields[first_field])
        last = tree.value(path, fields[last_field]) if last_field is not None else first
        if first is None or last is None:
            continue
        row = Row(first, last, path, source.line(offset), source.span(offset, close + 1))
        row.fields = fields
        rows.append(row)
    return rows


def flat_numbers(tree, path, name):
    """(position, value, line) of each number of a flat int array."""
    source = tree.source(path)
    span = initializer(source, name)
    if not span:
        return []
    return [(i, tree.value(path, text), source.line(offset))
            for i, (offset, text) in enumerate(split_top(source.code, span[0] + 1, span[1]))]


# ---- resource scripts ----

STRING_RE = re.compile(r'^\s*(\w+)\s*,?\s*"((?:[^"\\]|\\.|"")*)"', re.M)
ACCEL_KEY_RE = re.compile(r'^\s*("[^"]*"|\w+)\s*,\s*(\w+)\s*,(.*)$')
MENUITEM_RE = re.compile(r'^\s*MENUITEM\s+"((?:[^"]|"")*)"\s*,\s*(\w+)', re.M)


class ResourceModule:
    """The strings, accelerator tables and menu items of one module's
    resource scripts (a script and those it includes)."""

    def __init__(self, tree, label, script):
        self.label = label
        self.strings = {}
        self.accelerators = []  # (table id, key, command, Row)
        self.menu_items = []  # (menu id, text, Row)
        self.duplicate_strings = []
        self._read(tree, script, set())

    def _read(self, tree, path, seen):
        seen.add(path)
        source = tree.source(path)
        for kind, included in INCLUDE_RE.findall(source.code):
            candidate = os.path.normpath(os.path.join(os.path.dirname(path), included))
            if kind == '"' and candidate.endswith(".rc") and candidate not in seen and tree.exists(candidate):
                self._read(tree, candidate, seen)
        for block in re.finditer(r"^\s*STRINGTABLE\b.*?^\s*BEGIN\b(.*?)^\s*END\b", source.code, re.S | re.M):
            for match in STRING_RE.finditer(block.group(1)):
                rid = tree.value(path, match.group(1))
                if rid is None:
                    continue
                row = Row(rid, rid, path, source.line(block.start(1) + match.start(1)), match.group(2))
                if rid in self.strings:
                    self.duplicate_strings.append(row)
                self.strings[rid] = row
        for block in re.finditer(r"^\s*(\w+)\s+ACCELERATORS\b.*?^\s*BEGIN\b(.*?)^\s*END\b", source.code, re.S | re.M):
            table = tree.value(path, block.group(1))
            offset = block.start(2)
            for text in block.group(2).split("\n"):
                match = ACCEL_KEY_RE.match(text)
                command = tree.value(path, match.group(2)) if match else None
                if command is not None:
                    flags = [f.strip() for f in match.group(3).split(",")]
                    key = "+".join([f.title() for f in ("CONTROL", "ALT", "SHIFT") if f in flags] +
                                   [match.group(1).strip('"')])
                    row = Row(command, command, path, source.line(offset), "%s  (%s)" % (key, " ".join(text.split())))
                    self.accelerators.append((table, key, command, row))
                offset += len(text) + 1
        menus = [(m.start(), m.group(1)) for m in re.finditer(r"^\s*(\w+)\s+MENU(?:EX)?\b", source.code, re.M)]
        for match in MENUITEM_RE.finditer(source.code):
            command = tree.value(path, match.group(2))
            if command is None:
                continue
            owner = [name for start, name in menus if start < match.start()]
            menu = tree.value(path, owner[-1]) if owner else None
            row = Row(command, command, path, source.line(match.start()), '"%s"' % match.group(1))
            self.menu_items.append((menu, match.group(1), row))


# ---- the tables ----

APP_ROWS = "app/commands/AppCommands.cpp"
VIEW_ROWS = "app/commands/ViewCommands.cpp"
STATES = "app/actions/MainUIStates.cpp"
DESCRIPTIONS = "app/actions/MainUIDescriptions.cpp"
UI_TABLE = "app/actions/MainUITable.cpp"
HELP = "app/MainWindowMessages.cpp"
INDEXES = "app/MainCommandIndexes.cpp"
EXTENSION = "app/UIExtension.cpp"
MENU_FILE = "app/KivMenu.mnu"
DEFAULT_MENU = "platform/listro/DefaultLayout.cpp"
PANELS = "app/MainPanels.cpp"
TOOLBAR = "status/MainToolbar.cpp"
TRACK_VIEW = "animation/TrackViewCommands.cpp"
PROGRAM_SCRIPT = "app/lumo.rc"
MODULE_DIR = "platform/lexari/modules"

MAIN_UI_TABLE = 0
MAIN_ACCEL = 103
FALLBACK_ACCEL = 451


# Commands that the fixed tables name but that the main window runs nothing
# for, and why.  The check keeps this list honest: a command listed here
# that gains a row is reported.
ROWLESS = {
    59227: "the snap override menu: the main UI table fills it when it opens",
    59228: "the sub-object level menu: the main UI table fills it when it opens",
    40720: "a described action the main window does not run",
    333: "a described action the main window does not run",
    40353: "a described action (Ctrl+Alt+Space) the main window does not run",
    219: "a key (Shift+F) and a script index the main window does not run",
    40224: "a key (M) the main window does not run; the status panel's button of the same id",
    40690: "a key (Ctrl+Shift+M) the main window does not run",
    40174: "a script index the main window does not run",
    40110: "a UI extension command without a menu item",
    40111: "a UI extension command without a menu item",
    40027: "a UI extension command and menu help id; the main window does not run it",
    40079: "a menu help id of a command no menu holds",
    40080: "a menu help id of a command no menu holds",
    40031: "a menu help id of a command no menu holds",
    40032: "a menu help id of a command no menu holds",
}


def strip_text(text):
    """A menu text as a name: no '&', no trailing dots, any case."""
    return text.replace("&", "").strip().rstrip(".").strip().lower()


class Tables:
    def __init__(self, root):
        tree = self.tree = Tree(root)
        self.handlers = struct_rows(tree, APP_ROWS, "kAppCommandRows", 0, 1) + \
            struct_rows(tree, VIEW_ROWS, "kViewCommandRows", 0, 1)
        self.handler_sites = {}
        for name in sorted(os.listdir(os.path.join(root, "app/commands"))):
            if name.endswith(".cpp"):
                path = "app/commands/" + name
                source = tree.source(path)
                for match in re.finditer(r"^(?:static\s+)?LRESULT\s+(\w+)\s*\(", source.code, re.M):
                    self.handler_sites.setdefault(match.group(1), "%s:%d" % (path, source.line(match.start())))
        self.checked = struct_rows(tree, STATES, "kCheckedRows", 0, 1)
        self.enabled = struct_rows(tree, STATES, "kEnabledRows", 0, 1)
        self.visible = struct_rows(tree, STATES, "kVisibleRows", 0, 1)
        self.lock_greyed = self._flat_rows(STATES, "kSelectionLockCommands", "greyed while the selection is locked")
        self.descriptions = struct_rows(tree, DESCRIPTIONS, "kMainUIDescriptions")
        self.icons = struct_rows(tree, UI_TABLE, "kCommandIcons")
        self.help = []
        pairs = flat_numbers(tree, HELP, "kMenuHelpTable")
        for (_, command, line), (_, help_id, _) in zip(pairs[0::2], pairs[1::2]):
            # The end pair (0, help id) answers every command not listed.
            if command == 0:
                continue
            self.help.append(Row(command, command, HELP, line, "help id %d" % help_id))
        self.script_indexes = []
        for index, command, line in flat_numbers(tree, INDEXES, "kMainCommandIds"):
            if command is not None and command >= 0:
                self.script_indexes.append(Row(command, command, INDEXES, line, "index %d" % index))
        for row in struct_rows(tree, INDEXES, "kSharedIndexes"):
            row.text = "index %s (shared with another id of the command)  %s" % (row.fields[1], row.text)
            self.script_indexes.append(row)
        self.unrecorded = self._flat_rows(INDEXES, "kUnrecordedCommands", "runs by its index but no recording names it")
        self.extension = struct_rows(tree, EXTENSION, "kCommandIndexes", 1)
        for row in self.extension:
            row.index = tree.value(EXTENSION, row.fields[0])
            row.menu_text = None if row.fields[2] == "nullptr" else row.fields[2].strip('"')
        self.extension_buttons = []
        for index, command, line in flat_numbers(tree, EXTENSION, "kToolbarCommands"):
            row = Row(command, command, EXTENSION, line, "button %d" % index)
            row.index = index
            self.extension_buttons.append(row)
        self.menu = self._menu_file()
        self.default_menu = self._default_menu()
        self.viewport_menu = self._viewport_menu()
        self.toolbar = []
        for index, row in enumerate(struct_rows(tree, TOOLBAR, "kLayout")):
            row.index = index
            if row.first:
                row.text = "layout index %d, help id %s  %s" % (index, row.fields[1], row.text)
                self.toolbar.append(row)
        for row in struct_rows(tree, TOOLBAR, "kSchematic", single=True):
            row.text = "help id %s  %s" % (row.fields[1], row.text)
            self.toolbar.append(row)
        self.forwarded = self._flat_rows(TRACK_VIEW, "kForwardedCommands",
                                         "Track View sends this key's command on to the main window")
        self.program = ResourceModule(tree, "program (Lumo.exe)", PROGRAM_SCRIPT)
        self.modules = [self.program]
        for name in sorted(os.listdir(os.path.join(root, MODULE_DIR))):
            folder = os.path.join(MODULE_DIR, name)
            scripts = [f for f in sorted(os.listdir(os.path.join(root, folder))) if re.match(r"LumoRes\d*\.rc$", f)]
            if scripts:
                module = ResourceModule(tree, "module %s (%s)" % (name, scripts[0][:-3] + ".dll"),
                                        os.path.join(folder, scripts[0]))
                module.name = name
                self.modules.append(module)
        self.default = next(m for m in self.modules if getattr(m, "name", "") == "default")

    def _flat_rows(self, path, name, text):
        return [Row(command, command, path, line, text) for _, command, line in flat_numbers(self.tree, path, name)
                if command is not None]

    def _menu_file(self):
        rows, titles = [], []
        source = self.tree.source(MENU_FILE)
        for number, text in enumerate(source.text.split("\n"), 1):
            words = text.split()
            if not words or words[0].startswith(";"):
                continue
            if words[0] == "menu":
                titles.append(text.split(None, 1)[1].strip())
            elif words[0] == "end" and titles:
                titles.pop()
            elif words[0] == "item" and len(words) >= 3:
                command = int(words[2])
                row = Row(command, command, MENU_FILE, number,
                          " > ".join(titles) + ("  (action table %s)" % words[1]))
                row.table = int(words[1])
                rows.append(row)
            elif words[0] == "separator":
                rows.append(Row(0, 0, MENU_FILE, number, "separator"))
        return rows

    def _default_menu(self):
        """The built-in menu's ids in order, each with its line (literal
        ids, and the recent files' loop over two constants)."""
        rows = []
        source = self.tree.source(DEFAULT_MENU)
        start = max(source.code.find("FileMenu()\n{"), 0)
        for match in re.finditer(r"for \(int id = (\w+); id <= (\w+);|\b(\w+)\b", source.code[start:]):
            offset = start + match.start()
            if match.group(1):
                first = self.tree.value(DEFAULT_MENU, match.group(1))
                last = self.tree.value(DEFAULT_MENU, match.group(2))
                for command in range(first, last + 1):
                    rows.append(Row(command, command, DEFAULT_MENU, source.line(offset), "built-in menu"))
                continue
            word = match.group(3)
            if NUMBER_RE.match(word) or word == "kSep":
                value = self.tree.value(DEFAULT_MENU, word)
                rows.append(Row(value, value, DEFAULT_MENU, source.line(offset), "built-in menu"))
        return rows

    def _viewport_menu(self):
        rows = []
        source = self.tree.source(PANELS)
        for match in re.finditer(r"RegisterActionMenuContext\((\w+),\s*(\w+),\s*\{([^}]*)\}", source.code):
            # Other tables' menus run their own commands.
            if self.tree.value(PANELS, match.group(2)) != MAIN_UI_TABLE:
                continue
            for offset, text in split_top(source.code, match.start(3), match.end(3)):
                command = self.tree.value(PANELS, text)
                if command is not None:
                    rows.append(Row(command, command, PANELS, source.line(offset),
                                    "viewport right-click menu (menu context %s)" % self.tree.value(PANELS,
                                                                                                    match.group(1))))
        return rows

    # ---- what a command is called ----

    def description_of(self, command):
        return next((row for row in self.descriptions if row.first == command), None)

    def string(self, module, rid):
        row = module.strings.get(self.tree.value(DESCRIPTIONS, rid) if isinstance(rid, str) else rid)
        return row

    def menu_text(self, command):
        """(text, where it comes from) of the command's menu item."""
        description = self.description_of(command)
        if description:
            name = self.string(self.default, description.fields[2])
            if name:
                return name.text, "the description's short name, string %s of the default module (%s)" % (
                    description.fields[2], name.where())
        for row in self.extension:
            if row.first == command and row.menu_text:
                return row.menu_text, "the UI extension's command table (%s)" % row.where()
        return None, None

    def display_name(self, command):
        """The menu text, else the toolbar tip, else the handler."""
        text, _ = self.menu_text(command)
        if text:
            return text
        if any(row.first == command for row in self.toolbar + self.extension_buttons):
            tip = self.program.strings.get(command)
            if tip:
                return tip.text.split("|")[0]
        handler = next((row.fields[2] for row in self.handlers if row.covers(command)), None)
        return handler or "no name"

    def names(self, command):
        names = set()
        text, _ = self.menu_text(command)
        if text:
            names.add(strip_text(text))
        for row in self.handlers:
            if row.covers(command):
                handler = row.fields[2]
                names.update({handler.lower(), handler[2:].lower() if handler.startswith("On") else handler.lower()})
        if any(row.first == command for row in self.toolbar + self.extension_buttons):
            tip = self.program.strings.get(command)
            if tip:
                names.add(strip_text(tip.text.split("|")[0]))
        return names

    def known(self):
        commands = set()
        for rows in (self.descriptions, self.extension, self.help, self.script_indexes, self.menu, self.toolbar,
                     self.viewport_menu, self.checked, self.enabled, self.visible):
            for row in rows:
                commands.update(range(row.first, row.last + 1))
        for row in self.handlers:
            commands.update(range(row.first, row.last + 1))
        for table, _, command, _ in self.accelerators(MAIN_ACCEL) + self.accelerators(FALLBACK_ACCEL):
            commands.add(command)
        commands.discard(0)
        return commands

    def accelerators(self, table):
        module = self.program if table == FALLBACK_ACCEL else self.default
        return [entry for entry in module.accelerators if entry[0] == table]


# ---- printing one command ----


def block(title, rows, command, describe=None):
    lines = ["", title]
    for row in rows:
        if row.covers(command):
            lines.append("  %s: %s" % (row.where(), row.text))
            if describe:
                lines.extend("    " + text for text in describe(row))
    if len(lines) == 2:
        lines.append("  (none)")
    return lines


def report(tables, command):
    out = ["command %d" % command]
    text, origin = tables.menu_text(command)
    if text:
        out.append("menu text: %s  (from %s)" % (text, origin))
    else:
        out.append("menu text: (none)")

    def handler_site(row):
        site = tables.handler_sites.get(row.fields[2])
        return ["%s is defined at %s" % (row.fields[2], site)] if site else []

    out += block("handler (the dispatcher's command rows; the first row that covers the id runs)",
                 tables.handlers, command, handler_site)
    if command in ROWLESS:
        out.append("  no row on purpose: %s" % ROWLESS[command])
    out += block("enabled (MainUIStates.cpp; a command without a row is enabled)", tables.enabled, command)
    out += block("greyed by the selection lock", tables.lock_greyed, command)
    out += block("checked (MainUIStates.cpp; a command without a row is unchecked)", tables.checked, command)
    out += block("visible (MainUIStates.cpp; a command without a row is visible)", tables.visible, command)

    def strings(row):
        lines = []
        for label, rid in (("description", row.fields[1]), ("short name", row.fields[2]), ("group", row.fields[3])):
            found = tables.string(tables.default, rid)
            lines.append("%s %s: %s" % (label, rid, '"%s" (%s)' % (found.text, found.where()) if found
                                        else "not in the default module"))
        return lines

    out += block("main UI table description (action table 0: command, description, short name, group)",
                 tables.descriptions, command, strings)
    out += block("main UI table icon", tables.icons, command)
    own = []
    for module in tables.modules:
        row = module.strings.get(command)
        if row:
            own.append('  %s: "%s"  [%s]' % (row.where(), row.text, module.label))
    out += ["", "strings under the id itself (a toolbar button's tip; elsewhere maybe an unrelated string)"] + \
        (own or ["  (none)"])
    out += block("menu help id (F1 on the menu item)", tables.help, command)
    out += block("script index (scripts and the macro recorder)", tables.script_indexes, command)
    out += block("never recorded", tables.unrecorded, command)
    out += block("UI extension command index (index, command, menu text)", tables.extension, command)
    out += block("main menu (the shipped menu file)", [r for r in tables.menu if r.first], command)
    out += block("built-in main menu", [r for r in tables.default_menu if r.first], command)
    out += block("viewport menu", tables.viewport_menu, command)
    out += block("main toolbar", tables.toolbar, command)
    out += block("UI extension toolbar button", tables.extension_buttons, command)
    keys = block("keys (accelerator %d, the main UI table's)" % MAIN_ACCEL,
                 [row for _, _, _, row in tables.accelerators(MAIN_ACCEL)], command)
    if keys[-1] != "  (none)" and not tables.description_of(command):
        # A routed keystroke runs the table's item for the command, and the
        # table has an item only for a described command.
        keys.append("  the main UI table has no item for %d: these keys run nothing there and go on to "
                    "older tables and the fallback keys" % command)
    out += keys
    out += block("fallback keys (accelerator %d)" % FALLBACK_ACCEL,
                 [row for _, _, _, row in tables.accelerators(FALLBACK_ACCEL)], command)
    out += block("forwarded from Track View (its keys run the main window's command)", tables.forwarded, command)
    other = []
    for module in tables.modules:
        for table, _, cmd, row in module.accelerators:
            if cmd == command and table not in (MAIN_ACCEL, FALLBACK_ACCEL):
                other.append("  %s: accelerator %s: %s  [%s]" % (row.where(), table, row.text, module.label))
        for menu, _, row in module.menu_items:
            if row.first == command:
                other.append("  %s: menu %s: %s  [%s]" % (row.where(), menu, row.text, module.label))
    out += ["", "the same number in other windows' keys and menus (each window reads it its own way)"] + \
        (other or ["  (none)"])
    return out


def find_commands(tables, name):
    wanted = strip_text(name)
    known = sorted(tables.known())
    exact = [command for command in known if wanted in tables.names(command)]
    if exact:
        return exact, []
    near = [command for command in known if any(wanted in n for n in tables.names(command))]
    return [], near


# ---- the consistency check ----


def check(tables):
    problems = []

    def problem(row, text):
        problems.append("%s: %s" % (row.where(), text))

    def handled(command):
        return any(row.covers(command) for row in tables.handlers)

    def runs(command):
        return command in ROWLESS or handled(command)

    def no_twice(title, rows):
        seen = {}
        for row in rows:
            for command in range(row.first, row.last + 1):
                if command in seen:
                    problem(row, "%s: %d is already at %s" % (title, command, seen[command].where()))
                    break
            for command in range(row.first, row.last + 1):
                seen.setdefault(command, row)

    # A table renamed or moved would pass every check below unread.
    for rows, path, name in ((tables.handlers, APP_ROWS, "kAppCommandRows"), (tables.checked, STATES, "kCheckedRows"),
                             (tables.enabled, STATES, "kEnabledRows"), (tables.visible, STATES, "kVisibleRows"),
                             (tables.descriptions, DESCRIPTIONS, "kMainUIDescriptions"),
                             (tables.help, HELP, "kMenuHelpTable"), (tables.script_indexes, INDEXES, "kMainCommandIds"),
                             (tables.extension, EXTENSION, "kCommandIndexes"), (tables.menu, MENU_FILE, "items"),
                             (tables.viewport_menu, PANELS, "RegisterActionMenuContext"),
                             (tables.toolbar, TOOLBAR, "kLayout"),
                             (tables.accelerators(MAIN_ACCEL), "the default module", "accelerator 103")):
        if not rows:
            problems.append("%s: no %s read" % (path, name))
    if not any(row.path == VIEW_ROWS for row in tables.handlers):
        problems.append("%s: no kViewCommandRows read" % VIEW_ROWS)
    no_twice("command rows", tables.handlers)
    no_twice("checked rows", tables.checked)
    no_twice("enabled rows", tables.enabled)
    no_twice("visible rows", tables.visible)
    no_twice("descriptions", tables.descriptions)
    no_twice("menu help", tables.help)
    no_twice("script indexes", tables.script_indexes)
    no_twice("UI extension commands", tables.extension)
    no_twice("main menu", [row for row in tables.menu if row.first])
    no_twice("main toolbar", tables.toolbar)
    seen_index = {}
    for row in tables.extension:
        if row.index in seen_index:
            problem(row, "UI extension commands: index %d is already at %s" % (row.index, seen_index[row.index]))
        seen_index.setdefault(row.index, row.where())
    for module in tables.modules:
        for row in module.duplicate_strings:
            problem(row, "%s: string %d twice" % (module.label, row.first))
        keys = {}
        for table, key, _, row in module.accelerators:
            if (table, key) in keys:
                problem(row, "accelerator %s: %s is already at %s" % (table, key, keys[table, key]))
            keys.setdefault((table, key), row.where())

    placed = [(row, "main menu") for row in tables.menu if row.first and row.table == 0]
    placed += [(row, "viewport menu") for row in tables.viewport_menu]
    placed += [(row, "key of accelerator %d" % table) for table in (MAIN_ACCEL, FALLBACK_ACCEL)
               for _, _, _, row in tables.accelerators(table)]
    for row, where in placed:
        if not runs(row.first):
            problem(row, "%s %d has no command row" % (where, row.first))
    secondary = [(tables.checked, "checked row"), (tables.enabled, "enabled row"), (tables.visible, "visible row"),
                 (tables.descriptions, "description"), (tables.help, "menu help id"),
                 (tables.script_indexes, "script index"), (tables.extension, "UI extension command"),
                 (tables.lock_greyed, "selection lock row"), (tables.icons, "icon")]
    for rows, what in secondary:
        for row in rows:
            missing = [c for c in range(row.first, row.last + 1) if not runs(c)]
            if missing:
                problem(row, "%s for %s, which no command row runs" % (
                    what, ", ".join(str(c) for c in missing) if len(missing) < 4 else "%d-%d" % (row.first, row.last)))

    # The extension knows the toolbar's buttons by their layout index.
    buttons = {row.index: row for row in tables.extension_buttons}
    for row in tables.toolbar:
        other = buttons.get(getattr(row, "index", None))
        if other and other.first != row.first:
            problem(other, "UI extension button %d is %d, but the toolbar's layout index %d is %d (%s)" % (
                other.index, other.first, row.index, row.first, row.where()))
    for row in tables.descriptions:
        for rid in row.fields[1:4]:
            if not tables.string(tables.default, rid):
                problem(row, "description of %d: string %s is not in the default module" % (row.first, rid))
    for row in tables.menu:
        if row.first and row.table == 0 and not tables.menu_text(row.first)[0]:
            problem(row, "main menu %d has no text (no description, no UI extension text)" % row.first)
    for row in tables.viewport_menu:
        if not tables.description_of(row.first):
            problem(row, "viewport menu %d has no description, so the menu cannot run it" % row.first)
    for command, why in sorted(ROWLESS.items()):
        if handled(command):
            problems.append("%s: %d is listed as having no command row (%s), but it has one" % (
                "tools/command-info.py", command, why))
    return problems


def main(argv):
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = list(argv)
    if len(args) >= 2 and args[0] == "--root":
        root = args[1]
        args = args[2:]
    if len(args) != 1:
        sys.stderr.write(__doc__)
        return 2
    tables = Tables(root)
    if args[0] == "--check":
        problems = check(tables)
        for text in problems:
            print(text)
        print("command-info: %d commands, %d problems" % (len(tables.known()), len(problems)))
        return 1 if problems else 0
    if NUMBER_RE.match(args[0]):
        commands = [to_int(args[0])]
        if commands[0] not in tables.known():
            print("command-info: no table has a row for command %s" % args[0])
            return 1
    else:
        commands, near = find_commands(tables, args[0])
        if not commands:
            print("command-info: no command is called \"%s\"" % args[0])
            if near:
                print("commands whose name holds it: " + ", ".join(
                    "%d (%s)" % (c, tables.display_name(c)) for c in near))
            return 1
    for i, command in enumerate(commands):
        if i:
            print("\n" + "=" * 72 + "\n")
        print("\n".join(report(tables, command)))
    if not NUMBER_RE.match(args[0]):
        wanted = strip_text(args[0])
        others = [c for c in sorted(tables.known()) if c not in commands and any(wanted in n for n in tables.names(c))]
        if others:
            print("\nother commands whose name holds \"%s\": %s" % (args[0], ", ".join(
                "%d (%s)" % (c, tables.display_name(c)) for c in others)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
