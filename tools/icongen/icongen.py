#!/usr/bin/env python3
"""The game's application icon, drawn in code and written as PNGs for the desktop's icon
theme: packaging/icons/hicolor/<N>x<N>/apps/<app id>.png for each size below.

    python3 tools/icongen/icongen.py           # writes the icons
    python3 tools/icongen/icongen.py --check   # exit 1 when the committed icons are stale

Standard library only. The picture: a rounded tile with an evening sky, a dirt hill and a
jeep jumping over its crest, drawn at 4x and averaged down so edges stay smooth.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import genlib  # noqa: E402

ROOT = genlib.ROOT
APP_ID = "org.offroadgame.Offroad"
SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
OUT = os.path.join(ROOT, "packaging", "icons", "hicolor")


def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def inside_rounded(x, y, r):
    # x, y, r in unit-square coordinates.
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_box(x, y, x0, y0, x1, y1):
    return x0 <= x <= x1 and y0 <= y <= y1


def rotate(x, y, cx, cy, angle):
    c, s = math.cos(angle), math.sin(angle)
    dx, dy = x - cx, y - cy
    return cx + dx * c - dy * s, cy + dx * s + dy * c


def hill(x):
    return 0.70 - 0.16 * math.exp(-((x - 0.30) / 0.22) ** 2)


def colour_at(x, y):
    """RGBA (0..1) of the icon at (x, y), y down."""
    if not inside_rounded(x, y, 0.18):
        return (0.0, 0.0, 0.0, 0.0)
    # Sky: warm horizon under a deep blue top, with a low sun.
    sky = lerp((0.13, 0.28, 0.55), (0.98, 0.67, 0.36), min(max((y - 0.05) / 0.65, 0), 1))
    sun = math.hypot(x - 0.78, y - 0.40)
    if sun < 0.09:
        sky = lerp(sky, (1.0, 0.93, 0.70), 1.0)
    elif sun < 0.14:
        sky = lerp(sky, (1.0, 0.85, 0.55), (0.14 - sun) / 0.05 * 0.6)
    col = sky
    # Far mountains.
    ridge = 0.58 - 0.10 * math.sin(x * 7.0 + 0.6) * math.exp(-((x - 0.55) / 0.5) ** 2)
    if y > ridge:
        col = (0.33, 0.30, 0.42)
    # The dirt hill with a track.
    h = hill(x)
    if y > h:
        depth = (y - h) / 0.3
        col = lerp((0.55, 0.38, 0.20), (0.35, 0.22, 0.12), min(depth, 1))
        if y < h + 0.035:
            col = (0.70, 0.52, 0.30)
    # Grass strip at the bottom.
    if y > 0.86:
        col = (0.27, 0.50, 0.20)
    # The jeep, tilted nose-up as it leaves the crest.
    jx, jy = rotate(x, y, 0.58, 0.40, math.radians(14))
    body = in_box(jx, jy, 0.40, 0.36, 0.78, 0.47)
    cab = in_box(jx, jy, 0.47, 0.27, 0.64, 0.36)
    window = in_box(jx, jy, 0.50, 0.29, 0.62, 0.35)
    bumper = in_box(jx, jy, 0.76, 0.43, 0.81, 0.47)
    light = in_box(jx, jy, 0.765, 0.375, 0.785, 0.405)
    spare = math.hypot(jx - 0.385, jy - 0.40) < 0.045
    if spare:
        col = (0.12, 0.12, 0.13)
    if body or cab:
        col = (0.85, 0.20, 0.15)
        if body and jy > 0.44:
            col = (0.65, 0.14, 0.11)
    if window:
        col = (0.62, 0.82, 0.95)
    if bumper:
        col = (0.20, 0.20, 0.22)
    if light:
        col = (1.0, 0.95, 0.65)
    for wx in (0.48, 0.70):
        d = math.hypot(jx - wx, jy - 0.48)
        if d < 0.065:
            col = (0.10, 0.10, 0.11) if d > 0.032 else (0.75, 0.75, 0.78)
    # Dust behind the rear wheel.
    for i, (px, py, pr) in enumerate(((0.30, 0.56, 0.05), (0.22, 0.52, 0.04), (0.16, 0.49, 0.03))):
        if math.hypot(x - px, y - py) < pr:
            col = lerp(col, (0.86, 0.74, 0.58), 0.75 - 0.15 * i)
    return col + (1.0,)


def render(size, supersample=4):
    n = size * supersample
    samples = [[colour_at((i + 0.5) / n, (j + 0.5) / n) for i in range(n)] for j in range(n)]
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(supersample):
                for sx in range(supersample):
                    r, g, b, a = samples[y * supersample + sy][x * supersample + sx]
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            count = supersample * supersample
            alpha = acc[3] / count
            if alpha > 0:
                rgb = [acc[k] / acc[3] for k in range(3)]
            else:
                rgb = [0, 0, 0]
            row += bytes(int(round(min(max(v, 0), 1) * 255)) for v in rgb + [alpha])
        rows.append(bytes(row))
    return rows


def png(size, rows):
    return genlib.png_from_rows(size, size, rows)


def outputs():
    for size in SIZES:
        # Large sizes are smooth enough with less supersampling (and much faster).
        rows = render(size, 4 if size <= 64 else (2 if size <= 256 else 1))
        yield os.path.relpath(os.path.join(OUT, f"{size}x{size}", "apps", APP_ID + ".png"), ROOT), png(size, rows)


def main():
    return genlib.write_or_check(dict(outputs()), "--check" in sys.argv[1:], "python3 tools/icongen/icongen.py")


if __name__ == "__main__":
    sys.exit(main())
