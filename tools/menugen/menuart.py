"""The pictures of the first scene and the menu, drawn from shapes (no art from elsewhere).

splash_company.png  the studio's emblem: a mountain badge with a tyre-track ring and its name
splash_title.png    the game's title picture: sunset hills, a jeep on the ridge, "OFFROAD"
menu_logo.png       the title lettering alone, for the menu
menu_background.png the menu's backdrop: mountains, forest and a dirt track into the valley
"""
import math

import genlib  # tools/ is on the path of the generator that imports this

# A 5 x 7 block font for the letters the pictures use.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    " ": ["00000"] * 7,
}


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def hexc(s, alpha=1.0):
    return (int(s[1:3], 16) / 255, int(s[3:5], 16) / 255, int(s[5:7], 16) / 255, alpha)


def noise1(x, seed):
    i = math.floor(x)
    f = x - i

    def h(n):
        n = (n * 374761393 + seed * 668265263) & 0xFFFFFFFF
        n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
        return (n & 0xFFFF) / 65535.0

    u = f * f * (3 - 2 * f)
    return h(i) * (1 - u) + h(i + 1) * u


def ridge(x, seed, scale, octaves=4):
    total, amp, freq, norm = 0.0, 1.0, 1.0 / scale, 0.0
    for _ in range(octaves):
        total += noise1(x * freq, seed) * amp
        norm += amp
        amp *= 0.5
        freq *= 2.0
    return total / norm


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def blend(self, x, y, color, coverage=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        a = color[3] * coverage
        if a <= 0:
            return
        p = self.px[y * self.w + x]
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (color[i] * a + p[i] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def shade(self, fn, box=None):
        """fn(x, y) gives a colour (or None) for each pixel of the box, blended over what is there."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                c = fn(x, y)
                if c is not None:
                    self.blend(x, y, c)

    def sdf(self, dist, color, box=None):
        """Fills where dist(x, y) < 0 with a one-pixel soft edge."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(self.w, int(x1) + 1)):
                d = dist(x + 0.5, y + 0.5)
                cov = 0.5 - d
                if cov > 0:
                    self.blend(x, y, color, min(1.0, cov))

    def text(self, s, cx, cy, cell, color, outline=None, shadow=None):
        """Block letters centred at (cx, cy); neighbouring font pixels merge into strokes."""
        width = len(s) * 6 - 1
        left = cx - width * cell / 2
        top = cy - 7 * cell / 2
        cells = []
        for k, ch in enumerate(s):
            for r, row in enumerate(GLYPHS[ch]):
                for c, bit in enumerate(row):
                    if bit == "1":
                        cells.append((left + (k * 6 + c) * cell + cell / 2, top + r * cell + cell / 2))

        def layer(grow, dx, dy, col):
            cover = {}
            half = cell / 2 + cell * 0.06 + grow
            rad = cell * 0.12 + grow
            for (qx, qy) in cells:
                qx += dx
                qy += dy
                for y in range(int(qy - half - 1), int(qy + half + 2)):
                    for x in range(int(qx - half - 1), int(qx + half + 2)):
                        ax = abs(x + 0.5 - qx) - (half - rad)
                        ay = abs(y + 0.5 - qy) - (half - rad)
                        d = math.hypot(max(ax, 0), max(ay, 0)) + min(max(ax, ay), 0) - rad
                        cov = min(1.0, 0.5 - d)
                        if cov > cover.get((x, y), 0):
                            cover[(x, y)] = cov
            for (x, y), cov in cover.items():
                self.blend(x, y, col, cov)

        if shadow:
            layer(cell * 0.2, cell * 0.35, cell * 0.35, shadow)
        if outline:
            layer(cell * 0.22, 0, 0, outline)
        layer(0, 0, 0, color)

    def png(self):
        data = bytearray()
        for p in self.px:
            data += bytes(int(max(0.0, min(1.0, v)) * 255 + 0.5) for v in p)
        return genlib.png_rgba(self.w, self.h, data)


def hills(canvas, base, amplitude, scale, seed, color_top, color_bottom):
    """A range of hills: each column filled from its ridge line down, shaded top to bottom."""
    h = canvas.h
    for x in range(canvas.w):
        top = base - amplitude * ridge(x + 0.5, seed, scale)
        y0 = max(0, int(top))
        span = max(1.0, h - top)
        for y in range(y0, h):
            cov = min(1.0, y + 1 - top)
            if cov <= 0:
                continue
            c = mix(color_top, color_bottom, (y - top) / span)
            canvas.blend(x, y, c, cov)


def sky(canvas, top_color, bottom_color, power=1.0, reach=1.0):
    """A vertical gradient over the whole picture (opaque)."""
    for y in range(canvas.h):
        c = mix(top_color, bottom_color, (y / canvas.h) ** power / reach)
        row = y * canvas.w
        for x in range(canvas.w):
            canvas.px[row + x] = list(c)


def company():
    w, h = 1024, 512
    cv = Canvas(w, h, (0.04, 0.06, 0.09, 1))
    # A soft light behind the badge.
    cv.shade(lambda x, y: (0.18, 0.32, 0.48, max(0.0, 0.55 - math.hypot(x - 512, y - 210) / 420)), box=(281, 0, 744, 442))
    cx, cy, R = 512, 205, 150
    # Badge: ring of tyre treads, a disc with a sunset, mountains.
    cv.sdf(lambda x, y: math.hypot(x - cx, y - cy) - R, hexc("#1c2733"), box=(cx - R - 2, cy - R - 2, cx + R + 2, cy + R + 2))

    def treads(x, y):
        d = math.hypot(x - cx, y - cy)
        ring = abs(d - (R - 14)) - 10
        a = math.atan2(y - cy, x - cx)
        gap = abs(((a * 36 / math.pi) % 2) - 1) - 0.35
        return max(ring, -gap * 8)

    cv.sdf(treads, hexc("#e8a23a"), box=(cx - R, cy - R, cx + R, cy + R))
    inner = R - 30

    def disc(x, y):
        d = math.hypot(x - cx, y - cy)
        if d > inner + 1:
            return None
        t = (y - (cy - inner)) / (2 * inner)
        c = mix(hexc("#ffcf6b"), hexc("#e0552f"), t * 1.3)
        return (c[0], c[1], c[2], min(1.0, inner + 0.5 - d))

    for y in range(cy - inner - 1, cy + inner + 2):
        for x in range(cx - inner - 1, cx + inner + 2):
            c = disc(x + 0.5, y + 0.5)
            if c:
                cv.blend(x, y, c)

    def peaks(x, y):
        if math.hypot(x - cx, y - cy) > inner:
            return None
        big = 120 * max(0.0, 1 - abs(x - (cx - 25)) / 120)
        small = 80 * max(0.0, 1 - abs(x - (cx + 70)) / 85)
        top = cy + 45 - max(big, small)
        if y < top:
            return None
        snow = y < top + 16 + 6 * math.sin(x / 7.0) and top < cy - 25
        return hexc("#f4f6f8") if snow else hexc("#27323f")

    for y in range(cy - inner, cy + inner):
        for x in range(cx - inner, cx + inner):
            c = peaks(x + 0.5, y + 0.5)
            if c:
                cv.blend(x, y, c)
    # A track winding up to the peaks.
    cv.sdf(lambda x, y: abs((x - cx) - 28 * math.sin((y - cy) / 18.0)) - 5 + (0 if cy + 40 < y < cy + inner - 4 else 99),
           hexc("#c98a4b"), box=(cx - 60, cy + 30, cx + 60, cy + inner))
    cv.text("RIDGELINE GAMES", 512, 425, 9, hexc("#f2efe6"), shadow=(0, 0, 0, 0.6))
    return cv.png()


def title():
    w, h = 1024, 512
    cv = Canvas(w, h)
    sky(cv, hexc("#2a3d73"), hexc("#ff9a4a"), 0.8, 0.8)
    # Sun.
    cv.shade(lambda x, y: (1.0, 0.86, 0.45, max(0.0, min(1.0, 80.5 - math.hypot(x - 700, y - 300)))), box=(618, 218, 782, 382))
    cv.shade(lambda x, y: (1.0, 0.75, 0.4, max(0.0, 0.35 - math.hypot(x - 700, y - 300) / 500)), box=(524, 124, 876, 476))
    hills(cv, 330, 150, 260, 3, hexc("#7a4d6b"), hexc("#5a3a58"))
    hills(cv, 390, 110, 180, 7, hexc("#4c2f4b"), hexc("#3a2339"))
    # The ridge the jeep stands on.
    ridge_y = lambda x: 430 - 50 * math.sin(x / 260.0 + 0.6) - 20 * ridge(x, 11, 90)
    for x in range(w):
        top = ridge_y(x + 0.5)
        for y in range(max(0, int(top)), h):
            cv.blend(x, y, (0.13, 0.09, 0.11, 1.0), min(1.0, y + 1 - top))
    # Jeep silhouette on the ridge, nose up the slope.
    jx = 300
    gy = ridge_y(jx)
    body = lambda x, y: max(abs(x - jx) - 70, abs(y - (gy - 46)) - 18)
    cabin = lambda x, y: max(abs(x - (jx - 15)) - 38, abs(y - (gy - 78)) - 16)
    cv.sdf(lambda x, y: min(body(x, y), cabin(x, y)), hexc("#140d10"), box=(jx - 90, gy - 110, jx + 90, gy))
    for wx in (jx - 45, jx + 45):
        cv.sdf(lambda x, y, wx=wx: math.hypot(x - wx, y - (gy - 22)) - 22, hexc("#140d10"), box=(wx - 26, gy - 50, wx + 26, gy + 4))
    # Dust behind it.
    cv.shade(lambda x, y: (0.9, 0.65, 0.45, max(0.0, 0.35 - math.hypot((x - (jx - 120)) / 1.8, y - (gy - 30)) / 120)),
             box=(jx - 120 - 80, gy - 30 - 45, jx - 120 + 80, gy - 30 + 45))
    cv.text("OFFROAD", 512, 120, 22, hexc("#ffd54a"), outline=hexc("#5a2a12"), shadow=(0, 0, 0, 0.45))
    cv.text("HILL DRIVE", 512, 215, 8, hexc("#fff4df"), shadow=(0, 0, 0, 0.5))
    return cv.png()


def menu_background():
    w, h = 960, 540
    cv = Canvas(w, h)
    sky(cv, hexc("#5f9fd6"), hexc("#cfe6f2"), 1.0, 0.6)
    hills(cv, 250, 170, 220, 5, hexc("#8aa3b8"), hexc("#7a92a8"))
    # Snow caps on the far range.
    hills(cv, 330, 120, 160, 9, hexc("#4f7a4a"), hexc("#3d6339"))
    hills(cv, 420, 90, 120, 13, hexc("#365c30"), hexc("#2b4a26"))
    # Trees: small triangles along the near hills.
    for k in range(70):
        tx = (k * 137) % w
        base = 420 - 90 * ridge(tx, 13, 120) + 12
        size = 14 + (k * 29) % 16
        cv.sdf(lambda x, y, tx=tx, base=base, size=size: max(abs(x - tx) * 2.2 - (y - (base - size * 2.2)), y - base),
               hexc("#1f3a1c"), box=(tx - size, base - size * 2.4, tx + size, base + 1))
    # The dirt track into the valley.
    hills(cv, 470, 30, 140, 17, hexc("#4b6e34"), hexc("#3f5e2b"))
    ground = lambda x: 470 - 30 * ridge(x, 17, 140)
    cv.shade(lambda x, y: None if y < ground(x) + 2 else (
        (0.58, 0.43, 0.29, min(1.0, (10 + (y - 440) * 1.6) - abs(x - (480 + (y - 440) * 0.4 + 60 * math.sin((y - 440) / 40)))))),
        box=(0, 435, w, h))
    return cv.png()


def logo():
    """The title lettering alone, on a transparent background, for the menu."""
    cv = Canvas(1024, 300)
    cv.text("OFFROAD", 512, 110, 22, hexc("#ffd54a"), outline=hexc("#5a2a12"), shadow=(0, 0, 0, 0.45))
    cv.text("HILL DRIVE", 512, 235, 9, hexc("#fff4df"), outline=hexc("#3a2a1a"), shadow=(0, 0, 0, 0.5))
    return cv.png()


PICTURES = {
    "menu_logo.png": logo,
    "splash_company.png": company,
    "splash_title.png": title,
    "menu_background.png": menu_background,
}
