"""Saving the clock's pictures: 8-bit RGBA PNG, not interlaced, with a gAMA chunk.

The program maps colour through the gAMA value it finds, so every picture
states one explicitly: 45452 leaves colour as stored, 45000 darkens the values
20..198 by one step.
"""
import struct
import zlib

GAMMA_IDENTITY = 45452
GAMMA_DARKER = 45000


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(img, gamma=GAMMA_IDENTITY):
    """The PNG file of an RGBA image: IHDR, a gAMA chunk, one IDAT, IEND.

    Every row is stored unfiltered (filter type 0) and the whole is deflated at
    level 9. The clock decodes its face and digits at start-up: unfiltered rows
    cost it half the instructions of adaptively filtered ones (whose Paeth rows
    dominate the decoding), for files about a fifth larger.
    """
    if img.mode != "RGBA":
        img = img.convert("RGBA")
    width, height = img.size
    pixels = img.tobytes()
    stride = width * 4
    rows = b"".join(b"\0" + pixels[y * stride:(y + 1) * stride] for y in range(height))
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr)
            + _chunk(b"gAMA", struct.pack(">I", gamma))
            + _chunk(b"IDAT", zlib.compress(rows, 9)) + _chunk(b"IEND", b""))


def save_png(img, path, gamma=GAMMA_IDENTITY):
    with open(path, "wb") as f:
        f.write(png_bytes(img, gamma))


def read_chunks(path):
    """(kind, data) for every chunk of a PNG file; raises on a bad CRC."""
    with open(path, "rb") as f:
        raw = f.read()
    if raw[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, chunks = 8, []
    while pos < len(raw):
        length = struct.unpack(">I", raw[pos:pos + 4])[0]
        kind = raw[pos + 4:pos + 8]
        data = raw[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", raw[pos + 8 + length:pos + 12 + length])[0]
        if zlib.crc32(kind + data) & 0xFFFFFFFF != crc:
            raise ValueError(f"{path}: bad CRC in {kind!r}")
        chunks.append((kind, data))
        pos += 12 + length
    return chunks
