"""Writes a folder of promotion pictures and the two online configuration documents
(account and game, plain XML) that promote them, for local testing with
`offroad config serve`:

  python3 tools/promogen/promogen.py OUT_DIR --base http://127.0.0.1:8765

The documents still have to be enciphered (`offroad config encrypt`) before the game reads
them. The pictures are drawn here: a coloured badge with a car silhouette per promoted app.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import genlib  # noqa: E402

APPS = [
    # package id, icon colour, backdrop colour
    ("com.offroad.monstertrucks", (230, 120, 30), (40, 30, 20)),
    ("com.offroad.rallyclimb", (40, 160, 220), (15, 30, 50)),
    ("com.offroad.snowplough", (235, 235, 245), (40, 60, 90)),
]


def png(width, height, pixel):
    """A PNG whose pixel (x, y) is pixel(x, y), an (r, g, b, a) tuple."""
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            pixels.extend(pixel(x, y))
    return genlib.png_rgba(width, height, pixels)


def badge(colour, backdrop, width, height):
    # A rounded badge: a sky-to-ground backdrop, a hill, and a car body with two wheels.
    def pixel(x, y):
        u, v = x / width, y / height
        r = min(width, height) * 0.12
        cx, cy = min(max(x, r), width - r), min(max(y, r), height - r)
        if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
            return (0, 0, 0, 0)
        sky = tuple(int(b + (c - b) * 0.35 * (1 - v)) for b, c in zip(backdrop, colour))
        hill = 0.72 - 0.08 * ((u - 0.5) * 2) ** 2
        p = sky if v < hill else (60, 110, 50)
        body = 0.22 < u < 0.78 and 0.46 < v < 0.6
        cab = 0.36 < u < 0.62 and 0.36 < v < 0.47
        wheel = any(((u - wx) * width) ** 2 + ((v - 0.63) * height) ** 2 < (0.075 * height) ** 2 for wx in (0.32, 0.68))
        if wheel:
            p = (25, 25, 25)
        elif body or cab:
            p = colour
        return (*p, 255)
    return png(width, height, pixel)


def document(base, icons, full_screens):
    attributes = ['CheckAdIcon="true"']
    for letter, (package, _, _) in zip("ABCDEFGHIJ", icons):
        attributes.append(f'Pakge{letter}="{base}/icon_{package}.png/{package}.png"')
    for letter, (package, _, _) in zip("ABCDEF", full_screens):
        attributes.append(f'FULAd{letter}="{base}/full_{package}.png/{package}.png"')
    return '<?xml version="1.0"?>\n<Config><ADDIDs ' + " ".join(attributes) + "/></Config>\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--base", default="http://127.0.0.1:8765")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for package, colour, backdrop in APPS:
        with open(os.path.join(args.out, f"icon_{package}.png"), "wb") as f:
            f.write(badge(colour, backdrop, 128, 128))
        with open(os.path.join(args.out, f"full_{package}.png"), "wb") as f:
            f.write(badge(colour, backdrop, 480, 270))
    with open(os.path.join(args.out, "Account.plain.xml"), "w") as f:
        f.write(document(args.base, APPS[:1], APPS[:1]))
    with open(os.path.join(args.out, "Game.plain.xml"), "w") as f:
        f.write(document(args.base, APPS, APPS[:2]))


if __name__ == "__main__":
    main()
