#!/usr/bin/python3
"""Walks the chunks of the sample scene files with olefile and a chunk
reader of our own, as an outside tool would, and checks their layout and
the contents list a whole-scene save puts in the document summary.

    check_scene_file.py <folder with scene.lumo, scene-compressed.lumo, library.mat>
    check_scene_file.py --objects <scene file>
    check_scene_file.py --library <material library file>
    check_scene_file.py --snaps <scene file>
    check_scene_file.py --time <scene file> [<chunk id>=<value>...]
    check_scene_file.py --trackviews <scene file> [<chunk id>=<value>...]
    check_scene_file.py --controllers <scene file>

The second form walks a scene file the program saved, plain or under the
scene profile's scrambling, and prints "<count> <class name>" for the
object chunks of its Scene stream, by class, derived objects as "(derived
object)"; it fails when a chunk does not fit its parent or an object
chunk names no record of the class directory.

The third form does the same for the "MatLib" stream (top chunk 0x2005)
of a material library.

The fourth form prints the snap and home grid settings of the Config
stream's block 0x20E0: "grid <spacing> <major lines> <inhibit>" from its
chunk 0x100 and "snaps <angle step> <percent step> <type> <strength>
<switch 1-4> <object snap> <angle snap> <percent snap>" from its 0x200.

The fifth form prints the time configuration block 0x20B0 of the Config
stream, one line per chunk: "<id> <value>" for a chunk of one int, the id
alone otherwise; given "<id>=<value>" pairs it rewrites those chunks in
place instead (a file with settings no menu of the program reaches).

The sixth form prints the saved track view table, block 0x20A0 of the
Config stream: "count <n>" from its chunk 0x100, then for each record chunk
0x110 in file order "view <name> <filter word 0> <filter word 1>" (the name
from 0x290, the words from 0x240 and 0x250 in hex), followed by " hidden
<count> <superclass>:<class A>:<class B> ..." when its chunk 0x300 holds
hidden controller types; the reserved first record has an empty name.
Given "<id>=<value>" pairs it rewrites those 4-byte chunks of every named
record in place instead (a damaged file): a value with a point, or "nan"
or "inf", as a float, any other as an int.

The seventh form prints, sorted, one line per object chunk of the Scene
stream that holds a key controller's out-of-range chunk 0x5710 or curve
list chunk 0x5720: "<class name> ort=<before>,<after> curves=<ease
count>,<multiplier count>" (an absent chunk reads as 1,1 or 0,0).

Plain chunks: u16 id, u32 length counting the 6-byte header, bit 31 set on
a container of chunks.  Compressed streams are one gzip member each.
"""
import gzip
import os
import struct
import sys

import olefile

# The property-set decoder of the file properties check reads the contents
# list, which olefile 0.46 cannot.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "properties", "tests"))
import check_properties  # noqa: E402

CONTAINER = 0x80000000
SCENE_STREAMS = ["Scene", "DllDirectory", "ClassDirectory3", "ClassData", "Config"]
PROPERTY_STREAMS = ["\x05SummaryInformation", "\x05DocumentSummaryInformation"]
# The Config blocks in the order they must come; a block whose subsystem
# has nothing to say may be missing.
CONFIG_ORDER = [0x21D0, 0x2090, 0x20E0, 0x20A0, 0x20B0, 0x2130, 0x2080, 0x21D0, 0x2160, 0x21A0, 0x2180, 0x21D0]

failures = []


def expect(what, actual, expected):
    if actual != expected:
        failures.append(f"{what}: {actual!r}, expected {expected!r}")


class Chunk:
    def __init__(self, cid, body, children, at=0, key=0):
        self.id, self.body, self.children = cid, body, children
        # Where the body starts in the stream, and the byte it is scrambled
        # with (0 for a plain stream).
        self.at, self.key = at, key

    def ids(self):
        return [c.id for c in self.children]

    def walk(self):
        yield self
        for child in self.children or []:
            yield from child.walk()


def chunks(data, what, base=0):
    """The chunk list of `data`; every length must fit its parent."""
    found, at = [], 0
    while at < len(data):
        if len(data) - at < 6:
            raise ValueError(f"{what}: a header cut short at {at}")
        cid, word = struct.unpack_from("<HI", data, at)
        length = word & ~CONTAINER
        if length < 6 or at + length > len(data):
            raise ValueError(f"{what}: chunk {cid:#x} at {at} has length {length}")
        body = data[at + 6:at + length]
        children = chunks(body, f"{what}/{cid:#x}", base + at + 6) if word & CONTAINER else None
        found.append(Chunk(cid, body, children, base + at + 6))
        at += length
    return found


def wide(body):
    return body.decode("utf-16-le").rstrip("\0")


def stream_names(ole):
    return sorted("/".join(entry) for entry in ole.listdir())


def read_streams(path, names):
    ole = olefile.OleFileIO(path)
    data = {name: ole.openstream(name).read() for name in names if ole.exists(name)}
    listed = stream_names(ole)
    ole.close()
    return listed, data


def check_library_directory(tree):
    top = [c.id for c in tree]
    expect("DllDirectory top chunks", top, [0x21C0, 0x21D0, 0x2038, 0x21D0])
    records = [c for c in tree if c.id == 0x2038]
    for record in records:
        expect("library record children", record.ids(), [0x2039, 0x2037])
    names = [(wide(r.children[1].body), wide(r.children[0].body)) for r in records]
    expect("library records", names, [("FileTestPlugin.dlo", "Lumo scene file test classes")])
    for value in (c for c in tree if c.id == 0x21D0):
        expect("per-file value size", len(value.body), 2)
    expect("closing per-file value", tree[-1].body, b"\0\0")


def check_class_directory(tree):
    """{class index: (library index, super id, name)} of the directory."""
    classes = {}
    for index, record in enumerate(tree):
        expect(f"class record {index}", (record.id, record.ids()), (0x2040, [0x2060, 0x2042]))
        if record.children is None or len(record.children) != 2:
            continue
        ids = record.children[0].body
        expect(f"class record {index} id block", len(ids), 16)
        library, _a, _b, super_id = struct.unpack("<iIII", ids)
        classes[index] = (library, super_id, wide(record.children[1].body))
    return classes


def check_layers(layers):
    """The sample's two layers: the default one and the lid's, each with its
    chunks in writing order and the default settings."""
    expect("layer objects", len(layers), 2)
    names = []
    for layer in layers:
        own = [c for c in layer.children if c.id >= 0x1000 and c.id <= 0x1060]
        by_id = {c.id: c.body for c in own}
        expect("layer chunk order", [c.id for c in own], [0x1000, 0x1010, 0x1030, 0x1020, 0x1040, 0x1050, 0x1060])
        expect("layer version", struct.unpack("<I", by_id[0x1000]), (1,))
        expect("layer colour", struct.unpack("<I", by_id[0x1030]), (0x00FCFCFC,))
        expect("layer render flags", struct.unpack("<I", by_id[0x1050]), (0x02008600,))
        expect("layer values", struct.unpack("<ffB", by_id[0x1060]), (1.0, 1.0, 1))
        names.append(by_id[0x1010].decode("latin-1"))
    expect("layer names", sorted(names), ["0", "Lids"])


def check_bones(nodes):
    """The box and its lid are bones: the box keeps its bone child 4 units up
    its Z axis, the lid (no bone child) the world origin 4 below it; both
    keep the default settings."""
    bones = []
    for node in nodes:
        for record in [c for c in node.children or [] if c.id == 2700]:
            parts = {c.id: c.body for c in record.children or []}
            expect("bone record parts", sorted(parts), [256, 272])
            (flags,) = struct.unpack("<I", parts[272])
            expect("bone settings", flags & 0x7FFFFFFF, 7)
            bones.append(struct.unpack("<fff", parts[256]))
    expect("bone vectors", sorted(bones), [(0.0, 0.0, -4.0), (0.0, 0.0, 4.0)])


ROOT_CHUNKS = (0x100, 0x110, 0x120, 0x140, 0x150)


def check_root_chunks(roots):
    """The sample's root node with its one xref scene entry: the count, the
    path, the offset (52 bytes: four rows of three floats and the identity
    flags, 5 units along X), the flag words (switched off: 8), then the
    name, in that order."""
    expect("root node objects", len(roots), 1)
    for root in roots[:1]:
        own = [c for c in root.children or [] if c.id in ROOT_CHUNKS]
        expect("root chunk order", [c.id for c in own], [0x100, 0x110, 0x150, 0x140, 0x120])
        if [c.id for c in own] != [0x100, 0x110, 0x150, 0x140, 0x120]:
            continue
        count, path, offset, flags, _name = own
        expect("xref entry count", struct.unpack("<i", count.body), (1,))
        expect("xref entry path", wide(path.body), "props.lumo")
        expect("xref entry offset size", len(offset.body), 52)
        if len(offset.body) == 52:
            expect("xref entry offset", struct.unpack_from("<12f", offset.body),
                   (1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 5.0, 0.0, 0.0))
        expect("xref entry flags", struct.unpack("<I", flags.body), (8,))


def check_scene_file(folder):
    path = os.path.join(folder, "scene.lumo")
    expect("compound file", olefile.isOleFile(path), True)
    listed, data = read_streams(path, SCENE_STREAMS)
    for name in SCENE_STREAMS + PROPERTY_STREAMS:
        expect(f"stream {name!r}", name in listed, True)
    expect("no scripted attribute definitions", "ScriptedCustAttribDefs" in listed, False)

    expect("DllDirectory head", data["DllDirectory"][:10].hex(" "), "c0 21 0a 00 00 00 69 00 68 10")
    check_library_directory(chunks(data["DllDirectory"], "DllDirectory"))

    classes = check_class_directory(chunks(data["ClassDirectory3"], "ClassDirectory3"))
    by_name = {name: (library, super_id) for library, super_id, name in classes.values()}
    expect("the plug-in class names its library", by_name.get("Test Crate"), (0, 0x100))
    for name in ("Node", "RootNode", "Sample Scene"):
        expect(f"{name} is built in", by_name.get(name, (None,))[0], -1)

    (scene,) = chunks(data["Scene"], "Scene")
    expect("Scene top chunk", (scene.id, scene.children is not None), (0x2000, True))
    expect("plain profile: no format id", 0x21E0 in scene.ids(), False)
    objects = scene.children
    expect("object chunks name class records", all(c.id in classes or c.id in (0x2032, 0x2033) for c in objects),
           True)
    expect("the scene object comes first", classes.get(objects[0].id, (0, 0, ""))[2], "Sample Scene")
    names = [classes[c.id][2] for c in objects if c.id in classes]
    for name in ("Node", "Test Crate"):
        expect(f"objects of class {name}", names.count(name), 2 if name == "Node" else 1)

    check_layers([c for c in objects if classes.get(c.id, (0, 0, ""))[2] == "Base Layer"])
    check_bones([c for c in objects if classes.get(c.id, (0, 0, ""))[2] == "Node"])
    check_root_chunks([c for c in objects if classes.get(c.id, (0, 0, ""))[2] == "RootNode"])

    config_tree = chunks(data["Config"], "Config")
    config = [c.id for c in config_tree]
    order = iter(CONFIG_ORDER)
    expect("Config blocks follow the layout", all(cid in order for cid in config), True)
    expect("Config per-file values", config.count(0x21D0), 3)
    expect("hide-by-category word", [len(c.body) for c in config_tree if c.id == 0x2090], [4])
    chunks(data["ClassData"], "ClassData")
    return data


def check_compressed_file(folder, plain):
    _, data = read_streams(os.path.join(folder, "scene-compressed.lumo"), SCENE_STREAMS)
    for name in SCENE_STREAMS:
        packed = data.get(name)
        if packed is None:
            failures.append(f"compressed stream {name!r}: missing")
            continue
        expect(f"compressed {name!r} is gzip", packed[:2], b"\x1f\x8b")
        inflated = gzip.decompress(packed)
        tree = chunks(inflated, f"compressed {name}")
        shape = [(c.id, len(c.body)) for c in tree]
        expect(f"compressed {name!r} has the plain file's chunks", shape,
               [(c.id, len(c.body)) for c in chunks(plain[name], name)])
        if name in ("Scene", "ClassDirectory3"):
            expect(f"compressed {name!r} inflates to the plain bytes", inflated == plain[name], True)


def check_contents_list(path, compression):
    """The document summary's contents list of a whole-scene save."""
    ole = olefile.OleFileIO(path)
    raw = check_properties.sections(ole.openstream("\x05DocumentSummaryInformation").read())
    ole.close()
    values, _, codepage = check_properties.properties(raw[check_properties.DOC_SUMMARY_FMTID])
    expect("contents code page", codepage is not None, True)
    pairs, parts = values.get(12, []), values.get(13, [])
    headings = dict(zip(pairs[0::2], pairs[1::2]))
    expect("contents item counts add up", sum(headings.values()), len(parts))
    for item in (compression, "Vertices: 4", "Faces: 2", "Box", "Lid", "FileTestPlugin.dlo"):
        expect(f"contents list has {item!r}", item in parts, True)
    expect("used plug-ins", headings.get("Used Plug-Ins"), 1)


def check_library_file(folder):
    path = os.path.join(folder, "library.mat")
    listed, data = read_streams(path, ["MatLib", "DllDirectory", "ClassDirectory3"])
    expect("single-stream file streams", listed, ["ClassDirectory3", "DllDirectory", "MatLib"])
    (top,) = chunks(data["MatLib"], "MatLib")
    expect("MatLib top chunk", top.id, 0x2005)
    every = [c.id for c in top.walk()]
    dll = chunks(data["DllDirectory"], "DllDirectory")
    expect("library DllDirectory", [c.id for c in dll], [0x21C0, 0x2038])
    expect("no format id", 0x21E0 in every, False)
    expect("no per-file value", 0x21D0 in [c.id for t in dll for c in t.walk()], False)
    check_class_directory(chunks(data["ClassDirectory3"], "ClassDirectory3"))


DERIVED_OBJECTS = {0x2032: "(derived object)", 0x2033: "(space warp derived object)"}

# The scene profile's scrambling (files/FileFormats.cpp): each stored id is
# the id XOR ID_MASK; a chunk's length word comes first, then its id, and
# the length and the data bytes are XORed with one key of the chunk id.
# The program's saves write the streams walked here while the per-file
# value is 0.
ID_MASK = 0x5AC3
SCENE_PROFILE_MODE = 1
SCENE_SCRAMBLER_PARAMETER = 0x6B2D
WORD = 0xFFFFFFFF


def chunk_key(cid, per_file=0):
    h = SCENE_PROFILE_MODE << 30
    h ^= ((SCENE_SCRAMBLER_PARAMETER & 0xFFFF) * 0x9E3779B1) & WORD
    h ^= (per_file * 0x85EBCA77) & WORD
    h ^= (cid * 0xC2B2AE3D) & WORD
    h ^= h >> 15
    h = (h * 0x2C1B3C6D) & WORD
    h ^= h >> 12
    h = (h * 0x297A2D39) & WORD
    h ^= h >> 15
    return (h >> 24) or 0xA5


def scrambled_chunks(data, what, per_file=None, base=0):
    """The chunk list of scrambled `data`, unscrambled.  With `per_file` (a
    one-element list, the value the stream starts with) the keys follow
    the per-file value chunks (0x21D0) as the Config stream's do."""
    state = per_file if per_file is not None else [0]
    found, at = [], 0
    while at < len(data):
        if len(data) - at < 6:
            raise ValueError(f"{what}: a header cut short at {at}")
        (stored,) = struct.unpack_from("<H", data, at + 4)
        cid = stored ^ ID_MASK
        key = chunk_key(cid, state[0])
        (word,) = struct.unpack("<I", bytes(b ^ key for b in data[at:at + 4]))
        length = word & ~CONTAINER
        if length < 6 or at + length > len(data):
            raise ValueError(f"{what}: chunk {cid:#x} at {at} has length {length}")
        body = data[at + 6:at + length]
        if word & CONTAINER:
            found.append(Chunk(cid, body, scrambled_chunks(body, f"{what}/{cid:#x}", per_file, base + at + 6),
                               base + at + 6))
        else:
            found.append(Chunk(cid, bytes(b ^ key for b in body), None, base + at + 6, key))
            if per_file is not None and cid == 0x21D0 and len(body) == 2:
                (state[0],) = struct.unpack("<H", found[-1].body)
        at += length
    return found


def any_chunks(data, what):
    """Plain chunks when the stream starts as a plain one, else scrambled."""
    try:
        return chunks(data, what)
    except ValueError:
        return scrambled_chunks(data, what)


def list_objects(path, stream="Scene", top=0x2000):
    """The object chunks of a plain scene file (or library), counted by
    class name."""
    _, data = read_streams(path, [stream, "ClassDirectory3"])
    classes = check_class_directory(any_chunks(data["ClassDirectory3"], "ClassDirectory3"))
    (scene,) = any_chunks(data[stream], stream)
    expect(stream + " top chunk", (scene.id, scene.children is not None), (top, True))
    counts = {}
    for chunk in scene.children or []:
        if chunk.id == 0x21E0:
            continue
        name = DERIVED_OBJECTS.get(chunk.id) or classes.get(chunk.id, (None, None, None))[2]
        if name is None:
            failures.append(f"object chunk {chunk.id:#x} names no class record")
            continue
        counts[name] = counts.get(name, 0) + 1
    return counts


def main_objects(path, stream="Scene", top=0x2000):
    try:
        counts = list_objects(path, stream, top)
    except (ValueError, KeyError, struct.error, OSError) as error:
        failures.append(f"unreadable: {error}")
        counts = {}
    for name in sorted(counts):
        print(counts[name], name)
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


def snap_lines(path):
    _, data = read_streams(path, ["Config"])
    try:
        config = chunks(data["Config"], "Config")
    except ValueError:
        config = scrambled_chunks(data["Config"], "Config", [0])
    blocks = [c for c in config if c.id == 0x20E0]
    if len(blocks) != 1:
        raise ValueError(f"{len(blocks)} snap blocks")
    inner = blocks[0].children
    if inner is None:
        inner = any_chunks(blocks[0].body, "Config/0x20e0")
    lines = []
    for chunk in inner:
        if chunk.id == 0x100:
            lines.append("grid %g %d %d" % struct.unpack("<fii", chunk.body))
        elif chunk.id == 0x200:
            lines.append("snaps %g %g " % struct.unpack_from("<ff", chunk.body) +
                         " ".join(str(v) for v in struct.unpack_from("<9i", chunk.body, 8)))
    return lines


def main_snaps(path):
    try:
        for line in snap_lines(path):
            print(line)
    except (ValueError, KeyError, struct.error, OSError) as error:
        failures.append(f"unreadable: {error}")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


def config_block(data, cid):
    """The chunks inside the Config stream's block `cid`, plain or scrambled."""
    try:
        config = chunks(data, "Config")
    except ValueError:
        config = scrambled_chunks(data, "Config", [0])
    blocks = [c for c in config if c.id == cid]
    if len(blocks) != 1:
        raise ValueError(f"{len(blocks)} blocks {cid:#x}")
    inner = blocks[0].children
    if inner is None:
        inner = any_chunks(blocks[0].body, f"Config/{cid:#x}")
        for chunk in inner:
            for nested in chunk.walk():
                nested.at += blocks[0].at
    return inner


def time_lines(path):
    """One line per chunk of the time configuration block 0x20B0: its id
    and, for a 4-byte chunk, the int it holds."""
    _, data = read_streams(path, ["Config"])
    lines = []
    for chunk in config_block(data["Config"], 0x20B0):
        if chunk.children is None and len(chunk.body) == 4:
            lines.append("%#x %d" % (chunk.id, struct.unpack("<i", chunk.body)[0]))
        else:
            lines.append("%#x" % chunk.id)
    return lines


def set_time_values(path, settings):
    """Rewrites 4-byte chunks of block 0x20B0 in place ("0x50=19200")."""
    ole = olefile.OleFileIO(path, write_mode=True)
    data = bytearray(ole.openstream("Config").read())
    values = {int(cid, 0): int(value) for cid, value in (s.split("=") for s in settings)}
    for chunk in config_block(bytes(data), 0x20B0):
        if chunk.id in values and chunk.children is None and len(chunk.body) == 4:
            packed = struct.pack("<i", values.pop(chunk.id))
            data[chunk.at:chunk.at + 4] = bytes(b ^ chunk.key for b in packed)
    if values:
        failures.append("no chunks " + " ".join("%#x" % cid for cid in values))
    ole.write_stream("Config", bytes(data))
    ole.close()


def main_time(path, settings):
    try:
        if settings:
            set_time_values(path, settings)
        else:
            for line in time_lines(path):
                print(line)
    except (ValueError, KeyError, struct.error, OSError) as error:
        failures.append(f"unreadable: {error}")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


def trackview_lines(path):
    _, data = read_streams(path, ["Config"])
    lines = []
    for chunk in config_block(data["Config"], 0x20A0):
        if chunk.id == 0x100:
            lines.append("count %d" % struct.unpack("<i", chunk.body)[0])
        elif chunk.id == 0x110:
            inner = chunk.children if chunk.children is not None else any_chunks(chunk.body, "0x20a0/0x110")
            fields = {c.id: c.body for c in inner}
            name = fields.get(0x290, b"").split(b"\0")[0].decode("latin-1")
            words = [struct.unpack("<I", fields[cid])[0] for cid in (0x240, 0x250)]
            line = "view %s %#010x %#010x" % (name, words[0], words[1])
            hidden = [c for c in inner if c.id == 0x300]
            if hidden:
                line += hidden_types_text(hidden[0])
            lines.append(line)
    return lines


def set_trackview_values(path, settings):
    """Rewrites 4-byte chunks of the named records of block 0x20A0 in place
    ("0x320=4", "0x230=nan")."""
    ole = olefile.OleFileIO(path, write_mode=True)
    data = bytearray(ole.openstream("Config").read())
    values = {}
    for setting in settings:
        cid, value = setting.split("=")
        floating = "." in value or value.lower() in ("nan", "inf", "-inf")
        values[int(cid, 0)] = struct.pack("<f", float(value)) if floating else struct.pack("<i", int(value, 0))
    found = set()
    for chunk in config_block(bytes(data), 0x20A0):
        if chunk.id != 0x110:
            continue
        inner = chunk.children
        if inner is None:
            inner = any_chunks(chunk.body, "0x20a0/0x110")
            for field in inner:
                field.at += chunk.at
        fields = {c.id: c for c in inner}
        name = fields[0x290].body.split(b"\0")[0] if 0x290 in fields else b""
        if not name:
            continue
        for cid, packed in values.items():
            field = fields.get(cid)
            if field is not None and field.children is None and len(field.body) == 4:
                data[field.at:field.at + 4] = bytes(b ^ field.key for b in packed)
                found.add(cid)
    missing = [cid for cid in values if cid not in found]
    if missing:
        failures.append("no chunks " + " ".join("%#x" % cid for cid in missing))
    ole.write_stream("Config", bytes(data))
    ole.close()


def hidden_types_text(chunk):
    """" hidden <count> <superclass>:<class A>:<class B> ..." of a layout's
    hidden controller types (chunk 0x300: a 0x100 count, then one 0x110
    triple per type); nothing when it holds none."""
    inner = chunk.children if chunk.children is not None else any_chunks(chunk.body, "0x300")
    count = [struct.unpack("<i", c.body)[0] for c in inner if c.id == 0x100]
    triples = [struct.unpack("<III", c.body) for c in inner if c.id == 0x110]
    if not count or count[0] == 0:
        return ""
    return " hidden %d %s" % (count[0], " ".join("%#x:%#x:%#x" % t for t in triples))


def main_trackviews(path, settings=()):
    try:
        if settings:
            set_trackview_values(path, settings)
        for line in [] if settings else trackview_lines(path):
            print(line)
    except (ValueError, KeyError, struct.error, OSError) as error:
        failures.append(f"unreadable: {error}")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


def controller_lines(path):
    """One line per key controller whose out-of-range types or curve lists
    were saved: "<class> ort=<before>,<after> curves=<eases>,<multipliers>"
    (absent chunks read as constant ends and no curves)."""
    _, data = read_streams(path, ["Scene", "ClassDirectory3"])
    classes = check_class_directory(any_chunks(data["ClassDirectory3"], "ClassDirectory3"))
    (scene,) = any_chunks(data["Scene"], "Scene")
    lines = []
    for chunk in scene.children or []:
        name = classes.get(chunk.id, (None, None, None))[2]
        if not name or chunk.children is None:
            continue
        fields = {c.id: c.body for c in chunk.children}
        if 0x5710 not in fields and 0x5720 not in fields:
            continue
        ort = struct.unpack("<II", fields[0x5710]) if 0x5710 in fields else (1, 1)
        curves = struct.unpack_from("<II", fields[0x5720]) if 0x5720 in fields else (0, 0)
        lines.append("%s ort=%d,%d curves=%d,%d" % (name, ort[0], ort[1], curves[0], curves[1]))
    return sorted(lines)


def main_controllers(path):
    try:
        for line in controller_lines(path):
            print(line)
    except (ValueError, KeyError, struct.error, OSError) as error:
        failures.append(f"unreadable: {error}")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


def main(folder):
    try:
        plain = check_scene_file(folder)
        check_contents_list(os.path.join(folder, "scene.lumo"), "Uncompressed")
        check_compressed_file(folder, plain)
        check_contents_list(os.path.join(folder, "scene-compressed.lumo"), "Compressed")
        check_library_file(folder)
    except (ValueError, KeyError, struct.error, OSError) as error:
        failures.append(f"unreadable: {error}")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--objects":
        sys.exit(main_objects(sys.argv[2]))
    if len(sys.argv) == 3 and sys.argv[1] == "--library":
        sys.exit(main_objects(sys.argv[2], "MatLib", 0x2005))
    if len(sys.argv) == 3 and sys.argv[1] == "--snaps":
        sys.exit(main_snaps(sys.argv[2]))
    if len(sys.argv) == 3 and sys.argv[1] == "--controllers":
        sys.exit(main_controllers(sys.argv[2]))
    if len(sys.argv) >= 3 and sys.argv[1] == "--trackviews":
        sys.exit(main_trackviews(sys.argv[2], sys.argv[3:]))
    if len(sys.argv) >= 3 and sys.argv[1] == "--time":
        sys.exit(main_time(sys.argv[2], sys.argv[3:]))
    sys.exit(main(sys.argv[1]))
