#!/usr/bin/env python3
# Draws Zelko's application icon, a parcel outline with its corner points on a survey sheet, and
# writes it as zelko.ico (32 x 32 and 16 x 16, 32-bit) and as zelko.png (48 x 48, the Debian
# package's desktop entry). Run again only to change the picture.
import struct
import zlib


def draw(size):
    s = size / 32.0
    sheet, line, point = (0xF4, 0xF0, 0xE6, 0xFF), (0x2E, 0x5C, 0x8A, 0xFF), (0xD0, 0x5A, 0x1E, 0xFF)
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(int(2 * s), size - int(2 * s)):
        for x in range(int(2 * s), size - int(2 * s)):
            px[y][x] = sheet
    corners = [(6, 8), (24, 5), (27, 22), (12, 27), (6, 8)]
    corners = [(cx * s, cy * s) for cx, cy in corners]
    for (x0, y0), (x1, y1) in zip(corners, corners[1:]):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            for dx in range(max(1, int(s))):
                if 0 <= x + dx < size and 0 <= y < size:
                    px[y][x + dx] = line
    r = max(1, int(2 * s))
    for cx, cy in corners[:-1]:
        for y in range(int(cy) - r, int(cy) + r + 1):
            for x in range(int(cx) - r, int(cx) + r + 1):
                if 0 <= x < size and 0 <= y < size and (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 1:
                    px[y][x] = point
    return px


def image(size):
    px = draw(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b"".join(bytes((b, g, r, a)) for row in reversed(px) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    return header + rows + bytes(mask_row * size)


images = [image(32), image(16)]
out = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
for size, data in zip((32, 16), images):
    out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
out += b"".join(images)
open("zelko.ico", "wb").write(out)


def png(size):
    px = draw(size)
    raw = b"".join(b"\0" + bytes(c for rgba in row for c in rgba) for row in px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


open("zelko.png", "wb").write(png(48))
