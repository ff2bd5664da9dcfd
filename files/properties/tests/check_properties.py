#!/usr/bin/python3
"""Reads the sample scene files' properties with olefile, as any outside
tool would, and checks the values that fileprops_sample_writer put there.

olefile 0.46 reads only the first section of a stream and gives None for
vectors and doubles: the contents list (document summary 12 and 13) and
the user-defined section are decoded here with a short reader of our own.
It takes a string as olefile does, as the size less one byte: the size
counts the terminating null and not the padding, so a NUL of padding
counted in the size shows in the text (olefile itself then strips every
NUL of a single string, which would hide it).

    check_properties.py <scene file> <scene file without user properties>
    check_properties.py --user <scene file> NAME=TEXT ...

The second form checks a file another program wrote (the real program's
File Properties, then a save): its user-defined section holds each named
property with that text.
"""
import struct
import sys

import olefile

SUMMARY_FMTID = bytes.fromhex("e0859ff2f94f6810ab9108002b27b3d9")
DOC_SUMMARY_FMTID = bytes.fromhex("02d5cdd59c2e1b10939708002b2cf9ae")
USER_DEFINED_FMTID = bytes.fromhex("05d5cdd59c2e1b10939708002b2cf9ae")
VT_I2, VT_I4, VT_R8, VT_BOOL, VT_VARIANT = 2, 3, 5, 11, 12
VT_LPSTR, VT_FILETIME, VT_CF, VT_VECTOR = 30, 64, 71, 0x1000

failures = []


def expect(what, actual, expected):
    if actual != expected:
        failures.append(f"{what}: {actual!r}, expected {expected!r}")


def text(value):
    return value.decode("cp1252") if isinstance(value, bytes) else value


def sections(stream):
    """{format id: section bytes} of a property set stream."""
    order, _version = struct.unpack_from("<HH", stream, 0)
    assert order == 0xFFFE, "byte order mark"
    (count,) = struct.unpack_from("<I", stream, 24)
    found = {}
    for i in range(count):
        fmtid = stream[28 + 20 * i:44 + 20 * i]
        (offset,) = struct.unpack_from("<I", stream, 44 + 20 * i)
        (size,) = struct.unpack_from("<I", stream, offset)
        found[fmtid] = stream[offset:offset + size]
    return found


def value_at(section, at):
    """(value, offset after it) of the typed value at `at`."""
    (vt,) = struct.unpack_from("<H", section, at)
    at += 4
    if vt == VT_LPSTR:
        return vector_string(section, at)
    if vt == VT_I4:
        return struct.unpack_from("<i", section, at)[0], at + 4
    if vt == VT_I2:
        return struct.unpack_from("<h", section, at)[0], at + 4
    if vt == VT_R8:
        return struct.unpack_from("<d", section, at)[0], at + 8
    if vt == VT_BOOL:
        return struct.unpack_from("<H", section, at)[0] != 0, at + 4
    if vt == VT_FILETIME:
        low, high = struct.unpack_from("<II", section, at)
        return (high << 32) | low, at + 8
    if vt == VT_CF:
        (size,) = struct.unpack_from("<I", section, at)
        return section[at + 4:at + 4 + size], at + 4 + ((size + 3) & ~3)
    if vt & VT_VECTOR:
        (count,) = struct.unpack_from("<I", section, at)
        at += 4
        items = []
        for _ in range(count):
            if vt == VT_VECTOR | VT_VARIANT:
                item, at = value_at(section, at)
            else:
                item, at = vector_string(section, at)
            items.append(item)
        return items, at
    raise ValueError(f"type {vt:#x} at {at - 4}")


def vector_string(section, at):
    """A narrow string: u32 size with the terminating null, the bytes, the
    null, padding to 4."""
    (size,) = struct.unpack_from("<I", section, at)
    if size == 0 or section[at + 4 + size - 1] != 0:
        failures.append(f"string at {at}: size {size} does not end on its null")
    raw = section[at + 4:at + 4 + size - 1]
    return raw.decode("cp1252"), at + 4 + ((size + 3) & ~3)


def properties(section):
    """{id: value} of a section, with {id: name} of its dictionary."""
    (count,) = struct.unpack_from("<I", section, 4)
    values, names, codepage = {}, {}, None
    for i in range(count):
        pid, offset = struct.unpack_from("<II", section, 8 + 8 * i)
        if pid == 0:
            (entries,) = struct.unpack_from("<I", section, offset)
            at = offset + 4
            for _ in range(entries):
                name_id, length = struct.unpack_from("<II", section, at)
                names[name_id] = section[at + 8:at + 8 + length].split(b"\0")[0].decode("cp1252")
                at += 8 + length
        else:
            values[pid] = value_at(section, offset)[0]
            if pid == 1:
                codepage = values[pid]
    return values, names, codepage


def check_sample(path):
    assert olefile.isOleFile(path), "not a compound file"
    ole = olefile.OleFileIO(path)
    streams = ole.listdir()
    expect("summary stream", ["\x05SummaryInformation"] in streams, True)
    expect("document summary stream", ["\x05DocumentSummaryInformation"] in streams, True)

    summary = ole.getproperties("\x05SummaryInformation")
    stored, _, _ = properties(sections(ole.openstream("\x05SummaryInformation").read())[SUMMARY_FMTID])
    for pid, expected in [(2, "Harbour scene"), (3, "Lighthouse"), (4, "A. Modeller"), (5, "coast, night"),
                          (6, "Second pass on the rocks")]:
        expect(f"summary {pid}", text(summary.get(pid)), expected)
        expect(f"summary {pid} as stored", stored.get(pid), expected)
    thumbnail = summary.get(17)
    if thumbnail is None:
        failures.append("summary 17: missing")
    else:
        # olefile hands the clipboard block from its format word on.
        fmt, kind, mapping, width, height, handle = struct.unpack_from("<iIhhhH", thumbnail, 0)
        expect("thumbnail format", fmt, -1)
        expect("thumbnail clipboard format", kind, 3)
        expect("thumbnail picture header", (mapping, width, height, handle), (1, 128, 96, 0))
        metafile = thumbnail[16:]
        mt_type, header_words, _version, size_words = struct.unpack_from("<HHHI", metafile, 0)
        expect("metafile type and header", (mt_type in (1, 2), header_words), (True, 9))
        expect("block size = metafile + 16", len(thumbnail), size_words * 2 + 16)

    doc = ole.getproperties("\x05DocumentSummaryInformation")
    for pid, expected in [(2, "Scenes"), (14, "B. Lead"), (15, "Lumo Studio")]:
        expect(f"document summary {pid}", text(doc.get(pid)), expected)

    raw = sections(ole.openstream("\x05DocumentSummaryInformation").read())
    expect("document summary sections", sorted(raw), sorted([DOC_SUMMARY_FMTID, USER_DEFINED_FMTID]))
    values, _, codepage = properties(raw[DOC_SUMMARY_FMTID])
    expect("code page present", codepage is not None, True)
    for pid, expected in [(2, "Scenes"), (14, "B. Lead"), (15, "Lumo Studio")]:
        expect(f"document summary {pid} as stored", values.get(pid), expected)
    pairs, parts = values.get(12, []), values.get(13, [])
    headings = list(zip(pairs[0::2], pairs[1::2]))
    expect("first heading", headings[:1], [("General", 2)])
    expect("general items", parts[:2], ["lumo Version: 4.2", "Uncompressed"])
    expect("item counts add up", sum(count for _, count in headings), len(parts))
    expect("used plug-ins listed", "prim.dlo" in parts, True)

    values, names, codepage = properties(raw[USER_DEFINED_FMTID])
    expect("user code page present", codepage is not None, True)
    user = {names[pid]: value for pid, value in values.items() if pid in names}
    expect("user properties", user, {"Client": "Harbour Board", "Budget": 1200, "Scale": 0.25, "Approved": True,
                                     "Due": (0x01DB0000 << 32) | 0x12345678})
    expect("named ids start at 2", min(names), 2)


def check_empty_user_set(path):
    """Without user properties the user-defined set is still there, empty."""
    ole = olefile.OleFileIO(path)
    raw = sections(ole.openstream("\x05DocumentSummaryInformation").read())
    expect("sections without user properties", sorted(raw), sorted([DOC_SUMMARY_FMTID, USER_DEFINED_FMTID]))
    if USER_DEFINED_FMTID in raw:
        values, names, codepage = properties(raw[USER_DEFINED_FMTID])
        expect("empty user set", (sorted(values), names, codepage is not None), ([1], {}, True))


def check_user_texts(path, pairs):
    """The user-defined section holds each NAME with the text TEXT."""
    ole = olefile.OleFileIO(path)
    raw = sections(ole.openstream("\x05DocumentSummaryInformation").read())
    if USER_DEFINED_FMTID not in raw:
        failures.append("no user-defined section")
        return
    values, names, _ = properties(raw[USER_DEFINED_FMTID])
    user = {names[pid]: value for pid, value in values.items() if pid in names}
    for pair in pairs:
        name, _, expected = pair.partition("=")
        expect(f"user property {name}", user.get(name), expected)


if __name__ == "__main__":
    if sys.argv[1] == "--user":
        check_user_texts(sys.argv[2], sys.argv[3:])
    else:
        check_sample(sys.argv[1])
        check_empty_user_set(sys.argv[2])
    for failure in failures:
        print("FAIL", failure)
    sys.exit(1 if failures else 0)
