#!/usr/bin/env python3
"""Writes the committed seed corpus of the fuzz targets: small valid files of
every format and a few broken ones. Run from anywhere; the files are rewritten
byte for byte alike each time."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


def scramble_values(seed, count):
    s, out = seed, []
    for _ in range(count):
        s = (s * 4663 + 7919) & 0xFFFFFFFF
        if s >= 0x80000000:
            s -= 0x100000000
        r = abs(s) % 32749
        s = -r if s < 0 else r
        v = abs(s * 251) // 32749
        out.append(-v if s < 0 else v)
    return out


def scramble(seed, text):
    return bytes((ord(c) + v) % 256 for c, v in zip(text, scramble_values(seed, len(text))))


def block(w, h, first=1):
    return struct.pack("<HH", w, h) + bytes((first + k) % 256 for k in range(w * h))


def library(entries, seed=12345):
    out = b"VL" + struct.pack("<i", seed) + scramble(seed, "TESSELLOR".ljust(15))
    for name, data in entries:
        out += bytes([len(name)]) + scramble(seed, name).ljust(12, b"\0")
        out += struct.pack("<HI", 0, len(data)) + data
    return out


def map_file(version, w, h, objects):
    wide = version == 8973
    out = struct.pack("<H", version) + (struct.pack("<HH", w, h) if wide else bytes([w, h]))
    out += bytes((c * 3 + r) % 256 for r in range(h) for c in range(w))
    out += bytes(k % 7 for k in range(200)) + struct.pack("<H", len(objects))
    for enabled, x, y, image in objects:
        out += bytes([enabled]) + struct.pack("<HH", x, y)
        out += struct.pack("<H", image) if wide else bytes([image])
    return out


def sprites(records, signature=" Sprite File "):
    out = struct.pack("<H", 1) + signature.encode() + bytes(k % 64 for k in range(768))
    out += struct.pack("<H", len(records))
    for r in records:
        out += struct.pack("<H", 0) if r is None else struct.pack("<H", 1) + r
    return out


lib = library([("EDIT.BLK", block(3, 2)), ("EMPTY", b""), ("edit.blk", block(1, 1, 9))])
put("library_file", "found", b"\x08edit.blk" + lib)
put("library_file", "missing", b"\x04EDIT" + lib)
put("library_file", "no_entries", b"\x01A" + library([]))
put("library_file", "past_the_end", b"\x05EMPTY" + lib[:-3])
put("library_file", "short_header", b"\x00" + lib[:20])

m = map_file(8973, 20, 10, [(1, 16, 32, 3), (0, 0, 0, 0), (1, 300, 100, 700)])
put("map_file", "current", m)
put("map_file", "old", map_file(8972, 21, 11, [(1, 5, 6, 7)]))
put("map_file", "no_objects", map_file(8973, 20, 10, []))
put("map_file", "wrong_version", struct.pack("<H", 8974) + m[2:])
put("map_file", "cut_in_grid", m[:100])
put("map_file", "too_wide", struct.pack("<HHH", 8973, 321, 10) + m[6:])
put("map_file", "too_many_objects", m[:206 + 200] + struct.pack("<H", 1001))

types = bytes((k * 5) % 256 for k in range(200))
put("type_file", "whole", types)
put("type_file", "longer", types + b"tail")
put("type_file", "short", types[:199])
put("type_file", "empty", b"")

spr = sprites([block(2, 2), None, block(1, 3, 40), None])
put("sprite_file", "three_records", spr)
put("sprite_file", "no_records", sprites([]))
put("sprite_file", "wrong_case", sprites([block(1, 1)], " sprite file "))
put("sprite_file", "cut_in_record", spr[:-2])
put("sprite_file", "cut_in_palette", spr[:400])
put("sprite_file", "flag_high_byte", sprites([]) [:-2] + struct.pack("<HH", 1, 0x0201))
put("sprite_file", "too_large", sprites([struct.pack("<HH", 300, 300)]))

put("block_file", "small", block(3, 2))
put("block_file", "empty_image", block(0, 5))
put("block_file", "longer", block(2, 2) + b"xyz")
put("block_file", "cut", block(4, 4)[:10])
put("block_file", "too_large", struct.pack("<HH", 256, 256) + b"\0" * 16)

put("runner_script", "plot_and_quit", "mouse 250 3 1\npolls 1\nmouse 250 3 0\nmouse 40 40 1\npolls 3\nkey F10\n")
put("runner_script", "keys_and_type", "# comment\nkey Enter Esc a F1 Up\ntype hello world  \npolls 2\n")
put("runner_script", "expects", "expect pixel 0 0 0\nexpect text 1 x\nexpect tones 0\nexpect video 13\nexpect state mode 1\n")
put("runner_script", "bad_line", "mouse 1 2\nkey nokey\npolls 5\n")
put("runner_script", "bad_polls", "polls -1\n")

for name, text in {"decimal": "15", "hex": "$1F", "negative": "-$10", "blanks": " \t42",
                   "too_big": "2147483648", "smallest": "-2147483648", "letters": "abc",
                   "command_line": "15\0--tiles\0TILES.SPR\0DEMO.ZMP"}.items():
    put("delay_argument", name, text)
