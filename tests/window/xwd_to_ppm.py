#!/usr/bin/env python3
"""An X window dump (xwd, 24 or 32 bits per pixel, TrueColor) as a binary PPM.

Reads standard input, writes standard output; with FIRST COUNT arguments only
those rows. Stands in for xwdtopnm, which reads the pixels of a 32-bit Xvfb dump
in the wrong byte order.
"""
import struct
import sys

data = sys.stdin.buffer.read()
fields = struct.unpack(">25I", data[:100])
header_size, width, height = fields[0], fields[4], fields[5]
byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
masks = fields[14:17]
colours = fields[19]
pixels = data[header_size + colours * 12:]
step = bits_per_pixel // 8
order = "<" if byte_order == 0 else ">"
unpack = {4: "I", 3: None}[step] if step in (3, 4) else None
if unpack is None:
    sys.exit("xwd_to_ppm: only 32-bit dumps are read")


def shift_of(mask):
    return (mask & -mask).bit_length() - 1


shifts = [shift_of(m) for m in masks]
first = int(sys.argv[1]) if len(sys.argv) > 2 else 0
count = int(sys.argv[2]) if len(sys.argv) > 2 else height
first = max(0, min(first, height))
count = max(0, min(count, height - first))
out = bytearray()
row_format = order + "%d%s" % (width, unpack)
for y in range(first, first + count):
    row = struct.unpack_from(row_format, pixels, y * bytes_per_line)
    for p in row:
        out += bytes(((p & m) >> s) & 0xFF for m, s in zip(masks, shifts))
sys.stdout.buffer.write(b"P6\n%d %d\n255\n" % (width, count) + bytes(out))
