#!/usr/bin/env python3
"""Checks a screenshot of the garage run: the car's body, in the middle of the picture,
shows the paint that was bought.

  garage_picture_check.py PICTURE.png '#rrggbb' [min share]

Among the pixels of the picture's centre whose hue is the paint's, their share must reach
`min share` (default 0.08) and their mean colour must keep the paint's hue. Pure Python.
"""
import colorsys
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "only 8-bit RGB(A) pictures"
            channels = 3 if colour == 2 else 4
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def main():
    path, paint = sys.argv[1], sys.argv[2]
    min_share = float(sys.argv[3]) if len(sys.argv) > 3 else 0.08
    target = tuple(int(paint[i:i + 2], 16) / 255 for i in (1, 3, 5))
    target_hue = colorsys.rgb_to_hsv(*target)[0]
    width, height, channels, rows = read_png(path)
    matches, total, mean = 0, 0, [0.0, 0.0, 0.0]
    for y in range(int(height * 0.35), int(height * 0.75)):
        row = rows[y]
        for x in range(int(width * 0.3), int(width * 0.7)):
            r, g, b = (row[x * channels + k] / 255 for k in range(3))
            total += 1
            h, s, v = colorsys.rgb_to_hsv(r, g, b)
            dh = min(abs(h - target_hue), 1 - abs(h - target_hue))
            if s > 0.45 and v > 0.15 and dh < 0.05:
                matches += 1
                mean[0] += r
                mean[1] += g
                mean[2] += b
    share = matches / total
    if matches == 0 or share < min_share:
        print(f"{path}: only {share:.3f} of the centre shows the paint {paint} (wanted {min_share})")
        return 1
    mean = [c / matches for c in mean]
    mean_hue = colorsys.rgb_to_hsv(*mean)[0]
    dh = min(abs(mean_hue - target_hue), 1 - abs(mean_hue - target_hue))
    print(f"{path}: {share:.3f} of the centre is the paint; its mean colour "
          f"({mean[0]:.2f}, {mean[1]:.2f}, {mean[2]:.2f}), the paint {paint}")
    return 0 if dh < 0.03 else 1


if __name__ == "__main__":
    sys.exit(main())
