"""Writes and reads 8-bit RGB/RGBA PNG files (only what our own files use)."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write(path, width, height, pixels, alpha=True):
    """pixels: rows of (r, g, b[, a]) byte tuples, top row first."""
    channels = 4 if alpha else 3
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for px in row:
            raw.extend(px[:channels])
    head = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", head) + _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def read_info(path):
    """Returns (width, height, colour type, bit depth) after checking chunk CRCs and the IDAT size."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG signature")
    pos = 8
    info = None
    idat = bytearray()
    seen_end = False
    while pos < len(data):
        if pos + 8 > len(data):
            raise ValueError("truncated chunk header")
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 4:pos + 8 + n]
        if pos + 12 + n > len(data):
            raise ValueError("truncated chunk %r" % kind)
        crc = struct.unpack(">I", data[pos + 8 + n:pos + 12 + n])[0]
        if zlib.crc32(body) & 0xFFFFFFFF != crc:
            raise ValueError("bad CRC in chunk %r" % kind)
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", data[pos + 8:pos + 18])
            info = (w, h, ctype, depth)
        elif kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + n]
        elif kind == b"IEND":
            seen_end = True
        pos += 12 + n
    if info is None or not seen_end:
        raise ValueError("missing IHDR or IEND")
    w, h, ctype, depth = info
    channels = {2: 3, 6: 4}.get(ctype)
    if channels is None or depth != 8:
        raise ValueError("unexpected colour type %d / depth %d" % (ctype, depth))
    raw = zlib.decompress(bytes(idat))
    if len(raw) != h * (1 + w * channels):
        raise ValueError("image data is %d bytes, expected %d" % (len(raw), h * (1 + w * channels)))
    return info
