"""Environment dressing of the drive scenes: green and snow looks, the third (night) look of
mode 2, and the rainy-night scene of mode 3.

levelgen.py calls
    dress(scene_name, scene, ctx)        after building "StuntMode" and "Offroad"
    night_scene(offroad_scene, ctx)      for "Offroad Drive Scene Night"
with `ctx` giving height(x, z, level=None), routes {level: [[x, y, z], ...]}, terrain_origin,
terrain_size, levels, ground(level) and water_level. What is placed, and how densely, is
described in environment.json; the looks themselves (materials, lights, skies) live in
assets/templates/env_*.json and assets/materials/env_*.json.

Standard library only; the output is deterministic (seeded) so that --check can compare it.
"""
import copy
import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

# The handlers that read the saved environment when they start, and the templates that
# carry one on their root (the night scene switches those off: its look is fixed).
TEMPLATE_HANDLERS = {
    "env_Tree": "Tree_Handler",
    "env_Rock": "Rock_Handler",
    "env_MudPatch": "Mud_Handler",
    "env_Peak": "ModeHandler",
    "env_Sky": "Skybox_Handler",
    "env_Lights": "LightHandler",
}
GROUP_HANDLERS = ("Grass_Handler", "ModeHandler")


def load_config():
    with open(os.path.join(HERE, "environment.json")) as f:
        return json.load(f)


def r3(values):
    return [round(float(v), 3) for v in values]


# --------------------------------------------------------------------------------------
# Scene dict helpers


def find(objects, path):
    """The node at a path from the scene root (names of objects or template instances)."""
    node = None
    nodes = objects
    for part in path.split("/"):
        node = next((o for o in nodes if o.get("name") == part), None)
        if node is None:
            return None
        nodes = node.get("children", [])
    return node


def child(node, name):
    return next((c for c in node.get("children", []) if c.get("name") == name), None)


def component(node, type_name):
    return next((c for c in node.get("components", []) if c.get("type") == type_name), None)


def group(name, components=None, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    o["children"] = children or []
    return o


def instance(template, name, position, yaw=0.0, scale=None, components=None, rotation=None):
    o = {"template": template, "name": name, "position": r3(position),
         "rotation": r3(rotation if rotation is not None else [0, yaw, 0])}
    if scale is not None:
        o["scale"] = r3(scale)
    if components:
        o["components"] = components
    return o


# --------------------------------------------------------------------------------------
# Route geometry


def heading_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))


def right_of(heading):
    h = math.radians(heading)
    return math.cos(h), -math.sin(h)


def wrap(angle):
    while angle > 180:
        angle -= 360
    while angle < -180:
        angle += 360
    return angle


class Route:
    """A level's route polyline (x, z) with its length along it."""

    def __init__(self, points):
        self.points = [(p[0], p[2]) for p in points]
        self.lengths = [0.0]
        for a, b in zip(self.points, self.points[1:]):
            self.lengths.append(self.lengths[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))

    @property
    def total(self):
        return self.lengths[-1]

    def at(self, s):
        """(x, z, heading) at distance s along the route."""
        s = min(max(s, 0.0), self.total)
        for i in range(1, len(self.points)):
            if self.lengths[i] >= s or i == len(self.points) - 1:
                a, b = self.points[i - 1], self.points[i]
                seg = self.lengths[i] - self.lengths[i - 1]
                t = 0.0 if seg <= 1e-9 else (s - self.lengths[i - 1]) / seg
                t = min(max(t, 0.0), 1.0)
                return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, heading_of(b[0] - a[0], b[1] - a[1])
        x, z = self.points[0]
        return x, z, 0.0


class PointGrid:
    """Segments or points in square cells, for 'is anything within d metres' questions."""

    def __init__(self, cell=24.0):
        self.cell = cell
        self.cells = {}

    def _key(self, x, z):
        return int(math.floor(x / self.cell)), int(math.floor(z / self.cell))

    def add_point(self, x, z, radius=0.0):
        self.cells.setdefault(self._key(x, z), []).append(("p", x, z, radius))

    def add_segment(self, a, b):
        steps = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / (self.cell * 0.5)) + 1)
        keys = set()
        for k in range(steps + 1):
            t = k / steps
            keys.add(self._key(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
        for key in keys:
            self.cells.setdefault(key, []).append(("s", a, b))

    def near(self, x, z, distance):
        reach = int(math.ceil(distance / self.cell))
        kx, kz = self._key(x, z)
        for ix in range(kx - reach, kx + reach + 1):
            for iz in range(kz - reach, kz + reach + 1):
                for item in self.cells.get((ix, iz), ()):
                    if item[0] == "p":
                        if math.hypot(item[1] - x, item[2] - z) < distance + item[3]:
                            return True
                    elif segment_distance(x, z, item[1], item[2]) < distance:
                        return True
        return False


def segment_distance(x, z, a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dz * dz
    t = 0.0 if length2 <= 1e-12 else max(0.0, min(1.0, ((x - a[0]) * dx + (z - a[1]) * dz) / length2))
    return math.hypot(x - (a[0] + dx * t), z - (a[1] + dz * t))


# --------------------------------------------------------------------------------------
# One ground (the shared terrain, or a layout's own ground) and what grows on it


class Ground:
    def __init__(self, ctx, levels, level_for_height, bounds, water, obstacles):
        self.ctx = ctx
        self.level = level_for_height
        self.bounds = bounds  # (x0, z0, x1, z1)
        self.water = water
        self.routes = [Route(ctx.routes[i]) for i in levels if len(ctx.routes.get(i, [])) > 1]
        self.roads = PointGrid()
        for route in self.routes:
            for a, b in zip(route.points, route.points[1:]):
                self.roads.add_segment(a, b)
        self.taken = PointGrid(cell=8.0)
        for (x, z, r) in obstacles:
            self.taken.add_point(x, z, r)

    def height(self, x, z):
        return self.ctx.height(x, z, self.level) if self.level is not None else self.ctx.height(x, z)

    def inside(self, x, z, margin=12.0):
        x0, z0, x1, z1 = self.bounds
        return x0 + margin <= x <= x1 - margin and z0 + margin <= z <= z1 - margin

    def dry(self, y, margin=0.8):
        return self.water is None or y >= self.water + margin

    def flat(self, x, z, extent=3.0, rise=1.0):
        hs = [self.height(x + dx, z + dz) for dx, dz in ((extent, 0), (-extent, 0), (0, extent), (0, -extent))]
        return max(hs) - min(hs) <= rise


def scatter(rng, ground, spec, clearance, prefix, start_index=0):
    """Pieces of one kind along every route of the ground: instances with their names."""
    out = []
    n = start_index
    lo, hi = spec["offset"]
    spacing = spec.get("spacing", 3.0)
    for route in ground.routes:
        count = int(round(route.total / 100.0 * spec["per_100m"]))
        for _ in range(count):
            x, z, hd = route.at(rng.uniform(0.0, route.total))
            rx, rz = right_of(hd)
            side = rng.choice((-1.0, 1.0))
            d = rng.uniform(lo, hi)
            px, pz = x + rx * side * d, z + rz * side * d
            yaw = rng.uniform(0.0, 360.0)
            scale = pick_scale(rng, spec)
            if not ground.inside(px, pz) or ground.roads.near(px, pz, clearance) or ground.taken.near(px, pz, spacing):
                continue
            if spec.get("flat") and not ground.flat(px, pz):
                continue
            y = ground.height(px, pz)
            if not ground.dry(y):
                continue
            ground.taken.add_point(px, pz, spacing * 0.5)
            out.append(instance(spec["template"], "%s%d" % (prefix, n), [px, y - spec.get("sink", 0.0), pz], yaw, scale))
            n += 1
    return out


def template_scale(name):
    """The scale of a template's root (a placement's scale replaces it, so it multiplies in)."""
    path = os.path.join(HERE, "..", "..", "assets", "templates", name + ".json")
    with open(path) as f:
        return json.load(f).get("scale", [1.0, 1.0, 1.0])


def pick_scale(rng, spec):
    s = spec.get("scale")
    if s is None:
        return None
    base = template_scale(spec["template"])
    if spec.get("uniform"):
        k = rng.uniform(s[0], s[1])
        factor = [k, 1.0, k] if spec.get("flat") else [k, k, k]
    else:
        lo, hi = s
        factor = [rng.uniform(lo[i], hi[i]) for i in range(3)]
    return [base[i] * factor[i] for i in range(3)]


def signs(ground, conf, start_index=0):
    """Chevron boards on the outside of sharp turns, facing the driver coming in."""
    out = []
    n = start_index
    step = 5.0
    window = conf["window"]
    w = max(1, int(window / step))
    for route in ground.routes:
        samples = [route.at(k * step) for k in range(int(route.total / step) + 1)]
        last = -1e9
        for i in range(len(samples) - w):
            s = i * step
            if s - last < conf["spacing"]:
                continue
            turn = wrap(samples[i + w][2] - samples[i][2])
            if abs(turn) < conf["min_turn"]:
                continue
            ax, az, ah = samples[i + w // 2]
            rx, rz = right_of(ah)
            outside = -1.0 if turn > 0 else 1.0
            px, pz = ax + rx * outside * conf["offset"], az + rz * outside * conf["offset"]
            if not ground.inside(px, pz) or ground.roads.near(px, pz, conf["offset"] - 1.5) or ground.taken.near(px, pz, 2.0):
                continue
            y = ground.height(px, pz)
            if not ground.dry(y):
                continue
            template = conf["templates"]["right" if turn > 0 else "left"]
            ground.taken.add_point(px, pz, 1.5)
            out.append(instance(template, "Sign%d" % n, [px, y, pz], samples[i][2]))
            n += 1
            last = s
    return out


def dressing_groups(rng, ground, config, group_of_grass_path, overrides=None):
    """Trees, Rocks, Grass (with its handler listing every clump), Mud and Signs groups."""
    clearance = config["clearance"]
    pieces = {kind: dict(spec, **(overrides or {}).get(kind, {})) for kind, spec in config["pieces"].items()}
    groups = []
    for kind in ("trees", "rocks", "mud", "grass"):
        spec = pieces[kind]
        placed = scatter(rng, ground, spec, clearance, spec["group"][:-1] if kind != "grass" else "Grass", 0)
        components = None
        if kind == "grass":
            components = [{"type": "Grass_Handler",
                           "Grass": ["%s/%s" % (group_of_grass_path, p["name"]) for p in placed],
                           "Green_Grass": "env_grass_green", "Snow_grass": "env_grass_snow"}]
        groups.append(group(spec["group"], components=components, children=placed))
    groups.append(group("Signs", children=signs(ground, config["signs"])))
    return groups


def obstacles_of(objects, levels):
    """Where the course already has things (checkpoints, hazards, spawn points)."""
    out = []
    for i in levels:
        level = find(objects, "Levels/Level%d" % i)
        if level is None:
            continue
        for name, radius in (("CheckPoints", 8.0), ("Hazards", 7.0)):
            g = child(level, name)
            for o in (g or {}).get("children", []):
                p = o.get("position")
                if p:
                    out.append((p[0], p[2], radius))
    spawns = find(objects, "DriveSceneSetup/SpawnPoints")
    for i, o in enumerate((spawns or {}).get("children", [])):
        if i in levels and o.get("position"):
            out.append((o["position"][0], o["position"][2], 10.0))
    return out


# --------------------------------------------------------------------------------------
# The handlers on the generator's objects


def terrain_handler(path, terrain_node, config):
    terrain = component(terrain_node, "Terrain") or {}
    summer = [layer.get("texture", "") for layer in terrain.get("layers", [])]
    winter = [config["terrain_winter"].get(t, t) for t in summer]
    return {"type": "ModeHandler", "terrain": path, "TextureSummer": summer, "TextureWinter": winter}


def peaks(ctx, conf):
    """Mountains on a square ring just outside the terrain's edge."""
    ox, _, oz = ctx.terrain_origin
    sx, _, sz = ctx.terrain_size
    m = conf["margin"]
    x0, z0, x1, z1 = ox - m, oz - m, ox + sx + m, oz + sz + m
    rng = random.Random(4242)
    ring = []
    steps_x = max(1, int(round((x1 - x0) / conf["step"])))
    steps_z = max(1, int(round((z1 - z0) / conf["step"])))
    for k in range(steps_x):
        ring.append((x0 + (x1 - x0) * k / steps_x, z0))
        ring.append((x1 - (x1 - x0) * k / steps_x, z1))
    for k in range(steps_z):
        ring.append((x1, z0 + (z1 - z0) * k / steps_z))
        ring.append((x0, z1 - (z1 - z0) * k / steps_z))
    out = []
    for n, (x, z) in enumerate(ring):
        r = rng.uniform(*conf["radius"])
        h = rng.uniform(*conf["height"])
        out.append(instance(conf["template"], "Peak%d" % n, [x, -4.0, z], rng.uniform(0, 360), [2 * r, h, 2 * r]))
    return out


def spot_lights(ctx, conf):
    """One floodlight per mode-2 level over the start of its layout (level % 10)."""
    out = []
    for level in range(conf["levels"]):
        layout = level % 10
        points = ctx.routes.get(layout) or []
        if len(points) < 2:
            continue
        route = Route(points)
        x, z, hd = route.at(0.0)
        fx, fz = math.sin(math.radians(hd)), math.cos(math.radians(hd))
        px, pz = x + fx * conf["ahead"], z + fz * conf["ahead"]
        y = ctx.height(px, pz, layout) + conf["lift"]
        color = conf["colors"][min(level // 10, len(conf["colors"]) - 1)]
        out.append(instance("env_SpotLight", "Spot_Light%d" % level, [px, y, pz], rotation=[conf["pitch"], hd, 0],
                            components=[{"type": "Light", "color": color, "intensity": conf["intensity"],
                                         "range": conf["range"], "spot_angle": conf["angle"]}]))
    return out


# --------------------------------------------------------------------------------------
# dress()


def dress(scene_name, scene, ctx):
    config = load_config()
    conf = config["scenes"].get(scene_name)
    if conf is None:
        return
    objects = scene["objects"]
    env = find(objects, "Environment")
    if env is None:
        env = group("Environment")
        objects.append(env)
    rng = random.Random(conf["seed"])
    water = getattr(ctx, "water_level", None)

    # The look of the scene as a whole: ambient light and haze under every sky.
    settings = find(objects, "RenderSettings")
    if settings is not None:
        rs = component(settings, "RenderSettings")
        if rs is not None:
            rs.update(config["render_settings"])

    # Sky, lights (with the per-level spot lights of the third environment), mountains.
    sky = instance("env_Sky", "Sky", [0, 0, 0])
    lights = instance("env_Lights", "Lights", [0, 0, 0])
    spots = spot_lights(ctx, conf["spot_lights"]) if conf.get("spot_lights") else []
    if spots:
        lights["children"] = [group("Spot_Lights", children=spots)]
        lights["components"] = [{"type": "LightHandler",
                                 "Spot_Light": ["Environment/Lights/Spot_Lights/%s" % s["name"] for s in spots]}]
    replace_child(env, "Sky", sky)
    replace_child(env, "Lights", lights)
    replace_child(env, "Backdrop", group("Backdrop", children=peaks(ctx, config["peaks"])))

    # The shared terrain and what grows on it (children of the terrain, so that they go
    # with it when a layout with its own ground switches the terrain off).
    levels = list(range(ctx.levels))
    own = [i for i in levels if ctx.ground(i) is not None]
    shared = [i for i in levels if i not in own]
    terrain = child(env, "Terrain")
    if terrain is not None:
        terrain.setdefault("components", []).append(terrain_handler("Environment/Terrain", terrain, config))
        ox, _, oz = ctx.terrain_origin
        sx, _, sz = ctx.terrain_size
        ground = Ground(ctx, shared, None, (ox, oz, ox + sx, oz + sz), water, obstacles_of(objects, shared))
        dressing = group("Dressing", children=dressing_groups(rng, ground, config, "Environment/Terrain/Dressing/Grass",
                                                          conf.get("pieces")))
        # The terrain object sits at its corner: undo that so the pieces keep world positions.
        tp = terrain.get("position", [0, 0, 0])
        dressing["position"] = r3([-tp[0], -tp[1], -tp[2]])
        replace_child(terrain, "Dressing", dressing)

    # Layouts with their own ground carry their own dressing, awake only with the layout.
    for i in own:
        level = find(objects, "Levels/Level%d" % i)
        ground_node = child(level, "Ground") if level else None
        if ground_node is None:
            continue
        path = "Levels/Level%d/Ground" % i
        ground_node.setdefault("components", []).append(terrain_handler(path, ground_node, config))
        gx, _, gz, gsx, gsz = ctx.ground(i)
        ground = Ground(ctx, [i], i, (gx, gz, gx + gsx, gz + gsz), water, obstacles_of(objects, [i]))
        dressing = group("Dressing", children=dressing_groups(rng, ground, config, "Levels/Level%d/Dressing/Grass" % i,
                                                          conf.get("pieces")))
        replace_child(level, "Dressing", dressing)

    # Water that flows.
    plane = find(objects, "Environment/Water/WaterPlane")
    if plane is not None:
        renderer = component(plane, "MeshRenderer")
        scale = (plane.get("scale") or [1, 1, 1])[0] * 10.0  # the plane primitive is 10 m across
        if renderer is not None:
            renderer["material"] = {"base": "water", "main_texture_scale": r3([scale / 14.0, scale / 14.0])}
        if component(plane, "ChangeTextureOffset") is None:
            plane.setdefault("components", []).append({"type": "ChangeTextureOffset", "scrollSpeed": 0.04})


def replace_child(parent, name, node):
    kids = parent.setdefault("children", [])
    for k, c in enumerate(kids):
        if c.get("name") == name:
            kids[k] = node
            return
    kids.append(node)


# --------------------------------------------------------------------------------------
# night_scene()


def fix_look(node):
    """Switches off every environment handler below a node: the night scene's look is fixed
    (the templates' authored look is the green-ground night look)."""
    t = node.get("template")
    if t in TEMPLATE_HANDLERS:
        comps = [c for c in node.get("components", []) if c.get("type") != TEMPLATE_HANDLERS[t]]
        comps.insert(0, {"type": TEMPLATE_HANDLERS[t], "enabled": False})
        node["components"] = comps
    if "components" in node:
        node["components"] = [c for c in node["components"] if c.get("type") not in GROUP_HANDLERS or c.get("enabled") is False]
    for c in node.get("children", []):
        fix_look(c)


def lamps(ctx, layout, conf):
    points = ctx.routes.get(layout) or []
    if len(points) < 2:
        return []
    route = Route(points)
    out = []
    s, k = 15.0, 0
    while s < route.total - 5:
        x, z, hd = route.at(s)
        rx, rz = right_of(hd)
        side = 1.0 if k % 2 == 0 else -1.0
        px, pz = x + rx * side * conf["offset"], z + rz * side * conf["offset"]
        # The arm (local -z) reaches over the road.
        yaw = hd + 90.0 if side > 0 else hd - 90.0
        out.append(instance(conf["template"], "Lamp%d" % k, [px, ctx.height(px, pz, layout), pz], yaw))
        s += conf["spacing"]
        k += 1
    return out


def night_scene(offroad_scene, ctx):
    config = load_config()
    night = config["night"]
    scene = copy.deepcopy(offroad_scene)
    objects = scene["objects"]
    scene["comment"] = ("Generated by tools/levelgen/levelgen.py (night look by environment.py) from the Offroad "
                        "layouts; edit those, not this file.")
    layout = night["layout"]

    settings = find(objects, "RenderSettings")
    if settings is not None and component(settings, "RenderSettings") is not None:
        component(settings, "RenderSettings").update(night["render_settings"])

    env = find(objects, "Environment")
    fix_look(env)
    lights = child(env, "Lights")
    if lights is not None:
        moon = night["moon"]
        lights["components"] = [{"type": "LightHandler", "enabled": False}]
        lights["children"] = [{"name": "Moon", "rotation": moon["rotation"], "components": [
            {"type": "Light", "light_type": "Directional", "color": moon["color"], "intensity": moon["intensity"],
             "shadows": False}]}]
    replace_child(env, "Lamps", group("Lamps", children=lamps(ctx, layout, night["lamps"])))
    for level in find(objects, "Levels").get("children", []):
        fix_look(level)

    # Mode 3 has no level choice of its own: the scene plays one layout, set on the scene
    # setup and the objectives; the scene setup spawns the player's vehicle there and fits
    # the camera to it, as in the other modes.
    for path, field in (("DriveSceneSetup", "CurrentLevel"), ("ObjectiveHandler", "currentLevel")):
        holder = find(objects, path)
        settings_of = component(holder, path) if holder is not None else None
        if settings_of is not None:
            settings_of[field] = layout

    # Rain falls around the camera; the weather turns 0.5 s after the camera starts.
    rig = find(objects, "CameraRig")
    if rig is not None:
        replace_child(rig, "Rain", {"template": "env_Rain", "name": "Rain"})
    weather = {"type": "SetWeather", "rain": "CameraRig/Rain" if rig is not None else None}
    objects.append({"template": night["weather"]["template"], "name": "Weather", "position": [0, 0, 0],
                    "components": [weather]})
    return scene
