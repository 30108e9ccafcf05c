#!/usr/bin/env python3
"""Writes the vehicle models (assets/models/*.glb) from the vehicle list.

Each vehicle of tools/levelgen/vehicles.json gets a low-poly model in its own style (see
"style" there), sized from the same numbers the physics uses: body box, cabin, wheel
radius and width, wheelbase and track. The node and material names follow docs/models.md,
so an artist's Blender export can take any file's place.

  python3 tools/modelgen/modelgen.py           write the models that changed
  python3 tools/modelgen/modelgen.py --check   exit 1 when a committed model is out of date
  python3 tools/modelgen/modelgen.py --stats   print each model's triangle count
"""

import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import genlib  # noqa: E402
from gltf import Document, Mesh  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = genlib.ROOT
VEHICLES = os.path.join(ROOT, "tools", "levelgen", "vehicles.json")
OUT = os.path.join(ROOT, "assets", "models")

RIM_STYLES = 3


def materials(doc, spec):
    doc.material("Paint", spec["color"], metallic=0.3, roughness=0.3)
    doc.material("Trim", "#1e1f21", roughness=0.8)
    doc.material("Chrome", "#d8dadc", metallic=1.0, roughness=0.15)
    doc.material("Glass", "#5f7f94", roughness=0.05, alpha=0.45)
    doc.material("Interior", "#2b2723", roughness=0.9)
    doc.material("Canvas", "#3b3a2c", roughness=0.95)
    doc.material("Tyre", "#191919", roughness=0.95)
    doc.material("Rim", "#c4c7cb", metallic=0.9, roughness=0.25)
    doc.material("RimDark", "#2e3033", metallic=0.5, roughness=0.5)
    doc.material("HeadLight", "#f4f1e0", roughness=0.1, emissive="#fff3c8")
    doc.material("TailLight", "#8c0d0d", roughness=0.2, emissive="#ff2010")


class Dims:
    """The vehicle's measures, in the template's frame (ground at y 0, +z forward)."""

    def __init__(self, spec):
        self.w, self.h, self.l = spec["body"]
        self.cw, self.ch, self.cl, self.cz = spec["cabin"]
        style = spec.get("style", {})
        self.cl = style.get("cab_length", self.cl)  # the cab's length and place are looks only
        self.cz = style.get("cab_z", self.cz)
        self.r = spec["wheel_radius"]
        self.ww = spec["wheel_width"]
        self.wb = spec["wheelbase"]
        self.track = spec["track"]
        self.y0 = self.r + 0.15          # body underside (as the template places the body box)
        self.y1 = self.y0 + self.h       # body top: the waist line
        self.zf = self.l / 2
        self.zr = -self.l / 2
        self.arch = self.r + 0.07        # wheel arch radius


def outline_with_arches(d, z_front, z_rear, y_bottom, top):
    """A side outline: the bottom edge with round cut-outs over both axles, then `top`
    (points from the front going back), counter-clockwise."""
    pts = [(z_rear, y_bottom)]
    for zc in (-d.wb / 2, d.wb / 2):
        rise = y_bottom - d.r
        if rise >= d.arch:
            continue
        half = math.sqrt(d.arch * d.arch - rise * rise)
        a0 = math.atan2(rise, -half)
        a1 = math.atan2(rise, half)
        steps = 9
        for i in range(steps + 1):
            a = a0 + (a1 - a0) * i / steps
            pts.append((zc + math.cos(a) * d.arch, d.r + math.sin(a) * d.arch))
    pts.append((z_front, y_bottom))
    pts.extend(top)
    return pts


def lower_body(mesh, d, style):
    """The painted body: side outline with arches, bonnet and nose, boot or tail."""
    y0, y1 = d.y0, d.y1
    nose = style.get("nose", 0.25)       # how far the bonnet front drops
    tail = style.get("tail", 0.1)
    zf, zr = d.zf, d.zr
    top = [(zf, y1 - nose - 0.12), (zf - 0.12, y1 - nose * 0.35), (zf - 0.45, y1 - nose * 0.1)]
    if style.get("bed"):
        zb = d.cz - d.cl / 2 - 0.05      # back of the cab
        floor = y0 + 0.22
        top += [(zb, y1), (zb, floor), (zr + 0.06, floor), (zr, y1 - 0.05)]
    else:
        top += [(zr + 0.15, y1), (zr, y1 - tail)]
    outline = outline_with_arches(d, zf, zr, y0, top)
    mesh.prism("Paint", outline, d.w / 2, uv_box=(zr, y0, zf, y1))
    if style.get("bed"):
        zb = d.cz - d.cl / 2 - 0.05
        # bed walls and tailgate, the bed floor inside
        wall = 0.07
        for side in (-1, 1):
            mesh.box("Paint", (side * (d.w / 2 - wall / 2), (y0 + 0.22 + y1) / 2, (zb + zr) / 2),
                     (wall, y1 - y0 - 0.22, zb - zr))
        mesh.box("Paint", (0, (y0 + 0.22 + y1 - 0.05) / 2, zr + 0.04), (d.w - 2 * wall, y1 - y0 - 0.27, 0.08))
        mesh.box("Interior", (0, y0 + 0.23, (zb + zr) / 2), (d.w - 2 * wall, 0.02, zb - zr - 0.1))


def arches(mesh, d, style):
    """Black flares over the wheels, standing out past the body like off-roaders have."""
    flare = style.get("flare", 0.08)
    width = max(d.track / 2 + d.ww / 2 + 0.03, d.w / 2 + 0.02) - d.w / 2 + flare
    for zc in (-d.wb / 2, d.wb / 2):
        for side in (-1, 1):
            steps = 8
            x_in = side * (d.w / 2 - 0.02)
            x_out = side * (d.w / 2 + width)
            rise = d.y0 - d.r
            a0 = math.asin(max(-1, min(1, rise / (d.arch + 0.06))))
            for i in range(steps):
                t0 = a0 + (math.pi - 2 * a0) * i / steps
                t1 = a0 + (math.pi - 2 * a0) * (i + 1) / steps
                r_in, r_out = d.arch, d.arch + 0.09
                p = lambda t, rr, x: (x, d.r + math.sin(t) * rr, zc + math.cos(t) * rr)
                mid = (math.cos((t0 + t1) / 2), math.sin((t0 + t1) / 2))
                # top surface, underside, outer edge
                mesh.quad("Trim", p(t0, r_out, x_in), p(t1, r_out, x_in), p(t1, r_out, x_out), p(t0, r_out, x_out),
                          facing=(0, mid[1], mid[0]))
                mesh.quad("Trim", p(t0, r_in, x_in), p(t1, r_in, x_in), p(t1, r_in, x_out), p(t0, r_in, x_out),
                          facing=(0, -mid[1], -mid[0]))
                mesh.quad("Trim", p(t0, r_in, x_out), p(t1, r_in, x_out), p(t1, r_out, x_out), p(t0, r_out, x_out),
                          facing=(side, 0, 0))


def greenhouse(mesh, d, style):
    """The cab: glass all round under a painted roof, with pillars."""
    y1 = d.y1
    top = y1 + d.ch
    zf = d.cz + d.cl / 2
    zr = d.cz - d.cl / 2
    rake = style.get("rake", 0.35) * d.ch       # windscreen lean
    back = style.get("back", 0.12) * d.ch       # rear window lean
    taper = style.get("taper", 0.1)
    hw_low, hw_top = d.cw / 2, d.cw / 2 - taper
    roof_t = 0.07
    glass_outline = [(zr, y1 - 0.02), (zf, y1 - 0.02), (zf - rake, top - roof_t), (zr + back, top - roof_t)]
    mesh.prism("Glass", glass_outline, [hw_low, hw_low, hw_top, hw_top])
    roof = [(zr + back - 0.03, top - roof_t), (zf - rake + 0.03, top - roof_t), (zf - rake - 0.02, top), (zr + back, top)]
    mesh.prism("Paint", roof, hw_top + 0.03, uv_box=(zr, top - roof_t, zf, top))
    t = 0.07
    for side in (-1, 1):
        a_bottom = (side * (hw_low + 0.005), y1, zf - 0.02)
        a_top = (side * (hw_top + 0.005), top - roof_t, zf - rake)
        c_bottom = (side * (hw_low + 0.005), y1, zr + 0.03)
        c_top = (side * (hw_top + 0.005), top - roof_t, zr + back)
        mesh.beam("Paint", a_bottom, a_top, t)
        mesh.beam("Paint", c_bottom, c_top, t * 1.6)
        if d.cl > 1.7:
            zb = (zf + zr) / 2 - 0.1
            frac_f = 0.5
            b_bottom = (side * (hw_low + 0.005), y1, zb)
            b_top = (side * (hw_top + 0.005), top - roof_t, zb + (back - rake) * frac_f * 0.2)
            mesh.beam("Trim", b_bottom, b_top, t)
    if style.get("split"):
        # a split windscreen with its middle bar (the Hummer's)
        mesh.beam("Paint", (0, y1, zf + 0.01), (0, top - roof_t, zf - rake + 0.01), 0.06)
    if style.get("rack"):
        for zz in (zf - rake - 0.1, zr + back + 0.1, (zf - rake + zr + back) / 2):
            mesh.beam("Trim", (-hw_top + 0.05, top + 0.08, zz), (hw_top - 0.05, top + 0.08, zz), 0.04)
        for side in (-1, 1):
            mesh.beam("Trim", (side * (hw_top - 0.05), top + 0.08, zr + back + 0.05),
                      (side * (hw_top - 0.05), top + 0.08, zf - rake - 0.05), 0.05)


def open_top(mesh, d, style):
    """An open jeep: windscreen frame, seats, a roll bar (and a canvas top if asked)."""
    y1 = d.y1
    zf = d.cz + d.cl / 2
    zr = d.cz - d.cl / 2
    top = y1 + d.ch
    hw = d.cw / 2
    screen_top = y1 + d.ch * 0.62
    lean = 0.18
    mesh.quad("Glass", (-hw + 0.06, y1 + 0.04, zf), (hw - 0.06, y1 + 0.04, zf), (hw - 0.06, screen_top - 0.04, zf - lean),
              (-hw + 0.06, screen_top - 0.04, zf - lean), facing=(0, 0.3, 1))
    for side in (-1, 1):
        mesh.beam("Paint", (side * hw, y1, zf), (side * hw, screen_top, zf - lean), 0.06)
    mesh.beam("Paint", (-hw, screen_top, zf - lean), (hw, screen_top, zf - lean), 0.06)
    mesh.beam("Paint", (-hw, y1 + 0.02, zf), (hw, y1 + 0.02, zf), 0.06)
    # seats
    for x in (-0.38 * hw * 2 / 2, 0.38 * hw * 2 / 2):
        for zs in (d.cz + 0.15, d.cz - 0.6):
            mesh.box("Interior", (x, y1 + 0.12, zs), (0.42, 0.14, 0.45))
            mesh.box("Interior", (x, y1 + 0.4, zs - 0.22), (0.42, 0.5, 0.1))
    mesh.beam("Interior", (0, y1 + 0.25, zf - 0.35), (0, y1 + 0.45, zf - 0.5), 0.05)  # steering column
    if style.get("canvas"):
        outline = [(zr, y1 + 0.05), (zf - lean - 0.05, y1 + 0.05), (zf - lean - 0.05, top - 0.04), (zr + 0.1, top)]
        mesh.prism("Canvas", outline, hw)
        for side in (-1, 1):
            mesh.quad("Glass", (side * (hw + 0.005), y1 + 0.4, zf - lean - 0.25), (side * (hw + 0.005), y1 + 0.4, d.cz - 0.2),
                      (side * (hw + 0.005), top - 0.12, d.cz - 0.2), (side * (hw + 0.005), top - 0.12, zf - lean - 0.25),
                      facing=(side, 0, 0))
    else:
        # roll bar over the back seats
        zb = d.cz - 0.35
        for side in (-1, 1):
            mesh.beam("Trim", (side * (hw - 0.05), y1, zb), (side * (hw - 0.05), top, zb - 0.1), 0.07)
            mesh.beam("Trim", (side * (hw - 0.05), top, zb - 0.1), (side * (hw - 0.05), y1, zr + 0.05), 0.06)
        mesh.beam("Trim", (-(hw - 0.05), top, zb - 0.1), (hw - 0.05, top, zb - 0.1), 0.07)


def bumpers(mesh, d, style):
    y = d.y0 + 0.12
    depth = 0.16
    mat = style.get("bumper", "Trim")
    mesh.box(mat, (0, y, d.zf + depth / 2 - 0.02), (d.w + 0.06, 0.2, depth))
    mesh.box(mat, (0, y, d.zr - depth / 2 + 0.02), (d.w + 0.06, 0.2, depth))
    # grille between the head lights
    gy = d.y1 - style.get("nose", 0.25) - 0.12
    mesh.box("Trim", (0, (d.y0 + 0.25 + gy) / 2 + 0.02, d.zf + 0.005), (d.w * 0.45, gy - d.y0 - 0.28, 0.02))
    for i in range(style.get("slots", 5)):
        x = (i - (style.get("slots", 5) - 1) / 2) * d.w * 0.08
        mesh.box("Chrome", (x, (d.y0 + 0.25 + gy) / 2 + 0.02, d.zf + 0.02), (0.025, gy - d.y0 - 0.32, 0.02))
    if style.get("bullbar"):
        zb = d.zf + 0.2
        for side in (-1, 1):
            mesh.beam("Chrome", (side * d.w * 0.3, d.y0, zb), (side * d.w * 0.3, d.y1 - 0.05, zb), 0.05)
        mesh.beam("Chrome", (-d.w * 0.3, d.y1 - 0.05, zb), (d.w * 0.3, d.y1 - 0.05, zb), 0.05)
        mesh.beam("Chrome", (-d.w * 0.3, d.y0 + 0.3, zb), (d.w * 0.3, d.y0 + 0.3, zb), 0.05)
    if style.get("scoop"):
        mesh.box("Paint", (0, d.y1 + 0.03, d.zf - 0.9), (d.w * 0.3, 0.1, 0.7))
        mesh.box("Trim", (0, d.y1 + 0.05, d.zf - 0.55), (d.w * 0.26, 0.07, 0.02))
    if style.get("spoiler"):
        for side in (-1, 1):
            mesh.box("Trim", (side * d.w * 0.35, d.y1 + 0.1, d.zr + 0.2), (0.05, 0.2, 0.08))
        mesh.box("Paint", (0, d.y1 + 0.21, d.zr + 0.18), (d.w * 0.95, 0.04, 0.3))
    if style.get("exhaust"):
        for side in (-1, 1):
            mesh.cylinder("Chrome", (side * d.w * 0.3, d.y0 + 0.05, d.zr - 0.1), 2, 0.05, 0.3, segments=8)
    if style.get("snorkel"):
        x = d.w / 2 + 0.04
        mesh.beam("Trim", (x, d.y0 + 0.3, d.zf - 0.75), (x, d.y1 + d.ch * 0.85, d.cz + d.cl / 2 - 0.05), 0.09)
    # side mirrors on closed cabs
    if not style.get("open"):
        for side in (-1, 1):
            mesh.box("Trim", (side * (d.cw / 2 + 0.12), d.y1 + 0.18, d.cz + d.cl / 2 - 0.1), (0.14, 0.12, 0.06))
    # door lines and handles on both sides
    for side in (-1, 1):
        x = side * (d.w / 2 + 0.004)
        mesh.quad("Trim", (x, d.y0 + 0.12, d.cz + d.cl / 2 - 0.1), (x, d.y0 + 0.12, d.cz + d.cl / 2 - 0.13),
                  (x, d.y1 - 0.03, d.cz + d.cl / 2 - 0.13), (x, d.y1 - 0.03, d.cz + d.cl / 2 - 0.1), facing=(side, 0, 0))
        mesh.box("Chrome", (side * (d.w / 2 + 0.01), d.y1 - 0.15, d.cz + 0.1), (0.02, 0.04, 0.14))


def underbody(mesh, d, style):
    """Axles and a skid plate under the body, seen between the wheels."""
    for zc in (-d.wb / 2, d.wb / 2):
        mesh.cylinder("Trim", (0, d.r, zc), 0, max(0.06, d.r * 0.12), d.track - d.ww, segments=8, caps=(False, False))
    if style.get("lift"):
        for zc in (-d.wb / 2, d.wb / 2):
            for side in (-1, 1):
                mesh.beam("Chrome", (side * d.track * 0.3, d.r, zc), (side * d.w * 0.35, d.y0, zc + 0.25), 0.09)
        mesh.box("Trim", (0, (d.r + d.y0) / 2, 0), (0.25, d.y0 - d.r, d.wb * 0.9))
    mesh.box("Trim", (0, d.y0 + 0.02, 0), (d.w * 0.85, 0.04, d.l * 0.8))


def lamps(doc, lights, d, style):
    """Head and tail lights as their own meshes, and the head lights' spot lights."""
    head = Mesh("HeadLights")
    tail = Mesh("TailLights")
    hy = d.y1 - style.get("nose", 0.25) - 0.18
    hx = d.w / 2 - 0.22
    if style.get("round_lights"):
        for side in (-1, 1):
            head.cylinder("HeadLight", (side * hx, hy, d.zf + 0.02), 2, 0.11, 0.05, segments=12, smooth=False)
    else:
        for side in (-1, 1):
            head.box("HeadLight", (side * hx, hy, d.zf + 0.01), (0.3, 0.12, 0.04))
    ty = d.y1 - style.get("tail", 0.1) - 0.14
    for side in (-1, 1):
        tail.box("TailLight", (side * (d.w / 2 - 0.12), ty, d.zr - 0.01), (0.16, 0.22, 0.04))
    if style.get("light_bar"):
        top = d.y1 + d.ch + 0.06
        for i in range(4):
            head.box("HeadLight", ((i - 1.5) * 0.28, top + 0.04, d.cz + d.cl / 2 - d.ch * 0.35 - 0.05), (0.18, 0.1, 0.06))
    doc.node("HeadLights", lights, mesh=head)
    doc.node("TailLights", lights, mesh=tail)
    turn = (0, 1, 0, 0)  # a glTF spot shines down its -z: half a turn points it forward
    for name, side in (("HeadBeam_L", -1), ("HeadBeam_R", 1)):
        light = doc.spot_light(name, "#fff1d0", 3.0, 32.0, 0.5)
        doc.node(name, lights, translation=(side * hx, hy, d.zf + 0.1), rotation=turn, light=light)
    return head.triangle_count() + tail.triangle_count()


def tyre(name, r, width, side, lugs, segments=22, axis="x"):
    """A tyre round x (or z for a spare), tread blocks staggered across two or three rows."""
    m = Mesh(name)
    rim_r = r * 0.62
    rows = 3 if lugs > 0.05 else 2
    depth = r * max(0.04, lugs)

    def at(angle, radius, t):
        c, s = math.cos(angle) * radius, math.sin(angle) * radius
        return (t, s, c) if axis == "x" else (c, s, t)

    def radial(angle):
        return at(angle, 1, 0)

    axial = (1, 0, 0) if axis == "x" else (0, 0, 1)
    half = width / 2
    edges = [-half + width * k / rows for k in range(rows + 1)]
    for i in range(segments):
        a0 = 2 * math.pi * i / segments
        a1 = 2 * math.pi * (i + 1) / segments
        for k in range(rows):
            raised = (i + k) % 2 == 0
            rr = r if raised else r - depth
            t0, t1 = edges[k], edges[k + 1]
            m.quad("Tyre", at(a0, rr, t0), at(a1, rr, t0), at(a1, rr, t1), at(a0, rr, t1),
                   facing=radial((a0 + a1) / 2), normals=(radial(a0), radial(a1), radial(a1), radial(a0)))
            if raised:
                # the block's front and back faces
                for a, sign in ((a0, -1), (a1, 1)):
                    tangent = at(a + sign * math.pi / 2, 1, 0)
                    m.quad("Tyre", at(a, r - depth, t0), at(a, r, t0), at(a, r, t1), at(a, r - depth, t1),
                           facing=tangent)
        for sgn in (-1, 1):
            t = sgn * half
            outer = r - depth if (i % 2 == 1 and sgn < 0) or (i % 2 == 0 and sgn > 0 and rows == 2) else r
            outer = r if ((i + (0 if sgn < 0 else rows - 1)) % 2 == 0) else r - depth
            m.quad("Tyre", at(a0, rim_r, t), at(a1, rim_r, t), at(a1, outer, t), at(a0, outer, t),
                   facing=(sgn * axial[0], 0, sgn * axial[2]))
    # the inside of the tyre round the rim
    for i in range(segments):
        a0 = 2 * math.pi * i / segments
        a1 = 2 * math.pi * (i + 1) / segments
        m.quad("Tyre", at(a0, rim_r, -half), at(a1, rim_r, -half), at(a1, rim_r, half), at(a0, rim_r, half),
               facing=scale_vec(radial((a0 + a1) / 2), -1))
    return m


def scale_vec(v, s):
    return (v[0] * s, v[1] * s, v[2] * s)


def rim(name, style, r, width, side, axis="x"):
    """Rim style 0: five spokes; 1: a steel dish with holes; 2: a beadlock ring with bolts."""
    m = Mesh(name)
    rim_r = r * 0.62
    face = side * (width / 2 - 0.03)   # the outer face of the rim, just inside the tyre wall
    back = side * (-width / 2 + 0.05)
    out = (side, 0, 0) if axis == "x" else (0, 0, side)

    def at(angle, radius, t):
        c, s = math.cos(angle) * radius, math.sin(angle) * radius
        return (t, s, c) if axis == "x" else (c, s, t)

    segs = 16
    # barrel: the ring the tyre sits on
    for i in range(segs):
        a0 = 2 * math.pi * i / segs
        a1 = 2 * math.pi * (i + 1) / segs
        m.quad("Rim" if style != 1 else "RimDark", at(a0, rim_r, back), at(a1, rim_r, back), at(a1, rim_r, face),
               at(a0, rim_r, face), facing=scale_vec(at((a0 + a1) / 2, 1, 0), -1))
        lip = "Rim" if style != 2 else "RimDark"
        m.quad(lip, at(a0, rim_r * 0.86, face), at(a1, rim_r * 0.86, face), at(a1, rim_r * 1.02, face + side * 0.01),
               at(a0, rim_r * 1.02, face + side * 0.01), facing=out)
    hub_t = face - side * 0.04
    if style == 0:
        for k in range(5):
            a = 2 * math.pi * k / 5 + math.pi / 2
            p0 = at(a, rim_r * 0.18, hub_t)
            p1 = at(a, rim_r * 0.88, face - side * 0.01)
            m.beam("Rim", p0, p1, rim_r * 0.22, 0.04)
        hub_colour = "Rim"
    elif style == 1:
        # dish with eight holes (dark patches)
        for i in range(segs):
            a0 = 2 * math.pi * i / segs
            a1 = 2 * math.pi * (i + 1) / segs
            m.quad("RimDark", at(a0, rim_r * 0.2, hub_t), at(a1, rim_r * 0.2, hub_t), at(a1, rim_r * 0.88, face - side * 0.015),
                   at(a0, rim_r * 0.88, face - side * 0.015), facing=out)
        for k in range(8):
            a = 2 * math.pi * k / 8
            c = at(a, rim_r * 0.58, face - side * 0.005)
            m.cylinder("Tyre", c, 0 if axis == "x" else 2, rim_r * 0.09, 0.012, segments=6, smooth=False)
        hub_colour = "Rim"
    else:
        for k in range(6):
            a = 2 * math.pi * k / 6
            m.beam("RimDark", at(a, rim_r * 0.15, hub_t), at(a, rim_r * 0.85, face - side * 0.01), rim_r * 0.14, 0.05)
        for k in range(12):
            a = 2 * math.pi * k / 12
            m.box("Chrome", at(a, rim_r * 0.94, face + side * 0.015), (0.025, 0.025, 0.025))
        hub_colour = "RimDark"
    m.cylinder(hub_colour, at(0, 0, hub_t), 0 if axis == "x" else 2, rim_r * 0.2, 0.06, segments=10)
    return m


def vehicle_model(name, spec):
    style = spec.get("style", {})
    d = Dims(spec)
    doc = Document()
    materials(doc, spec)
    body = doc.node("Body")
    shell = Mesh("Shell")
    lower_body(shell, d, style)
    arches(shell, d, style)
    if style.get("open"):
        open_top(shell, d, style)
    else:
        greenhouse(shell, d, style)
    bumpers(shell, d, style)
    underbody(shell, d, style)
    if style.get("rollbar"):
        zb = d.cz - d.cl / 2 - 0.25
        top = d.y1 + d.ch * 0.8
        for side in (-1, 1):
            shell.beam("Trim", (side * (d.w / 2 - 0.1), d.y1 - 0.05, zb), (side * (d.w / 2 - 0.15), top, zb), 0.07)
        shell.beam("Trim", (-(d.w / 2 - 0.15), top, zb), (d.w / 2 - 0.15, top, zb), 0.07)
    doc.node("Shell", body, mesh=shell)
    triangles = shell.triangle_count() + lamps(doc, doc.node("Lights"), d, style)
    if style.get("spare"):
        spare_r = d.r * 0.95
        spare = tyre("SpareTyre", spare_r, d.ww * 0.9, -1, style.get("lugs", 0.06), segments=18, axis="z")
        spare.merge(rim("SpareRim", 1, spare_r, d.ww * 0.9, -1, axis="z"))
        doc.node("SpareWheel", body, translation=(0, d.y0 + d.h * 0.55 + 0.1, d.zr - d.ww * 0.45 - 0.05), mesh=spare)
        triangles += spare.triangle_count()
    lugs = style.get("lugs", 0.06)
    tyres = {side: tyre("Tyre_" + ("L" if side < 0 else "R"), d.r, d.ww, side, lugs,
                        segments=26 if d.r > 0.7 else 22) for side in (-1, 1)}
    rims = {(k, side): rim("Rim%d_%s" % (k, "L" if side < 0 else "R"), k, d.r, d.ww, side)
            for k in range(RIM_STYLES) for side in (-1, 1)}
    for wname, side, front in (("WheelFL", -1, 1), ("WheelFR", 1, 1), ("WheelRL", -1, -1), ("WheelRR", 1, -1)):
        wheel = doc.node(wname, translation=(side * d.track / 2, d.r, front * d.wb / 2))
        doc.node("Tyre", wheel, mesh=tyres[side])
        for k in range(RIM_STYLES):
            doc.node("Rim_%d" % k, wheel, mesh=rims[(k, side)])
        triangles += tyres[side].triangle_count() + rims[(0, side)].triangle_count()
    return doc.glb(), triangles


def model_name(template):
    return "".join(c if c.isalnum() else "_" for c in template.lower()).strip("_")


def generate():
    vehicles = json.load(open(VEHICLES))["vehicles"]
    files, stats = {}, {}
    for name, spec in vehicles.items():
        if spec.get("handmade"):
            continue  # an artist's file stands in assets/models instead
        model = spec.get("model", model_name(name))
        data, triangles = vehicle_model(name, spec)
        files[os.path.join("assets", "models", model + ".glb")] = data
        stats[model] = triangles
    return files, stats


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="exit 1 when a committed model differs from what would be written")
    parser.add_argument("--stats", action="store_true", help="print each model's triangles (one rim style)")
    args = parser.parse_args()
    files, stats = generate()
    if args.stats:
        for model, n in sorted(stats.items()):
            print("%-28s %5d triangles" % (model, n))
    return genlib.write_or_check(files, args.check, "tools/modelgen/modelgen.py")


if __name__ == "__main__":
    sys.exit(main())
