"""Saving the clock's pictures: 8-bit RGBA PNG, not interlaced, with a gAMA chunk.

The program maps colour through the gAMA value it finds, so every picture
states one explicitly: 45452 leaves colour as stored, 45000 darkens the values
20..198 by one step.
"""
import io
import struct
import zlib

GAMMA_IDENTITY = 45452
GAMMA_DARKER = 45000


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(img, gamma=GAMMA_IDENTITY):
    """The PNG file of an RGBA image, with a gAMA chunk right after IHDR."""
    if img.mode != "RGBA":
        img = img.convert("RGBA")
    buf = io.BytesIO()
    img.save(buf, format="PNG", optimize=True)
    raw = buf.getvalue()
    sig, rest = raw[:8], raw[8:]
    ihdr_len = struct.unpack(">I", rest[:4])[0]
    ihdr_end = 8 + ihdr_len + 4  # length, type, data, crc
    ihdr, tail = rest[:ihdr_end], rest[ihdr_end:]
    out = sig + ihdr + _chunk(b"gAMA", struct.pack(">I", gamma))
    # Keep only the chunks a decoder needs, so the output never depends on
    # anything but the pixels.
    pos = 0
    while pos < len(tail):
        length = struct.unpack(">I", tail[pos:pos + 4])[0]
        kind = tail[pos + 4:pos + 8]
        end = pos + 12 + length
        if kind in (b"IDAT", b"IEND"):
            out += tail[pos:end]
        pos = end
    return out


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
