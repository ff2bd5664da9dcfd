#!/usr/bin/env python3
"""Generates the slot tables of the positional interfaces and their layout
fingerprint.

usage: slot-layout.py [ROOT]     (default: this repository)

Plug-ins call the interfaces listed in INTERFACES below by raw slot, so their
order is part of the plug-in ABI.  The script reads each interface's virtual
declarations from its header, in declaration order, and writes
platform/orvane/tests/SlotLayoutTables.h: one row per operation (absolute raw
slot, name, signature, a pointer to the member) and the slot after the last
one.  Where a header writes a position beside a declaration (a trailing
`// N`), that position is the source and must follow the declarations one by
one; the other interfaces are numbered by declaration order.  A position
counted from a base's end is made absolute from the base's own table, so a
new virtual in a base moves every row after it.  A listed destructor takes
two raw slots (complete and deleting).

Each interface's fingerprint is a 64-bit FNV-1a hash of its rows and its
end; the file keeps every fingerprint with the ORVANE_PLUGIN_API_VERSION it
was recorded under, oldest first.  When a layout changes, raise
ORVANE_PLUGIN_API_VERSION in platform/orvane/PluginApiVersion.h and run the script: it
records the changed interfaces' new fingerprints under the new version.  It
refuses to record a changed layout under a version that is already
recorded for any interface, as plug-ins may have been built against it.  An interface new to the list is recorded
under the current version.  Run it by hand; the test SlotLayout.* checks the
compiled layout against what it wrote.
"""
import os
import re
import shutil
import subprocess
import sys

OUT = "platform/orvane/tests/SlotLayoutTables.h"
VERSION_HEADER = "platform/orvane/PluginApiVersion.h"

# (class, header, first position): `first` is where numbering by declaration
# order starts, either a number or ("end", Base) for the slot after Base's
# last; with written positions, `first` is the raw slot of written position
# `listed` given as (first, listed): raw = first + (written - listed).
INTERFACES = [
    ("ThreeSlotBase", "platform/orvane/BaseTypes.h", 0, None),
    ("InterfaceServer", "platform/orvane/BaseTypes.h", ("end", "ThreeSlotBase"), None),
    ("BaseInterface", "platform/orvane/FunctionPublishing.h", 0, None),
    ("Interface", "platform/orvane/Interface.h", ("end", "BaseInterface"), 29),
    ("IAppInternal", "platform/orvane/IAppInternal.h", 0, 0),
    ("Animatable", "platform/orvane/Animatable.h", 0, None),
    ("ReferenceMaker", "platform/orvane/Reference.h", ("end", "Animatable"), None),
    ("ReferenceTarget", "platform/orvane/Reference.h", ("end", "ReferenceMaker"), None),
    ("INode", "platform/orvane/INode.h", ("end", "ReferenceTarget"), None),
    ("Control", "platform/orvane/Control.h", ("end", "ReferenceTarget"), None),
    ("BaseObject", "platform/orvane/BaseObject.h", ("end", "ReferenceTarget"), None),
    ("Object", "platform/orvane/Object.h", ("end", "BaseObject"), None),
    ("Modifier", "platform/orvane/Object.h", ("end", "BaseObject"), None),
    ("IMirrorNotice", "platform/orvane/ToolInterfaces.h", 0, None),
    ("IEulerControl", "platform/orvane/ToolInterfaces.h", 0, None),
    ("IRenderMeshSource", "platform/orvane/ToolInterfaces.h", 0, None),
    ("RenderView", "platform/orvane/RenderView.h", 0, None),
    ("CameraObject", "platform/orvane/builtin/CameraLight.h", ("end", "Object"), None),
    ("IMultiPassCameraEffect", "platform/orvane/builtin/CameraLight.h", ("end", "ReferenceTarget"), None),
    ("LayerInterface", "platform/orvane/services/Layer.h", ("end", "ReferenceTarget"), 1),
    ("LayerManagerInterface", "platform/orvane/services/Layer.h", ("end", "ReferenceTarget"), 1),
    ("ISave", "platform/orvane/SceneFile.h", ("end", "ThreeSlotBase"), None),
    ("ILoad", "platform/orvane/SceneFile.h", ("end", "ThreeSlotBase"), None),
    ("RestoreObj", "platform/orvane/Hold.h", ("end", "ThreeSlotBase"), None),
    ("IRollupWindow", "platform/orvane/controls/Rollup.h", ("end", "ThreeSlotBase"), 3),
    ("ActionManager", "platform/orvane/interact/ActionManager.h", ("end", "BaseInterface"), 29),
    ("ActionTable", "platform/orvane/interact/ActionTable.h", ("end", "InterfaceServer"), 5),
    ("CommandMode", "platform/orvane/interact/CommandMode.h", 0, None),
    ("TransformCommandMode", "platform/orvane/interact/TransformMode.h", ("end", "CommandMode"), None),
    ("MouseCallBack", "platform/orvane/interact/CommandMode.h", ("end", "InterfaceServer"), None),
    ("TransformModeProc", "platform/orvane/interact/TransformMode.h", ("end", "MouseCallBack"), None),
    ("DragAndDropHandler", "platform/orvane/interact/DragAndDrop.h", ("end", "InterfaceServer"), None),
    ("IDragAndDropMgr", "platform/orvane/interact/DragAndDrop.h", ("end", "BaseInterface"), None),
    ("DADMgr", "platform/orvane/interact/DADWindow.h", ("end", "ThreeSlotBase"), None),
    ("PickModeCallback", "platform/orvane/interact/PickMode.h", ("end", "ThreeSlotBase"), 3),
    # Written 1-based, the base's three slots counting as 1 to 3.
    ("ViewExp", "platform/orvane/interact/ViewExp.h", ("end", "ThreeSlotBase"), 4),
    ("ITreeEnumProc", "platform/orvane/AppServices.h", 0, None),
    ("SceneEnumerator", "platform/orvane/AppServices.h", 0, None),
    ("SceneRedrawHandler", "platform/orvane/AppServices.h", 0, None),
    ("RedrawViewsCallback", "platform/orvane/AppServices.h", 0, None),
    ("IUIExtension", "platform/orvane/AppServices.h", 0, None),
    ("LogSys", "platform/orvane/Log.h", 0, None),
    ("SceneDisplayCallback", "platform/orvane/services/SceneDisplay.h", 0, None),
    ("NodeDisplayCallback", "platform/orvane/NodeDisplay.h", 0, None),
    ("XTCObject", "platform/orvane/XTCObject.h", 0, None),
    ("IFaceMtlID", "platform/orvane/ExtInterfaces.h", 0, None),
    ("ViewportDisplayCallback", "platform/orvane/services/ViewportDisplay.h", 0, None),
    ("NameMaker", "platform/orvane/services/NameMaker.h", 0, None),
    ("UtilityPlugin", "platform/orvane/services/UtilityPlugin.h", 0, None),
    ("ViewWindow", "platform/orvane/services/ViewWindow.h", 0, None),
    ("TrackViewPluginHost", "platform/orvane/services/TrackViewPlugin.h", 0, None),
    ("TrackViewUtility", "platform/orvane/services/TrackViewPlugin.h", 0, None),
    ("TrackViewFilter", "platform/orvane/services/TrackView.h", 0, None),
    ("ITrackView", "platform/orvane/services/TrackView.h", ("end", "BaseInterface"), None),
    ("ImportNode", "platform/orvane/services/ImportExport.h", 0, None),
    ("ImportInterfaceImpl", "platform/orvane/services/ImportExport.h", 0, None),
    ("ImporterPlugin", "platform/orvane/services/ImportExport.h", 0, None),
    ("ExporterPlugin", "platform/orvane/services/ImportExport.h", 0, None),
    ("SetKeyHandlerStack", "platform/orvane/services/SceneState.h", ("end", "ThreeSlotBase"), None),
    ("SetKeyHandler", "platform/orvane/services/SceneState.h", ("end", "ThreeSlotBase"), None),
    ("MtlParamHost", "platform/orvane/services/MtlParamHost.h", 0, None),
    ("Renderer", "platform/orvane/services/Render.h", ("end", "ReferenceTarget"), None),
    ("RendProgressCallback", "platform/orvane/services/Render.h", 0, None),
    ("SpecialFX", "platform/orvane/services/Render.h", ("end", "ReferenceTarget"), None),
    ("Effect", "platform/orvane/services/Render.h", ("end", "SpecialFX"), None),
    ("InteractiveRenderInterface", "platform/orvane/services/Render.h", 0, None),
    ("KivScriptPrefs", "platform/quenta/KivScriptPrefs.h", 0, None),
    ("GUPInterface", "platform/ombra/Ombra.h", 0, None),
    ("BMMInterface", "platform/pixmor/BitmapManager.h", 0, None),
    ("IKivBitmapViewer", "platform/viewra/Viewra.h", 0, 0),
]

KEYWORDS = {"int", "char", "long", "short", "unsigned", "signed", "float", "double", "bool", "void", "const",
            "wchar_t"}


class LayoutError(Exception):
    pass


def strip_block_comments(text):
    return re.sub(r"/\*.*?\*/", lambda m: " " * len(m.group()) if "\n" not in m.group() else "\n" *
                  m.group().count("\n"), text, flags=re.S)


def class_body(text, name, header):
    m = re.search(r"^class\s+(?:\w+_API\s+)?%s\b[^;{]*\{" % re.escape(name), text, re.M)
    if not m:
        raise LayoutError("%s: no class %s" % (header, name))
    depth, i = 1, m.end()
    while depth:
        if i >= len(text):
            raise LayoutError("%s: class %s does not end" % (header, name))
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        i += 1
    return text[m.end():i - 1]


def split_top(text, sep):
    parts, depth, cur = [], 0, ""
    for c in text:
        if c in "(<[{":
            depth += 1
        elif c in ")>]}":
            depth -= 1
        if c == sep and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += c
    parts.append(cur)
    return parts


def tidy(t):
    t = re.sub(r"\s+", " ", t).strip()
    t = re.sub(r"\s*([*&(),])\s*", r"\1", t)
    return t.replace(",", ", ")


def param_type(p):
    p = split_top(p, "=")[0].strip()
    m = re.match(r"^(.*?)\s*\b(\w+)\s*(\[[^\]]*\])?$", p)
    if m and m.group(1) and m.group(2) not in KEYWORDS and not re.fullmatch(r"(const|unsigned|signed|struct|class)",
                                                                            m.group(1).strip()):
        p = m.group(1) + ("*" if m.group(3) else "")
    return tidy(p)


def declarations(body, header, cls):
    """Each new virtual of the class: (name, result, params, const, is
    destructor, written position or None), in declaration order."""
    lines = body.split("\n")
    out = []
    depth, i = 0, 0
    while i < len(lines):
        code = lines[i].split("//")[0]
        if depth == 0 and re.match(r"\s*virtual\b", code):
            text, j = "", i
            # Gather up to the end of the declaration: a top-level `;`, or
            # an inline body's closing brace.
            while True:
                part = lines[j].split("//")[0]
                text += " " + part
                paren = text.count("(") - text.count(")")
                if paren == 0 and ";" in part and "{" not in text:
                    break
                if paren == 0 and "{" in text and text.count("{") == text.count("}"):
                    break
                j += 1
                if j == len(lines):
                    raise LayoutError("%s: a virtual of %s does not end: %s" % (header, cls, text.strip()))
            comment = lines[j].split("//", 1)[1] if "//" in lines[j] else ""
            written = re.match(r"\s*(\d+)\b", comment)
            out.append(parse_declaration(text, header, cls) + (int(written.group(1)) if written else None,))
            i = j + 1
            continue
        depth += code.count("{") - code.count("}")
        i += 1
    return [d for d in out if d is not None and d[0] is not None]


def parse_declaration(text, header, cls):
    text = text.split("{")[0] if "{" in text else text.rsplit(";", 1)[0]
    text = re.sub(r"^\s*virtual\s+", "", text).strip()
    m = re.match(r"^(.*?)\s*(~?\w+)\s*\((.*)\)\s*((?:const|override|final|noexcept|=\s*0|=\s*default|\s)*)$", text,
                 re.S)
    if not m:
        raise LayoutError("%s: cannot read the declaration of %s: %s" % (header, cls, text))
    result, name, params, tail = m.groups()
    if re.search(r"\b(override|final)\b", tail):
        return (None,) * 5  # overrides take no slot of their own
    if name.startswith("~"):
        return (name, "", [], False, True)
    plist = [] if params.strip() in ("", "void") else [param_type(p) for p in split_top(params, ",")]
    return (name, tidy(result), plist, bool(re.search(r"\bconst\b", tail)), False)


def read_tables(root):
    tables, ends = [], {}
    for cls, header, first, listed in INTERFACES:
        with open(os.path.join(root, header), encoding="utf-8") as f:
            body = class_body(strip_block_comments(f.read()), cls, header)
        start = ends[first[1]] if isinstance(first, tuple) else first
        rows, raw = [], start
        for name, result, params, const, dtor, written in declarations(body, header, cls):
            if listed is not None and not dtor:
                if written is None:
                    raise LayoutError("%s: %s::%s has no position beside it" % (header, cls, name))
                if start + written - listed != raw:
                    raise LayoutError("%s: %s::%s is written %d but sits at %d; fix the header" %
                                      (header, cls, name, written, raw - start + listed))
            if dtor:
                raw += 2
                continue
            rows.append((raw, name, result, params, const))
            raw += 1
        ends[cls] = raw
        tables.append((cls, header, rows, raw))
    return tables


def signature(result, params, const):
    return "%s(%s)%s" % (result, ", ".join(params), " const" if const else "")


def canonical(table):
    cls, _, rows, end = table
    text = ""
    for raw, name, result, params, const in rows:
        text += "%s|%d|%s|%s\n" % (cls, raw, name, signature(result, params, const))
    return text + "%s|%d|end\n" % (cls, end)


def fnv1a64(text):
    h = 0xcbf29ce484222325
    for b in text.encode("utf-8"):
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def c_string(s):
    return '"%s"' % s.replace("\\", "\\\\").replace('"', '\\"')


def render(tables, history):
    out = ["// Generated by tools/slot-layout.py from the declarations of the positional",
           "// interfaces; do not edit.  When a layout changes, raise",
           "// ORVANE_PLUGIN_API_VERSION in <orvane/PluginApiVersion.h>, then run",
           "// `python3 tools/slot-layout.py`: it rewrites the rows and records the",
           "// changed layouts' fingerprints under the new version.",
           "#pragma once", ""]
    for header in sorted({h for _, h, _, _ in tables}):
        out.append("#include <%s>" % header.split("/", 1)[1])
    out += ["", '#include "SlotLayout.h"', "", "namespace slotlayout {", ""]
    for cls, header, rows, end in tables:
        probe = "Probe%s" % cls
        out.append("struct %s : %s {" % (probe, cls))
        out.append("    virtual void SlotAfterLast() {}")
        out.append("    static void Rows(Table& t)")
        out.append("    {")
        for raw, name, result, params, const in rows:
            pm = "%s (%s::*)(%s)%s" % (result, cls, ", ".join(params), " const" if const else "")
            out.append("        t.Row(%d, %s, %s, static_cast<%s>(&%s::%s));" %
                       (raw, c_string(name), c_string(signature(result, params, const)), pm, probe, name))
        out.append("        t.End(%d, &%s::SlotAfterLast);" % (end, probe))
        out.append("    }")
        out.append("};")
        out.append("")
    out.append("const Layout kLayouts[] = {")
    for cls, header, rows, end in tables:
        out.append("    {%s, %s, &Probe%s::Rows}," % (c_string(cls), c_string(header), cls))
    out.append("};")
    out.append("")
    out.append("// Each interface's layout fingerprints with the ORVANE_PLUGIN_API_VERSION")
    out.append("// they were recorded under, oldest first.")
    out.append("const RecordedFingerprint kFingerprints[] = {")
    for cls, version, fp in history:
        out.append("    {%s, %d, 0x%016xull}," % (c_string(cls), version, fp))
    out.append("};")
    out += ["", "} // namespace slotlayout", ""]
    return "\n".join(out)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    try:
        tables = read_tables(root)
    except LayoutError as e:
        print("slot-layout: %s" % e, file=sys.stderr)
        return 1
    with open(os.path.join(root, VERSION_HEADER), encoding="utf-8") as f:
        version = int(re.search(r"#define\s+ORVANE_PLUGIN_API_VERSION\s+(\d+)", f.read()).group(1))
    path = os.path.join(root, OUT)
    history = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            history = [(c, int(v), int(h, 16))
                       for c, v, h in re.findall(r'\{"(\w+)",\s*(\d+),\s*0x([0-9a-f]+)ull\}', f.read())]
    latest = {cls: (v, fp) for cls, v, fp in history}
    # Plug-ins may have been built against any version already recorded, for
    # whichever interface: a changed layout needs a version none has used.
    used = max((v for _, v, _ in history), default=0)
    changed, refused = [], []
    for table in tables:
        cls, fp = table[0], fnv1a64(canonical(table))
        if cls in latest and latest[cls][1] == fp:
            continue
        if cls in latest and version <= used:
            refused.append(cls)
        else:
            changed.append(cls)
            history.append((cls, version, fp))
    if refused:
        print("slot-layout: the layout of %s changed but ORVANE_PLUGIN_API_VERSION is still %d: raise it in %s "
              "and run this again" % (", ".join(refused), version, VERSION_HEADER), file=sys.stderr)
        return 1
    with open(path, "w", encoding="utf-8") as f:
        f.write(render(tables, history))
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", path], check=True)
    else:
        print("slot-layout: no clang-format here; format %s before committing it" % OUT)
    print("slot-layout: %d interfaces; recorded under version %d: %s" %
          (len(tables), version, ", ".join(changed) or "none"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
