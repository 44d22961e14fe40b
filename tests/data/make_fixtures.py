#!/usr/bin/python3
"""Writes the small PNG fixtures of the face tests, byte by byte with zlib.

Run from anywhere: /usr/bin/python3 tests/data/make_fixtures.py
Every fixture is one case; the tests say what each must decode to.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def adam7(width, height, rows, bpp):
    """The seven reduced images of an interlaced picture, as scanlines in pass order."""
    out = []
    for x0, y0, dx, dy in ADAM7:
        xs = range(x0, width, dx)
        if not xs:
            continue
        for y in range(y0, height, dy):
            out.append(b"".join(rows[y][x * bpp:(x + 1) * bpp] for x in xs))
    return out


def png(width, height, colour_type, bit_depth, rows, gama=None, plte=None, trns=None,
        interlaced=False):
    """rows: list of raw scanlines (bytes, without the filter byte)."""
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0,
                                      1 if interlaced else 0))
    if interlaced:
        rows = adam7(width, height, rows, 4)
    if gama is not None:
        out += chunk(b"gAMA", struct.pack(">I", gama))
    if plte is not None:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in plte))
    if trns is not None:
        out += chunk(b"tRNS", trns)
    raw = b"".join(b"\x00" + r for r in rows)
    out += chunk(b"IDAT", zlib.compress(raw, 9))
    out += chunk(b"IEND", b"")
    return out


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def ramp_rgba():
    # 256 x 1: colour v, v, v with alpha 255 - v, so that a mapping of alpha shows.
    return [bytes(b for v in range(256) for b in (v, v, v, 255 - v))]


def main():
    write("ramp_gama45452.png", png(256, 1, 6, 8, ramp_rgba(), gama=45452))
    write("ramp_gama45000.png", png(256, 1, 6, 8, ramp_rgba(), gama=45000))
    write("ramp_nogama.png", png(256, 1, 6, 8, ramp_rgba()))

    # RGB without alpha, 2 x 2.
    write("rgb_noalpha.png", png(2, 2, 2, 8, [bytes([10, 20, 30, 40, 50, 60]),
                                              bytes([70, 80, 90, 100, 110, 120])]))
    # Grey without alpha, 3 x 1.
    write("grey.png", png(3, 1, 0, 8, [bytes([0, 128, 255])]))
    # Palette of three colours, the second half transparent, the third fully.
    write("palette_trns.png", png(3, 1, 3, 8, [bytes([0, 1, 2])],
                                  plte=[(255, 0, 0), (0, 255, 0), (0, 0, 255)],
                                  trns=bytes([255, 128, 0])))
    # 16-bit RGBA, 2 x 1: each sample keeps its high byte.
    write("rgba16.png", png(2, 1, 6, 16, [struct.pack(">8H", 0x12FF, 0x3480, 0x5601, 0xFFFF,
                                                      0x0000, 0x80FF, 0xFE00, 0x7F7F)]))

    # The PNG pixels of the glyph-preparation table, 11 x 1.
    worked = [(200, 100, 50, 0), (30, 60, 90, 1), (255, 255, 255, 104), (10, 20, 30, 120),
              (200, 100, 50, 128), (100, 100, 100, 88), (255, 0, 0, 225), (200, 100, 50, 226),
              (255, 255, 255, 230), (200, 100, 50, 240), (200, 100, 50, 255)]
    write("glyph_worked.png", png(len(worked), 1, 6, 8, [bytes(b for p in worked for b in p)]))

    # Every alpha value 0..255 on a colour of 200, 100, 50, 16 x 16.
    rows = [bytes(b for a in range(y * 16, y * 16 + 16) for b in (200, 100, 50, a))
            for y in range(16)]
    write("alpha_all.png", png(16, 16, 6, 8, rows))

    # 9 x 9 RGBA, every pixel different, once plain and once interlaced (Adam7).
    rows = [bytes(b for x in range(9) for b in (x * 20, y * 20, x + y * 9, 255 - x - y))
            for y in range(9)]
    write("square.png", png(9, 9, 6, 8, rows))
    write("square_interlaced.png", png(9, 9, 6, 8, rows, interlaced=True))

    good = png(8, 8, 6, 8, [bytes(range(32))] * 8)
    # Damaged image data: the compressed stream is replaced by noise, CRC kept valid.
    idat_at = good.index(b"IDAT") - 4
    before = good[:idat_at]
    after = good[good.index(b"IEND") - 4:]
    write("corrupt.png", before + chunk(b"IDAT", bytes((i * 37 + 11) & 0xFF for i in range(40))) + after)
    # Cut in the middle of the image data.
    write("truncated.png", good[:idat_at + 20])
    # Valid, but wider than any picture the clock accepts.
    write("too_wide.png", png(5000, 1, 0, 8, [bytes(5000)]))
    write("not_a_png.bin", b"GIF89a this is not a PNG at all\n")


if __name__ == "__main__":
    main()
