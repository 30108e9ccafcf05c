#!/usr/bin/env python3
"""The main menu's showroom and selection panels, written as templates the menu scene places.

    assets/templates/MenuShowroom.json             the vehicle showroom (a lit stage and its controls)
    assets/templates/MenuModeSelection.json        the three game modes
    assets/templates/MenuEnvironmentSelection.json the environments of the off-road mode (with the
                                                   video unlocks) and the stunt mode's one
    assets/templates/MenuLevelSelection.json       the level slider with its locks and highlights

The showroom follows the vehicle catalogue (assets/data/PlayerCars.json): one stats
panel and one direct-pick button per vehicle, in catalogue order. The vehicles themselves are
the drive scenes' templates, copied in by the menu when it wakes.

    python3 tools/menupanels/menupanels.py          writes the templates
    python3 tools/menupanels/menupanels.py --check  fails when a committed template is not current
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import genlib  # noqa: E402
from uibuild import TEXT, call, coin_label, image, label, material, mesh_renderer, obj, rect, stretch, text  # noqa: E402

ROOT = genlib.ROOT

# Levels on the level page: the stunt mode's 21 (0-20) fill three slides of eight buttons.
LEVEL_COUNT = 21
LEVELS_PER_SLIDE = 8
LEVEL_COLUMNS = 4

ACCENT = "#ffb300"
PANEL = "#0d141dd9"
MUTED = "#9fb0c2"


# --------------------------------------------------------------------------------------
# Building blocks


def button(name, anchor, size, position, clicks, label=None, color=ACCENT, sprite="rounded_rect", icon=None,
           label_size=40, active=None, children=None, interactable=None):
    components = [rect(anchor, size, position), image(sprite, color, raycast=True), {"type": "Button", "on_click": clicks}]
    if interactable is not None:
        components[2]["interactable"] = interactable
    kids = []
    if icon:
        kids.append(obj("Icon", [rect((0, 0.5), (size[1] * 0.6, size[1] * 0.6), (size[1] * 0.55, 0)), image(icon)]))
    if label is not None:
        inset = size[1] * 0.9 if icon else 0
        kids.append(obj("Label", [rect((0, 0), (-inset, 0), (inset / 2, 0), anchor_max=(1, 1)),
                                  text(label, label_size, bold=True)]))
    kids += children or []
    return obj(name, components, kids or None, active=active)


def debounced(b):
    # Buying, watching a video and choosing take one tap: a second within 0.35 s is ignored.
    b["components"].insert(-1, {"type": "ButtonClicks"})
    return b


def mesh(primitive, color, texture=None, glossiness=None, tiling=None, shader="standard"):
    return mesh_renderer(primitive, material(color, texture, shader, glossiness, tiling))


def light(kind, color, intensity, **extra):
    c = {"type": "Light", "light_type": kind, "color": color, "intensity": intensity}
    c.update(extra)
    return c


def title_bar(title, back_clicks):
    kids = [
        button("Back", (0, 0.5), (150, 96), (100, 0), back_clicks, sprite="rounded_rect", color="#ffffff26",
               children=[obj("Arrow", [rect((0.5, 0.5), (60, 60)), image("arrow_left")])]),
        label("Title", (0.5, 0.5), (1100, 110), (0, 0), title, 64, bold=True),
    ]
    return obj("TopBar", [rect((0, 1), (0, 140), (0, -70), anchor_max=(1, 1)), image("white_square", "#0b1118cc")], kids)


# --------------------------------------------------------------------------------------
# The showroom


def showroom(catalogue):
    cars = catalogue["cars"]
    count = len(cars)
    specs_path = "./Controls/Specs"

    # The stage: a round turntable spot on a dark floor before a backdrop, a key light and
    # three coloured lights, a sparkle ring played each time a vehicle is shown, and the
    # orbit camera.
    backdrop = []
    for i, angle in enumerate(range(-75, 76, 25)):
        a = math.radians(angle)
        backdrop.append(obj("Panel%d" % i, [mesh("box", "#18212c", glossiness=0.15)],
                            position=(14 * math.sin(a), 5, 14 * math.cos(a)), rotation=(0, angle, 0),
                            scale=(6.2, 10, 0.4)))
        backdrop.append(obj("Strip%d" % i, [mesh("box", "#ffb300", shader="unlit")],
                            position=(13.75 * math.sin(a), 0.6, 13.75 * math.cos(a)), rotation=(0, angle, 0),
                            scale=(6.2, 0.08, 0.05)))
    stage = obj("Stage", position=(0, 0, 0), children=[
        obj("Floor", [mesh("plane", "#2b3139", texture="concrete", glossiness=0.35, tiling=[6, 6])], scale=(6, 1, 6)),
        obj("Spot", [mesh("cylinder", "#3c4450", texture="metal", glossiness=0.6)], position=(0, 0.03, 0),
            scale=(3.8, 0.03, 3.8)),
        obj("SpotRing", [mesh("cylinder", ACCENT, shader="unlit")], position=(0, 0.02, 0), scale=(4.0, 0.02, 4.0)),
        obj("Backdrop", children=backdrop),
        obj("KeyLight", [light("Directional", "#fff4e0", 1.1, shadows=True)], rotation=(50, -35, 0)),
        obj("WarmLight", [light("Point", "#ffb36b", 2.2, range=14)], position=(-5, 4.5, 4)),
        obj("CoolLight", [light("Point", "#7fb4ff", 2.0, range=14)], position=(5, 4.5, -4)),
        obj("TopLight", [light("Spot", "#ffffff", 3.0, range=14, spot_angle=70)], position=(0, 8, 0), rotation=(90, 0, 0)),
        # The vehicles stand on the spot at half size, so that the orbit camera's distances
        # (4.6 m, 3.7 m while the screen is held) frame the largest one whole.
        # The turntable turns the shown vehicle slowly round while the player looks; dragging
        # the vehicle (its copy carries a grab box) turns it by hand and pauses the spin.
        obj("Turntable", [{"type": "Rotate_Object", "target": "./Stage/Turntable", "speed": 12},
                          {"type": "TouchRoatation", "rotationSpeed": 20}],
            children=[obj("SpawnPoint", rotation=(0, -30, 0))], position=(0, 0.06, 0), scale=(0.5, 0.5, 0.5)),
        obj("CameraTarget", position=(0, 0.55, 0)),
        obj("SpawnEffect", [{
            "type": "ParticleSystem", "play_on_awake": False, "looping": False, "duration": 1.2,
            "start_lifetime": [0.7, 1.3], "start_speed": [1.0, 2.5], "start_size": [0.06, 0.16],
            "start_color": [1, 0.8, 0.3, 1], "random_colors": [[1, 0.85, 0.35, 1], [1, 1, 1, 1], [1, 0.6, 0.2, 1]],
            "gravity_modifier": -0.15, "drag": 0.6, "max_particles": 200, "world_space": True,
            "emission_rate": 0, "bursts": [[0, 120]], "shape": "Circle", "shape_radius": 1.8,
            "color_over_lifetime": [[1, 1, 1, 1], [1, 1, 1, 0.8], [1, 1, 1, 0]],
            "size_over_lifetime": [1, 0.8, 0.2], "texture": "particle_spark", "additive": True}],
            position=(0, 0.1, 0), rotation=(-90, 0, 0)),
        obj("ShowroomCamera", [
            {"type": "Camera", "field_of_view": 55, "near_clip_plane": 0.1, "far_clip_plane": 200, "depth": 5,
             "clear_flags": "SolidColor", "background_color": [0.05, 0.07, 0.1, 1]},
            {"type": "CameraMotionControls", "target": "./Stage/CameraTarget", "zAxisDistance": 4.6,
             "rotationLimit": [12, 70], "startRotation": 150}], position=(0, 1.5, 5)),
    ])

    def spec_panel(i, car):
        name = car["playerCarShowcase"].upper()
        price = "FREE" if car["price"] <= 0 else "%d COINS" % car["price"]
        rows = []
        stats = [("TOP SPEED", car["maxSpeed"] / 200.0, "%d KM/H" % car["maxSpeed"]),
                 ("HANDLING", car["maxHandling"] / 5.0, "%.1f / 5" % car["maxHandling"]),
                 ("BRAKING", car["maxBraking"] / 5.0, "%.1f / 5" % car["maxBraking"])]
        for r, (title, share, value) in enumerate(stats):
            y = -150 - r * 78
            rows.append(obj(title.title().replace(" ", ""), [rect((0, 1), (480, 70), (260, y))], [
                label("Name", (0, 1), (240, 34), (120, -14), title, 28, MUTED, "MiddleLeft", bold=True),
                label("Value", (1, 1), (220, 34), (-110, -14), value, 28, TEXT, "MiddleRight"),
                obj("Bar", [rect((0, 0), (480, 16), (240, 14)), image("rounded_rect", "#ffffff22")], [
                    obj("Fill", [stretch(), image("white_square", ACCENT, image_type="Filled",
                                                  fill_method="Horizontal", fill_origin=0,
                                                  fill_amount=round(min(share, 1.0), 3))])]),
            ]))
        return obj("Spec%d" % i, [stretch()], [
            label("Vehicle", (0, 1), (480, 60), (260, -50), name, 46, ACCENT, "MiddleLeft", bold=True),
            label("Number", (0, 1), (480, 36), (260, -92), "VEHICLE %d OF %d" % (i + 1, count), 26, MUTED, "MiddleLeft"),
        ] + rows + [
            label("Price", (0, 1), (480, 40), (260, -392), price, 32, "#ffd54a", "MiddleLeft", bold=True),
        ], active=False)

    pick_width = 150
    pick_gap = 14
    row_width = count * pick_width + (count - 1) * pick_gap
    picks = []
    for i, car in enumerate(cars):
        x = -row_width / 2 + pick_width / 2 + i * (pick_width + pick_gap)
        picks.append(button("Pick%d" % i, (0.5, 0.5), (pick_width, 92), (x, 0), [
            call("MainMenuHandler.PositiveCarIndex", int=i),
            call("PlayerCarsSpecUI.PositiveCarIndex", specs_path, int=i),
        ], color="#ffffff1f", children=[
            obj("Flare", [rect((0.5, 0.5), (pick_width + 14, 106)), image("rounded_rect_outline", ACCENT)],
                active=(i == 0)),
            obj("Picture", [rect((0.5, 0.5), (pick_width - 16, 78)), image("car_" + car["playerCarShowcase"],
                                                                              preserve_aspect=True)]),
            label("Number", (0, 1), (40, 30), (22, -18), str(i + 1), 24, TEXT, "MiddleCenter", bold=True),
        ]))

    controls = obj("Controls", [stretch()], [
        title_bar("SELECT VEHICLE", [call("MainMenuHandler.ButtonClip"), call("MainMenuHandler.player_back")]),
        button("Previous", (0, 0), (120, 120), (110, 80), [
            call("MainMenuHandler.ButtonClip"), call("MainMenuHandler.NegativeCarIndex"),
            call("PlayerCarsSpecUI.NegativeCarIndex", specs_path)], color="#ffffff1f",
            children=[obj("Arrow", [rect((0.5, 0.5), (80, 80)), image("arrow_left")])]),
        button("Next", (1, 0), (120, 120), (-110, 80), [
            call("MainMenuHandler.ButtonClip"), call("MainMenuHandler.PositiveCarIndex"),
            call("PlayerCarsSpecUI.PositiveCarIndex", specs_path)], color="#ffffff1f",
            children=[obj("Arrow", [rect((0.5, 0.5), (80, 80)), image("arrow_right")])]),
        obj("Specs", [rect((0, 0.5), (520, 440), (300, 110)), image("rounded_rect", PANEL),
                      {"type": "PlayerCarsSpecUI", "List": ["%s/Spec%d" % (specs_path, i) for i in range(count)]}],
            [spec_panel(i, car) for i, car in enumerate(cars)]),
        obj("Actions", [rect((1, 0), (520, 330), (-300, 300))], [debounced(b) for b in [
            button("Buy", (0.5, 1), (500, 110), (0, -60), [call("MainMenuHandler.ButtonClip"),
                                                           call("MainMenuHandler.BuyCar")],
                   label="BUY FOR 25000", color="#2e9e4f", icon="coin", label_size=44),
            button("Try", (0.5, 1), (500, 96), (0, -180), [call("MainMenuHandler.TryCArStat"),
                                                          call("MainMenuHandler.OnPress_RewardedVideo")],
                   label="TRY FOR ONE DRIVE", color="#e07b1a", icon="play", label_size=36),
            button("Select", (0.5, 1), (500, 120), (0, -65), [
                call("MainMenuHandler.ButtonClip"), call("MainMenuHandler.SendCarEvent"),
                call("MainMenuHandler.player_btn")], label="SELECT", color=ACCENT, icon="check", label_size=52,
                active=False),
        ]]),
        obj("PickRow", [rect((0.5, 0), (row_width + 40, 120), (0, 80)), image("rounded_rect", PANEL)], picks),
        label("Hint", (0.5, 0), (900, 40), (0, 165), "DRAG THE VEHICLE TO TURN IT, BESIDE IT TO LOOK AROUND", 26, MUTED),
    ])

    not_enough = obj("NotEnoughCoins", [stretch(), image("white_square", "#000000b3", raycast=True)], [
        obj("Box", [rect((0.5, 0.5), (920, 480)), image("rounded_rect", "#17212d")], [
            obj("Icon", [rect((0.5, 1), (110, 110), (0, -90)), image("coin", "#ffd54a")]),
            label("Title", (0.5, 1), (860, 80), (0, -190), "NOT ENOUGH COINS", 58, ACCENT, bold=True),
            label("Message", (0.5, 1), (820, 100), (0, -275),
                  "Finish levels to earn coins, or try this vehicle for one drive with a video.", 32, TEXT),
            button("Close", (0.5, 0), (320, 100), (0, 80), [
                call("MainMenuHandler.ButtonClip"),
                call("GameObject.set_active", "./NotEnoughCoins", bool=False),
                call("MainMenuHandler.SpawnCar")], label="OK", color=ACCENT, label_size=48),
        ]),
    ], active=False)

    # Drags beside the vehicle orbit the camera; the vehicle itself takes the drags on it
    # (its own canvas lets the stage's objects that react to pointers go first).
    drag_area = obj("DragArea", [stretch(), {"type": "Canvas", "world_objects_first": True},
                                 image("white_square", "#00000000", raycast=True),
                                 {"type": "EventTrigger", "pointer_down": [call("MainMenuHandler.PointerDown")],
                                  "pointer_up": [call("MainMenuHandler.PointerUP")]}])

    return {
        "comment": "The vehicle showroom (MainMenuHandler.player_sel): the catalogue's vehicles on a lit stage "
                   "with their stats panels, the buy / try / select buttons, paging, the direct-pick row "
                   "and the not-enough-coins panel. Showroom fields of MainMenuHandler point here: "
                   "carSpawnLocation ./Stage/Turntable/SpawnPoint, spawnParticleEffect ./Stage/SpawnEffect, "
                   "mainMenuCamera ./Stage/ShowroomCamera, "
                   "buyCarButton ./Controls/Actions/Buy, selectCarButton1 ./Controls/Actions/Select, "
                   "TryCar ./Controls/Actions/Try, NotEnoughCurrencyPanel ./NotEnoughCoins, "
                   "vehicalSelectionUI ./Controls, btnFlares ./Controls/PickRow/Pick<i>/Flare, "
                   "coin label ./Coins/Value. The stage is 3D and drawn by its own camera; the menu's "
                   "backdrop must not cover the screen while this panel is open. Written by tools/menupanels/menupanels.py "
                   "from assets/data/PlayerCars.json.",
        **obj("MenuShowroom", [stretch(), {"type": "VehicleSpawner"}],
              [stage, drag_area, controls, coin_label(ACCENT), not_enough]),
    }


# --------------------------------------------------------------------------------------
# Mode, environment and level selection


def big_choice(name, x, title, subtitle, colour, clicks, vehicle=None, children=None, width=520):
    kids = [
        obj("Picture", [rect((0.5, 1), (width - 40, 300), (0, -170)), image("rounded_rect", colour)], [
            obj("Vehicle", [rect((0.5, 0.5), (width - 120, 220), (0, -10)),
                            image("car_" + vehicle, preserve_aspect=True)])] if vehicle else None),
        label("Title", (0.5, 0), (width - 20, 80), (0, 130), title, 56, TEXT, bold=True),
        label("Subtitle", (0.5, 0), (width - 40, 50), (0, 70), subtitle, 28, MUTED),
    ] + (children or [])
    return obj(name, [rect((0.5, 0.5), (width, 560), (x, -20)), image("rounded_rect", "#17212d", raycast=True),
                      {"type": "Button", "on_click": clicks}], kids)


def mode_selection():
    modes = obj("Modes", [stretch()], [
        big_choice("Stunt", -580, "STUNT", "Ramps and jumps against the clock", "#c9572c",
                   [call("MainMenuHandler.ButtonClip"), call("MainMenuHandler.SelectMode", int=1)], vehicle="V8"),
        big_choice("Offroad", 0, "OFFROAD", "Checkpoints through hills and snow", "#3d8a3a",
                   [call("MainMenuHandler.ButtonClip"), call("MainMenuHandler.SelectMode", int=2)],
                   vehicle="Land Cruisere"),
        # The night mode has one environment: straight on to its levels.
        big_choice("Night", 580, "RAINY NIGHT", "The off-road courses after dark", "#26365e",
                   [call("MainMenuHandler.ButtonClip"), call("MainMenuHandler.SelectMode", int=3),
                    call("MainMenuHandler.mod")], vehicle="Jeep Blue"),
    ])
    return {
        "comment": "Mode selection (MainMenuHandler.Mod_sel): stunt (mode 1), off-road (mode 2) and the rainy "
                   "night (mode 3, which goes on to the level page). Written by tools/menupanels/menupanels.py.",
        **obj("MenuModeSelection", [stretch(), image("white_square", "#0a1018f2", raycast=True)], [
            title_bar("SELECT MODE", [call("MainMenuHandler.ButtonClip"), call("MainMenuHandler.ModBack_btn")]),
            modes,
        ]),
    }


def environment_selection():
    environments = [("Green", "GREEN HILLS", "Summer grass and forest", "#3d8a3a", "Jeep Green"),
                    ("Snow", "SNOW", "Icy tracks and white peaks", "#9ec7e6", "White Jeep"),
                    ("Night", "GREEN NIGHT", "The green hills after dark", "#26365e", "Jeep Yellow")]
    entries = []
    for i, (name, title, subtitle, colour, vehicle) in enumerate(environments):
        clicks = [call("MainMenuHandler.ButtonClip"), call("MainMenuHandler.SelectEnv", int=i)]
        if i == 2:
            # Choosing the third keeps "SelectedEnvIndex" as the unlocks left it; the page closes
            # here as it does for the other two.
            clicks.append(call("GameObject.set_active", "./Env_sel", bool=False))
        kids = [obj("Lock", [stretch(), image("rounded_rect", "#000000b8", raycast=True)], [
            obj("Icon", [rect((0.5, 0.5), (120, 120), (0, 60)), image("lock")])], active=(i != 0))]
        if i > 0:
            kids.append(button("Video", (0.5, 0), (420, 100), (0, -70), [
                call("MainMenuHandler.ButtonClip"),
                call("ModeSelection.Watch_VIDEO_UnlockModes2", "./Env_sel")],
                label="UNLOCK: WATCH VIDEO", color="#e07b1a", icon="play", label_size=30, active=False))
        entries.append(big_choice(name, -580 + 580 * i, title, subtitle, colour, clicks, vehicle=vehicle,
                                  children=kids))
    offroad_root = "./Env_sel"
    offroad = obj("Env_sel", [
        stretch(), image("white_square", "#0a1018f2", raycast=True),
        {"type": "ModeSelection",
         "Modes": ["%s/Environments/%s" % (offroad_root, e[0]) for e in environments],
         "locks": ["%s/Environments/%s/Lock" % (offroad_root, e[0]) for e in environments],
         "Video": [None] + ["%s/Environments/%s/Video" % (offroad_root, e[0]) for e in environments[1:]]}], [
        title_bar("SELECT ENVIRONMENT", [call("MainMenuHandler.ButtonClip"), call("MainMenuHandler.envBack", int=0)]),
        obj("Environments", [stretch()], entries),
    ], active=False)
    stunt = obj("Env_Sel2", [stretch(), image("white_square", "#0a1018f2", raycast=True)], [
        title_bar("SELECT ENVIRONMENT", [call("MainMenuHandler.ButtonClip"), call("MainMenuHandler.envBack", int=1)]),
        obj("Environments", [stretch()], [
            big_choice("Green", 0, "STUNT PARK", "Ramps on the green hills", "#c9572c",
                       [call("MainMenuHandler.ButtonClip"), call("MainMenuHandler.mod")], vehicle="Hummer"),
        ]),
    ], active=False)
    return {
        "comment": "Environment selection: Env_sel is MainMenuHandler.Env_sel (mode 2: green, snow "
                   "and a third opened by videos, with ModeSelection's locks), Env_Sel2 is "
                   "MainMenuHandler.Env_Sel2 (mode 1: its one environment). The root stays active; the menu "
                   "switches the two pages. Written by tools/menupanels/menupanels.py.",
        **obj("MenuEnvironmentSelection", [stretch()], [offroad, stunt]),
    }


def level_selection():
    slides_count = (LEVEL_COUNT + LEVELS_PER_SLIDE - 1) // LEVELS_PER_SLIDE
    slide_width, slide_height = 1400, 620
    content = "./Slider/Viewport/Content"
    slides = []
    for s in range(slides_count):
        buttons = []
        for j in range(LEVELS_PER_SLIDE):
            level = s * LEVELS_PER_SLIDE + j
            if level >= LEVEL_COUNT:
                break
            col, row = j % LEVEL_COLUMNS, j // LEVEL_COLUMNS
            x = (col - (LEVEL_COLUMNS - 1) / 2) * 320
            y = 150 - row * 300
            buttons.append(obj("Level%d" % level, [
                rect((0.5, 0.5), (280, 260), (x, y)), image("rounded_rect", "#1f2d3d", raycast=True),
                {"type": "Button", "on_click": [call("MainMenuHandler.ButtonClip"),
                                                call("MainMenuHandler.SelectLevel", int=level),
                                                call("MainMenuHandler.SelectCarAndGo")]}], [
                # As the page first stands (and stays for the night mode, which keeps no progress
                # of its own here): the first level open and highlighted.
                obj("Flare", [rect((0.5, 0.5), (300, 280)), image("rounded_rect_outline", ACCENT)],
                    active=(level == 0)),
                label("Number", (0.5, 0.5), (260, 150), (0, 25), str(level + 1), 110, TEXT, bold=True),
                label("Caption", (0.5, 0), (260, 50), (0, 40), "LEVEL", 30, MUTED),
                obj("Lock", [stretch(), image("rounded_rect", "#000000c0", raycast=True)], [
                    obj("Icon", [rect((0.5, 0.5), (110, 110), (0, 10)), image("lock")])], active=(level != 0)),
                obj("Badge", [rect((1, 1), (60, 60), (-30, -30)), image("circle", "#b23b3b")], [
                    obj("Icon", [rect((0.5, 0.5), (36, 36)), image("lock")])], active=(level != 0)),
            ]))
        slides.append(obj("Slide%d" % s, [rect((0, 0.5), (slide_width, slide_height),
                                                (slide_width / 2 + s * slide_width, 0))], buttons))
    levels = range(LEVEL_COUNT)

    def level_path(level, leaf):
        return "%s/Slide%d/Level%d/%s" % (content, level // LEVELS_PER_SLIDE, level, leaf)

    slider = obj("Slider", [rect((0.5, 0.5), (slide_width, slide_height + 20), (0, -40))], [
        obj("Viewport", [stretch(), image("white_square", "#00000001", raycast=True), {"type": "RectMask2D"},
                         {"type": "ScrollRect", "content": content, "horizontal": True, "vertical": False,
                          "movement_type": "Clamped", "inertia": True,
                          "horizontal_scrollbar": "./Slider/Scrollbar"}], [
            obj("Content", [rect((0, 0.5), (slide_width * slides_count, slide_height), (0, 0), pivot=(0, 0.5))],
                slides),
        ]),
        obj("Scrollbar", [rect((0.5, 0), (600, 16), (0, -30)), image("rounded_rect", "#ffffff22"),
                          {"type": "Scrollbar", "handle_rect": "./Slider/Scrollbar/Handle", "size": 0.34}], [
            obj("Handle", [stretch(), image("rounded_rect", ACCENT)])], active=False),
    ])
    buttons = obj("ScrollButtons", [stretch()], [
        button("Previous", (0, 0.5), (120, 180), (90, -40), [call("MainMenuHandler.ButtonClip"),
                                                            call("SliderMenu.PreviousButton")],
               color="#ffffff1f", children=[obj("Arrow", [rect((0.5, 0.5), (80, 80)), image("arrow_left")])]),
        button("Next", (1, 0.5), (120, 180), (-90, -40), [call("MainMenuHandler.ButtonClip"),
                                                          call("SliderMenu.NextButton")],
               color="#ffffff1f", children=[obj("Arrow", [rect((0.5, 0.5), (80, 80)), image("arrow_right")])]),
    ])
    return {
        "comment": "Level selection (MainMenuHandler.level_sel): %d levels on %d slides of a paged slider, each "
                   "with a lock overlay (Slide_Locks), a lock badge (LevelLocks) and a highlight on the newest "
                   "open level (Flares). A level button stores the level and starts the loading screen. Written "
                   "by tools/menupanels/menupanels.py." % (LEVEL_COUNT, slides_count),
        **obj("MenuLevelSelection", [
            stretch(), image("white_square", "#0a1018f2", raycast=True),
            {"type": "SliderMenu",
             "Slides": ["%s/Slide%d" % (content, s) for s in range(slides_count)],
             "Flares": [level_path(i, "Flare") for i in levels],
             "Slide_Locks": [level_path(i, "Lock") for i in levels],
             "LevelLocks": [level_path(i, "Badge") for i in levels],
             "ScrollType": 0, "ScrollArea": "./Slider/Viewport", "HorizontalScrollbar": "./Slider/Scrollbar",
             "ShowHorizontalScrollbar": False, "SliderMagnet": True, "MagnetTransition": 0.2,
             "ScrollWithButtons": True, "ScrollButtons": "./ScrollButtons", "ButtonTransition": 0.18,
             "ActiveSlideScale": 1, "InactiveSlideScale": 0.85, "SlideTransition": 0.2},
            {"type": "shop"}], [
            title_bar("SELECT LEVEL", [call("MainMenuHandler.ButtonClip"), call("MainMenuHandler.level_back")]),
            coin_label(ACCENT),
            slider,
            buttons,
        ]),
    }


# --------------------------------------------------------------------------------------


def dump(value):
    return (json.dumps(value, indent=1, ensure_ascii=False) + "\n").encode("utf-8")


def generate():
    with open(os.path.join(ROOT, "assets", "data", "PlayerCars.json")) as f:
        catalogue = json.load(f)
    templates = os.path.join("assets", "templates")
    return {
        os.path.join(templates, "MenuShowroom.json"): dump(showroom(catalogue)),
        os.path.join(templates, "MenuModeSelection.json"): dump(mode_selection()),
        os.path.join(templates, "MenuEnvironmentSelection.json"): dump(environment_selection()),
        os.path.join(templates, "MenuLevelSelection.json"): dump(level_selection()),
    }


def main(argv):
    return genlib.write_or_check(generate(), "--check" in argv, "python3 tools/menupanels/menupanels.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
