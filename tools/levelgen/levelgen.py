#!/usr/bin/env python3
"""Writes the drive scenes, their terrain data and the drive templates from levels.json.

    python3 tools/levelgen/levelgen.py           # write everything
    python3 tools/levelgen/levelgen.py --check   # exit 1 when a committed file is stale
    python3 tools/levelgen/levelgen.py --report  # route lengths, slopes and countdowns

Standard library only. See README.md for the inputs and the object names it writes.
"""
import argparse
import copy
import json
import math
import os
import struct
import sys
import types

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import genlib  # noqa: E402
from uibuild import call, image, material, mesh_renderer, rect, text  # noqa: E402

sys.path.insert(0, HERE)
import stunt_pieces  # noqa: E402  (the stunt courses' ramps, jumps and set pieces)

ROOT = genlib.ROOT
ASSETS = os.path.join(ROOT, "assets")

CORRIDOR_INNER = 7.0    # metres either side of a route that are flattened to the road
CORRIDOR_OUTER = 22.0   # where the road blends back into the hills
SPAWN_LIFT = 0.35       # spawn points sit this far above the ground
CHECKPOINT_SIZE = [16.0, 8.0, 4.0]


# --------------------------------------------------------------------------------------
# Noise and small maths


def hash2(ix, iz, seed):
    h = (ix * 374761393 + iz * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF)


def smooth(t):
    return t * t * (3 - 2 * t)


def value_noise(x, z, seed):
    ix, iz = math.floor(x), math.floor(z)
    fx, fz = smooth(x - ix), smooth(z - iz)
    a = hash2(ix, iz, seed)
    b = hash2(ix + 1, iz, seed)
    c = hash2(ix, iz + 1, seed)
    d = hash2(ix + 1, iz + 1, seed)
    top = a + (b - a) * fx
    bottom = c + (d - c) * fx
    return (top + (bottom - top) * fz) * 2 - 1


def fbm(x, z, seed, octaves=4):
    total, amplitude, frequency, norm = 0.0, 1.0, 1.0, 0.0
    for o in range(octaves):
        total += value_noise(x * frequency, z * frequency, seed + o * 101) * amplitude
        norm += amplitude
        amplitude *= 0.5
        frequency *= 2.0
    return total / norm


def smoothstep(edge0, edge1, x):
    if edge0 == edge1:
        return 1.0 if x >= edge1 else 0.0
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def r3(v):
    return [round(float(c), 3) for c in v]


# --------------------------------------------------------------------------------------
# Height grids


class Grid:
    """A square height grid in metres over a rectangle of the world (corner at origin)."""

    def __init__(self, origin_x, origin_z, size_x, size_z, resolution):
        self.ox, self.oz = origin_x, origin_z
        self.sx, self.sz = size_x, size_z
        self.n = resolution
        self.h = [0.0] * (resolution * resolution)

    def cell(self):
        return self.sx / (self.n - 1), self.sz / (self.n - 1)

    def world(self, ix, iz):
        cx, cz = self.cell()
        return self.ox + ix * cx, self.oz + iz * cz

    def height(self, x, z):
        cx, cz = self.cell()
        fx = min(max((x - self.ox) / cx, 0.0), self.n - 1.000001)
        fz = min(max((z - self.oz) / cz, 0.0), self.n - 1.000001)
        ix, iz = int(fx), int(fz)
        tx, tz = fx - ix, fz - iz
        n = self.n
        a = self.h[iz * n + ix]
        b = self.h[iz * n + ix + 1]
        c = self.h[(iz + 1) * n + ix]
        d = self.h[(iz + 1) * n + ix + 1]
        # The collider splits each cell into two triangles; on the smooth ground used here
        # the bilinear surface is within a few centimetres of them.
        top = a + (b - a) * tx
        bottom = c + (d - c) * tx
        return top + (bottom - top) * tz

    def contains(self, x, z, margin=0.0):
        return self.ox + margin <= x <= self.ox + self.sx - margin and self.oz + margin <= z <= self.oz + self.sz - margin

    def blur(self, passes=1):
        n = self.n
        for _ in range(passes):
            src = self.h
            out = src[:]
            for iz in range(1, n - 1):
                row = iz * n
                for ix in range(1, n - 1):
                    i = row + ix
                    out[i] = (src[i] * 4 + src[i - 1] + src[i + 1] + src[i - n] + src[i + n]) / 8.0
            self.h = out


def shared_terrain(desc, seed, water_level):
    size = desc["size"]
    n = desc["resolution"]
    grid = Grid(-size[0] / 2, -size[2] / 2, size[0], size[2], n)
    half = size[0] / 2
    for iz in range(n):
        for ix in range(n):
            x, z = grid.world(ix, iz)
            h = desc["base"]
            h += desc["hills"] * fbm(x / desc["hill_scale"], z / desc["hill_scale"], seed, 3)
            h += desc["bumps"] * fbm(x / desc["bump_scale"], z / desc["bump_scale"], seed + 7, 2)
            if water_level is not None:
                # A few lakes: broad dips below the water line.
                lake = fbm(x / 300.0, z / 300.0, seed + 31, 2)
                h -= max(0.0, lake - 0.25) * 30.0
            edge = max(abs(x), abs(z))
            h += desc["rim"] * smoothstep(half - 110, half - 10, edge)
            grid.h[iz * n + ix] = max(0.5, min(size[1] - 0.5, h))
    return grid


def own_ground(level, seed):
    """The ground of a layout that does without the shared terrain (islands in the water)."""
    g = level["ground"]
    size, n, height = g["size"], g["resolution"], g["height"]
    grid = Grid(-size / 2, -size / 2, size, size, n)
    kind = g["kind"]
    for iz in range(n):
        for ix in range(n):
            x, z = grid.world(ix, iz)
            r = math.hypot(x, z) / (size / 2)
            shore = 1.0 - smoothstep(0.78, 0.98, r)  # sinks under the water at the edge
            if kind == "island":
                h = 10 + height * 0.35 * (1 - r) + 3 * fbm(x / 60, z / 60, seed, 2)
            elif kind == "canyon":
                wall = smoothstep(0.25, 0.6, abs(x) / (size / 2))
                h = 9 + height * wall + 2 * fbm(x / 50, z / 50, seed, 2)
            elif kind == "dunes":
                h = 10 + height * 0.5 * (0.5 + 0.5 * math.sin(x / 38.0 + 0.6 * math.sin(z / 70.0))) + 2 * fbm(x / 40, z / 40, seed, 2)
            else:  # volcano: a cone with a crater
                h = 9 + height * max(0.0, 1 - abs(r - 0.25) / 0.55) * 0.8 + 2 * fbm(x / 50, z / 50, seed, 2)
            grid.h[iz * n + ix] = max(0.5, -2 + (h + 2) * shore)
    return grid


# --------------------------------------------------------------------------------------
# Routes


def build_route(level):
    """Samples the turtle route every 2 m: a list of (x, z, heading_degrees)."""
    x, z = float(level["start"][0]), float(level["start"][1])
    heading = float(level["heading"])
    radius = float(level.get("radius", 25))
    points = [(x, z, heading)]
    step = 2.0
    for leg in level["legs"]:
        turn, length = leg[0], leg[1]
        if turn:
            # a leg may carry its own bend radius (a hairpin on a sweeping course)
            arc = math.radians(abs(turn)) * (leg[2] if len(leg) > 2 else radius)
            steps = max(1, int(math.ceil(arc / step)))
            for _ in range(steps):
                heading += turn / steps
                x += math.sin(math.radians(heading)) * arc / steps
                z += math.cos(math.radians(heading)) * arc / steps
                points.append((x, z, heading))
        steps = max(1, int(math.ceil(length / step)))
        for _ in range(steps):
            x += math.sin(math.radians(heading)) * length / steps
            z += math.cos(math.radians(heading)) * length / steps
            points.append((x, z, heading))
    return points


def route_lengths(points):
    out = [0.0]
    for a, b in zip(points, points[1:]):
        out.append(out[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
    return out


def point_at(points, lengths, s):
    s = max(0.0, min(lengths[-1], s))
    lo, hi = 0, len(lengths) - 1
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if lengths[mid] <= s:
            lo = mid
        else:
            hi = mid
    a, b = points[lo], points[hi]
    span = lengths[hi] - lengths[lo]
    t = 0.0 if span <= 0 else (s - lengths[lo]) / span
    heading = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) if span > 0 else a[2]
    return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, heading


def carve(grid, routes, floor=None, level_zones=None):
    """Flattens a road along each route: the road height follows the ground smoothed along
    the route, and the sides blend back into the hills. `level_zones[i]` lists stretches
    (from, to) in metres along route i that are made level (the run-up and landing of a
    jump), blending over 10 m at either end."""
    n = grid.n
    cx, cz = grid.cell()
    best = [None] * (n * n)  # (distance, road height)
    for r, points in enumerate(routes):
        raw = [grid.height(p[0], p[1]) for p in points]
        window = 15  # points either side (2 m apart): the road averages 60 m of ground
        road = []
        for i in range(len(raw)):
            lo, hi = max(0, i - window), min(len(raw), i + window + 1)
            h = sum(raw[lo:hi]) / (hi - lo)
            if floor is not None:
                h = max(h, floor)
            road.append(h)
        lengths = route_lengths(points)
        for start, end in (level_zones or {}).get(r, []):
            inside = [i for i, d in enumerate(lengths) if start <= d <= end]
            if not inside:
                continue
            flat = sum(road[i] for i in inside) / len(inside)
            for i, d in enumerate(lengths):
                w = smoothstep(start - 10, start, d) * (1 - smoothstep(end, end + 10, d))
                road[i] = road[i] + (flat - road[i]) * w
        for i in range(len(points) - 1):
            ax, az = points[i][0], points[i][1]
            bx, bz = points[i + 1][0], points[i + 1][1]
            ha, hb = road[i], road[i + 1]
            x0 = min(ax, bx) - CORRIDOR_OUTER
            x1 = max(ax, bx) + CORRIDOR_OUTER
            z0 = min(az, bz) - CORRIDOR_OUTER
            z1 = max(az, bz) + CORRIDOR_OUTER
            ix0 = max(0, int((x0 - grid.ox) / cx))
            ix1 = min(n - 1, int((x1 - grid.ox) / cx) + 1)
            iz0 = max(0, int((z0 - grid.oz) / cz))
            iz1 = min(n - 1, int((z1 - grid.oz) / cz) + 1)
            dx, dz = bx - ax, bz - az
            seg2 = dx * dx + dz * dz
            for iz in range(iz0, iz1 + 1):
                wz = grid.oz + iz * cz
                for ix in range(ix0, ix1 + 1):
                    wx = grid.ox + ix * cx
                    t = 0.0 if seg2 == 0 else max(0.0, min(1.0, ((wx - ax) * dx + (wz - az) * dz) / seg2))
                    px, pz = ax + dx * t, az + dz * t
                    d = math.hypot(wx - px, wz - pz)
                    if d > CORRIDOR_OUTER:
                        continue
                    k = iz * n + ix
                    if best[k] is None or d < best[k][0]:
                        best[k] = (d, ha + (hb - ha) * t)
    for k, b in enumerate(best):
        if b is None:
            continue
        w = 1.0 - smoothstep(CORRIDOR_INNER, CORRIDOR_OUTER, b[0])
        grid.h[k] = grid.h[k] + (b[1] - grid.h[k]) * w
    grid.blur(2)


def profile(grid, points):
    """Length, largest slope (degrees over 10 m) and lowest point of a route on a grid."""
    lengths = route_lengths(points)
    worst = 0.0
    lowest = 1e9
    s = 0.0
    while s + 10 <= lengths[-1]:
        ax, az, _ = point_at(points, lengths, s)
        bx, bz, _ = point_at(points, lengths, s + 10)
        ha, hb = grid.height(ax, az), grid.height(bx, bz)
        worst = max(worst, math.degrees(math.atan2(abs(hb - ha), 10.0)))
        lowest = min(lowest, ha)
        s += 5
    return lengths[-1], worst, lowest


# --------------------------------------------------------------------------------------
# File writers


def write_raw16(path, grid, height_range):
    data = bytearray()
    for h in grid.h:
        v = int(round(max(0.0, min(1.0, h / height_range)) * 65535))
        data += struct.pack("<H", v)
    return path, bytes(data)


def png_rgba(width, height, pixels):
    """A PNG from rows of (r, g, b, a) bytes."""
    return genlib.png_rgba(width, height, pixels)


def splat_map(grid, routes, water_level):
    """Layer weights: R grass, G the dirt road along the routes, B rock on steep ground,
    A sand near the water. Row 0 of the image is the terrain's first row (z = origin)."""
    n = grid.n
    road = [0.0] * (n * n)
    cx, cz = grid.cell()
    for points in routes:
        for p in points[::2]:
            ix0 = max(0, int((p[0] - 6 - grid.ox) / cx))
            ix1 = min(n - 1, int((p[0] + 6 - grid.ox) / cx) + 1)
            iz0 = max(0, int((p[1] - 6 - grid.oz) / cz))
            iz1 = min(n - 1, int((p[1] + 6 - grid.oz) / cz) + 1)
            for iz in range(iz0, iz1 + 1):
                for ix in range(ix0, ix1 + 1):
                    wx, wz = grid.world(ix, iz)
                    d = math.hypot(wx - p[0], wz - p[1])
                    road[iz * n + ix] = max(road[iz * n + ix], 1.0 - smoothstep(3.5, 6.0, d))
    pixels = bytearray()
    for iz in range(n):
        for ix in range(n):
            k = iz * n + ix
            h = grid.h[k]
            hx = grid.h[k + 1] - grid.h[k - 1] if 0 < ix < n - 1 else 0.0
            hz = grid.h[k + n] - grid.h[k - n] if 0 < iz < n - 1 else 0.0
            slope = math.degrees(math.atan(math.hypot(hx / (2 * cx), hz / (2 * cz))))
            rock = smoothstep(20, 32, slope)
            sand = 0.0 if water_level is None else 1.0 - smoothstep(water_level + 0.5, water_level + 2.5, h)
            dirt = road[k] * (1 - rock)
            grass = max(0.0, 1.0 - rock - sand - dirt)
            total = grass + dirt + rock + sand
            pixels += bytes(int(round(255 * c / total)) for c in (grass, dirt, rock, sand))
    return png_rgba(n, n, pixels)


# --------------------------------------------------------------------------------------
# Objects


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, active=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None:
        o["rotation"] = r3(rotation)
    if scale is not None:
        o["scale"] = r3(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


# --------------------------------------------------------------------------------------
# Templates: vehicles, controls, camera rig, checkpoint


def wheel_spray(width, color, texture):
    # Thrown back and up from behind the rear wheels (the object leans the cone backwards).
    return {"type": "ParticleSystem", "start_lifetime": [0.4, 0.8], "start_speed": [3, 6], "start_size": [0.3, 0.7],
            "start_color": color, "gravity_modifier": 1.0, "emission_rate": 60, "max_particles": 150,
            "world_space": True, "shape": 0, "shape_radius": width / 2, "shape_angle": 25,
            "texture": texture, "size_over_lifetime": [0.7, 1.3], "color_over_lifetime": ["#ffffffff", "#ffffff00"]}


def water_splash(width):
    # Drops thrown up and out all round the nose, falling back under gravity.
    return {"type": "ParticleSystem", "start_lifetime": [0.5, 0.9], "start_speed": [4, 7], "start_size": [0.25, 0.6],
            "start_color": "#e6f3ffd0", "gravity_modifier": 1.2, "emission_rate": 90, "max_particles": 200,
            "world_space": True, "shape": 0, "shape_radius": width / 2, "shape_angle": 50,
            "texture": "particle_drop", "size_over_lifetime": [0.6, 1.0, 1.4],
            "color_over_lifetime": ["#ffffffff", "#ffffffc0", "#ffffff00"]}


def vehicle_template(name, spec):
    w, h, l = spec["body"]
    ch = spec["cabin"][1]
    r = spec["wheel_radius"]
    ww = spec["wheel_width"]
    wb, track = spec["wheelbase"], spec["track"]
    body_y = r + 0.15 + h / 2  # the body rides just over the wheel centres
    paint = material(spec["color"], shader="car_paint", glossiness=0.7)
    wheels = []
    for wname, side, front in (("WheelFL", -1, 1), ("WheelFR", 1, 1), ("WheelRL", -1, -1), ("WheelRR", 1, -1)):
        wheels.append(obj(wname, position=[side * track / 2, r, front * wb / 2], components=[
            {"type": "WheelCollider", "radius": r, "width": ww, "suspension_distance": 0.3 + r * 0.2,
             "spring": spec["mass"] * 26.0, "damper": spec["mass"] * 2.8, "axle": 1 if front > 0 else 2}]))
    # The looks come from the vehicle's model (assets/models, made by tools/modelgen to the
    # same measures): its Body and wheel nodes fill these children, its lamps the Lights.
    # A missing or broken model file leaves the old box body and wheels.
    model = {"type": "ModelInstance", "model": spec.get("model", name), "fallback_size": [w, h, l],
             "fallback_center": [0, body_y, 0], "fallback_material": paint,
             "fallback_wheels": ["WheelFL", "WheelFR", "WheelRL", "WheelRR"], "fallback_wheel_size": [ww / 0.4, 2 * r, 2 * r]}
    children = [
        obj("Body"),
        obj("Lights"),
    ] + wheels + [
        # child 6: the engine-sound object the level flow switches off and on
        obj("EngineSound", components=[{"type": "AudioSource", "clip": "engine_loop", "loop": True, "volume": 0.6,
                                        "spatial_blend": 1, "play_on_awake": True},
                                       {"type": "VehicleEngineSound"}]),
        # the guidance arrow floats just over the roof, where every camera table keeps it on screen
        obj("Arrow", position=[0, body_y + h / 2 + ch + 0.4, 0], components=[{"type": "LookAtTarget"}], children=[
            obj("Pointer", rotation=[90, 0, 0], scale=[0.7, 1.4, 0.7], components=[mesh_renderer("cone", material("#ffd21a", shader="unlit"))])]),
        obj("All Audio Sources", children=[obj("Skid Sound AudioSource", components=[
            {"type": "AudioSource", "clip": "tyre_skid", "loop": True, "play_on_awake": False, "spatial_blend": 1}]) for _ in range(4)]),
        obj("Effects", children=[
            obj("MudSpray", position=[0, 0.3, -l / 2], rotation=[-50, 0, 0], active=False,
                components=[wheel_spray(w, "#5a4128e0", "particle_smoke")]),
            obj("WaterSpray", position=[0, 0.3, -l / 2], rotation=[-50, 0, 0], active=False,
                components=[wheel_spray(w, "#d8ecffc0", "particle_drop")]),
            # the bow wave: white water thrown up either side of the nose while in water
            obj("WaterSplash", position=[0, 0.4, l / 2], active=False, components=[
                water_splash(w)])]),
        # the point the chase camera follows: the middle of the body (the camera tables count from there)
        obj("CameraTarget", position=[0, body_y, 0]),
    ]
    mass = spec["mass"]
    vehicle = {
        "type": "VehicleController",
        "chassis": {"mass": mass, "size": [w, h + ch * 0.5, l], "center": [0, body_y + ch * 0.25, 0],
                    "center_of_mass": [0, r + 0.1, 0.05]},
        "motor": {"max_power": spec["power"]},
        "handling": {"max_speed": spec["max_speed"], "tyre_grip": spec["grip"]},
        "steering": {"max_angle": spec["steer"]},
        "auto_start_on_throttle": False,
    }
    return obj(name, tag="Player", components=[
        vehicle,
        {"type": "BoxCollider", "size": [w, h + ch * 0.6, l], "center": [0, body_y + ch * 0.3, 0]},
        {"type": "CollisionDetection", "Arrow": "./Arrow", "SFX": "DriveDialogs/Sounds/CheckPointSFX",
         "FinishText": "DriveDialogs/FinishText"},
        {"type": "mud", "MudParticle": ["./Effects/MudSpray"], "AllTyres": ["./WheelFL", "./WheelFR", "./WheelRL", "./WheelRR"]},
        {"type": "Waterparticle", "WaterEffect": ["./Effects/WaterSpray"]},
        {"type": "Wateparticle", "WaterEffect": "./Effects/WaterSplash"},
        {"type": "SkidOff"},
        model,
        {"type": "VehicleLights"},
        # The garage's choices ("RimNo", "PaintNo") on the wheels and the body's paint.
        {"type": "CarCustomScript", "FL": "./WheelFL", "FR": "./WheelFR", "RL": "./WheelRL", "RR": "./WheelRR"},
    ], children=children)


def checkpoint_template():
    w, h, d = CHECKPOINT_SIZE
    post = material("#f2f2f2", glossiness=0.3)
    banner = material("#ff7a00", shader="unlit")
    return obj("CheckPoint", tag="CheckPoint", components=[
        {"type": "BoxCollider", "is_trigger": True, "size": [w, h, d], "center": [0, h / 2, 0]},
        {"type": "CheckPoint"},
    ], children=[
        obj("PostLeft", position=[-w / 2, 2.5, 0], scale=[0.35, 2.5, 0.35], components=[mesh_renderer("cylinder", post)]),
        obj("PostRight", position=[w / 2, 2.5, 0], scale=[0.35, 2.5, 0.35], components=[mesh_renderer("cylinder", post)]),
        obj("Banner", position=[0, 5.2, 0], scale=[w, 0.9, 0.2], components=[mesh_renderer("box", banner)]),
        obj("Glow", position=[0, 0.05, 0], scale=[w / 10, 1, d / 10], components=[mesh_renderer("plane", material([1, 0.6, 0.1, 0.35], shader="transparent"))]),
    ])


def button(name, sprite, anchor, size, position, press=None, release=None, click=None, action=None, color="#ffffff",
           action_mode=None):
    comps = [rect(anchor, size, position), image(sprite, color, raycast=True)]
    b = {"type": "Button"}
    if click:
        b["on_click"] = click
    if press:
        b["on_press"] = press
    if release:
        b["on_release"] = release
    comps.append(b)
    if action:
        comps.append({"type": "ControlBinding", "action": action, **({"mode": action_mode} if action_mode else {})})
    return obj(name, components=comps)


def hold_control(name, sprite, anchor, size, position, action=None, sensitivity=25.0):
    comps = [rect(anchor, size, position), image(sprite, "#ffffffd0", raycast=True),
             {"type": "MobileControlButton", "sensitivity": sensitivity, "gravity": 25.0}]
    if action:
        comps.append({"type": "ControlBinding", "action": action})
    return obj(name, components=comps)


def boost_control(name, anchor, size, position, action=None):
    """A boost button: held, it feeds the panel's boost; pressed, 3 s of full throttle (NOSButton)."""
    control = hold_control(name, "nitro", anchor, size, position, action=action)
    control["components"] += [{"type": "NOSButton"},
                              {"type": "EventTrigger", "pointer_down": [call("NOSButton.NoSEnable", "./GameControls/" + name)]}]
    return control


def controls_template():
    """The on-screen driving controls: the vehicle package's canvas with the panel."""
    left_bottom, right_bottom = (0, 0), (1, 0)
    game_controls = obj("GameControls", components=[rect((0, 0), (0, 0), anchor_max=(1, 1))], children=[
        obj("SteeringWheel", components=[rect(left_bottom, (330, 330), (250, 230)), image("steering_wheel", "#ffffffd8", raycast=True),
                                         {"type": "MobileSteeringWheel", "maximumSteeringAngle": 200, "wheelReleasedSpeed": 350}]),
        button("Left", "arrow_left", left_bottom, (190, 190), (140, 170),
               press=[call("SteerButtons.LeftPressed", "./GameControls/Left")],
               release=[call("SteerButtons.LeftReleased", "./GameControls/Left")], action="left"),
        button("Right", "arrow_right", left_bottom, (190, 190), (380, 170),
               press=[call("SteerButtons.RightPressed", "./GameControls/Right")],
               release=[call("SteerButtons.RightReleased", "./GameControls/Right")], action="right"),
        hold_control("Gas", "pedal_gas", right_bottom, (170, 240), (-150, 190), action="gas"),
        hold_control("Brake", "pedal_brake", right_bottom, (170, 200), (-350, 150), action="brake"),
        hold_control("Handbrake", "handbrake", right_bottom, (140, 140), (-350, 360), action="handbrake"),
        boost_control("NOS", right_bottom, (140, 140), (-150, 420), action="boost"),
        boost_control("NOSWheel", right_bottom, (140, 140), (-150, 420)),
        button("ResetButton", "restart", (1, 1), (110, 110), (-330, -80),
               click=[call("CollisionDetection.RespawnCar")]),
        button("CameraButton", "camera", (1, 1), (110, 110), (-460, -80),
               click=[call("MobileDriveButtons.ChangeCamera")]),
    ])
    for child in game_controls["children"]:
        if child["name"] in ("Left", "Right"):
            child["components"].append({"type": "SteerButtons"})
    panel = {"type": "MobileDriveButtons", "gasButton": "./GameControls/Gas", "brakeButton": "./GameControls/Brake",
             "handbrakeButton": "./GameControls/Handbrake", "NOSButton": "./GameControls/NOS",
             "NOSButtonSteeringWheel": "./GameControls/NOSWheel"}
    return obj("VehicleControlsCanvas", components=[
        {"type": "Canvas", "sort_order": 10}, {"type": "MobileInputCanvas"}, panel,
    ], children=[game_controls])


def hud_template(levels):
    missions = []
    for i, level in enumerate(levels):
        missions.append(obj("Mission%d" % i, active=False, components=[rect((0, 1), (760, 60), (190, -90), pivot=(0, 0.5)),
                                                                        text("Mission %d: %s" % (i + 1, level["name"]), 36, "#ffe27a",
                                                                             alignment="MiddleLeft")]))
    return obj("HUD", components=[{"type": "Canvas", "sort_order": 20}], children=[
        obj("Timer", components=[rect((0.5, 1), (260, 90), (0, -60)), image("rounded_rect", "#00000080", raycast=False)], children=[
            obj("Text", components=[rect((0, 0), (0, 0), anchor_max=(1, 1)), text("00:00", 54)])]),
        obj("MissionText", components=[rect((0.5, 1), (1700, 60), (0, -125)), text("", 32)]),
        obj("Missions", components=[rect((0, 0), (0, 0), anchor_max=(1, 1))], children=missions),
        dict(button("EngineOnButton", "play", (0.5, 0), (260, 260), (0, 260),
                    click=[call("GameManager.StartEngine")], action="gas", action_mode="Click",
                    color="#38d16a"), active=False,
             # On a desktop the gas key starts the engine too; the label says which keys.
             children=[obj("KeyHint", components=[rect((0.5, 0), (700, 60), (0, -50)), text("", 34),
                                                  {"type": "KeyHint", "action": "gas", "format": "Start the engine: {}"}])]),
        dict(button("PauseBtn", "pause", (0, 1), (120, 120), (90, -90), click=[call("GameManager.OnTapPause")], action="pause"),
             children=[obj("KeyHint", components=[rect((0.5, 0), (300, 40), (0, -25)), text("", 26),
                                                  {"type": "KeyHint", "action": "pause"}])]),
        obj("Fade", active=False, components=[rect((0, 0), (0, 0), anchor_max=(1, 1)), image("white_square", "#000000a0", raycast=False)]),
    ])


def drag_template():
    return obj("DragCanvas", components=[{"type": "Canvas", "sort_order": 0}], children=[
        obj("DragArea", components=[rect((0, 0), (0, 0), anchor_max=(1, 1)), image("white_square", "#00000000", raycast=True),
                                    {"type": "UIDrag", "cam": "CameraRig"}])])


# What the vehicles' paint and the water mirror: a small picture of the surroundings that
# the reflection camera draws five times a second. It rides with the rig (where the chase
# camera is), looks a little up, turns with the main camera's yaw, and starts beyond the
# vehicle (near plane) so the car never mirrors itself; grass, signs and mud stay out.
REFLECTION_TEXTURE = "render:Reflection"


def reflection_camera():
    distances = [0] * 32
    distances[9] = 120  # trees, rocks and lamps
    hidden_layers = (1 << 8) | (1 << 10) | (1 << 11)
    return obj("Reflection Camera", rotation=[-8, 0, 0], components=[
        {"type": "Camera", "field_of_view": 90, "near_clip_plane": 12, "far_clip_plane": 450,
         "culling_mask": -1 ^ hidden_layers, "layer_cull_distances": distances,
         "target_texture": REFLECTION_TEXTURE, "target_width": 256, "target_height": 128},
        {"type": "RotateToCamera"},
        {"type": "ReflectionCamLimiter", "FPS": 5}])


def camera_rig_template():
    # The main camera comes first: the rig takes the first camera among its children as its own.
    return obj("CameraRig", components=[{"type": "CustomCamera"}, {"type": "VehicleCamera"}], children=[
        obj("Pivot", children=[obj("MainCamera", tag="MainCamera", components=[
            {"type": "Camera", "field_of_view": 60, "near_clip_plane": 0.3, "far_clip_plane": 900},
            {"type": "CameraRotation", "speed": 20, "enabled": False},
            {"type": "lay"}])]),
        reflection_camera()])


def intro_camera_template():
    return obj("IntroCamera", active=False, components=[
        {"type": "Camera", "field_of_view": 55, "depth": 1, "far_clip_plane": 900},
        {"type": "IntroFlyover", "radius": 14, "height": 5, "sweepDegrees": 140, "duration": 5}])


# --------------------------------------------------------------------------------------
# A scene


class SceneBuild:
    def __init__(self, name, desc, config, vehicles, hazards, dialogs):
        self.name = name
        self.desc = desc
        self.config = config
        self.mode = desc["mode"]
        self.seed = desc["seed"]
        self.water = desc.get("water_level")
        self.levels = desc["levels"]
        self.vehicles = vehicles
        self.hazards = hazards.get(name, {}) if hazards else {}
        self.dialogs = dialogs
        self.files = {}  # path relative to ROOT -> bytes
        self.report = []

    # --- ground ---
    def build_ground(self):
        t = self.desc["terrain"]
        self.terrain = shared_terrain(t, self.seed, self.water)
        self.routes = [build_route(level) for level in self.levels]
        self.own = {}
        shared_routes, shared_zones = [], {}
        for i, level in enumerate(self.levels):
            zones = self.jump_zones(i)
            if "ground" in level:
                g = own_ground(level, self.seed + 100 + i)
                carve(g, [self.routes[i]], floor=None if self.water is None else self.water + 0.6, level_zones={0: zones})
                self.own[i] = g
            else:
                shared_zones[len(shared_routes)] = zones
                shared_routes.append(self.routes[i])
        carve(self.terrain, shared_routes, floor=None if self.water is None else self.water - 0.35, level_zones=shared_zones)
        for i, points in enumerate(self.routes):
            grid = self.ground_of(i)
            for p in points:
                if not grid.contains(p[0], p[1], margin=30):
                    raise SystemExit("%s level %d (%s) leaves its ground at (%.0f, %.0f)" % (self.name, i, self.levels[i]["name"], p[0], p[1]))
        if self.water is not None:
            wet = [m for m in (self.wet_finish(i) for i in range(len(self.levels))) if m]
            if wet:
                raise SystemExit("\n".join(wet))

    def wet_finish(self, level, run_out=40.0, side=8.0, clearance=0.0):
        """The finish and the ground a vehicle coasts over after it (the controls go at the
        finish) stand clear of the water, or the celebration ends in the lake."""
        x, z, heading = self.routes[level][-1]
        fx, fz = math.sin(math.radians(heading)), math.cos(math.radians(heading))
        for ahead in range(0, int(run_out) + 1, 4):
            for across in (-side, 0.0, side):
                px, pz = x + fx * ahead + fz * across, z + fz * ahead - fx * across
                if self.height(level, px, pz) < self.water + clearance:
                    return ("%s level %d (%s): the ground %.0f m past the finish is under water at (%.0f, %.0f); "
                            "end the route on dry land" % (self.name, level, self.levels[level]["name"], ahead, px, pz))
        return None

    def jump_zones(self, level):
        """Stretches of the route kept level around the jumps placed on it: a ramp's run-up
        and everything it sets down ahead (hurdles up to 45 m on)."""
        zones = []
        for p in self.hazards.get("levels", {}).get(str(level), []):
            at = p.get("at") or ""
            if "Ramp" in p.get("template", "") and at.startswith("route "):
                d = float(at.split()[1]) + p.get("position", [0, 0, 0])[2]
                zones.append((d - 15.0, d + 45.0))
        zones += stunt_pieces.level_zones(self.levels[level], self.hazards.get("levels", {}).get(str(level), []))
        return zones

    def ground_of(self, level):
        return self.own.get(level, self.terrain)

    def height(self, level, x, z):
        return self.ground_of(level).height(x, z)

    # --- objects ---
    def terrain_object(self, name, grid, height_range, file_stem, routes, active=None):
        raw_path = "terrain/%s.raw" % file_stem
        splat_path = "terrain/%s_splat.png" % file_stem
        self.files[os.path.join("assets", raw_path)] = write_raw16(raw_path, grid, height_range)[1]
        self.files[os.path.join("assets", splat_path)] = splat_map(grid, routes, self.water)
        layers = [
            {"texture": "grass", "color": "#ffffff", "tiling": [12, 12]},
            {"texture": "dirt", "color": "#ffffff", "tiling": [8, 8]},
            {"texture": "rock", "color": "#ffffff", "tiling": [10, 10]},
            {"texture": "sand", "color": "#ffffff", "tiling": [9, 9]},
        ]
        return obj(name, position=[grid.ox, 0, grid.oz], active=active, components=[
            {"type": "Terrain", "resolution": grid.n, "size": [grid.sx, height_range, grid.sz], "heightmap": raw_path,
             "layers": layers, "splat_map": splat_path},
            {"type": "TerrainCollider"},
            {"type": "TerrainRenderer"},
        ])

    def environment(self):
        t = self.desc["terrain"]
        children = [self.terrain_object("Terrain", self.terrain, t["size"][1], self.name,
                                        [self.routes[i] for i in range(len(self.levels)) if i not in self.own])]
        water_children = []
        if self.water is not None:
            size = t["size"][0] * 1.6
            water_children = [
                obj("WaterPlane", position=[0, self.water, 0], scale=[size / 10, 1, size / 10], components=[mesh_renderer("plane", "water")]),
                obj("WaterVolume", tag="Water", position=[0, self.water - 20, 0], components=[
                    {"type": "BoxCollider", "is_trigger": True, "size": [size, 40, size]}]),
            ]
        children.append(obj("Water", active=self.water is not None, children=water_children))
        children.append(obj("Lights", children=[
            obj("Forest_Light", rotation=[50, -30, 0], components=[
                {"type": "Light", "intensity": 1.1, "color": "#fff4e0"}])]))
        return obj("Environment", children=children)

    def level_objects(self):
        """Spawn points, objective and reset points, level groups and the objective data."""
        spawn_points, objective_points, reset_points, groups, all_objectives, times = [], [], [], [], [], []
        self.level_meta = []
        check = checkpoint_template()
        for i, level in enumerate(self.levels):
            points = self.routes[i]
            lengths = route_lengths(points)
            total = lengths[-1]
            x0, z0, h0 = point_at(points, lengths, 0)
            spawn_points.append(obj("SpawnPoint%d" % i, position=[x0, self.height(i, x0, z0) + SPAWN_LIFT, z0], rotation=[0, h0, 0]))
            count = level["checkpoints"]
            bonus = level.get("bonus", [10] * count)
            if len(bonus) != count:
                raise SystemExit("%s level %d: %d bonuses for %d checkpoints" % (self.name, i, len(bonus), count))
            opoints, rpoints, cps, objectives = [], [], [], []
            for k in range(count):
                x, z, hd = point_at(points, lengths, self.checkpoint_distance(i, k, total))
                y = self.height(i, x, z)
                opoints.append(obj("Point%d" % k, position=[x, y, z], rotation=[0, hd, 0]))
                rpoints.append(obj("Reset%d" % k, position=[x, y + 0.2, z], rotation=[0, hd, 0]))
                cp = copy.deepcopy(check)
                cp["name"] = "CheckPoint%d" % k
                cp["active"] = False
                cp["position"] = r3([x, y, z])
                cp["rotation"] = r3([0, hd, 0])
                cps.append(cp)
                objectives.append({"type": 0, "AsociatedObjects": [{
                    "DisableOnNext": True,
                    "AObject": "Levels/Level%d/CheckPoints/CheckPoint%d" % (i, k),
                    "AobjectPosition": "DriveSceneSetup/ObjectivePoints/Level%d/Point%d" % (i, k),
                    "ResetPosition": "DriveSceneSetup/RespawnPoints/Level%d/Reset%d" % (i, k),
                    "bonus": bonus[k]}]})
            objective_points.append(obj("Level%d" % i, children=opoints))
            reset_points.append(obj("Level%d" % i, children=rpoints))
            all_objectives.append({"Name": level["name"], "All": objectives})

            route_children = self.route_points(i, points, lengths)

            group_children = [obj("CheckPoints", children=cps), obj("Route", children=route_children)]
            group_children.append(self.camera_zones(i, points, lengths))
            group_children.append(self.route_markers(i, points, lengths))
            if i in self.own:
                g = self.own[i]
                group_children.append(self.terrain_object("Ground", g, 80, "%s_Layout%d" % (self.name, i), [points]))
            group_children.append(obj("Hazards", children=self.hazard_objects(i, points, lengths)))
            groups.append(obj("Level%d" % i, active=False, children=group_children))

            length, slope, lowest = profile(self.ground_of(i), points)
            self.level_meta.append({"length": length, "slope": slope, "lowest": lowest, "checkpoints": count,
                                    "bonus": sum(bonus[1:])})
        return spawn_points, objective_points, reset_points, groups, all_objectives

    def route_points(self, i, points, lengths):
        """Way points every 10 m for the autopilot (denser where a stunt piece weaves the
        route), at the height of the surface driven there; a way point whose stretch asks for
        a speed carries it in a RoutePoint."""
        placements = self.hazards.get("levels", {}).get(str(i), [])
        course = stunt_pieces.Course(self.levels[i], points, lengths, point_at, lambda x, z: self.height(i, x, z))
        children = []
        for k, (s, offset, lift, speed) in enumerate(stunt_pieces.route_points(self.levels[i], placements, course, lengths[-1])):
            x, z, hd = point_at(points, lengths, s)
            if offset:
                x += math.cos(math.radians(hd)) * offset
                z -= math.sin(math.radians(hd)) * offset
            y = self.height(i, x, z) + (lift or 0.0)
            components = [{"type": "RoutePoint", "speed": speed}] if speed is not None else None
            children.append(obj("P%d" % k, position=[x, y, z], rotation=[0, hd, 0], components=components))
        return children

    def camera_zones(self, i, points, lengths):
        """Stretches where the chase camera rides higher (hairpins, crests): an entry trigger
        that sets the height and an exit trigger that restores the vehicle's own."""
        children = []
        for k, (start, end, height) in enumerate(self.levels[i].get("camera_zones", [])):
            for name, at, comp in (("Zone%dEnter" % k, start, {"type": "CameraAngleColliderEnter", "CameraAngle": height}),
                                   ("Zone%dExit" % k, end, {"type": "CameraAngleColliderExit"})):
                x, z, hd = point_at(points, lengths, at)
                children.append(obj(name, position=[x, self.height(i, x, z), z], rotation=[0, hd, 0], components=[
                    {"type": "BoxCollider", "is_trigger": True, "size": [20, 8, 3], "center": [0, 4, 0]}, comp]))
        return obj("CameraZones", children=children)

    def route_markers(self, i, points, lengths):
        """Marker poles either side of the road every 40 m, so the track reads from afar."""
        pole = material("#ffffff", shader="unlit")
        band = material("#e8372c", shader="unlit")
        children = []
        s, k = 20.0, 0
        while s < lengths[-1] - 10:
            x, z, hd = point_at(points, lengths, s)
            rx, rz = math.cos(math.radians(hd)), -math.sin(math.radians(hd))
            for side in (-1, 1):
                px, pz = x + rx * side * 8.5, z + rz * side * 8.5
                y = self.height(i, px, pz)
                children.append(obj("Pole%d" % k, position=[px, y + 0.6, pz], scale=[0.12, 0.6, 0.12],
                                    components=[mesh_renderer("cylinder", pole if k % 2 else band)]))
                k += 1
            s += 40.0
        return obj("Markers", children=children)

    def checkpoint_distance(self, i, k, total):
        """Metres along the route of checkpoint k: where `checkpoint_at` puts it (the top of a
        climb, the far bank of a ford), else spread evenly; the last one is the finish."""
        level = self.levels[i]
        count = level["checkpoints"]
        if k == count - 1:
            return total - 2.0
        at = level.get("checkpoint_at")
        if at is None:
            return total * (k + 1) / count
        if len(at) != count - 1 or any(not 0 < d < total - 20 for d in at) or list(at) != sorted(at):
            raise SystemExit("%s level %d (%s): `checkpoint_at` needs %d rising distances inside the route (%.0f m)" %
                             (self.name, i, level["name"], count - 1, total))
        return float(at[k])

    def anchor_frame(self, i, anchor, points, lengths):
        total = lengths[-1]
        count = self.levels[i]["checkpoints"]
        if anchor in (None, "world"):
            return None
        if anchor == "spawn":
            s = 0.0
        elif anchor == "finish":
            s = total - 2.0
        elif anchor.startswith("checkpoint "):
            k = int(anchor.split()[1])
            if not 0 <= k < count:
                raise SystemExit("%s level %d: no checkpoint %d" % (self.name, i, k))
            s = self.checkpoint_distance(i, k, total)
        elif anchor.startswith("route ") or anchor.startswith("leg "):
            s = stunt_pieces.distance_of(self.levels[i], anchor)
        else:
            raise SystemExit("%s level %d: unknown anchor '%s'" % (self.name, i, anchor))
        return point_at(points, lengths, s)

    def hazard_objects(self, i, points, lengths):
        placements = self.hazards.get("levels", {}).get(str(i), [])
        return [self.placement(i, p, n, points, lengths) for n, p in enumerate(placements)]

    def placement(self, i, p, n, points, lengths):
        if "piece" in p and points:
            course = stunt_pieces.Course(self.levels[i], points, lengths, point_at, lambda x, z: self.height(i, x, z))
            return stunt_pieces.build(p, n, course)
        if "template" not in p:
            raise SystemExit("%s level %d placement %d has no template" % (self.name, i, n))
        frame = self.anchor_frame(i, p.get("at"), points, lengths) if points else None
        off = p.get("position", [0, 0, 0])
        rot = list(p.get("rotation", [0, 0, 0]))
        if frame is None:
            x, z = off[0], off[2]
        else:
            fx, fz, hd = frame
            c, s_ = math.cos(math.radians(hd)), math.sin(math.radians(hd))
            # x to the right of the driving direction, z along it
            x = fx + off[0] * c + off[2] * s_
            z = fz - off[0] * s_ + off[2] * c
            rot[1] += hd
        y = off[1]
        if p.get("ground", True):
            y += self.height(i, x, z) if i is not None else self.terrain.height(x, z)
        o = {"template": p["template"], "name": p.get("name", "%s_%d" % (p["template"], n)),
             "position": r3([x, y, z]), "rotation": r3(rot)}
        for key in ("scale", "active", "tag", "components", "children"):
            if key in p:
                o[key] = p[key]
        return o

    def countdowns(self):
        """Seconds per table entry. Mode 1: one per level. Mode 2: nine entries shared by the
        twenty levels (level l uses layout l % 10 and entry l % 9), each long enough for
        every layout that uses it."""
        pace, margin = self.config["pace"], self.config["margin"]
        need = [int(math.ceil((m["length"] / pace + margin) / 5.0) * 5) for m in self.level_meta]
        fixed = self.desc.get("countdowns")
        if fixed is not None:
            # The countdown table is part of the game's balance: a course reshaped under a fixed
            # table must fit it, not the other way round.
            entries = len(need) if self.mode == 1 else 9
            if len(fixed) != entries or not all(isinstance(t, int) and t > 0 for t in fixed):
                sys.exit("levelgen: %s: `countdowns` needs %d positive whole seconds" % (self.name, entries))
            return list(fixed), need
        if self.mode == 1:
            return need, need
        entries = [0] * 9
        for level in range(20):
            layout, entry = level % 10, level % 9
            entries[entry] = max(entries[entry], need[layout])
        return entries, need

    def build(self):
        self.build_ground()
        spawn_points, objective_points, reset_points, groups, all_objectives = self.level_objects()
        times, need = self.countdowns()
        self.times = times
        self.need = need
        showroom = self.vehicles["showroom"]
        count = len(self.levels)

        vehicles = [{"template": v, "name": v, "active": False} for v in showroom]
        setup_children = [
            obj("Vehicles", children=vehicles),
            obj("SpawnPoints", children=spawn_points),
            obj("RespawnPoints", children=reset_points),
            obj("ObjectivePoints", children=objective_points),
            obj("Markers"),
            obj("Props"),
            obj("EngineIdleSound"),
        ]
        setup = obj("DriveSceneSetup", components=[{
            "type": "DriveSceneSetup",
            "selectableVehicles": ["DriveSceneSetup/Vehicles/%s" % v for v in showroom],
            "SpawnPointsForVehicles": ["DriveSceneSetup/SpawnPoints/SpawnPoint%d" % i for i in range(count)],
            "LevelsObjects": ["Levels/Level%d" % i for i in range(count)],
            "CustomCamera": "CameraRig",
            "OH": "ObjectiveHandler",
            "Terrain_Data": "Environment/Terrain",
            "Water_Data": "Environment/Water",
            "LeftRightButn": ["VehicleControlsCanvas/GameControls/Left", "VehicleControlsCanvas/GameControls/Right"],
            "StreeingButton": "VehicleControlsCanvas/GameControls/SteeringWheel",
            "customCam": "CameraRig",
        }], children=setup_children)

        scene_hazards = [self.placement(None, p, n, None, None) for n, p in enumerate(self.hazards.get("scene", []))]
        objects = [
            obj("RenderSettings", components=[{"type": "RenderSettings", "skybox": "sky_day", "fog": True, "fog_density": 0.0035,
                                                "reflection_texture": REFLECTION_TEXTURE}]),
            self.environment(),
            setup,
            obj("Levels", children=groups),
            obj("Course", children=scene_hazards),
            obj("ObjectiveHandler", components=[{"type": "ObjectiveHandler", "AllObjectives": all_objectives,
                                                  "LevelsOrder": list(range(count))}]),
            obj("TimeController", components=[{"type": "TimeController", "timecounterText": "HUD/Timer/Text",
                                                "timeToCompleteLevels": times}]),
            obj("MissionController", components=[{
                "type": "MissionController", "MH": "ObjectiveHandler",
                "EnemyinLevels": ["HUD/Missions/Mission%d" % i for i in range(count)],
                "IntroLevels": ["HUD/Missions/Mission%d" % i for i in range(count)],
                "Levels": ["Mission %d: %s. Drive through all %d checkpoints before the time runs out." %
                           (i + 1, self.levels[i]["name"], self.levels[i]["checkpoints"]) for i in range(count)],
                "missionstatement": "HUD/MissionText"}]),
            {"template": "CameraRig", "name": "CameraRig", "position": spawn_points[0]["position"],
             "components": [{"type": "CustomCamera", "AnimatedCamera": "IntroCamera", "pivot": "CameraRig/Pivot",
                             "FadeImage": "HUD/Fade", "EngineOnButton": "HUD/EngineOnButton"}]},
            {"template": "IntroCamera", "name": "IntroCamera"},
            obj("Autopilot", components=[{"type": "Autopilot"}]),
            # the level gallery's high view over the course (CourseOverview.Show; off in play)
            obj("CourseOverview", components=[{"type": "Camera", "enabled": False, "field_of_view": 50, "depth": 5,
                                               "far_clip_plane": 2500}, {"type": "CourseOverview"}]),
            {"template": "DriveDrag", "name": "DragCanvas"},
            {"template": "DriveControls", "name": "VehicleControlsCanvas"},
            hud_template(self.levels),
        ]
        if self.dialogs is not None:
            objects.append({"template": "DriveDialogs", "name": "DriveDialogs"})
        self.scene = {"comment": "Generated by tools/levelgen/levelgen.py from levels.json; edit those, not this file.",
                      "objects": objects}
        return self.scene

    def context(self):
        """What the environment dressing needs to know about the scene."""
        routes = {}
        for i, points in enumerate(self.routes):
            routes[i] = [[round(p[0], 2), round(self.height(i, p[0], p[1]), 2), round(p[1], 2)] for p in points[::3]]

        def ground(level):
            g = self.own.get(level)
            return None if g is None else [g.ox, 0.0, g.oz, g.sx, g.sz]

        def height(x, z, level=None):
            return self.height(level, x, z) if level is not None else self.terrain.height(x, z)

        t = self.desc["terrain"]
        return types.SimpleNamespace(height=height, routes=routes, terrain_origin=[self.terrain.ox, 0.0, self.terrain.oz],
                                     terrain_size=list(t["size"]), levels=len(self.levels), ground=ground,
                                     environment_levels=len(self.levels), water_level=self.water)


# --------------------------------------------------------------------------------------


def dump(value):
    return (json.dumps(value, indent=1, ensure_ascii=False) + "\n").encode("utf-8")


def generate():
    config = json.load(open(os.path.join(HERE, "levels.json")))
    vehicles = json.load(open(os.path.join(HERE, "vehicles.json")))
    # Every drive scene lists its vehicle templates in the showroom's order, so that a vehicle
    # index ("SelectedPlayerCarIndex") means the same vehicle in the showroom and on the road.
    catalogue = json.load(open(os.path.join(ASSETS, "data", "PlayerCars.json")))
    vehicles["showroom"] = [car["playerCar"] for car in catalogue["cars"]]
    for name in vehicles["showroom"]:
        if name not in vehicles["vehicles"]:
            sys.exit("levelgen: the showroom's vehicle '%s' has no entry in vehicles.json" % name)
    hazards_path = os.path.join(HERE, "hazards.json")
    hazards = json.load(open(hazards_path)) if os.path.exists(hazards_path) else {}
    dialogs_path = os.path.join(ASSETS, "templates", "DriveDialogs.json")
    dialogs = json.load(open(dialogs_path)) if os.path.exists(dialogs_path) else None
    sys.path.insert(0, HERE)
    try:
        import environment  # the scenes' dressing (optional)
    except ImportError:
        environment = None

    files = {}
    for name, spec in vehicles["vehicles"].items():
        files[os.path.join("assets", "templates", name + ".json")] = dump(vehicle_template(name, spec))
    files[os.path.join("assets", "templates", "CheckPoint.json")] = dump(checkpoint_template())
    files[os.path.join("assets", "templates", "DriveControls.json")] = dump(controls_template())
    files[os.path.join("assets", "templates", "DriveDrag.json")] = dump(drag_template())
    files[os.path.join("assets", "templates", "CameraRig.json")] = dump(camera_rig_template())
    files[os.path.join("assets", "templates", "IntroCamera.json")] = dump(intro_camera_template())

    builds = {}
    for name, desc in config["scenes"].items():
        b = SceneBuild(name, desc, config, vehicles, hazards, dialogs)
        scene = b.build()
        if environment is not None:
            environment.dress(name, scene, b.context())
        files[os.path.join("assets", "scenes", name + ".json")] = dump(scene)
        files.update(b.files)
        builds[name] = b
    if environment is not None and hasattr(environment, "night_scene") and "Offroad" in builds:
        night_source = json.loads(files[os.path.join("assets", "scenes", "Offroad.json")])
        night = environment.night_scene(night_source, builds["Offroad"].context())
        files[os.path.join("assets", "scenes", "Offroad Drive Scene Night.json")] = dump(night)
    return files, builds


def report(builds):
    for name, b in builds.items():
        print("%s (mode %d): countdown table %s" % (name, b.mode, b.times))
        for i, m in enumerate(b.level_meta):
            print("  level %2d %-22s %6.0f m  %d checkpoints  max slope %4.1f deg  needs %3d s  bonus %d" %
                  (i, b.levels[i]["name"], m["length"], m["checkpoints"], m["slope"], b.need[i], m["bonus"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="exit 1 when a committed file differs from what would be written")
    parser.add_argument("--report", action="store_true", help="print each level's route length, slope and countdown")
    args = parser.parse_args()
    files, builds = generate()
    if args.report:
        report(builds)
    return genlib.write_or_check(files, args.check, "tools/levelgen/levelgen.py")


if __name__ == "__main__":
    sys.exit(main())
