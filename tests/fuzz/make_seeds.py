#!/usr/bin/env python3
"""Writes the committed seed corpus of the fuzz targets: small valid files of
every format and a few broken ones. Run from anywhere; the files are rewritten
byte for byte alike each time."""
import base64
import gzip
import os
import struct
import zlib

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

terrains = ('{"version": 1, "sets": [{"name": "ground", "type": "corner", '
            '"terrains": [{"name": "water", "tile": 16}, {"name": "grass", "tile": 1}], '
            '"tiles": [{"tile": 16, "terrains": ["water", "water", "water", "water"]}, '
            '{"tile": 1, "terrains": ["grass", "grass", "grass", "grass"]}, '
            '{"tile": 99, "terrains": ["grass", "grass", "water", "water"]}, '
            '{"tile": 103, "terrains": ["grass", "water", "grass", "water"]}]}, '
            '{"name": "paths", "type": "edge", '
            '"terrains": [{"name": "grass", "tile": 1}, {"name": "path", "tile": 149}], '
            '"tiles": [{"tile": 1, "terrains": ["grass", "grass", "grass", "grass"]}, '
            '{"tile": 149, "terrains": ["path", "path", "path", "path"]}, '
            '{"tile": 135, "terrains": ["path", "grass", "grass", "grass"]}]}]}')
put("terrain_file", "two_sets", terrains)
put("terrain_file", "cut", terrains[:200])
put("terrain_file", "version_2", terrains.replace('"version": 1', '"version": 2'))
put("terrain_file", "empty", b"")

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


def png(width, height, colour_type, rows, palette=None, alpha=None, depth=8):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0))
    if palette:
        out += chunk(b"PLTE", bytes(c for rgb in palette for c in rgb))
    if alpha:
        out += chunk(b"tRNS", bytes(alpha))
    out += chunk(b"IDAT", zlib.compress(b"".join(b"\0" + row for row in rows)))
    return out + chunk(b"IEND", b"")


indexed = png(6, 2, 3, [bytes([0, 1, 2, 3, 1, 0]), bytes([3, 3, 2, 2, 1, 1])],
              palette=[(0, 0, 0), (255, 0, 0), (0, 255, 0), (12, 34, 56)], alpha=[0])
put("png_file", "indexed", indexed)
put("png_file", "indexed_four_bits", png(4, 1, 3, [bytes([0x01, 0x23])], palette=[(k * 60, k, 0) for k in range(4)], depth=4))
put("png_file", "rgba", png(2, 2, 6, [bytes([255, 0, 0, 255, 0, 0, 0, 0]), bytes([1, 2, 3, 4, 5, 6, 7, 8])]))
put("png_file", "grey", png(3, 1, 0, [bytes([0, 128, 255])]))
put("png_file", "cut_short", indexed[:60])
put("png_file", "not_png", b"GIF89a" + bytes(20))


def tmx(data_element, width=20, height=10, extra=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.10" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
            'tilewidth="16" tileheight="16" infinite="0" nextlayerid="3" nextobjectid="3">\n'
            ' <tileset firstgid="1" source="t.tsx"/>\n'
            ' <layer id="1" name="cells" width="%d" height="%d">\n  %s\n </layer>\n%s</map>\n'
            % (width, height, width, height, data_element, extra))


TSX = ('<?xml version="1.0" encoding="UTF-8"?>\n'
       '<tileset version="1.10" name="t" tilewidth="16" tileheight="16" tilecount="200" columns="20">\n'
       ' <image source="t.png" width="320" height="160"/>\n'
       ' <tile id="0"><properties><property name="type" type="int" value="7"/></properties></tile>\n'
       ' <tile id="4"><properties><property name="type" type="int" value="2"/></properties></tile>\n'
       '</tileset>\n')
gids = [(k % 150) + 1 for k in range(200)]
raw = b"".join(struct.pack("<I", g) for g in gids)
csv = ",".join(map(str, gids))
objects = (' <objectgroup id="2" name="objects">\n'
           '  <object id="1" x="16" y="32" width="16" height="16"><properties>'
           '<property name="record" type="int" value="1"/><property name="image" type="int" value="3"/>'
           '<property name="enabled" type="int" value="1"/></properties></object>\n'
           ' </objectgroup>\n')
put("tmx_file", "csv", tmx('<data encoding="csv">%s</data>' % csv) + "\0" + TSX)
put("tmx_file", "csv_objects", tmx('<data encoding="csv">%s</data>' % csv, extra=objects) + "\0" + TSX)
put("tmx_file", "base64", tmx('<data encoding="base64">%s</data>' % base64.b64encode(raw).decode()) + "\0" + TSX)
put("tmx_file", "base64_zlib", tmx('<data encoding="base64" compression="zlib">%s</data>'
                                   % base64.b64encode(zlib.compress(raw)).decode()) + "\0" + TSX)
put("tmx_file", "base64_gzip", tmx('<data encoding="base64" compression="gzip">%s</data>'
                                   % base64.b64encode(gzip.compress(raw, mtime=0)).decode()) + "\0" + TSX)
put("tmx_file", "xml_tiles", tmx("<data>%s</data>" % "".join('<tile gid="%d"/>' % g for g in gids)) + "\0" + TSX)
put("tmx_file", "too_small", tmx('<data encoding="csv">1,2</data>', width=2, height=1) + "\0" + TSX)
put("tmx_file", "flipped", tmx('<data encoding="csv">%s</data>' % csv.replace("1,", "2147483649,", 1)) + "\0" + TSX)
put("tmx_file", "cut_short", tmx('<data encoding="csv">%s</data>' % csv)[:300])

# The output writer: a kind to plant at each of the 12 places (three outputs,
# three temporary names each), then the count of outputs and each one's name
# and length.
put("output_writer", "nothing_planted", bytes(12) + bytes([2, 0, 5, 1, 7, 2, 3]))
put("output_writer", "links_at_temporaries", bytes([0, 5, 6, 7, 0, 5, 5, 5, 0, 6, 6, 6]) + bytes([2, 0, 4, 1, 4, 2, 4]))
put("output_writer", "hostile_outputs", bytes([4, 0, 0, 0, 2, 0, 0, 0, 5, 5, 0, 0]) + bytes([2, 0, 1, 1, 2, 2, 3]))
put("output_writer", "same_file_twice", bytes([7, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0]) + bytes([1, 0, 3, 1, 3]))
