#!/usr/bin/python3
"""Makes the program's Windows cursor and icon from its own pictures.

    make_cursor_icon.py HAND_PNG CUR_OUT ICON_PNG... ICO_OUT

The cursor: a monochrome .cur from the hand picture (pixels of alpha below 128
transparent, the others white when light and black when dark) holding two
images of the same drawing: 32 x 32 with its hot spot at 12, 5, and its 2x,
64 x 64 with its hot spot at 24, 10, each pixel made four. The program loads
the one for its screen's scale. The icon: a .ico holding each given PNG as it is
(one entry per picture, sizes up to 256).
"""
import struct
import sys
import zlib

HOT_SPOT = (12, 5)


def read_rgba(path):
    """Width, height and rows of (r, g, b, a) of an 8-bit RGBA or RGB PNG."""
    raw = open(path, "rb").read()
    if raw[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat = 8, b""
    width = height = channels = 0
    while pos < len(raw):
        length, kind = struct.unpack(">I4s", raw[pos:pos + 8])
        data = raw[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", data)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit(f"{path}: only 8-bit RGB or RGBA pictures, not interlaced")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += data
        pos += 12 + length
    pixels = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = pixels[start], bytearray(pixels[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[x * channels:x * channels + channels]) + ((255,) if channels == 3 else ())
                     for x in range(width)])
        previous = line
    return width, height, rows


def cursor_image(rows, size):
    """One monochrome cursor image (header, palette, XOR and AND masks) of size x size
    from the 32 x 32 rows, each pixel repeated size // 32 times each way."""
    k = size // 32
    xor_rows, and_rows = [], []
    for row in reversed(rows):  # a DIB's rows from the bottom
        xor_bits = and_bits = 0
        for x, (r, g, b, a) in enumerate(row):
            bits = ((1 << k) - 1) << (size - k * (x + 1))
            if a < 128:
                and_bits |= bits
            elif (r * 299 + g * 587 + b * 114) // 1000 >= 128:
                xor_bits |= bits
        xor_line = xor_bits.to_bytes(size // 8, "big")
        and_line = and_bits.to_bytes(size // 8, "big")
        xor_rows += [xor_line] * k
        and_rows += [and_line] * k
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    return header + palette + b"".join(xor_rows) + b"".join(and_rows)


def cursor(path):
    width, height, rows = read_rgba(path)
    if (width, height) != (32, 32):
        sys.exit(f"{path}: the hand cursor must be 32 x 32, not {width} x {height}")
    sizes = (32, 64)
    images = [cursor_image(rows, size) for size in sizes]
    out = struct.pack("<HHH", 0, 2, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        k = size // 32
        out += struct.pack("<BBBBHHII", size, size, 2, 0, HOT_SPOT[0] * k, HOT_SPOT[1] * k,
                           len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def icon(paths):
    images = [open(p, "rb").read() for p in paths]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for path, data in zip(paths, images):
        width, height = struct.unpack(">II", data[16:24])
        if width > 256 or height > 256:
            sys.exit(f"{path}: an icon picture is at most 256 x 256")
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    hand, cur_out, pngs, ico_out = sys.argv[1], sys.argv[2], sys.argv[3:-1], sys.argv[-1]
    open(cur_out, "wb").write(cursor(hand))
    open(ico_out, "wb").write(icon(pngs))


if __name__ == "__main__":
    main()
