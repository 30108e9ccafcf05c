#!/usr/bin/env python3
"""Regenerates docs/levels.md and its pictures (docs/levels/*.png): every level of the stunt
and off-road modes and the night scene, each with its name, route length, countdown and the
autopilot's time from `offroad levelcheck`.

    python3 scripts/level_gallery.py [--offroad build/offroad]

The pictures look down on each course from high above (the drive scenes' `CourseOverview`
camera, 2.5 s after the level loads), taken by the game itself in SDL's offscreen window
(480x270), so no display is needed. The off-road mode's
levels 10-19 drive the same ten courses as levels 0-9 against other countdowns: they share
their course's picture. Standard library only; takes a few minutes.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
PICTURES = os.path.join(ROOT, "docs", "levels")
PAGE = os.path.join(ROOT, "docs", "levels.md")
SCENES = {1: "StuntMode", 2: "Offroad", 3: "Offroad Drive Scene Night"}
LEVEL_KEYS = {1: "SelectedLevelIndex", 2: "SelectedLevelIndex1"}


def picture_name(mode, layout):
    return {1: "stunt_%02d.png", 2: "offroad_%02d.png", 3: "night.png"}[mode] % ((layout,) if mode != 3 else ())


def route_lengths():
    """Metres of each course, from the level generator's report: {(scene, layout): metres}."""
    out = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "levelgen", "levelgen.py"), "--report", "--check"],
                         capture_output=True, text=True, cwd=ROOT)
    lengths, scene = {}, None
    for line in out.stdout.splitlines():
        m = re.match(r"(\S+) \(mode \d\):", line)
        if m:
            scene = m.group(1)
            continue
        m = re.match(r"\s+level\s+(\d+) .*?\s(\d+) m\s", line)
        if m and scene:
            lengths[(scene, int(m.group(1)))] = int(m.group(2))
    if not lengths:
        sys.exit("level_gallery: the level generator printed no report:\n" + out.stdout + out.stderr)
    return lengths


def level_check(offroad):
    """{(mode, level): {"name", "time", "countdown", "share", "result"}} from `offroad levelcheck`."""
    out = subprocess.run([offroad, "levelcheck"], capture_output=True, text=True, cwd=ROOT)
    rows = {}
    for line in out.stdout.splitlines():
        m = re.match(r"(\d)\s+(\d+)\s+(.+?)\s+([\d.]+)s\s+(\d+)s\s+(\d+)%\s+([\d.]+)s\s+(\d+)/(\d+)\s+(-?\d+)\s+(.*)$", line)
        if m:
            rows[(int(m.group(1)), int(m.group(2)))] = {
                "name": m.group(3), "time": float(m.group(4)), "countdown": int(m.group(5)), "share": int(m.group(6)),
                "airborne": float(m.group(7)), "result": m.group(11).strip()}
    if not rows:
        sys.exit("level_gallery: `offroad levelcheck` printed no levels:\n" + out.stdout + out.stderr)
    return rows


def take_pictures(offroad, shots):
    """One game run in the offscreen window takes every picture: [(mode, layout, file)]."""
    work = tempfile.mkdtemp(prefix="offroad-gallery-")
    try:
        with open(os.path.join(work, "settings.json"), "w") as f:
            json.dump({"window": {"width": 480, "height": 270, "vsync": False}}, f)
        lines = ["# made by scripts/level_gallery.py", "data-dir %s" % work,
                 "set-pref int ControlSelected 1", "set-pref int SelectedEnvIndex 0", "set-pref int SelectedPlayerCarIndex 0"]
        for mode, layout, path in shots:
            lines.append("set-pref int SelectedModeIndex %d" % mode)
            if mode in LEVEL_KEYS:
                lines.append("set-pref int %s %d" % (LEVEL_KEYS[mode], layout))
            lines += ['load-scene "%s"' % SCENES[mode], "wait 2.5", "call CourseOverview.Show", "frames 2",
                      'screenshot "%s"' % path]
        script = os.path.join(work, "gallery.script")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        run = subprocess.run([offroad, "--window", "--data-dir", work, "--script", script], env=env, cwd=ROOT,
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit("level_gallery: the picture run failed:\n" + run.stdout[-3000:] + run.stderr[-3000:])
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--offroad", default=os.path.join(ROOT, "build", "offroad"), help="the game executable")
    args = parser.parse_args()
    offroad = os.path.abspath(args.offroad)
    if not os.access(offroad, os.X_OK):
        sys.exit("level_gallery: no game executable at %s (build it, or pass --offroad)" % offroad)

    levels = json.load(open(os.path.join(ROOT, "tools", "levelgen", "levels.json")))["scenes"]
    stunt_count = len(levels["StuntMode"]["levels"])
    layouts = len(levels["Offroad"]["levels"])
    night_layout = json.load(open(os.path.join(ROOT, "tools", "levelgen", "environment.json")))["night"]["layout"]

    lengths = route_lengths()
    checks = level_check(offroad)

    os.makedirs(PICTURES, exist_ok=True)
    shots = [(1, i, os.path.join(PICTURES, picture_name(1, i))) for i in range(stunt_count)]
    shots += [(2, i, os.path.join(PICTURES, picture_name(2, i))) for i in range(layouts)]
    shots += [(3, night_layout, os.path.join(PICTURES, picture_name(3, 0)))]
    take_pictures(offroad, shots)

    def row(mode, level, scene, layout, picture):
        c = checks.get((mode, level))
        time = "%.1f s" % c["time"] if c else "not checked"
        share = "%d %%" % c["share"] if c else ""
        result = c["result"] if c else ""
        name = c["name"] if c else levels[scene]["levels"][layout]["name"]
        return "| %d | %s | %d m | %s s | %s | %s | %s | ![%s](levels/%s) |" % (
            level + 1, name, lengths.get((scene, layout), 0), c["countdown"] if c else "?", time, share, result, name, picture)

    header = "| level | name | route | countdown | autopilot | share | result | picture |\n|---|---|---|---|---|---|---|---|"
    page = ["# The levels",
            "",
            "Every course of the game, as `offroad levelcheck` drives it with the autopilot: the route's",
            "length, the level's countdown, the autopilot's time and the share of the countdown it used",
            "(the aim is 40-70 %, rising with the level). Each picture looks down on the whole course",
            "from high above: the orange band is the route, green its start, white its finish.",
            "Regenerate the page and its pictures with `python3 scripts/level_gallery.py` after changing a",
            "course (tools/levelgen).",
            "",
            "## Stunt mode (\"StuntMode\", mode 1)",
            "",
            header]
    page += [row(1, i, "StuntMode", i, picture_name(1, i)) for i in range(stunt_count)]
    page += ["",
             "## Off-road mode (\"Offroad\", mode 2)",
             "",
             "Twenty levels drive ten courses: level N and level N + 10 share a course (and its",
             "picture) and take their countdowns from the nine-entry table in turn.",
             "",
             header]
    page += [row(2, i, "Offroad", i % layouts, picture_name(2, i % layouts)) for i in range(2 * layouts)]
    page += ["",
             "## The rainy night (\"Offroad Drive Scene Night\", mode 3)",
             "",
             "The night scene plays off-road course %d under rain and lamps." % (night_layout + 1),
             "",
             header,
             row(3, 0, "Offroad", night_layout, picture_name(3, 0)),
             ""]
    with open(PAGE, "w") as f:
        f.write("\n".join(page))
    print("wrote %s and %d pictures in %s" % (os.path.relpath(PAGE, ROOT), len(shots), os.path.relpath(PICTURES, ROOT)))


if __name__ == "__main__":
    main()
