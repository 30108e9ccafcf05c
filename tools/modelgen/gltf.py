"""Meshes in the game's coordinates and a writer for glTF 2.0 binary files (.glb).

Geometry is built in the game's frame (left-handed: +x right, +y up, +z forward) with
each face's outward direction given, and written the way a modelling tool exports it:
glTF is right-handed, so x is mirrored and every triangle's winding reversed on the way
out (the game's loader does the same on the way in).
"""

import json
import math
import struct


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    length = math.sqrt(dot(a, a))
    return (a[0] / length, a[1] / length, a[2] / length) if length > 1e-12 else (0.0, 1.0, 0.0)


class Mesh:
    """One mesh: a list of vertices and triangles per material (its submeshes)."""

    def __init__(self, name):
        self.name = name
        self.groups = {}  # material name -> [positions, normals, uvs, indices]
        self.order = []

    def group(self, material):
        if material not in self.groups:
            self.groups[material] = [[], [], [], []]
            self.order.append(material)
        return self.groups[material]

    def triangle_count(self):
        return sum(len(g[3]) // 3 for g in self.groups.values())

    def tri(self, material, a, b, c, facing, normals=None, uvs=None):
        """A triangle that faces along `facing` (flat shaded unless `normals` are given)."""
        if dot(cross(sub(b, a), sub(c, a)), facing) < 0:
            b, c = c, b
            if normals:
                normals = (normals[0], normals[2], normals[1])
            if uvs:
                uvs = (uvs[0], uvs[2], uvs[1])
        n = norm(facing)
        g = self.group(material)
        base = len(g[0])
        for i, p in enumerate((a, b, c)):
            g[0].append(p)
            g[1].append(norm(normals[i]) if normals else n)
            g[2].append(uvs[i] if uvs else (0.0, 0.0))
        g[3].extend((base, base + 1, base + 2))

    def quad(self, material, a, b, c, d, facing=None, normals=None, uvs=None):
        """A quad a-b-c-d (in order round its edge)."""
        if facing is None:
            facing = cross(sub(b, a), sub(d, a))
            if dot(facing, facing) < 1e-14:
                facing = cross(sub(c, b), sub(d, b))
        self.tri(material, a, b, c, facing, normals and (normals[0], normals[1], normals[2]), uvs and (uvs[0], uvs[1], uvs[2]))
        self.tri(material, a, c, d, facing, normals and (normals[0], normals[2], normals[3]), uvs and (uvs[0], uvs[2], uvs[3]))

    def box(self, material, center, size, uv_scale=1.0):
        cx, cy, cz = center
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        for axis in range(3):
            for sign in (-1, 1):
                n = [0, 0, 0]
                n[axis] = sign
                u_axis, v_axis = [(1, 2), (0, 2), (0, 1)][axis]
                corners = []
                for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = [0, 0, 0]
                    p[axis] = sign
                    p[u_axis] = du
                    p[v_axis] = dv
                    corners.append((cx + p[0] * hx, cy + p[1] * hy, cz + p[2] * hz))
                uvs = [((du + 1) / 2 * uv_scale, (dv + 1) / 2 * uv_scale) for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
                self.quad(material, *corners, facing=tuple(n), uvs=uvs)

    def beam(self, material, p0, p1, thickness, depth=None):
        """A box along the segment p0-p1 with a thickness x depth cross-section."""
        depth = depth or thickness
        axis = norm(sub(p1, p0))
        helper = (0, 1, 0) if abs(axis[1]) < 0.9 else (1, 0, 0)
        u = norm(cross(axis, helper))
        v = norm(cross(axis, u))
        ends = []
        for p in (p0, p1):
            ring = []
            for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                ring.append(add(p, add(scale(u, su * thickness / 2), scale(v, sv * depth / 2))))
            ends.append(ring)
        mid = scale(add(p0, p1), 0.5)
        for i in range(4):
            j = (i + 1) % 4
            a, b, c, d = ends[0][i], ends[0][j], ends[1][j], ends[1][i]
            face_mid = scale(add(add(a, b), add(c, d)), 0.25)
            self.quad(material, a, b, c, d, facing=sub(face_mid, mid))
        self.quad(material, *ends[0], facing=scale(axis, -1))
        self.quad(material, *reversed(ends[1]), facing=axis)

    def cylinder(self, material, center, axis, radius, length, segments=12, smooth=True, caps=(True, True)):
        """A cylinder round `axis` (0 x, 1 y, 2 z)."""
        def point(angle, t):
            p = [0.0, 0.0, 0.0]
            a1, a2 = [(1, 2), (2, 0), (0, 1)][axis]
            p[axis] = t
            p[a1] = math.cos(angle) * radius
            p[a2] = math.sin(angle) * radius
            return add(center, tuple(p))
        half = length / 2
        axis_vec = [0.0, 0.0, 0.0]
        axis_vec[axis] = 1.0
        for i in range(segments):
            a0 = 2 * math.pi * i / segments
            a1 = 2 * math.pi * (i + 1) / segments
            p00, p10, p11, p01 = point(a0, -half), point(a1, -half), point(a1, half), point(a0, half)
            n0 = sub(point(a0, 0), center)
            n1 = sub(point(a1, 0), center)
            mid = sub(point((a0 + a1) / 2, 0), center)
            self.quad(material, p00, p10, p11, p01, facing=mid, normals=(n0, n1, n1, n0) if smooth else None,
                      uvs=[(i / segments, 0), ((i + 1) / segments, 0), ((i + 1) / segments, 1), (i / segments, 1)])
            if caps[0]:
                self.tri(material, add(center, scale(tuple(axis_vec), -half)), p00, p10, scale(tuple(axis_vec), -1))
            if caps[1]:
                self.tri(material, add(center, scale(tuple(axis_vec), half)), p01, p11, tuple(axis_vec))

    def prism(self, material, profile, half_widths, uv_box=None, sides=True, caps=True, cap_material=None):
        """A solid from a side-view outline: `profile` is a list of (z, y) points going
        counter-clockwise (z to the right, y up), each stretched across x to +-half_width.
        The side caps map the outline's box (uv_box: z0, y0, z1, y1) onto 0..1, the slot
        a decal fills."""
        pts = profile
        n = len(pts)
        hw = half_widths if isinstance(half_widths, (list, tuple)) else [half_widths] * n
        if uv_box is None:
            zs = [p[0] for p in pts]
            ys = [p[1] for p in pts]
            uv_box = (min(zs), min(ys), max(zs), max(ys))
        z0, y0, z1, y1 = uv_box

        def uv_of(z, y, side):
            u = (z - z0) / (z1 - z0)
            return (u if side > 0 else 1 - u, (y - y0) / (y1 - y0))

        if caps:
            cm = cap_material or material
            for tri in triangulate(pts):
                for side in (-1, 1):
                    corners = [(side * hw[i], pts[i][1], pts[i][0]) for i in tri]
                    self.tri(cm, *corners, facing=(side, 0, 0), uvs=[uv_of(pts[i][0], pts[i][1], side) for i in tri])
        if sides:
            perimeter = 0.0
            for i in range(n):
                j = (i + 1) % n
                a, b = pts[i], pts[j]
                dz, dy = b[0] - a[0], b[1] - a[1]
                outward = (0.0, -dz, dy)  # counter-clockwise outline: the outside is to the right
                length = math.hypot(dz, dy)
                if length < 1e-6:
                    continue
                la, lb = (-hw[i], a[1], a[0]), (-hw[j], b[1], b[0])
                ra, rb = (hw[i], a[1], a[0]), (hw[j], b[1], b[0])
                facing = cross(sub(rb, la), sub(ra, lb))
                if dot(facing, outward) < 0:
                    facing = scale(facing, -1)
                u0, u1 = perimeter, perimeter + length
                self.quad(material, la, ra, rb, lb, facing=facing,
                          uvs=[(0, u0 / 4), (1, u0 / 4), (1, u1 / 4), (0, u1 / 4)])
                perimeter = u1

    def merge(self, other, offset=(0, 0, 0)):
        for material in other.order:
            src = other.groups[material]
            g = self.group(material)
            base = len(g[0])
            g[0].extend(add(p, offset) for p in src[0])
            g[1].extend(src[1])
            g[2].extend(src[2])
            g[3].extend(i + base for i in src[3])


def triangulate(pts):
    """Ear clipping of a simple counter-clockwise polygon: index triples."""
    idx = list(range(len(pts)))
    if area(pts) < 0:
        idx.reverse()
    out = []
    guard = 0
    while len(idx) > 3 and guard < 10000:
        guard += 1
        for k in range(len(idx)):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % len(idx)]
            a, b, c = pts[i0], pts[i1], pts[i2]
            if (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) <= 1e-12:
                continue  # reflex or flat corner
            if any(inside(pts[j], a, b, c) for j in idx if j not in (i0, i1, i2)):
                continue
            out.append((i0, i1, i2))
            del idx[k]
            break
        else:
            break
    if len(idx) == 3:
        out.append(tuple(idx))
    return out


def area(pts):
    return sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1] for i in range(len(pts))) / 2


def inside(p, a, b, c):
    def s(p1, p2, p3):
        return (p1[0] - p3[0]) * (p2[1] - p3[1]) - (p2[0] - p3[0]) * (p1[1] - p3[1])
    d1, d2, d3 = s(p, a, b), s(p, b, c), s(p, c, a)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def hex_color(h):
    h = h.lstrip("#")
    return [round(srgb_to_linear(int(h[i:i + 2], 16) / 255), 4) for i in (0, 2, 4)]


class Document:
    """A glTF scene: materials, meshes, nodes and lights, written as one .glb."""

    def __init__(self):
        self.materials = []
        self.material_index = {}
        self.meshes = []
        self.mesh_index = {}
        self.nodes = []
        self.roots = []
        self.lights = []
        self.buffer = bytearray()
        self.views = []
        self.accessors = []

    def material(self, name, color, metallic=0.0, roughness=0.6, emissive=None, alpha=None):
        m = {"name": name, "pbrMetallicRoughness": {
            "baseColorFactor": hex_color(color) + [alpha if alpha is not None else 1.0],
            "metallicFactor": metallic, "roughnessFactor": roughness}}
        if emissive:
            m["emissiveFactor"] = hex_color(emissive)
        if alpha is not None:
            m["alphaMode"] = "BLEND"
        self.material_index[name] = len(self.materials)
        self.materials.append(m)

    def _data(self, payload, target):
        while len(self.buffer) % 4:
            self.buffer.append(0)
        offset = len(self.buffer)
        self.buffer.extend(payload)
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(payload)}
        if target:
            view["target"] = target
        self.views.append(view)
        return len(self.views) - 1

    def _accessor(self, values, width, component, target, with_bounds=False):
        fmt = "<" + {5126: "f", 5125: "I", 5123: "H"}[component] * (len(values) * width)
        flat = [v for item in values for v in item] if width > 1 else list(values)
        view = self._data(struct.pack(fmt, *flat), target)
        acc = {"bufferView": view, "componentType": component, "count": len(values),
               "type": {1: "SCALAR", 2: "VEC2", 3: "VEC3"}[width]}
        if with_bounds:
            acc["min"] = [min(v[k] for v in values) for k in range(width)]
            acc["max"] = [max(v[k] for v in values) for k in range(width)]
        self.accessors.append(acc)
        return len(self.accessors) - 1

    def mesh(self, mesh):
        """Adds a mesh once (by name); its index."""
        if mesh.name in self.mesh_index:
            return self.mesh_index[mesh.name]
        prims = []
        for material in mesh.order:
            pos, nor, uv, ind = mesh.groups[material]
            # Written mirrored in x with each triangle turned round (see the top).
            # Corners that agree in place, normal and UV are stored once.
            unique, pos_out, nor_out, uv_out, remap = {}, [], [], [], []
            for p, n, t in zip(pos, nor, uv):
                key = ((round(-p[0], 4), round(p[1], 4), round(p[2], 4)), (round(-n[0], 3), round(n[1], 3), round(n[2], 3)),
                       (round(t[0], 4), round(1 - t[1], 4)))
                if key not in unique:
                    unique[key] = len(pos_out)
                    pos_out.append(key[0])
                    nor_out.append(key[1])
                    uv_out.append(key[2])
                remap.append(unique[key])
            pos, nor, uv = pos_out, nor_out, uv_out
            flipped = []
            for i in range(0, len(ind), 3):
                flipped.extend((remap[ind[i]], remap[ind[i + 2]], remap[ind[i + 1]]))
            prims.append({"attributes": {
                "POSITION": self._accessor(pos, 3, 5126, 34962, with_bounds=True),
                "NORMAL": self._accessor(nor, 3, 5126, 34962),
                "TEXCOORD_0": self._accessor(uv, 2, 5126, 34962)},
                "indices": self._accessor(flipped, 1, 5123 if len(pos) < 65536 else 5125, 34963),
                "material": self.material_index[material]})
        self.meshes.append({"name": mesh.name, "primitives": prims})
        self.mesh_index[mesh.name] = len(self.meshes) - 1
        return len(self.meshes) - 1

    def node(self, name, parent=None, translation=None, rotation=None, mesh=None, light=None):
        """A node in the game's frame (translation mirrored on the way out); its index."""
        n = {"name": name}
        if translation and any(abs(v) > 1e-9 for v in translation):
            n["translation"] = [round(-translation[0], 5), round(translation[1], 5), round(translation[2], 5)]
        if rotation:
            x, y, z, w = rotation  # the game's frame; mirrored: (x, -y, -z, w)
            n["rotation"] = [round(x, 6), round(-y, 6), round(-z, 6), round(w, 6)]
        if mesh is not None:
            n["mesh"] = self.mesh(mesh)
        if light is not None:
            n["extensions"] = {"KHR_lights_punctual": {"light": light}}
        self.nodes.append(n)
        index = len(self.nodes) - 1
        if parent is None:
            self.roots.append(index)
        else:
            self.nodes[parent].setdefault("children", []).append(index)
        return index

    def spot_light(self, name, color, intensity, range_, cone):
        self.lights.append({"name": name, "type": "spot", "color": hex_color(color), "intensity": intensity,
                            "range": range_, "spot": {"innerConeAngle": cone * 0.6, "outerConeAngle": cone}})
        return len(self.lights) - 1

    def glb(self):
        doc = {"asset": {"version": "2.0", "generator": "offroad modelgen"},
               "scene": 0, "scenes": [{"nodes": self.roots}], "nodes": self.nodes,
               "meshes": self.meshes, "materials": self.materials,
               "accessors": self.accessors, "bufferViews": self.views,
               "buffers": [{"byteLength": len(self.buffer)}]}
        if self.lights:
            doc["extensionsUsed"] = ["KHR_lights_punctual"]
            doc["extensions"] = {"KHR_lights_punctual": {"lights": self.lights}}
        text = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
        text += b" " * ((4 - len(text) % 4) % 4)
        binary = bytes(self.buffer) + b"\0" * ((4 - len(self.buffer) % 4) % 4)
        total = 12 + 8 + len(text) + 8 + len(binary)
        return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") + text +
                struct.pack("<I4s", len(binary), b"BIN\0") + binary)
