"""What the asset generators under tools/ share: the repository root, a PNG writer and the
write-or-check loop over the files a generator makes.

A generator puts tools/ on its import path and imports this module:

    sys.path.insert(0, os.path.dirname(HERE))
    import genlib  # noqa: E402

Standard library only.
"""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def png_rgba(width, height, pixels):
    """A PNG (8-bit RGBA, no filtering, zlib level 9) from `pixels`: width * height * 4 bytes
    (any bytes-like object or sequence of byte values), top row first."""
    pixels = bytes(pixels)
    stride = width * 4
    raw = bytearray()
    for row in range(height):
        raw.append(0)
        raw += pixels[row * stride:(row + 1) * stride]

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def png_from_rows(width, height, rows):
    """A PNG from `height` rows of width * 4 RGBA bytes each, top row first."""
    return png_rgba(width, height, b"".join(bytes(row) for row in rows))


def write_or_check(files, check, command, root=ROOT):
    """Writes every file of `files` (path relative to `root` -> bytes) whose content differs
    from what is there, saying "wrote <path>" for each. With `check`, writes nothing and lists
    the files that differ or are missing, naming `command` (what rewrites them). Returns the
    exit status: 1 when a checked file is stale, else 0."""
    stale = []
    for rel, data in sorted(files.items()):
        path = os.path.join(root, rel)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print("wrote", rel)
    if stale:
        print(f"stale (run {command}):", ", ".join(stale))
        return 1
    return 0
