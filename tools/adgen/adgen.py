#!/usr/bin/env python3
"""Draws the house ads of the local ad network: full-screen, banner and medium-rectangle
pictures for the game's own (made-up) titles, and inventory.json, which lists each picture
with its format and click-through link. Output goes to assets/ads/ (committed).

  python3 tools/adgen/adgen.py          write the pictures and the list
  python3 tools/adgen/adgen.py --check  exit 1 when the committed files differ from what
                                        would be drawn (pixels are compared, not bytes)

Pure Python (zlib only). Any picture can be replaced by a hand-made PNG of the same name.
"""
import json
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import genlib  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "ads")

# 5x7 capitals, digits and a few signs.
FONT = {
    "A": "01110100011000111111100011000110001", "B": "11110100011000111110100011000111110",
    "C": "01110100011000010000100001000101110", "D": "11110100011000110001100011000111110",
    "E": "11111100001000011110100001000011111", "F": "11111100001000011110100001000010000",
    "G": "01110100011000010111100011000101111", "H": "10001100011000111111100011000110001",
    "I": "01110001000010000100001000010001110", "J": "00111000100001000010000101001001100",
    "K": "10001100101010011000101001001010001", "L": "10000100001000010000100001000011111",
    "M": "10001110111010110101100011000110001", "N": "10001100011100110101100111000110001",
    "O": "01110100011000110001100011000101110", "P": "11110100011000111110100001000010000",
    "Q": "01110100011000110001101011001001101", "R": "11110100011000111110101001001010001",
    "S": "01111100001000001110000010000111110", "T": "11111001000010000100001000010000100",
    "U": "10001100011000110001100011000101110", "V": "10001100011000110001100010101000100",
    "W": "10001100011000110101101011010101010", "X": "10001100010101000100010101000110001",
    "Y": "10001100010101000100001000010000100", "Z": "11111000010001000100010001000011111",
    "0": "01110100011001110101110011000101110", "1": "00100011000010000100001000010001110",
    "2": "01110100010000100010001000100011111", "3": "11111000100010000010000011000101110",
    "4": "00010001100101010010111110001000010", "5": "11111100001111000001000011000101110",
    "6": "00110010001000011110100011000101110", "7": "11111000010001000100010000100001000",
    "8": "01110100011000101110100011000101110", "9": "01110100011000101111000010001001100",
    "!": "00100001000010000100001000000000100", " ": "00000000000000000000000000000000000",
    "-": "00000000000000011111000000000000000", ".": "00000000000000000000000000110001100",
}

GAMES = [
    {"id": "mountain-rally", "title": "MOUNTAIN RALLY", "tag": "CLIMB EVERY PEAK", "sky": ((255, 170, 90), (120, 60, 140)),
     "ground": (70, 50, 40), "car": (230, 60, 40), "link": "market://details?id=com.offroad.mountainrally"},
    {"id": "snow-trucks", "title": "SNOW TRUCKS", "tag": "HAUL THROUGH THE BLIZZARD", "sky": ((200, 230, 255), (70, 110, 170)),
     "ground": (235, 240, 250), "car": (40, 110, 220), "link": "market://details?id=com.offroad.snowtrucks"},
    {"id": "night-racer", "title": "NIGHT RACER", "tag": "RACE UNDER THE RAIN", "sky": ((30, 30, 70), (5, 5, 20)),
     "ground": (25, 30, 35), "car": (250, 210, 40), "link": "market://details?id=com.offroad.nightracer"},
]


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def put(self, x, y, c, a=1.0):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            for k in range(3):
                self.px[i + k] = int(self.px[i + k] * (1 - a) + c[k] * a)
            self.px[i + 3] = 255

    def gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = bytes(int(top[k] * (1 - t) + bottom[k] * t) for k in range(3)) + b"\xff"
            self.px[y * self.w * 4:(y + 1) * self.w * 4] = c * self.w

    def rect(self, x0, y0, x1, y1, c, a=1.0):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, c, a)

    def circle(self, cx, cy, r, c, a=1.0):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c, a)

    def hills(self, base, amp, period, phase, c):
        for x in range(self.w):
            top = int(base - amp * (0.6 * math.sin(x / period + phase) + 0.4 * math.sin(x / (period * 0.37) + 2 * phase)))
            for y in range(max(0, top), self.h):
                self.put(x, y, c)

    def text(self, s, x, y, scale, c):
        for ch in s:
            g = FONT.get(ch, FONT[" "])
            for row in range(7):
                for col in range(5):
                    if g[row * 5 + col] == "1":
                        self.rect(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c)
            x += 6 * scale

    def text_centered(self, s, cx, y, scale, c):
        self.text(s, cx - (len(s) * 6 - 1) * scale // 2, y, scale, c)

    def car(self, x, y, s, c):
        self.rect(x, y, x + 46 * s, y + 12 * s, c)
        self.rect(x + 10 * s, y - 9 * s, x + 32 * s, y, c)
        self.rect(x + 13 * s, y - 7 * s, x + 20 * s, y - 1 * s, (180, 220, 255))
        self.rect(x + 22 * s, y - 7 * s, x + 29 * s, y - 1 * s, (180, 220, 255))
        for wx in (x + 10 * s, x + 36 * s):
            self.circle(wx, y + 12 * s, 6 * s, (20, 20, 20))
            self.circle(wx, y + 12 * s, 3 * s, (160, 160, 160))

    def png(self):
        return genlib.png_rgba(self.w, self.h, self.px)


def scene(cv, g, ground_at, scale):
    cv.gradient(*g["sky"])
    night = g["id"] == "night-racer"
    cv.circle(cv.w * 0.8, cv.h * 0.25, cv.h * 0.1, (250, 250, 230) if night else (255, 240, 180))
    cv.hills(ground_at - cv.h * 0.1, cv.h * 0.12, cv.w / 9, 0.5, tuple(int(v * 0.7) for v in g["sky"][1]))
    cv.hills(ground_at, cv.h * 0.06, cv.w / 5, 1.7, g["ground"])
    if night:
        for i in range(0, cv.w, 23):
            cv.rect(i, (i * 37) % cv.h, i + 2, (i * 37) % cv.h + 14, (150, 160, 220), 0.5)
    cv.car(int(cv.w * 0.18), int(ground_at - 18 * scale), scale, g["car"])


def draw_fullscreen(g):
    cv = Canvas(960, 540)
    scene(cv, g, 420, 4)
    cv.rect(0, 0, 960, 150, (0, 0, 0), 0.35)
    cv.text_centered(g["title"], 480, 30, 9, (255, 255, 255))
    cv.text_centered(g["tag"], 480, 110, 3, (255, 230, 120))
    cv.rect(330, 460, 630, 520, (40, 180, 70))
    cv.text_centered("PLAY FREE", 480, 473, 5, (255, 255, 255))
    return cv


def draw_banner(g):
    cv = Canvas(640, 100)
    scene(cv, g, 90, 1)
    cv.rect(120, 0, 640, 100, (0, 0, 0), 0.45)
    cv.text(g["title"], 140, 18, 4, (255, 255, 255))
    cv.text(g["tag"], 140, 64, 2, (255, 230, 120))
    cv.rect(520, 30, 625, 70, (40, 180, 70))
    cv.text_centered("PLAY", 572, 40, 3, (255, 255, 255))
    return cv


def draw_medium(g):
    cv = Canvas(600, 500)
    scene(cv, g, 380, 4)
    cv.rect(0, 0, 600, 140, (0, 0, 0), 0.35)
    cv.text_centered(g["title"], 300, 30, 6 if len(g["title"]) < 13 else 5, (255, 255, 255))
    cv.text_centered(g["tag"], 300, 95, 2, (255, 230, 120))
    cv.rect(180, 420, 420, 475, (40, 180, 70))
    cv.text_centered("PLAY FREE", 300, 434, 4, (255, 255, 255))
    return cv


def outputs():
    files = {}
    inventory = []
    for g in GAMES:
        for fmt, draw, suffix in (("fullscreen", draw_fullscreen, "fullscreen"), ("banner", draw_banner, "banner"),
                                  ("medium_rectangle", draw_medium, "medium")):
            name = f"creatives/{g['id'].replace('-', '_')}_{suffix}.png"
            files[name] = draw(g)
            inventory.append({"id": f"{g['id']}-{suffix}", "format": fmt, "image": name, "click_url": g["link"]})
    text = json.dumps({"creatives": inventory}, indent=2) + "\n"
    return files, text


def decode_png(data):
    """Pixels of a PNG written by this tool (8-bit RGBA, filter 0 rows); None otherwise."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if tag == b"IHDR":
            w, h = struct.unpack(">II", body[:8])
        elif tag == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * 4 + 1
    if len(raw) != stride * h or any(raw[y * stride] != 0 for y in range(h)):
        return None
    return w, h, b"".join(raw[y * stride + 1:(y + 1) * stride] for y in range(h))


def main():
    check = "--check" in sys.argv
    files, inventory = outputs()
    stale = []
    for name, cv in files.items():
        path = os.path.join(OUT, name)
        if check:
            try:
                with open(path, "rb") as f:
                    got = decode_png(f.read())
            except OSError:
                got = None
            if got != (cv.w, cv.h, bytes(cv.px)):
                stale.append(name)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(cv.png())
    inv_path = os.path.join(OUT, "inventory.json")
    if check:
        try:
            with open(inv_path) as f:
                if f.read() != inventory:
                    stale.append("inventory.json")
        except OSError:
            stale.append("inventory.json")
        if stale:
            print("adgen: out of date (run python3 tools/adgen/adgen.py): " + ", ".join(stale))
            return 1
        print(f"adgen: {len(files)} pictures and inventory.json are current")
        return 0
    with open(inv_path, "w") as f:
        f.write(inventory)
    print(f"adgen: wrote {len(files)} pictures and inventory.json to {os.path.normpath(OUT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
