#!/usr/bin/python3
"""Checks that today's save of the sample scene writes what the stored
file holds: the same streams in the same directory order, every chunk
stream byte for byte, the same properties, and the compressed save's
streams inflating to those bytes.  When the stored file was written on a
machine of the same user and computer name (the contents list names
them), the whole compound file must match byte for byte as well.

What differs between two saves of one scene is masked: the random
per-file value of each top-level 0x21D0 chunk (DllDirectory and Config),
and the user and computer name items of the contents list.

    compare_stored_scene.py <stored scene.lumo> <folder with scene.lumo, scene-compressed.lumo>

The stored file is the plain sample (files_sample_writer <folder>); a
change that is meant to change the file writes it again.
"""
import gzip
import os
import struct
import sys

import olefile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "properties", "tests"))
import check_properties  # noqa: E402
from check_scene_file import chunks  # noqa: E402

CHUNK_STREAMS = ["Scene", "Config", "ClassData", "DllDirectory", "ClassDirectory3"]
PER_FILE_VALUE = 0x21D0
DOC_SUMMARY = "\x05DocumentSummaryInformation"
SUMMARY = "\x05SummaryInformation"

failures = []


def expect(what, actual, expected):
    if actual == expected:
        return
    if isinstance(actual, bytes) and isinstance(expected, bytes):
        at = next((i for i, (a, b) in enumerate(zip(actual, expected)) if a != b), min(len(actual), len(expected)))
        failures.append(f"{what}: {len(actual)} bytes, expected {len(expected)}; first difference at {at}")
    else:
        failures.append(f"{what}: {actual!r}, expected {expected!r}")


def per_file_value_offsets(data):
    """Stream offsets of the bytes of each top-level per-file value."""
    offsets, at = [], 0
    for chunk in chunks(data, "per-file values"):
        length = 6 + len(chunk.body)
        if chunk.id == PER_FILE_VALUE:
            offsets.extend(range(at + 6, at + length))
        at += length
    return offsets


def masked(data, offsets):
    out = bytearray(data)
    for at in offsets:
        out[at] = 0
    return bytes(out)


class SceneFile:
    def __init__(self, path):
        self.path = path
        self.ole = olefile.OleFileIO(path)
        self.entries = [(e.name, e.entry_type) for e in self.ole.direntries if e is not None]
        self.streams = {n: self.ole.openstream(n).read() for n, t in self.entries if t == olefile.STGTY_STREAM}

    def contents_list(self):
        """The contents list, with the values of the system heading's
        items (the user and the computer) masked."""
        raw = check_properties.sections(self.streams[DOC_SUMMARY])
        values, names, codepage = check_properties.properties(raw[check_properties.DOC_SUMMARY_FMTID])
        pairs, parts = values.get(12, []), list(values.get(13, []))
        system = pairs[-1] if pairs else 0
        for i in range(len(parts) - system, len(parts)):
            parts[i] = parts[i].split("=")[0] + "=*"
        return pairs, parts, names, codepage

    def file_offset(self, name, offset):
        """Where byte `offset` of stream `name` lies in the file."""
        entry = next(e for e in self.ole.direntries if e is not None and e.name == name)
        if entry.size < self.ole.minisectorcutoff:
            self.ole.loadminifat()
            sector = entry.isectStart
            for _ in range(offset // self.ole.minisectorsize):
                sector = self.ole.minifat[sector]
            offset = sector * self.ole.minisectorsize + offset % self.ole.minisectorsize
            start = self.ole.root.isectStart
        else:
            start = entry.isectStart
        sector = start
        for _ in range(offset // self.ole.sectorsize):
            sector = self.ole.fat[sector]
        return (sector + 1) * self.ole.sectorsize + offset % self.ole.sectorsize

    def masked_file(self):
        with open(self.path, "rb") as f:
            data = f.read()
        offsets = [self.file_offset(n, at) for n in ("DllDirectory", "Config")
                   for at in per_file_value_offsets(self.streams[n])]
        return masked(data, offsets)


def masked_stream(name, data):
    if name in ("DllDirectory", "Config"):
        return masked(data, per_file_value_offsets(data))
    return data


def compare(stored, saved):
    expect("directory entries in order", saved.entries, stored.entries)
    for name in CHUNK_STREAMS:
        if name not in stored.streams or name not in saved.streams:
            failures.append(f"stream {name!r}: missing")
            continue
        expect(f"stream {name!r} bytes", masked_stream(name, saved.streams[name]),
               masked_stream(name, stored.streams[name]))
    expect("summary information", saved.streams.get(SUMMARY), stored.streams.get(SUMMARY))
    expect("contents list", saved.contents_list(), stored.contents_list())
    if saved.streams[DOC_SUMMARY] == stored.streams[DOC_SUMMARY]:
        expect("whole file bytes", saved.masked_file(), stored.masked_file())
    else:
        print("whole-file comparison skipped: the stored file names another user or computer")


def compare_compressed(stored, path):
    packed = SceneFile(path)
    for name in CHUNK_STREAMS:
        data = packed.streams.get(name, b"")
        expect(f"compressed {name!r} is gzip", data[:2], b"\x1f\x8b")
        if data[:2] == b"\x1f\x8b":
            expect(f"compressed {name!r} inflates to the stored bytes", masked_stream(name, gzip.decompress(data)),
                   masked_stream(name, stored.streams.get(name, b"")))


def main(stored_path, folder):
    try:
        stored = SceneFile(stored_path)
        compare(stored, SceneFile(os.path.join(folder, "scene.lumo")))
        compare_compressed(stored, os.path.join(folder, "scene-compressed.lumo"))
    except (ValueError, KeyError, IndexError, struct.error, OSError) as error:
        failures.append(f"unreadable: {error}")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
