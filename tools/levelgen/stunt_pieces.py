"""Stunt pieces of the stunt courses, built as real geometry with colliders.

A piece is a hazards.json placement with a `piece` key in place of a `template`:

    {"piece": "jump", "at": "leg 1 20", "height": 2.6, "gap": 10, "pit": "water", "speed": 15}

`at` is "route D" (metres along the route), "leg K D" (D metres into the straight part of
leg K, after its bend) or "bend K D" (D metres into leg K's bend). Straight pieces (kicker, jump, plank, bridge, halfpipe,
ramp_to_ramp, weave) are laid out in the frame of the route at `at` (x right, z along the
road) and must sit on a straight stretch; the route-following pieces (banked, spiral)
lay slabs along the route itself. Kinds and their keys (all optional, in metres):

| piece | what | keys |
|---|---|---|
| kicker | a short steep wedge: a hop | height, length, width |
| jump | launch ramp, a gap, a landing deck and ramp down; `pit`: "water" (drowning pool), "dry" (walled ditch) or none | height, ramp, gap, deck, landing, width, pit |
| plank | a narrow raised plank over a walled water pool | height, length, width, ramp |
| bridge | a narrow railed bridge over a dry ditch | height, length, width, ramp |
| banked | the road tilted into a bend | length, bank, width, lift |
| weave | stacks of crates on the road, the route weaving round them | length, stacks, offset, spacing |
| halfpipe | a U channel with curved walls, a kicker at its end | length, width, wall |
| ramp_to_ramp | a steep launch ramp over a container stack onto a landing deck | height, ramp, gap, deck, landing, width, obstacle |
| spiral | the road climbs round a bend and leaves over a bridge across its own run-up | length, rise, bridge, landing, width |

`speed` (m/s) is the autopilot's speed from `brake_from` metres before the piece to its
end (route data: each way point of the stretch carries a `RoutePoint` with that speed).
The road is kept level from 15 m before a piece to 15 m after it.
"""
import math

WEDGE_COLLIDER = {
    "type": "MeshCollider",
    "vertices": [[-0.5, -0.5, -0.5], [0.5, -0.5, -0.5], [0.5, -0.5, 0.5], [-0.5, -0.5, 0.5], [-0.5, 0.5, 0.5], [0.5, 0.5, 0.5]],
    "indices": [0, 4, 5, 0, 5, 1, 3, 2, 5, 3, 5, 4, 0, 1, 2, 0, 2, 3, 0, 3, 4, 1, 5, 2],
    "convex": True,
}


def _mat(color, texture=None, scale=None, gloss=0.2):
    m = {"shader": "standard", "color": color, "floats": {"_Glossiness": gloss}}
    if texture:
        m["main_texture"] = texture
    if scale:
        m["main_texture_scale"] = scale
    return m


WOOD = _mat("#b5793d", "wood", [2, 4])
DARK_WOOD = _mat("#7a4f2a", "wood", [1, 6])
CONCRETE = _mat("#a3a39b", "concrete", [2, 2], 0.1)
ASPHALT = _mat("#4b4d52", "asphalt", [2, 2], 0.1)
STEEL = _mat("#c4c8cc", "metal", None, 0.6)
RED = _mat("#d6392c", None, None, 0.3)
WHITE = _mat("#f2f2f2", None, None, 0.3)
CRATE = _mat("#c98a34", "wood", [1, 1])
WATER = _mat("#17456e", "water", [2, 2], 0.9)
MUD_FLOOR = _mat("#3a2a20", "dirt", [3, 3], 0.1)
CONTAINERS = [_mat("#c23b22", "metal", None, 0.4), _mat("#2f6fb0", "metal", None, 0.4), _mat("#e0a31a", "metal", None, 0.4)]


def r3(v):
    return [round(float(a), 3) for a in v]


def _part(name, position, scale, material, rotation=(0, 0, 0), shape="box", collide=True):
    """One solid part: a unit box or wedge scaled to size, with its collider."""
    comps = [{"type": "MeshRenderer", "mesh": shape, "material": material}]
    if collide:
        comps.append(dict(WEDGE_COLLIDER) if shape == "wedge" else {"type": "BoxCollider", "size": [1, 1, 1]})
    o = {"name": name, "position": r3(position), "scale": r3(scale), "components": comps}
    if any(rotation):
        o["rotation"] = r3(rotation)
    return o


def _wedge_up(name, z0, length, height, width, material, x=0.0, base=0.0):
    """A ramp rising from z0 to z0 + length (its high end faces forward)."""
    return _part(name, [x, base + height / 2, z0 + length / 2], [width, height, length], material, shape="wedge")


def _wedge_down(name, z0, length, height, width, material, x=0.0, base=0.0):
    """A ramp falling from `height` at z0 to the ground at z0 + length."""
    return _part(name, [x, base + height / 2, z0 + length / 2], [width, height, length], material, rotation=(0, 180, 0), shape="wedge")


def _block(name, z0, length, height, width, material, x=0.0, base=0.0):
    return _part(name, [x, base + height / 2, z0 + length / 2], [width, height, length], material)


def _water_pool(name, z0, length, width):
    """Deep water: fills the drowning meter, which brings the vehicle back to its last checkpoint."""
    return {"name": name, "tag": "Water", "position": r3([0, 0, z0 + length / 2]), "components": [
        {"type": "BoxCollider", "is_trigger": True, "size": r3([width, 4, length]), "center": [0, 1.5, 0]},
        {"type": "CarDrowning", "DrowningSlider": "DriveDialogs/DrowningMeter/Fill", "waterImg": "DriveDialogs/DrowningMeter"}],
        "children": [{"name": "Surface", "position": [0, 0.2, 0], "scale": r3([width, 0.06, length]),
                      "components": [{"type": "MeshRenderer", "mesh": "box", "material": WATER}]}]}


def _pit_walls(prefix, z0, length, width, height, material):
    """Walls either side of a pit, so a vehicle that falls in cannot simply drive out."""
    return [_block("%sWallL" % prefix, z0, length, height, 1.0, material, x=-(width / 2 + 0.5)),
            _block("%sWallR" % prefix, z0, length, height, 1.0, material, x=width / 2 + 0.5)]


# --------------------------------------------------------------------------------------
# Where a piece is and how long it is


def straight_starts(level):
    """Route distance where the straight part of each leg begins (an arc of a turn of t
    degrees on the level's radius is walked in short straight steps of its own length)."""
    radius = float(level.get("radius", 25))
    s, starts = 0.0, []
    for turn, length in level["legs"]:
        if turn:
            s += math.radians(abs(turn)) * radius
        starts.append(s)
        s += length
    return starts


def distance_of(level, at):
    """Route distance named by an anchor "route D" or "leg K D"."""
    words = at.split()
    if words[0] == "route" and len(words) == 2:
        return float(words[1])
    if words[0] == "leg" and len(words) == 3:
        k = int(words[1])
        starts = straight_starts(level)
        if not 0 <= k < len(starts):
            raise SystemExit("stunt piece anchor '%s': the level has %d legs" % (at, len(starts)))
        return starts[k] + float(words[2])
    if words[0] == "bend" and len(words) == 3:
        k = int(words[1])
        starts = straight_starts(level)
        if not 0 <= k < len(starts):
            raise SystemExit("stunt piece anchor '%s': the level has %d legs" % (at, len(starts)))
        arc = math.radians(abs(level["legs"][k][0])) * float(level.get("radius", 25))
        return starts[k] - arc + float(words[2])
    raise SystemExit("stunt piece anchor '%s': use 'route D', 'leg K D' or 'bend K D'" % at)


DEFAULTS = {
    "kicker": {"height": 1.1, "length": 4.5, "width": 7.0},
    "jump": {"height": 2.6, "ramp": 9.0, "gap": 9.0, "deck": 12.0, "landing": 12.0, "width": 8.0},
    "plank": {"height": 1.4, "length": 30.0, "width": 4.0, "ramp": 7.0},
    "bridge": {"height": 2.4, "length": 36.0, "width": 4.6, "ramp": 10.0},
    "banked": {"length": 60.0, "bank": 12.0, "width": 13.0, "lift": 0.5},
    "weave": {"length": 80.0, "stacks": 5, "offset": 2.6, "spacing": 16.0, "swing": 3.6},
    "halfpipe": {"length": 60.0, "width": 7.0, "wall": 4.0},
    "ramp_to_ramp": {"height": 3.2, "ramp": 8.0, "gap": 11.0, "deck": 10.0, "landing": 16.0, "width": 8.0, "obstacle": 2.4},
    "spiral": {"length": 100.0, "rise": 6.0, "bridge": 34.0, "landing": 16.0, "width": 8.0},
}


def settings(p):
    kind = p["piece"]
    if kind not in DEFAULTS:
        raise SystemExit("unknown stunt piece '%s' (known: %s)" % (kind, ", ".join(sorted(DEFAULTS))))
    out = dict(DEFAULTS[kind])
    out.update({k: v for k, v in p.items() if k in DEFAULTS[kind]})
    return out


def span(p):
    """Length of a piece along the route."""
    kind, c = p["piece"], settings(p)
    if kind == "kicker":
        return c["length"]
    if kind in ("jump", "ramp_to_ramp"):
        return c["ramp"] + c["gap"] + c["deck"] + c["landing"]
    if kind in ("plank", "bridge"):
        return 2 * c["ramp"] + c["length"]
    if kind == "halfpipe":
        return c["length"] + 5.0
    if kind == "spiral":
        return c["length"] + c["bridge"] + c["landing"]
    return c["length"]


def pieces_of(placements):
    return [p for p in placements if "piece" in p]


def level_zones(level, placements):
    """Stretches of the road kept level around the pieces."""
    zones = []
    for p in pieces_of(placements):
        s0 = distance_of(level, p["at"])
        # the spiral's zone reaches back over its own run-up, which passes under its bridge
        before = 45.0 if p["piece"] == "spiral" else 25.0
        zones.append((s0 - before, s0 + span(p) + 25.0))
    return zones


# --------------------------------------------------------------------------------------
# The pieces


def _kicker(c):
    return [_wedge_up("Kicker", 0, c["length"], c["height"], c["width"], WOOD),
            _part("LipStripe", [0, c["height"] + 0.01, c["length"] - 0.3], [c["width"], 0.04, 0.5], RED, collide=False)]


def _jump(c, pit):
    h, r, g, d, l, w = c["height"], c["ramp"], c["gap"], c["deck"], c["landing"], c["width"]
    parts = [_wedge_up("LaunchRamp", 0, r, h, w, WOOD),
             _part("LipStripe", [0, h + 0.01, r - 0.3], [w, 0.04, 0.5], RED, collide=False),
             _block("LandingDeck", r + g, d, h, w, CONCRETE),
             _wedge_down("LandingRamp", r + g + d, l, h, w, WOOD)]
    if pit == "water":
        parts.append(_water_pool("Pool", r, g, w))
        parts += _pit_walls("Pit", r, g, w, h, CONCRETE)
    elif pit == "dry":
        parts.append(_part("PitFloor", [0, 0.04, r + g / 2], [w, 0.08, g], MUD_FLOOR, collide=False))
        parts += _pit_walls("Pit", r, g, w, h, CONCRETE)
    return parts


def _ramp_to_ramp(c):
    parts = _jump(c, None)
    g0, g = c["ramp"], c["gap"]
    # a stack of shipping containers in the middle of the gap: fall short and you hit it
    top = c["obstacle"]
    parts.append(_part("ContainerLow", [0, top * 0.3, g0 + g / 2], [c["width"] + 2, top * 0.6, 2.6], CONTAINERS[0]))
    parts.append(_part("ContainerHigh", [0.6, top * 0.8, g0 + g / 2], [c["width"] - 1, top * 0.4, 2.4], CONTAINERS[1]))
    parts += _pit_walls("Pit", g0, g, c["width"], 1.2, CONCRETE)
    return parts


def _plank(c, railed):
    h, L, w, r = c["height"], c["length"], c["width"], c["ramp"]
    pool_w = w + 10.0
    parts = [_wedge_up("RampUp", 0, r, h, w, DARK_WOOD),
             _block("Plank", r, L, 0.5, w, DARK_WOOD, base=h - 0.5),
             _wedge_down("RampDown", r + L, r, h, w, DARK_WOOD)]
    # trestles under the plank every 6 m
    z = r + 3.0
    k = 0
    while z < r + L - 1:
        for side in (-1, 1):
            parts.append(_part("Post%d" % k, [side * (w / 2 - 0.3), (h - 0.5) / 2, z], [0.35, h - 0.5, 0.35], DARK_WOOD, collide=False))
            k += 1
        z += 6.0
    if railed:
        for side, name in ((-1, "RailL"), (1, "RailR")):
            parts.append(_part(name, [side * (w / 2 + 0.1), h + 0.35, r + L / 2], [0.2, 0.5, L], STEEL))
        parts.append(_part("DitchFloor", [0, 0.04, r + L / 2], [pool_w, 0.08, L], MUD_FLOOR, collide=False))
    else:
        parts.append(_water_pool("Pool", r, L, pool_w))
    # curbs round the pool or ditch: fall off and you are in it until the reset
    parts += _pit_walls("Pool", r, L, pool_w, 1.2, CONCRETE)
    return parts


def _halfpipe(c):
    L, w, wall = c["length"], c["width"], c["wall"]
    parts = []
    strips = 6
    for side in (-1, 1):
        for j in range(strips):
            a0, a1 = math.radians(90.0 * j / strips), math.radians(90.0 * (j + 1) / strips)
            am = (a0 + a1) / 2
            chord = 2 * wall * math.sin((a1 - a0) / 2)
            # surface point in the middle of the strip: centre of curvature at (side*w/2, wall)
            sx = side * (w / 2 + wall * math.sin(am))
            sy = wall * (1 - math.cos(am))
            t = 0.5  # strip thickness, laid outward of the surface
            nx, ny = -side * math.sin(am), math.cos(am)  # surface normal (into the channel)
            cx, cy = sx - nx * t / 2, sy - ny * t / 2
            roll = side * math.degrees(am)
            parts.append(_part("Wall%s%d" % ("L" if side < 0 else "R", j), [cx, cy, L / 2], [chord + 0.12, t, L], CONCRETE,
                               rotation=(0, 0, roll)))
        parts.append(_part("Coping%s" % ("L" if side < 0 else "R"), [side * (w / 2 + wall + 0.6), wall - 0.1, L / 2], [1.4, 0.4, L], STEEL))
    parts.append(_part("Floor", [0, 0.06, L / 2], [w + 0.4, 0.12, L], CONCRETE))
    parts.append(_wedge_up("ExitKicker", L + 0.5, 4.5, 1.2, w, WOOD))
    return parts


def _weave(c):
    parts = []
    for k in range(int(c["stacks"])):
        side = 1 if k % 2 == 0 else -1
        z = 8.0 + k * c["spacing"]
        x = side * c["offset"]
        for level in range(2 + (k % 2)):
            parts.append(_part("Stack%dCrate%d" % (k, level), [x + 0.15 * (level % 2), 0.6 + level * 1.2, z], [2.2, 1.2, 2.2],
                               CRATE, rotation=(0, 12 * level, 0)))
    return parts


def weave_offset(c, z):
    """Where the route runs round the crate stacks: opposite each stack, smoothly between."""
    first, spacing = 8.0, c["spacing"]  # the first stack stands 8 m into the piece
    if z <= first - spacing / 2 or z >= first + (c["stacks"] - 0.5) * spacing:
        return 0.0
    phase = (z - first) / spacing
    swing = c["swing"]
    return -swing * math.cos(math.pi * phase) * min(1.0, (z - (first - spacing / 2)) / (spacing / 2),
                                                       (first + (c["stacks"] - 0.5) * spacing - z) / (spacing / 2))


def _slab_along(prefix, course, s0, s1, height_at, width, material, bank_at=None, step=3.0, rails=None, pillars=True,
                keep_clear=None, follow_ground=False):
    """Slabs that follow the route from s0 to s1, their top `height_at(s)` above the base,
    tilted `bank_at(s)` degrees (positive: the right side down). World coordinates."""
    parts = []
    n = max(1, int(math.ceil((s1 - s0) / step)))
    k = 0
    for j in range(n):
        a, b = s0 + (s1 - s0) * j / n, s0 + (s1 - s0) * (j + 1) / n
        ax, az, _ = course.point(a)
        bx, bz, _ = course.point(b)
        ha, hb = height_at(a), height_at(b)
        length = math.hypot(bx - ax, bz - az)
        mx, mz = (ax + bx) / 2, (az + bz) / 2
        heading = math.degrees(math.atan2(bx - ax, bz - az))
        pitch = -math.degrees(math.atan2(hb - ha, length))
        bank = bank_at((a + b) / 2) if bank_at else 0.0
        t = 0.6
        top = (course.ground(mx, mz) if follow_ground else course.base) + (ha + hb) / 2
        parts.append(_part("%s%d" % (prefix, j), [mx, top - t / 2, mz], [width, t, length + 0.6], material,
                           rotation=(pitch, heading, -bank)))
        if rails:
            rx, rz = math.cos(math.radians(heading)), -math.sin(math.radians(heading))
            for side in rails:
                off = side * (width / 2 - 0.2)
                drop = off * math.tan(math.radians(-bank)) if bank else 0.0
                parts.append(_part("%sRail%s%d" % (prefix, "L" if side < 0 else "R", j),
                                   [mx + rx * off, top + 0.35 + drop, mz + rz * off], [0.3, 0.7, length + 0.4],
                                   RED if j % 2 else WHITE, rotation=(pitch, heading, 0)))
        if pillars and (ha + hb) / 2 > 1.5 and j % 3 == 1:
            if keep_clear is None or not keep_clear(mx, mz):
                foot = course.ground(mx, mz) if follow_ground else course.base
                h = top - t - foot
                parts.append(_part("%sPillar%d" % (prefix, k), [mx, foot + h / 2, mz], [1.2, h, 1.2], CONCRETE))
                k += 1
    return parts


def _spiral(c, course, s0):
    L, rise, bridge, landing, w = c["length"], c["rise"], c["bridge"], c["landing"], c["width"]
    entry = 12.0  # the climb eases in over the first metres

    turn = course.turn_sign(s0, s0 + L)

    def height(s):
        return _spiral_height(c, s - s0) if s >= s0 else 0.0

    def bank(s):
        d = s - s0
        return turn * 7.0 * min(1.0, d / entry, max(0.0, (L - d) / entry)) if d < L else 0.0

    own = (s0 - 20.0, s0 + span({"piece": "spiral", **c}) + 5.0)

    def on_other_road(x, z):
        return course.near_route(x, z, 7.0, exclude=own)

    # the climb banks into the bend and keeps a rail on its outer edge; the bridge carries
    # rails both sides
    # the deck follows the ground under it (the road undulates by a few decimetres), so it
    # starts and ends flush with the road
    parts = _slab_along("Climb", course, s0 + 0.5, s0 + L, height, w, ASPHALT, bank_at=bank, rails=(-turn,),
                        keep_clear=on_other_road, follow_ground=True)
    parts += _slab_along("Bridge", course, s0 + L, s0 + L + bridge, height, w, ASPHALT, rails=(-1, 1), keep_clear=on_other_road,
                         follow_ground=True)
    parts += _slab_along("Descent", course, s0 + L + bridge, s0 + L + bridge + landing, height, w, ASPHALT, step=4.0,
                         keep_clear=on_other_road, follow_ground=True)
    # the run-on wedge at the foot of the climb
    x, z, hd = course.point(s0)
    parts.append(_part("Foot", [x, course.ground(x, z) + 0.15, z], [w, 0.3, 2.0], ASPHALT, rotation=(0, hd, 0), shape="wedge"))
    return parts, height


def _banked(c, course, s0):
    L, bank, w, lift = c["length"], c["bank"], c["width"], c["lift"]
    ease = min(12.0, L / 3)
    turn = course.turn_sign(s0, s0 + L)
    # a tilted road is a kerb to anyone crossing it: keep it off the route's other stretches
    s = s0
    while s <= s0 + L:
        x, z, _ = course.point(s)
        if course.near_route(x, z, 16.0, exclude=(s0 - 40.0, s0 + L + 40.0)):
            raise SystemExit("%s: banked turn at '%s' lies on another stretch of its route (%.0f m on)" % (course.level["name"], "bend", s - s0))
        s += 2.0

    def weight(s):
        d = s - s0
        return max(0.0, min(1.0, d / ease, (L - d) / ease))

    def height(s):
        return lift * weight(s)

    def tilt(s):
        return turn * bank * weight(s)

    return _slab_along("Bank", course, s0, s0 + L, height, w, ASPHALT, bank_at=tilt, step=3.0, pillars=False, follow_ground=True), height


# --------------------------------------------------------------------------------------


class Course:
    """What a piece needs of its level: the route and the ground under it."""

    def __init__(self, level, points, lengths, point_at, ground):
        self.level = level
        self.points, self.lengths, self._point_at, self.ground = points, lengths, point_at, ground
        self.base = 0.0

    def point(self, s):
        return self._point_at(self.points, self.lengths, s)

    def turn_sign(self, a, b):
        ha, hb = self.point(a)[2], self.point(b)[2]
        d = math.remainder(hb - ha, 360.0)
        return 1.0 if d > 0 else -1.0

    def near_route(self, x, z, distance, exclude):
        for p, s in zip(self.points[::2], self.lengths[::2]):
            if exclude[0] <= s <= exclude[1]:
                continue
            if math.hypot(p[0] - x, p[1] - z) < distance:
                return True
        return False


RUN_IN = {"jump": 50.0, "ramp_to_ramp": 50.0, "plank": 40.0, "bridge": 40.0, "kicker": 10.0}


def _check_straight(course, p, s0, length):
    """A straight piece needs a straight road under it and a straight run-in before it (a
    jump is taken square, a plank is met head on), and no other stretch of its route near."""
    run_in = RUN_IN.get(p["piece"], 5.0)
    h0 = course.point(s0)[2]
    s = max(0.0, s0 - run_in)
    while s <= s0 + length:
        if abs(math.remainder(course.point(s)[2] - h0, 360.0)) > 2.0:
            raise SystemExit("%s: stunt piece '%s' at '%s' needs a straight road from %.0f m before it to its end (%.0f m); "
                             "it bends at %+.0f m" % (course.level["name"], p["piece"], p["at"], run_in, length, s - s0))
        x, z, _ = course.point(s)
        if s >= s0 and course.near_route(x, z, 16.0, exclude=(s0 - 40.0, s0 + length + 40.0)):
            raise SystemExit("%s: stunt piece '%s' at '%s' stands on another stretch of its route (%.0f m on)" %
                             (course.level["name"], p["piece"], p["at"], s - s0))
        s += 2.0


def build(p, n, course):
    """The scene object of one piece placement (world position; children in its frame)."""
    kind, c = p["piece"], settings(p)
    s0 = distance_of(course.level, p["at"])
    x, z, hd = course.point(s0)
    # the piece stands on the highest ground under its run: a ramp's foot may sit a few
    # centimetres proud (a wheel rolls onto it), but no landing ends below the road
    course.base = course.ground(x, z)
    if kind not in ("spiral", "banked"):
        for f in (0.25, 0.5, 0.75, 1.0):
            px, pz, _ = course.point(s0 + span(p) * f)
            course.base = max(course.base, course.ground(px, pz))
    name = p.get("name", "%s_%d" % ("".join(w.capitalize() for w in kind.split("_")), n))
    if kind in ("spiral", "banked"):
        parts, _ = (_spiral if kind == "spiral" else _banked)(c, course, s0)
        return {"name": name, "position": [0, 0, 0], "children": parts}
    _check_straight(course, p, s0, span(p))
    if kind == "kicker":
        parts = _kicker(c)
    elif kind == "jump":
        parts = _jump(c, p.get("pit"))
    elif kind == "ramp_to_ramp":
        parts = _ramp_to_ramp(c)
    elif kind in ("plank", "bridge"):
        parts = _plank(c, railed=kind == "bridge")
    elif kind == "halfpipe":
        parts = _halfpipe(c)
    elif kind == "weave":
        parts = _weave(c)
    ex, ez, _ = course.point(s0 + span(p))
    _meet_ground(parts, course.base - course.ground(x, z), course.base - course.ground(ex, ez))
    return {"name": name, "position": r3([x, course.base, z]), "rotation": r3([0, hd, 0]), "children": parts}


def _meet_ground(parts, drop_start, drop_end):
    """Lengthens a piece's first ramp up and last ramp down, at their own slope, to the
    ground where it lies below the piece's base (so no step faces a wheel)."""
    wedges = [o for o in parts if o["components"][0].get("mesh") == "wedge"]
    # only a ramp that starts the piece, or ends it
    ups = [o for o in wedges if "rotation" not in o and abs(o["position"][2] - o["scale"][2] / 2) < 0.5]
    downs = [o for o in wedges if "rotation" in o]
    for wedge, drop, sign in ((ups[0] if ups else None, drop_start, -1), (downs[-1] if downs else None, drop_end, 1)):
        if wedge is None or drop < 0.02:
            continue
        w, h, length = wedge["scale"]
        high_z = wedge["position"][2] - sign * length / 2  # the high end stays where it is
        new_h = h + drop
        new_len = length * new_h / h
        wedge["scale"] = r3([w, new_h, new_len])
        wedge["position"] = r3([wedge["position"][0], wedge["position"][1] - drop / 2, high_z + sign * new_len / 2])


def surface(p, course, s):
    """Height of a piece's driving surface over the base at route distance s (None: off it)."""
    kind, c = p["piece"], settings(p)
    s0 = distance_of(course.level, p["at"])
    d = s - s0
    if d < 0 or d > span(p):
        return None
    if kind == "spiral":
        return _spiral_height(c, d)
    if kind == "banked":
        return 0.0
    if kind in ("jump", "ramp_to_ramp"):
        r, g, dk = c["ramp"], c["gap"], c["deck"]
        if d < r:
            return c["height"] * d / r
        if d < r + g:
            return None
        if d < r + g + dk:
            return c["height"]
        return c["height"] * (1 - (d - r - g - dk) / c["landing"])
    if kind in ("plank", "bridge"):
        r, L = c["ramp"], c["length"]
        if d < r:
            return c["height"] * d / r
        if d < r + L:
            return c["height"]
        return c["height"] * (1 - (d - r - L) / r)
    if kind == "kicker":
        return c["height"] * d / c["length"]
    return 0.0


def _spiral_height(c, d):
    L, rise, bridge, landing = c["length"], c["rise"], c["bridge"], c["landing"]
    if d < L:
        return rise * (d / L) ** 1.15
    if d < L + bridge:
        return rise
    return max(0.0, rise * (1 - (d - L - bridge) / landing))


def route_points(level, placements, course, total):
    """The autopilot's way points: every 10 m, plus denser ones where a piece asks the
    route to weave; each (s, sideways offset, height over the ground or None, speed or None)."""
    pieces = [(p, distance_of(level, p["at"])) for p in pieces_of(placements)]
    weaves = [(p, s0, settings(p)) for p, s0 in pieces if p["piece"] in ("weave",)]
    marks = []
    s = 0.0
    while s < total:
        marks.append(s)
        s += 10.0
    marks.append(total)
    for p, s0, c in weaves:
        inside = [m for m in marks if s0 <= m <= s0 + span(p)]
        for m in inside:
            marks.remove(m)
        z = 1.0
        while z < span(p):
            marks.append(s0 + z)
            z += c["spacing"] / 2
    marks.sort()
    out = []
    for m in marks:
        offset, lift, speed = 0.0, None, None
        for p, s0 in pieces:
            c = settings(p)
            if p["piece"] == "weave" and s0 <= m <= s0 + span(p):
                offset = weave_offset(c, m - s0)
            h = surface(p, course, m)
            if h is not None and h > 0.05:
                lift = h if lift is None else max(lift, h)
            if "speed" in p and s0 - p.get("brake_from", 25.0) <= m <= s0 + span(p):
                speed = p["speed"] if speed is None else min(speed, p["speed"])
        out.append((m, offset, lift, speed))
    return out
