#!/usr/bin/env python3
"""Checks that every resource the code loads by number from the resource
modules is in the module it is loaded from.

usage: check-resource-ids.py SOURCE_ROOT BIN_DIR [--list]

The script reads the program's own sources (test code, benchmarks and
third-party code left out) for the loads of menus, dialogs, strings,
bitmaps and cursors: the resource manager's getString and getCursor, the
Win32 loaders and the modal-question seam's dialog calls over an instance
from the resource manager's getHInst, functions that only pass their id
on to getString, and functions that load their id with LoadString from the
program's own instance (GetModuleHandle(nullptr)).  Each id and module index is resolved from the
constants the file and the project headers it includes define.  The ids
are then looked up in the resource directories of the built modules
(LumoRes.dll and LumoRes1-8.dll in BIN_DIR); a module index that is not
shipped answers the default module, as the resource manager does.

A load whose id or module is not a constant (a parameter, a table entry, an
id computed at run time) cannot be checked here; --list prints those sites
beside the checked ones.  Exit status 1 names every missing resource.
"""
import os
import re
import struct
import sys

MODULE_FILES = {0: "LumoRes.dll", 1: "LumoRes1.dll", 2: "LumoRes2.dll", 3: "LumoRes3.dll",
                5: "LumoRes5.dll", 6: "LumoRes6.dll", 8: "LumoRes8.dll"}
SKIPPED_DIRS = {"tests", "testing", "bench", "third_party", "build", ".git", "testsupport", "testplugins"}

RT_CURSOR, RT_BITMAP, RT_MENU, RT_DIALOG, RT_STRING, RT_GROUP_CURSOR = 1, 2, 4, 5, 6, 12
KIND_TYPES = {"menu": RT_MENU, "dialog": RT_DIALOG, "bitmap": RT_BITMAP, "cursor": RT_GROUP_CURSOR}

# ---- the resource directories of the built modules ----


def pe_resource_ids(path):
    """{type id: set of name ids} of a PE file's resource directory, and the
    set of string ids (block entries that are not empty)."""
    with open(path, "rb") as f:
        data = f.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    magic = struct.unpack_from("<H", data, pe + 24)[0]
    directories = pe + 24 + (96 if magic == 0x10B else 112)
    rsrc_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    table = pe + 24 + optional_size
    base = None
    for i in range(sections):
        _, vsize, va, _, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
        if va <= rsrc_rva < va + max(vsize, 1):
            base, delta = raw + (rsrc_rva - va), va - raw
    if base is None:
        return {}, set()

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", data, base + offset + 12)
        for k in range(named + numbered):
            name, target = struct.unpack_from("<II", data, base + offset + 16 + 8 * k)
            if not name & 0x80000000:
                yield name, target

    found, strings = {}, set()
    for type_id, type_target in entries(0):
        ids = found.setdefault(type_id, set())
        for name_id, name_target in entries(type_target & 0x7FFFFFFF):
            ids.add(name_id)
            if type_id != RT_STRING:
                continue
            for _, leaf in entries(name_target & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", data, base + leaf)
                pos, end = rva - delta, rva - delta + size
                for slot in range(16):
                    length = struct.unpack_from("<H", data, pos)[0]
                    if length:
                        strings.add((name_id - 1) * 16 + slot)
                    pos += 2 + 2 * length
                    if pos >= end:
                        break
    return found, strings


class Modules:
    def __init__(self, bin_dir):
        self.content = {}
        for index, name in MODULE_FILES.items():
            path = os.path.join(bin_dir, name)
            if not os.path.exists(path):
                sys.exit("check-resource-ids: %s is not built" % path)
            self.content[index] = pe_resource_ids(path)
        path = os.path.join(bin_dir, "Lumo.exe")
        if not os.path.exists(path):
            sys.exit("check-resource-ids: %s is not built" % path)
        self.content[OWN_MODULE] = pe_resource_ids(path)

    def has(self, kind, module, rid):
        found, strings = self.content.get(module, self.content[0])
        if kind == "string":
            return rid in strings
        return rid in found.get(KIND_TYPES[kind], set())


# ---- constants of a file and the headers it includes ----

NUMBER = r"(?:0[xX][0-9a-fA-F]+|\d+)[uUlL]*"
DEFINE_RE = re.compile(r"^\s*#\s*define\s+(\w+)\s+\(?\s*(" + NUMBER + r")\s*\)?\s*(?://.*)?$", re.M)
CONST_RE = re.compile(r"\b(?:constexpr|const)\s+(?:static\s+)?(?:unsigned\s+)?(?:int|UINT|WORD|DWORD|long|short|"
                      r"size_t|LONG|INT|int32_t|uint32_t|ULONG)\s+(\w+)\s*(?:=\s*|\{\s*)(" + NUMBER + r")\s*\}?\s*;")
ARRAY_RE = re.compile(r"\b(?:constexpr|const)\s+(?:static\s+)?(?:unsigned\s+)?(?:int|UINT|WORD|DWORD|long|short|"
                      r"LONG|INT|ULONG)\s+(\w+)\s*\[\s*\w*\s*\]\s*=\s*\{([^{}]*)\}")
ENUM_RE = re.compile(r"\benum\b[^{;]*\{([^}]*)\}", re.S)
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)


def strip_comments(text):
    def blank(match):
        return re.sub(r"[^\n]", " ", match.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', lambda m: m.group(0) if m.group(0).startswith('"')
                  else blank(m), text, flags=re.S)


def to_int(text):
    text = text.rstrip("uUlL")
    return int(text, 16) if text.lower().startswith("0x") else int(text)


class Constants:
    """Constants by name: a name defined twice with different values in one
    scope is ambiguous and resolves to nothing."""

    def __init__(self, root):
        self.root = root
        self.own = {}

    def of_text(self, text):
        values = {}

        def put(name, value):
            if name in values and values[name] != value:
                values[name] = None
            else:
                values[name] = value
        for name, value in DEFINE_RE.findall(text):
            put(name, to_int(value))
        for name, value in CONST_RE.findall(text):
            put(name, to_int(value))
        for name, body in ARRAY_RE.findall(text):
            put(name, tuple(e.strip() for e in body.split(",") if e.strip()))
        for body in ENUM_RE.findall(text):
            for name, value in re.findall(r"(\w+)\s*=\s*(" + NUMBER + r")\s*(?:,|$)", body):
                put(name, to_int(value))
        return values

    def includes(self, path, text):
        found = []
        for name in INCLUDE_RE.findall(text):
            for candidate in (os.path.join(os.path.dirname(path), name), os.path.join(self.root, name),
                              os.path.join(self.root, "platform", name)):
                if os.path.isfile(candidate):
                    found.append(os.path.normpath(candidate))
                    break
        return found

    def header(self, path):
        if path not in self.own:
            text = strip_comments(read(path))
            self.own[path] = (self.of_text(text), self.includes(path, text))
        return self.own[path]

    def for_file(self, path, text):
        """The file's own constants, then those of the headers it reaches;
        headers that disagree about a name leave it unresolved."""
        own = self.of_text(text)
        reached, seen, stack = {}, {path}, self.includes(path, text)
        while stack:
            header = stack.pop()
            if header in seen:
                continue
            seen.add(header)
            values, includes = self.header(header)
            for name, value in values.items():
                if name in reached and reached[name] != value:
                    reached[name] = None
                else:
                    reached.setdefault(name, value)
            stack.extend(includes)
        reached.update(own)
        return reached


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def evaluate(expression, scope):
    """The integer value of a constant expression, or None."""
    values = resolve(expression, scope)
    return values[0] if values and len(values) == 1 else None


def resolve(expression, scope, depth=0):
    """The values a constant id expression can take: one for a constant,
    both results of `condition ? a : b`, every element of a constant table
    indexed by anything; None when it is not constant."""
    expression = expression.strip()
    expression = re.sub(r"\bstatic_cast<[^>]*>", "", expression)
    expression = re.sub(r"\b(?:MAKEINTRESOURCE[AW]?|LOWORD)\b", "", expression)
    while re.fullmatch(r"\((.*)\)", expression) and balanced(expression[1:-1]):
        expression = expression[1:-1].strip()
    if depth > 4:
        return None
    ternary = split_ternary(expression)
    if ternary:
        results = [resolve(branch, scope, depth + 1) for branch in ternary]
        return None if None in results else results[0] + results[1]
    table = re.fullmatch(r"([A-Za-z_][\w:]*)\s*\[[^\[\]]*\]", expression)
    if table:
        elements = scope.get(table.group(1).split("::")[-1])
        if not isinstance(elements, tuple):
            return None
        results = [resolve(e, scope, depth + 1) for e in elements]
        return None if None in results else [v for r in results for v in r]

    def name(match):
        token = match.group(0)
        if re.fullmatch(NUMBER, token):
            return str(to_int(token))
        value = scope.get(token.split("::")[-1])
        if not isinstance(value, int):
            raise KeyError(token)
        return str(value)
    try:
        plain = re.sub(r"[A-Za-z_][\w:]*|" + NUMBER, name, expression)
    except KeyError:
        return None
    if not re.fullmatch(r"[\d\s+\-*()]+", plain):
        return None
    try:
        return [int(eval(plain, {"__builtins__": {}}))]
    except Exception:
        return None


def balanced(text):
    depth = 0
    for c in text:
        depth += {"(": 1, ")": -1}.get(c, 0)
        if depth < 0:
            return False
    return depth == 0


def split_ternary(expression):
    """The two results of a top-level `condition ? a : b`, or None."""
    depth, question = 0, -1
    for i, c in enumerate(expression):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "?" and depth == 0 and question < 0:
            question = i
        elif c == ":" and depth == 0 and question >= 0:
            if expression[i - 1:i + 1] == "::" or expression[i:i + 2] == "::":
                continue
            return [expression[question + 1:i], expression[i + 1:]]
    return None


# ---- the call sites ----

def call_args(text, open_paren):
    """The top-level arguments of the call whose '(' is at open_paren."""
    depth, args, start = 0, [], open_paren + 1
    for i in range(open_paren, len(text)):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append(text[start:i])
                return [a.strip() for a in args if a.strip() or len(args) > 1]
        elif c == "," and depth == 1:
            args.append(text[start:i])
            start = i + 1
    return []


DIALOG_CALLS = r"(?:ModalDialogBox(?:Param)?[AW]?|DialogBox(?:Param)?[AW]?|CreateDialog(?:Param)?[AW]?)"
LOADERS = [
    # (call name pattern, kind, index of the instance argument, index of the id argument)
    (r"LoadMenu[AW]?", "menu", 0, 1),
    (DIALOG_CALLS, "dialog", 0, 1),
    (r"LoadBitmap[AW]?", "bitmap", 0, 1),
    (r"LoadCursor[AW]?", "cursor", 0, 1),
]
GETHINST_RE = re.compile(r"getHInst\s*\(([^()]*)\)")
OWN_MODULE = "program"


def module_of(instance, text, offset, scope):
    """The module index an instance expression names: a number, OWN_MODULE
    for the program's own instance, or None when unknown."""
    instance = instance.strip()
    match = GETHINST_RE.search(instance)
    if match:
        return evaluate(match.group(1) or "0", scope)
    if re.fullmatch(r"(?:GetModuleHandle[AW]?\s*\(\s*(?:nullptr|NULL|0)\s*\)|ProgramInstance\s*\(\s*\))", instance):
        return OWN_MODULE
    if re.fullmatch(r"\w+", instance):
        # A local set from the resource manager a few lines above.
        before = text[max(0, offset - 3000):offset]
        assigned = re.findall(r"\b" + re.escape(instance) + r"\s*=\s*([^;]*);", before)
        if assigned:
            return module_of(assigned[-1], text, offset - 3000 if offset > 3000 else 0, scope) \
                if "getHInst" in assigned[-1] else None
    return None


ID_PARAM = r"(?:unsigned\s+)?(?:int|UINT|DWORD|WORD|long)\s+(\w+)"


def string_wrappers(files):
    """Functions that take an id and only hand it to getString, or load it
    with LoadString from the program's own instance: name -> (module
    expression or OWN_MODULE, number of parameters), per file (file-local
    helpers) and globally (by name).  The id is the first parameter."""
    wrappers = {}
    by_manager = re.compile(r"\b(\w+)\s*\(\s*" + ID_PARAM + r"\s*\)\s*(?:const\s*)?\{"
                            r"[^{}]{0,200}?getString\s*\(\s*(?:static_cast<[^>]*>\s*\(\s*)?\2\s*\)?\s*"
                            r"(?:,\s*([^)]+))?\)")
    # A body may hold empty braces ("char text[N] = {};") but no block.
    own_instance = re.compile(r"\b(\w+)\s*\(\s*" + ID_PARAM + r"\s*((?:,[^(){};]*)?)\)\s*(?:const\s*)?\{"
                              r"(?:[^{}]|\{\s*\}){0,400}?LoadString[AW]?\s*\(\s*GetModuleHandle[AW]?\s*\(\s*"
                              r"(?:nullptr|NULL|0)\s*\)\s*,\s*(?:static_cast<[^>]*>\s*\(\s*)?\2\b")
    for path, text in files.items():
        for name, _, module in by_manager.findall(text):
            wrappers.setdefault(name, []).append((path, module or "0", 1))
        for name, _, more in own_instance.findall(text):
            wrappers.setdefault(name, []).append((path, OWN_MODULE, 1 + more.count(",")))
    return wrappers


def load_sites(path, text, scope, wrappers):
    """(line, kind, module, id, call text) of every load in a file; module or
    id is None where it is not a constant."""
    sites = []

    def line_of(offset):
        return text.count("\n", 0, offset) + 1

    for name_re, kind, inst_at, id_at in LOADERS:
        for match in re.finditer(r"\b(" + name_re + r")\s*\(", text):
            args = call_args(text, match.end() - 1)
            if len(args) <= id_at or "MAKEINTRESOURCE" not in args[id_at]:
                continue
            if args[inst_at] in ("nullptr", "NULL", "0"):
                continue  # a system cursor or bitmap
            module = module_of(args[inst_at], text, match.start(), scope)
            sites.append((line_of(match.start()), kind, module, resolve(args[id_at], scope),
                          match.group(1) + "(" + ", ".join(args[:2]) + ")"))
    for method, kind in (("getString", "string"), ("getCursor", "cursor")):
        for match in re.finditer(r"(?:->|\.)\s*" + method + r"\s*\(", text):
            args = call_args(text, match.end() - 1)
            if not args or len(args) > 2:
                continue  # the configuration store's getString(key, buffer, size)
            if kind == "string":
                module = evaluate(args[1], scope) if len(args) > 1 else 0
            else:
                module = module_of(args[1], text, match.start(), scope) if len(args) > 1 else 0
            sites.append((line_of(match.start()), kind, module, resolve(args[0], scope),
                          method + "(" + ", ".join(args) + ")"))
    for name, definitions in wrappers.items():
        own = [(module, count) for where, module, count in definitions if where == path]
        chosen = own[0] if own else (definitions[0][1:] if len(definitions) == 1 else None)
        if chosen is None:
            continue
        module_expr, count = chosen
        module = OWN_MODULE if module_expr == OWN_MODULE else evaluate(module_expr, scope)
        for match in re.finditer(r"(?<![\w.>:])" + name + r"\s*\(", text):
            args = call_args(text, match.end() - 1)
            if len(args) != count or re.fullmatch(r"(?:const\s+)?(?:unsigned\s+)?(?:int|UINT|DWORD|WORD|long)\s+\w+",
                                                  args[0]):
                continue  # the definition or a declaration
            sites.append((line_of(match.start()), "string", module, resolve(args[0], scope),
                          name + "(" + ", ".join(args) + ")"))
    return sites


def source_files(root):
    for folder, dirs, names in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("build"))
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                yield os.path.join(folder, name)


def module_name(module):
    return "the program's own resources" if module == OWN_MODULE else "resource module %d" % module


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    root, bin_dir, listing = os.path.abspath(argv[1]), argv[2], "--list" in argv[3:]
    modules = Modules(bin_dir)
    constants = Constants(root)
    files = {path: strip_comments(read(path)) for path in source_files(root)}
    wrappers = string_wrappers(files)
    missing, checked, unchecked = [], 0, 0
    for path, text in files.items():
        scope = constants.for_file(path, text)
        for line, kind, module, rids, call in load_sites(path, text, scope, wrappers):
            where = "%s:%d" % (os.path.relpath(path, root), line)
            if module is None or rids is None:
                unchecked += 1
                if listing:
                    print("not checked  %s  %s" % (where, call))
                continue
            # Id 0 stands for "none" in the tables of ids (no resource has it).
            for rid in (r for r in rids if r != 0):
                checked += 1
                if listing:
                    print("checked      %s  %s %d of %s" % (where, kind, rid, module_name(module)))
                if not modules.has(kind, module, rid):
                    missing.append("%s: %s %d is not in %s (%s)" % (where, kind, rid, module_name(module), call))
    for entry in missing:
        print(entry)
    print("check-resource-ids: %d loads checked, %d not constant, %d missing" % (checked, unchecked, len(missing)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
