#!/usr/bin/env python3
"""The garage: its scene (assets/scenes/Garage.json), the paint colour list
(assets/data/CarsColor.json) and the decal pictures (assets/textures/garage_decal_<n>.png and
their mirrored twins garage_decal_<n>_mirrored.png).

  python3 tools/garagegen/garagegen.py           write everything
  python3 tools/garagegen/garagegen.py --check   exit 1 when a committed file is out of date

Pure Python (zlib only). Any decal can be replaced by a hand-made PNG of the same name; the
vehicle measures come from tools/levelgen/vehicles.json, the models from assets/models.
"""
import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import genlib  # noqa: E402

ROOT = genlib.ROOT
VEHICLES = os.path.join(ROOT, "tools", "levelgen", "vehicles.json")

# The six garage vehicles: (vehicles.json name, display name, price).
GARAGE_VEHICLES = [
    ("Jeep Blue", "TRAIL JEEP", 0),
    ("Hummer", "DESERT HUMMER", 15000),
    ("Land Cruisere", "LAND CRUISER", 25000),
    ("V8", "V8 RALLY", 40000),
    ("Offroad Vigo", "VIGO PICKUP", 60000),
    ("MonsterTruck", "MONSTER TRUCK", 90000),
]
CUSTOMIZATION_PRICE = 2000
# Paint n is entry n; paints 2, 5, 8, 11, 14 and 17 are unlocked by a video.
PAINTS = [
    "#f2f2f2", "#c81e1e", "#ff8c00", "#1f5fd1", "#2c9c3f", "#ffd21a",
    "#141414", "#7d3cc8", "#00b7c7", "#8a8f96", "#6b3b1f", "#e85aa8",
    "#0d2a5c", "#a7d129", "#ff4d00", "#3b4a2a", "#c0a062", "#00e07a",
]
RIM_SETS = 6       # three modelled styles in two finishes
SENSORS = 4
DECALS = ["STRIPES", "FLAMES", "STARS", "CHECKER", "WOOD", "BOLTS"]  # entry 4 is the wood
DECAL_SIZE = (256, 128)


# ---------------------------------------------------------------- pictures
def png(width, height, pixels):
    """RGBA rows, top row first."""
    return genlib.png_from_rows(width, height, pixels)


def decal_alpha(kind, u, v):
    """Coverage 0..1 of a decal at (u, v) in 0..1 (v up), and its shade 0..1."""
    if kind == "STRIPES":
        on = 0.38 < v < 0.48 or 0.52 < v < 0.62
        return (1.0 if on else 0.0), 1.0
    if kind == "FLAMES":
        edge = 0.25 + 0.5 * u + 0.12 * math.sin(u * 38) * (1 - u)
        tongue = abs(v - 0.35) * 2
        a = 1.0 if tongue < (1 - u) * 0.9 and u < 0.85 and v < edge + 0.2 else 0.0
        return a, 0.7 + 0.3 * (1 - u)
    if kind == "STARS":
        a = 0.0
        for cx, cy, r in ((0.2, 0.55, 0.12), (0.5, 0.45, 0.16), (0.8, 0.6, 0.1)):
            dx, dy = (u - cx) * 2, v - cy
            ang = math.atan2(dy, dx)
            rr = r * (0.55 + 0.45 * math.cos(5 * ang))
            if math.hypot(dx, dy) < rr:
                a = 1.0
        return a, 1.0
    if kind == "CHECKER":
        if not 0.3 < v < 0.7:
            return 0.0, 1.0
        return (1.0 if (int(u * 16) + int(v * 10)) % 2 else 0.0), 1.0
    if kind == "WOOD":
        grain = 0.5 + 0.5 * math.sin(v * 60 + 4 * math.sin(u * 9))
        return 0.85, 0.45 + 0.35 * grain
    if kind == "BOLTS":
        a = 0.0
        for x0 in (0.15, 0.5, 0.85):
            t = (v - 0.2) / 0.6
            if 0 <= t <= 1:
                zig = x0 + (0.06 if int(t * 4) % 2 else -0.06) * (t * 4 % 1)
                if abs(u - zig) < 0.025:
                    a = 1.0
        return a, 1.0
    raise ValueError(kind)


def decal_pixels(kind, mirrored):
    w, h = DECAL_SIZE
    rows = []
    for y in range(h):
        row = []
        v = 1 - (y + 0.5) / h
        for x in range(w):
            u = (x + 0.5) / w
            if mirrored:
                u = 1 - u
            a, shade = decal_alpha(kind, u, v)
            if kind == "WOOD":
                rgb = (int(150 * shade), int(95 * shade), int(50 * shade))
            else:
                g = int(255 * shade)
                rgb = (g, g, g)
            row += [*rgb, int(255 * a)]
        rows.append(row)
    return rows


def decal_name(n, mirrored):
    return f"garage_decal_{n}" + ("_mirrored" if mirrored else "")


# ---------------------------------------------------------------- scene helpers
def obj(name, components=None, children=None, active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def rect(anchor, pos, size, pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0.5, 0.5],
                "size_delta": list(size), "anchored_position": list(pos)}
    return {"type": "RectTransform", "anchor_min": list(anchor), "anchor_max": list(anchor), "pivot": list(pivot),
            "size_delta": list(size), "anchored_position": list(pos)}


def image(sprite="rounded_rect", color="#ffffff", target=False):
    return {"type": "Image", "sprite": sprite, "color": color, "raycast_target": target}


def text(value, size=40, color="#ffffff", bold=True, align="MiddleCenter"):
    t = {"type": "Text", "text": value, "font_size": size, "color": color, "alignment": align, "raycast_target": False}
    if bold:
        t["font_style"] = "Bold"
    return t


def label(value, size=40, color="#ffffff", name="Label", inset=(0, 0), offset=(0, 0)):
    return obj(name, [rect(None, offset, inset, stretch=True), text(value, size, color)])


def icon(sprite, pos, size, color="#ffffff", name="Icon", anchor=(0.5, 0.5)):
    return obj(name, [rect(anchor, pos, (size, size)), image(sprite, color)])


def call(op, arg=None, kind=None):
    b = {"call": "CarCustomiszation." + op}
    if arg is not None:
        b[kind or ("int" if isinstance(arg, int) else "string")] = arg
    return b


def button(name, anchor, pos, size, color, calls, children=None, active=True, sprite="rounded_rect"):
    return obj(name, [rect(anchor, pos, size), image(sprite, color, True), {"type": "Button", "on_click": calls}],
               children, active)


def text_box(name, anchor, pos, size, value, font=40, color="#ffffff", bg="#00000099"):
    return obj(name, [rect(anchor, pos, size), image("rounded_rect", bg)], [label(value, font, color, name="Value")])


# ---------------------------------------------------------------- the scene
def garage_vehicle(index, name, spec):
    r = spec["wheel_radius"]
    track, wb = spec["track"], spec["wheelbase"]
    wheels = [obj(w, position=[side * track / 2, r, front * wb / 2])
              for w, side, front in (("WheelFL", -1, 1), ("WheelFR", 1, 1), ("WheelRL", -1, -1), ("WheelRR", 1, -1))]
    w, h, l = spec["body"]
    return obj(f"Vehicle{index}", [{"type": "ModelInstance", "model": spec["model"], "fallback_size": [w, h, l],
                                    "fallback_center": [0, r + 0.15 + h / 2, 0],
                                    "fallback_wheels": ["WheelFL", "WheelFR", "WheelRL", "WheelRR"]}],
               [obj("Body"), obj("Lights")] + wheels, active=index == 0, rotation=[0, 215, 0])


def item(tab, n, face, price_text, locked_hint):
    """An item of a tab: its parent holds the button (0), a caption (1) and the owned (2),
    locked (3) and selected (4) markers."""
    col, row = n % 4, n // 4
    x, y = -168 + col * 112, -110 - row * 116  # the first row starts below the panel's title
    select = {"Paint": "selectPaintsButtonClicked", "Rim": "selectRimButtonClicked",
              "Decal": "selectDecalButtonClicked", "Sensor": "selectSensorButtonClicked"}[tab]
    return obj(f"{tab}{n}", [rect((0.5, 1), (x, y), (108, 112))], [
        button("Button", (0.5, 0.5), (0, 10), (100, 88), face["color"], [call(select, n)], face.get("children")),
        obj("Caption", [rect((0.5, 0), (0, 6), (108, 26)), text(price_text, 20, "#ffffff")]),
        icon("check", (-36, 42), 26, "#3fe070", name="Owned"),
        icon("lock", (-36, 42), 26, "#ffd54a" if not locked_hint else "#ff6a6a", name="Locked"),
        obj("Selected", [rect((0.5, 0.5), (0, 10), (112, 100)), image("rounded_rect_outline", "#ffd54a")], active=False),
    ])


def side_panel(name, tab, count, faces, captions, active, extra=()):
    rows = (count + 3) // 4
    height = 138 + rows * 116 + (100 if extra else 0)
    return obj(name, [rect((1, 1), (-270, -150), (480, height), pivot=(0.5, 1)), image("rounded_rect", "#0b1118cc")],
               [obj("Title", [rect((0.5, 1), (0, -28), (460, 50)), text(tab.upper() + "S", 34, "#ffd54a")])] +
               [item(tab, n, faces[n], captions[n], False) for n in range(count)] + list(extra), active)


def part_buy_button(name, op):
    return button(name, (1, 0), (-270, 70), (380, 100), "#2fb24c", [call(op)], [
        obj("CoinBadge", [rect(None, (0, 0), (0, 0), stretch=True)], [
            icon("coin", (60, 0), 56, "#ffd54a", anchor=(0, 0.5)),
            label(f"BUY  {CUSTOMIZATION_PRICE}", 40, offset=(30, 0))], active=False),
        obj("VideoBadge", [rect(None, (0, 0), (0, 0), stretch=True)], [
            icon("play", (60, 0), 56, "#ffffff", anchor=(0, 0.5)),
            label("WATCH VIDEO", 38, offset=(30, 0))], active=False),
    ], active=False)


def dialog(name, message, buttons):
    return obj(name, [rect(None, (0, 0), (0, 0), stretch=True), image("white_square", "#000000aa", True)], [
        obj("Box", [rect((0.5, 0.5), (0, 0), (820, 420)), image("rounded_rect", "#1d2733")],
            buttons + [obj("Message", [rect((0.5, 1), (0, -120), (760, 160)), text(message, 40)])])
    ], active=False)


def shop_call(op, **arg):
    b = {"call": "ChangeColor." + op}
    b.update(arg)
    return b


def picker(name, decal, active):
    """A colour picker: the saturation-value square (left) and the hue strip (right)."""
    root = f"Canvas/SidePanels/PaintShopPanel/{name}"
    return obj(name, [rect((0.5, 1), (0, -250), (400, 290)),
                      {"type": "CUIColorPicker", "satvalGO": root + "/SatVal", "satvalKnob": root + "/SatVal/Knob",
                       "hueGO": root + "/Hue", "hueKnob": root + "/Hue/Knob", "changeColor": "Garage",
                       "isDecalPicker": decal}], [
        obj("SatVal", [rect((0, 0.5), (150, 0), (280, 280)), {"type": "RawImage", "color": "#ffffff", "raycast_target": True}],
            [obj("Knob", [rect((0, 0), (0, 0), (34, 34)), image("ring", "#ffffff")])]),
        obj("Hue", [rect((1, 0.5), (-50, 0), (56, 280)), {"type": "RawImage", "color": "#ffffff", "raycast_target": True}],
            [obj("Knob", [rect((0.5, 0), (0, 0), (76, 14)), image("rounded_rect", "#ffffff")])]),
    ], active)


def paint_shop_panel():
    """The free paint shop: any body and decal colour, pearlescent or flat, two finishes,
    the decals and their size."""
    small = lambda name, x, y, w, colour, calls, caption: button(name, (0.5, 1), (x, y), (w, 70), colour, calls,
                                                               [label(caption, 28)])
    picker_root = "Canvas/SidePanels/PaintShopPanel/"
    return obj("PaintShopPanel", [rect((1, 1), (-270, -140), (480, 740), pivot=(0.5, 1)), image("rounded_rect", "#0b1118cc")], [
        obj("Title", [rect((0.5, 1), (0, -28), (460, 50)), text("PAINT SHOP", 36, "#ffd54a")]),
        small("Body", -110, -80, 200, "#2a6fd6", [shop_call("IsCarColor"),
              {"call": "GameObject.set_active", "target": picker_root + "BodyPicker", "bool": True},
              {"call": "GameObject.set_active", "target": picker_root + "DecalPicker", "bool": False}], "BODY"),
        small("Decal", 110, -80, 200, "#2a6fd6", [shop_call("IsDecalColor"),
              {"call": "GameObject.set_active", "target": picker_root + "BodyPicker", "bool": False},
              {"call": "GameObject.set_active", "target": picker_root + "DecalPicker", "bool": True}], "DECAL"),
        picker("BodyPicker", False, True),
        picker("DecalPicker", True, False),
        small("Pearl", -110, -430, 200, "#7d3cc8", [shop_call("IsPearl")], "PEARL"),
        small("Flat", 110, -430, 200, "#555d66", [shop_call("IsNotPearl")], "FLAT"),
        obj("Finishes", [rect((0.5, 1), (0, -520), (440, 80))], [
            button(str(n), (0.5, 0.5), (-110 + 220 * n, 0), (200, 70), "#2a323c",
                   [shop_call("SetBodyMaterial", object=f"{picker_root}Finishes/{n}")], [label(caption, 28)])
            for n, caption in enumerate(("GLOSS", "MATTE"))]),
        obj("Decals", [rect((0.5, 1), (0, -610), (460, 80))], [
            button(str(n), (0.5, 0.5), (-190 + 76 * n, 0), (68, 68), "#2a323c",
                   [shop_call("SetDecal", object=f"{picker_root}Decals/{n}")], [label(str(n + 1), 30)])
            for n in range(len(DECALS))]),
        small("Wood", -110, -700, 200, "#6b3b1f", [shop_call("IsWood")], "WOOD"),
        obj("DecalSize", [rect((0.5, 1), (110, -700), (200, 40)), image("rounded_rect", "#2a323c", True),
                          {"type": "Slider", "min_value": 1, "max_value": 4, "value": 1,
                           "handle_rect": picker_root + "DecalSize/Handle",
                           "on_value_changed": [shop_call("SliderValueChange")]}],
            [obj("Handle", [rect((0, 0.5), (0, 0), (36, 52)), image("rounded_rect", "#ffd54a")])]),
    ], active=False)


def garage_scene(vehicles):
    specs = [vehicles["vehicles"][v] for v, _, _ in GARAGE_VEHICLES]
    paint_faces = [{"color": c} for c in PAINTS]
    paint_captions = ["VIDEO" if n in (2, 5, 8, 11, 14, 17) else ("FREE" if n == 0 else str(CUSTOMIZATION_PRICE))
                      for n in range(len(PAINTS))]
    rim_faces = [{"color": "#2a323c", "children": [
        icon("gear", (0, 0), 78, ["#d8dadc", "#d8dadc", "#d8dadc", "#4a4d52", "#4a4d52", "#e0b050"][n] if n < 6 else "#ffffff"),
        obj("Number", [rect((0.5, 0), (0, 14), (100, 30)), text(f"SET {n + 1}", 22)])]} for n in range(RIM_SETS)]
    rim_captions = ["VIDEO" if n in (2, 5) else ("FREE" if n == 0 else str(CUSTOMIZATION_PRICE)) for n in range(RIM_SETS)]
    decal_faces = [{"color": "#2a323c", "children": [obj("Name", [rect(None, (0, 0), (0, 0), stretch=True), text(DECALS[n], 22)])]}
                   for n in range(len(DECALS))]
    sensor_faces = [{"color": "#2a323c", "children": [
        icon("ring", (0, 6), 64, "#7fd4ff"), obj("Number", [rect((0.5, 0), (0, 12), (110, 30)), text(f"SENSOR {n + 1}", 20)])]}
        for n in range(SENSORS)]
    price_captions = lambda count: [str(CUSTOMIZATION_PRICE)] * count

    stage = obj("GarageStage", children=[
        obj("RenderSettings", [{"type": "RenderSettings", "skybox": "sky_day", "ambient_light": [0.42, 0.44, 0.5, 1],
                                "reflection_texture": "render:Reflection"}]),
        obj("Sun", [{"type": "Light", "light_type": 1, "color": [1, 0.97, 0.9, 1], "intensity": 1.25}], rotation=[50, 150, 0]),
        obj("Floor", [{"type": "MeshRenderer", "mesh": "cylinder",
                       "material": {"shader": "standard", "color": "#3a4250", "floats": {"_Glossiness": 0.4}}}],
            position=[0, -0.05, 0], scale=[8, 0.05, 8]),
        obj("Backdrop", [{"type": "MeshRenderer", "mesh": "box",
                          "material": {"shader": "standard", "color": "#232a33"}}],
            position=[0, 4, 9], scale=[30, 8, 0.2]),
        obj("Vehicles", children=[garage_vehicle(i, v, specs[i]) for i, (v, _, _) in enumerate(GARAGE_VEHICLES)]),
        obj("CameraPivot", rotation=[10, 0, 0], position=[0, 0.6, 0], children=[
            obj("GarageCamera", [{"type": "Camera", "field_of_view": 50, "near_clip_plane": 0.2, "far_clip_plane": 200}],
                tag="MainCamera", position=[0, 0, -5.57])]),
        # What the paint mirrors: the stage seen from above the car (beyond its own body), five
        # times a second, turning with the camera as the player turns the car.
        obj("Reflection Camera", [
            {"type": "Camera", "field_of_view": 90, "near_clip_plane": 3, "far_clip_plane": 200,
             "target_texture": "render:Reflection", "target_width": 256, "target_height": 128},
            {"type": "RotateToCamera"},
            {"type": "ReflectionCamLimiter", "FPS": 5}], position=[0, 1.2, 0], rotation=[-8, 0, 0]),
    ])

    decal_lists = {}
    for k in range(6):
        decal_lists[f"car{k}decals"] = [decal_name(n, False) for n in range(len(DECALS))]
        decal_lists[f"car{k}flipdecals"] = [decal_name(n, True) for n in range(len(DECALS))]

    controller = {
        "type": "CarCustomiszation",
        "guns": [f"GarageStage/Vehicles/Vehicle{i}" for i in range(len(GARAGE_VEHICLES))],
        "tyres": [f"GarageStage/Vehicles/Vehicle{i}" for i in range(len(GARAGE_VEHICLES))],
        "paints": [f"Canvas/SidePanels/PaintPanel/Paint{n}/Button" for n in range(len(PAINTS))],
        "rims": [f"Canvas/SidePanels/RimsPanel/Rim{n}/Button" for n in range(RIM_SETS)],
        "decals": [f"Canvas/SidePanels/DecalsPanel/Decal{n}/Button" for n in range(len(DECALS))],
        "sensors": [f"Canvas/SidePanels/SensorsPanel/Sensor{n}/Button" for n in range(SENSORS)],
        "weaponPrices": [p for _, _, p in GARAGE_VEHICLES],
        "gunNames": [n for _, n, _ in GARAGE_VEHICLES],
        "customizationPrice": CUSTOMIZATION_PRICE,
        **decal_lists,
        "buyButton": "Canvas/FooterBar/BuyVehicle", "selectButton": "Canvas/FooterBar/Selected",
        "nextButton": "Canvas/FooterBar/Next", "previousButton": "Canvas/FooterBar/Previous",
        "buyButtonForPaints": "Canvas/SidePanels/BuyPaint", "buyButtonForRims": "Canvas/SidePanels/BuyRim",
        "buyButtonForSensors": "Canvas/SidePanels/BuySensor", "buyButtonForDecals": "Canvas/SidePanels/BuyDecal",
        "paintSidePanel": "Canvas/SidePanels/PaintPanel", "rimsSidePanel": "Canvas/SidePanels/RimsPanel",
        "decalsSidePanel": "Canvas/SidePanels/DecalsPanel", "sensorsSidePanel": "Canvas/SidePanels/SensorsPanel",
        "notEnoughCoinsDialouge": "Canvas/Dialogs/NotEnoughCoins", "unlockThisCarDialouge": "Canvas/Dialogs/UnlockThisCar",
        "permissionPanelForDecals": "Canvas/Dialogs/PaintVideo", "permissionPanelForRims": "Canvas/Dialogs/RimVideo",
        "headerBar": "Canvas/HeaderBar", "FooterBar": "Canvas/FooterBar", "sidePanels": "Canvas/SidePanels",
        "zoom2Button": "Canvas/Zoom", "garageCamera": "GarageStage/CameraPivot/GarageCamera",
        "bannerObject": "Canvas/BannerPlace",
        "currencyText": "Canvas/HeaderBar/Balance/Value", "buyText": "Canvas/FooterBar/BuyVehicle/Price",
        "gunNameText": "Canvas/FooterBar/VehicleName/Value",
    }

    shop = "Canvas/SidePanels/PaintShopPanel"
    hide_shop = {"call": "GameObject.set_active", "target": shop, "bool": False}
    paint_shop = {
        "type": "ChangeColor",
        "decalTextures": [decal_name(n, False) for n in range(len(DECALS))],
        "decalSizeSlider": "Canvas/SidePanels/PaintShopPanel/DecalSize",
        "paintableCar": "GarageStage/Vehicles/Vehicle0",
        "bodyMaterials": [
            {"shader": "car_paint", "color": "#f2f2f2", "floats": {"_Glossiness": 0.85, "_DecalUVScale": 1}},
            {"shader": "car_paint", "color": "#f2f2f2", "floats": {"_Glossiness": 0.2, "_DecalUVScale": 1}},
        ],
        "CarColorPickerToUse": "Canvas/SidePanels/PaintShopPanel/BodyPicker",
        "DecalColorPickerToUse": "Canvas/SidePanels/PaintShopPanel/DecalPicker",
    }
    tabs = [button(t, (0, 0.5), (150, 180 - i * 110), (240, 90), "#2a6fd6", [call(op), hide_shop], [label(t.upper(), 34)])
            for i, (t, op) in enumerate((("Paint", "paintButtonClicked"), ("Rims", "rimsButtonClicked"),
                                         ("Decals", "decalsButtonClicked"), ("Sensors", "sensorsButtonClicked")))]
    # The paint shop: the four tabs' panels close, the shop opens and the car takes its gloss finish.
    tabs.append(button("Custom", (0, 0.5), (150, 180 - 4 * 110), (240, 90), "#7d3cc8", [
        call("sensorsButtonClicked"), {"call": "GameObject.set_active", "target": "Canvas/SidePanels/SensorsPanel", "bool": False},
        {"call": "GameObject.set_active", "target": shop, "bool": True},
        shop_call("SetBodyMaterial", object=shop + "/Finishes/0")], [label("CUSTOM", 34)]))

    canvas = obj("Canvas", [{"type": "Canvas", "sort_order": 10}], [
        obj("HeaderBar", [rect((0.5, 1), (0, -60), (1920, 120)), image("white_square", "#0b1118b3")], [
            button("Back", (0, 0.5), (90, 0), (120, 90), "#c8462a", [{"call": "CarCustomiszation.BackToMainMenu"}],
                   [icon("home", (0, 0), 60)]),
            obj("Title", [rect((0.5, 0.5), (0, 0), (600, 100)), text("GARAGE", 64, "#ffd54a")]),
            obj("Balance", [rect((1, 0.5), (-420, 0), (380, 86)), image("rounded_rect", "#00000080")], [
                icon("coin", (45, 0), 56, "#ffd54a", anchor=(0, 0.5)),
                obj("Value", [rect(None, (30, 0), (-60, 0), stretch=True), text("0", 44, "#ffffff")])]),
        ]),
        obj("SidePanels", [rect(None, (0, 0), (0, 0), stretch=True)], [
            side_panel("PaintPanel", "Paint", len(PAINTS), paint_faces, paint_captions, True),
            side_panel("RimsPanel", "Rim", RIM_SETS, rim_faces, rim_captions, False),
            side_panel("DecalsPanel", "Decal", len(DECALS), decal_faces, price_captions(len(DECALS)), False, [
                button("NoDecal", (0.5, 0), (0, 55), (260, 70), "#555d66", [call("unloadDecals")], [label("NO DECAL", 30)])]),
            side_panel("SensorsPanel", "Sensor", SENSORS, sensor_faces, price_captions(SENSORS), False),
            paint_shop_panel(),
            part_buy_button("BuyPaint", "buyButtonForPaintsClicked"),
            part_buy_button("BuyRim", "buyButtonForRimsClicked"),
            part_buy_button("BuySensor", "buyButtonForSensorsClicked"),
            part_buy_button("BuyDecal", "buyButtonForDecalClicked"),
        ] + [obj("TabRow", [rect(None, (0, 0), (0, 0), stretch=True)], tabs)]),
        obj("FooterBar", [rect((0.5, 0), (0, 90), (1920, 180)), image("white_square", "#0b1118b3")], [
            button("Previous", (0.5, 0.5), (-400, 0), (110, 110), "#2a6fd6", [call("previousButtonClicked")],
                   [icon("arrow_left", (0, 0), 70)], active=False),
            text_box("VehicleName", (0.5, 0.5), (0, 30), (560, 80), "", 46),
            button("Next", (0.5, 0.5), (400, 0), (110, 110), "#2a6fd6", [call("nextButtonClicked")],
                   [icon("arrow_right", (0, 0), 70)]),
            button("BuyVehicle", (0.5, 0.5), (0, -45), (420, 80), "#2fb24c", [call("buyButtonClicked")], [
                icon("coin", (45, 0), 52, "#ffd54a", anchor=(0, 0.5)),
                obj("Price", [rect(None, (30, 0), (-60, 0), stretch=True), text("0", 40)])], active=False),
            obj("Selected", [rect((0.5, 0.5), (0, -45), (420, 80)), image("rounded_rect", "#2a323c")],
                [label("OWNED", 38, "#3fe070")], active=False),
        ]),
        button("ViewToggle", (0, 1), (230, -60), (120, 90), "#2a323c", [call("cameraButtonClicked")],
               [icon("camera", (0, 0), 64)]),
        button("Zoom", (0, 1), (230, -170), (120, 90), "#2a323c", [call("zoom2ButtonClicked")],
               [icon("circle", (0, 0), 56)], active=False),
        # Switched on by the garage when it opens: the small banner shows at the top.
        obj("BannerPlace", [rect((0.5, 0), (0, 200), (728, 90)), {"type": "Small_Banner"}], active=False),
        obj("Dialogs", [rect(None, (0, 0), (0, 0), stretch=True)], [
            dialog("NotEnoughCoins", "NOT ENOUGH COINS", [
                button("Ok", (0.5, 0), (0, 90), (300, 100), "#2fb24c",
                       [call("close_notEnough_coins"), call("InactiveObj", "Canvas/Dialogs/NotEnoughCoins", "object")],
                       [label("OK", 44)])]),
            dialog("UnlockThisCar", "UNLOCK THIS CAR FIRST", [
                button("Ok", (0.5, 0), (0, 90), (300, 100), "#2fb24c",
                       [call("InactiveObj", "Canvas/Dialogs/UnlockThisCar", "object")], [label("OK", 44)])]),
            dialog("PaintVideo", "WATCH A VIDEO TO UNLOCK THIS PAINT?", [
                button("Watch", (0.5, 0), (-170, 90), (300, 100), "#2fb24c", [call("watchVideoForPaint")],
                       [label("WATCH", 44)]),
                button("No", (0.5, 0), (170, 90), (300, 100), "#c8462a", [call("noButtonOfPermissionDialougeForDecals")],
                       [label("NO", 44)])]),
            dialog("RimVideo", "WATCH A VIDEO TO UNLOCK THESE RIMS?", [
                button("Watch", (0.5, 0), (-170, 90), (300, 100), "#2fb24c", [call("watchVideoForRim")],
                       [label("WATCH", 44)]),
                button("No", (0.5, 0), (170, 90), (300, 100), "#c8462a", [call("noButtonOfPermissionDialougeForRims")],
                       [label("NO", 44)])]),
        ]),
    ])
    return {"comment": "The garage (generated by tools/garagegen/garagegen.py; edit there).",
            "objects": [obj("Garage", [controller, paint_shop]), stage, canvas]}


def outputs():
    with open(VEHICLES) as f:
        vehicles = json.load(f)
    files = {}
    files["assets/scenes/Garage.json"] = (json.dumps(garage_scene(vehicles), indent=1) + "\n").encode()
    colours = []
    for c in PAINTS:
        colours.append([round(int(c[i:i + 2], 16) / 255, 4) for i in (1, 3, 5)] + [1])
    files["assets/data/CarsColor.json"] = (json.dumps({"ColorList": colours}, indent=1) + "\n").encode()
    w, h = DECAL_SIZE
    for n, kind in enumerate(DECALS):
        for mirrored in (False, True):
            files[f"assets/textures/{decal_name(n, mirrored)}.png"] = png(w, h, decal_pixels(kind, mirrored))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="exit 1 when a committed file differs")
    args = parser.parse_args()
    return genlib.write_or_check(outputs(), args.check, "python3 tools/garagegen/garagegen.py")


if __name__ == "__main__":
    sys.exit(main())
