#!/usr/bin/env python3
"""Writes the first scene, the main menu and their pictures.

  assets/scenes/Splash.json     consent panel, company and title images, the run's start-up objects
  assets/scenes/MainMenu.json   the main menu's panels, overlays and loading screen
  assets/scenes/Loading.json    a transition scene with a 10 s loading bar that opens the menu
  assets/scenes/FullScrenInstertitial.json   the full-screen house ad (loaded additively)
  assets/textures/splash_company.png, splash_title.png, menu_logo.png, menu_background.png  (menuart.py)

The menu's panel templates (assets/templates/Menu*.json) belong to the showroom, selection,
daily-reward and settings screens: this tool writes a working stand-in of one only when the
file does not exist yet, and never checks or overwrites them.

  python3 tools/menugen/menugen.py           write what changed
  python3 tools/menugen/menugen.py --check   exit 1 when a committed file is stale
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import genlib  # noqa: E402
import menuart  # noqa: E402
from uibuild import call, coin_label, full_label, image, obj, rect, stretch, text  # noqa: E402

ROOT = genlib.ROOT

# Colours of the menu.
PANEL = "#16202bf0"
CARD = "#223344"
ACCENT = "#ffd54a"
GREEN = "#2fb24c"
RED = "#d64541"
BLUE = "#2f7fd6"
DIM = "#000000b0"


# --------------------------------------------------------------------------------------
# Objects and UI pieces


# A double tap on a menu button counts once: the button takes no taps for 0.35 s after one.
DEBOUNCE = {"type": "ButtonClicks"}


def button(name, caption, anchor, size, position, clicks, color=GREEN, icon=None, caption_size=44, active=None):
    children = []
    if icon:
        children.append(obj("Icon", components=[rect((0, 0.5), (size[1] * 0.6, size[1] * 0.6), (size[1] * 0.5, 0)),
                                                 image(icon, "#ffffff", raycast=False)]))
        children.append(obj("Label", components=[rect((0, 0), (-size[1], 0), (size[1] * 0.45, 0), anchor_max=(1, 1)),
                                                  text(caption, caption_size, bold=True)]))
    elif caption:
        children.append(full_label(caption, caption_size))
    return obj(name, active=active, components=[rect(anchor, size, position), image("rounded_rect", color, raycast=True), DEBOUNCE,
                                                {"type": "Button", "on_click": clicks + [call("MainMenuHandler.ButtonClip")]}],
               children=children)


def icon_button(name, sprite, anchor, size, position, clicks, color=BLUE, caption=None):
    children = [obj("Icon", components=[rect((0.5, 0.5), (size[0] * 0.55, size[1] * 0.55), (0, 8 if caption else 0)),
                                         image(sprite, "#ffffff", raycast=False)])]
    if caption:
        children.append(obj("Caption", components=[rect((0.5, 0), (size[0] + 60, 40), (0, -26)), text(caption, 26, bold=True)]))
    return obj(name, components=[rect(anchor, size, position), image("rounded_rect", color, raycast=True), DEBOUNCE,
                                 {"type": "Button", "on_click": clicks + [call("MainMenuHandler.ButtonClip")]}], children=children)


def title_bar(caption):
    return obj("Title", components=[rect((0.5, 1), (1100, 110), (0, -90)), image("rounded_rect", "#00000080", raycast=False)],
               children=[full_label(caption, 64, ACCENT)])


def back_button(clicks):
    return icon_button("Back", "arrow_left", (0, 1), (130, 110), (110, -90), clicks, color=RED)


def card(name, size, children, color=CARD, position=(0, 0)):
    return obj(name, components=[rect((0.5, 0.5), size, position), image("rounded_rect", color, raycast=True)], children=children)


def dim_panel(name, children, active=False, color=DIM):
    return obj(name, active=active, components=[stretch(), image("white_square", color, raycast=True)], children=children)


# --------------------------------------------------------------------------------------
# The first scene


def splash_scene():
    consent_text = ("We use your data to show you ads that fit and to learn how the game is played, "
                    "so that we can keep it free and make it better. Tap I AGREE to allow this. "
                    "The privacy policy tells what is collected and how to change your mind.")
    canvas = obj("Canvas", components=[{"type": "Canvas", "sort_order": 10}], children=[
        obj("Background", components=[stretch(), image("white_square", "#0a0f17", raycast=False)]),
        obj("SplashImage", active=False, components=[
            rect((0.5, 0.5), (1920, 960)), image("splash_company", "#ffffff", raycast=False, preserve_aspect=True),
            {"type": "CanvasGroup", "alpha": 0, "blocks_raycasts": False}]),
        obj("ConsentPanel", components=[stretch(), image("splash_title", "#5a6470", raycast=True)], children=[
            card("Card", (1240, 700), [
                obj("Logo", components=[rect((0.5, 1), (300, 150), (0, -100)), image("splash_company", "#ffffff", raycast=False, preserve_aspect=True)]),
                obj("Title", components=[rect((0.5, 1), (1100, 80), (0, -220)), text("BEFORE YOU PLAY", 58, ACCENT, bold=True)]),
                obj("Body", components=[rect((0.5, 0.5), (1080, 230), (0, 10)), text(consent_text, 34, "#e8eef4", "MiddleCenter")]),
                button("Agree", "I AGREE", (0.5, 0), (460, 120), (-250, 110), [call("StartImagecontroller.On_AgreeButton")]),
                button("Privacy", "PRIVACY POLICY", (0.5, 0), (460, 120), (250, 110), [call("StartImagecontroller.On_PrivacyButton")],
                       color=BLUE, caption_size=38),
            ]),
        ]),
    ])
    # Agree and privacy have no menu to click for; their clicks play no menu sound.
    for b in canvas["children"][2]["children"][0]["children"]:
        if "components" in b and b["components"][-1]["type"] == "Button":
            b["components"][-1]["on_click"] = b["components"][-1]["on_click"][:1]
    return {
        "comment": "The first scene (build index 0): the exception log, analytics, the ad manager's place and the remote "
                   "configuration start here and live for the run; the consent panel, then the company and title images, "
                   "open the main menu. Written by tools/menugen/menugen.py.",
        "objects": [
            obj("MyLog", components=[{"type": "SurviveSceneLoads"}, {"type": "MyLog"}]),
            obj("Analytics", components=[{"type": "SurviveSceneLoads"}, {"type": "CustomAnalytics"}, {"type": "AnalyticsBootstrap"}]),
            obj("AdsManager", components=[{"type": "SurviveSceneLoads"}, {"type": "AdmobAdsManager"}],
                comment="The ad manager: it lives for the whole run and is started by the consent (initAdmob)."),
            obj("PromoConfigReader", components=[{"type": "PromoConfigReader"}]),
            obj("MainAdsManager", components=[{"type": "MainAdsManagerController"}],
                comment="Applies the ad plan of the device's frame-rate band; keeps itself for the run."),
            obj("FPSDecider", components=[{"type": "SurviveSceneLoads"}, {"type": "GM_FPS_Decider"}],
                comment="Measures the frame rate over the first ten seconds and picks the band."),
            obj("PromoIconLoader", components=[{"type": "PromoIconLoader"}],
                comment="Caches the promotion pictures once the configuration is read; keeps itself until the icons are done."),
            obj("SplashController", components=[
                {"type": "StartImagecontroller", "startimage": "Canvas/SplashImage", "PrivacyObj": "Canvas/ConsentPanel",
                 "GameImg": "splash_title", "admob": "AdsManager", "analyticsBootstrap": "Analytics"},
                {"type": "SplashFade", "enabled": False, "target": "Canvas/SplashImage"},
            ]),
            canvas,
        ],
    }


def loading_scene():
    return {
        "comment": "A transition scene: its bar fills in 10 s and opens the main menu. Written by tools/menugen/menugen.py.",
        "objects": [
            obj("SplashLoading", components=[{"type": "SplashLoading", "Loadingbar": "Canvas/BarFrame/Bar"}]),
            obj("Canvas", components=[{"type": "Canvas", "sort_order": 10}], children=[
                obj("Background", components=[stretch(), image("splash_title", "#ffffff", raycast=False)]),
                obj("BarFrame", components=[rect((0.5, 0), (1200, 60), (0, 140)), image("rounded_rect", "#000000a0", raycast=False)], children=[
                    obj("Bar", components=[stretch(8), image("white_square", ACCENT, raycast=False, image_type="Filled",
                                                               fill_method="Horizontal", fill_origin=0, fill_amount=0)]),
                ]),
                obj("Label", components=[rect((0.5, 0), (600, 60), (0, 220)), text("LOADING", 44, "#ffffff", bold=True)]),
            ]),
        ],
    }


# --------------------------------------------------------------------------------------
# The main menu


def main_menu_panel():
    return obj("Mainmenu", components=[stretch()], children=[
        # The backdrop belongs to this page: the showroom behind the other pages is a 3D stage
        # that a full-screen picture would cover.
        obj("Background", components=[stretch(), image("menu_background", "#ffffff", raycast=False)]),
        obj("Logo", components=[rect((0.5, 1), (1100, 322), (0, -215)), image("menu_logo", "#ffffff", raycast=False, preserve_aspect=True)]),
        button("Play", "PLAY", (0.5, 0.5), (520, 160), (0, -150), [call("MainMenuHandler.play")], caption_size=72, icon="play"),
        icon_button("Settings", "gear", (0, 0.5), (130, 130), (120, 200),
                    [call("GameObject.set_active", "Canvas/Settings", bool=True)], caption="SETTINGS"),
        icon_button("DailyReward", "gift", (0, 0.5), (130, 130), (120, 10), [call("MainMenuHandler.DailyReward_Panel")],
                    color="#d6832f", caption="DAILY"),
        icon_button("FreeCoins", "coin", (0, 0.5), (130, 130), (120, -180),
                    [call("MainMenuHandler.FreeCoinBtn"), call("GameObject.set_active", "Canvas/Daly_Reward", bool=True)],
                    color="#c9a227", caption="FREE COINS"),
        icon_button("Garage", "steering_wheel", (1, 0.5), (130, 130), (-120, 10), [call("MainMenuHandler.OpenGarage")],
                    color="#2a6fd6", caption="GARAGE"),
        icon_button("RateUs", "star", (0.5, 0), (130, 130), (-450, 120), [call("MainMenuHandler.RateUs")], caption="RATE US"),
        icon_button("MoreApps", "cart", (0.5, 0), (130, 130), (-225, 120), [call("MainMenuHandler.MoreApps")], caption="MORE GAMES"),
        icon_button("Privacy", "lock", (0.5, 0), (130, 130), (0, 120), [call("MainMenuHandler.Privacy")], caption="PRIVACY"),
        icon_button("Promotion", "next", (0.5, 0), (130, 130), (225, 120), [call("MainMenuHandler.promotion")],
                    color="#8e44ad", caption="NEW GAME"),
        icon_button("Exit", "close", (0.5, 0), (130, 130), (450, 120), [call("MainMenuHandler.ExitAd")], color=RED, caption="EXIT"),
        icon_button("Music", "music", (1, 0.5), (130, 130), (-120, -180), [call("MusicHandler.songChange")],
                    color="#3d4f8a", caption="NEXT SONG"),
        promo_icon(),
    ])


def promo_icon():
    # The promoted app's icon (a cached picture on the RawImage); its first child stands for
    # the next icon of the rotation. Tapping opens the store page; the cross hides it for 10 s.
    return obj("PromoIcon", components=[
        rect((1, 0.5), (220, 220), (-170, 40)),
        {"type": "RawImage", "color": "#ffffff", "raycast_target": True},
        {"type": "Button", "on_click": [call("PromoIconShower.on_Icon_Click", "Canvas/Mainmenu/PromoIcon")]},
        {"type": "PromoIconShower", "AdiconSwitch": True},
    ], children=[
        obj("NextIcon", components=[stretch()]),
        obj("Frame", components=[stretch(-6), image("rounded_rect_outline", ACCENT, raycast=False)]),
        obj("Tag", components=[rect((0.5, 0), (220, 40), (0, -30)), text("NEW GAME", 28, ACCENT, bold=True)]),
        obj("Close", components=[rect((1, 1), (64, 64), (-4, -4)), image("circle", RED, raycast=True),
                                 {"type": "Button", "on_click": [call("PromoIconShower.OnCrossbtn", "Canvas/Mainmenu/PromoIcon")]}],
            children=[obj("Icon", components=[rect((0.5, 0.5), (36, 36)), image("close", "#ffffff", raycast=False)])]),
    ])


def house_ad_scene():
    return {
        "comment": "The full-screen house ad, loaded additively over the menu by MainAdsManagerController.show_My_Inster: "
                   "a cached full-screen promotion picture; tapping it opens the store page, the cross closes the scene. "
                   "Written by tools/menugen/menugen.py.",
        "objects": [
            obj("HouseAdCanvas", components=[{"type": "Canvas", "sort_order": 60}], children=[
                obj("Backdrop", components=[stretch(), image("white_square", "#000000e0", raycast=True)]),
                obj("Picture", components=[
                    rect((0.5, 0.5), (1600, 900), (0, -20)),
                    {"type": "RawImage", "color": "#ffffff", "raycast_target": True},
                    {"type": "Button", "on_click": [call("FullScreen_IntersController.on_ClickAdButton", "HouseAdCanvas/Picture")]},
                    {"type": "FullScreen_IntersController"},
                ]),
                obj("AdTag", components=[rect((0, 1), (90, 50), (90, -50)), image("rounded_rect", ACCENT, raycast=False)],
                    children=[full_label("AD", 30, "#000000")]),
                obj("Close", components=[rect((1, 1), (110, 110), (-90, -80)), image("circle", RED, raycast=True),
                                         {"type": "Button", "on_click": [call("FullScreen_IntersController.on_CloseButton", "HouseAdCanvas/Picture")]}],
                    children=[obj("Icon", components=[rect((0.5, 0.5), (60, 60)), image("close", "#ffffff", raycast=False)])]),
            ]),
        ],
    }


def exit_panel():
    # While the quit dialog is up the medium banner shows at the bottom-left, clear of its card.
    panel = dim_panel("ExitPAnel", [card("Card", (900, 480), [
        obj("Title", components=[rect((0.5, 1), (800, 90), (0, -90)), text("QUIT GAME?", 64, ACCENT, bold=True)]),
        obj("Body", components=[rect((0.5, 0.5), (800, 100), (0, 20)), text("Your progress is saved. Come back soon!", 36, "#e8eef4")]),
        button("Yes", "YES", (0.5, 0), (300, 110), (-180, 100), [call("MainMenuHandler.QuitGame")], color=RED),
        button("No", "NO", (0.5, 0), (300, 110), (180, 100),
               [call("MainMenuHandler.nobtn"), call("GameObject.set_active", "Canvas/ExitPAnel", bool=False)]),
    ])])
    panel["components"].append({"type": "MediumBannerHandler"})
    return panel


def loading_screen():
    return obj("loadingScreen", active=False, components=[stretch(), image("splash_title", "#ffffff", raycast=True)], children=[
        obj("Shade", components=[rect((0, 0), (0, 360), (0, 180), anchor_max=(1, 0)), image("white_square", "#000000a0", raycast=False)]),
        obj("Label", components=[rect((0.5, 0), (800, 70), (0, 250)), text("LOADING...", 52, "#ffffff", bold=True)]),
        obj("BarFrame", components=[rect((0.5, 0), (1300, 64), (0, 160)), image("rounded_rect", "#00000000", raycast=False),
                                    ], children=[
            obj("Back", components=[stretch(), image("rounded_rect", "#2b2b2b", raycast=False)]),
            obj("Bar", components=[stretch(8), image("white_square", ACCENT, raycast=False, image_type="Filled",
                                                       fill_method="Horizontal", fill_origin=0, fill_amount=0)]),
        ]),
        obj("Tip", components=[rect((0.5, 0), (1500, 60), (0, 70)),
                               text("Tip: keep your speed up before a ramp, and ease off in the mud.", 32, "#d8e0e8")]),
    ])


def overlay(name, caption):
    return dim_panel(name, [
        obj("Spinner", components=[rect((0.5, 0.5), (180, 180), (0, 60)), image("ring", ACCENT, raycast=False),
                                   {"type": "Rotate", "rotateZSpeed": -240}],
            children=[obj("Dot", components=[rect((0.5, 1), (40, 40), (0, -12)), image("circle", "#ffffff", raycast=False)])]),
        obj("Label", components=[rect((0.5, 0.5), (900, 80), (0, -100)), text(caption, 48, "#ffffff", bold=True)]),
    ], color="#000000c8")


def showroom_vehicle_count():
    with open(os.path.join(ROOT, "assets", "data", "PlayerCars.json")) as f:
        return len(json.load(f)["cars"])


def main_menu_scene():
    menus = ["Canvas/Mainmenu", "Canvas/player_sel", "Canvas/Mod_sel", "Canvas/Environments/Env_sel",
             "Canvas/Environments/Env_Sel2", "Canvas/level_sel"]
    handler = {
        "type": "MainMenuHandler",
        "Mainmenu": "Canvas/Mainmenu", "player_sel": "Canvas/player_sel", "Mod_sel": "Canvas/Mod_sel",
        "Env_sel": "Canvas/Environments/Env_sel", "Env_Sel2": "Canvas/Environments/Env_Sel2", "level_sel": "Canvas/level_sel",
        "Daly_Reward": "Canvas/Daly_Reward", "ExitPAnel": "Canvas/ExitPAnel", "loadingScreen": "Canvas/loadingScreen",
        "Bar": "Canvas/loadingScreen/BarFrame/Bar", "Quality_loading": "Canvas/Quality_loading", "IADLoading": "Canvas/IADLoading",
        "Menus": menus,
        "currency1": "Canvas/Coins/Value", "currency2": "Canvas/player_sel/Coins/Value", "currency3": "Canvas/level_sel/Coins/Value",
        # The showroom's parts (MenuShowroom).
        "carSpawnLocation": "Canvas/player_sel/Stage/Turntable/SpawnPoint",
        "spawnParticleEffect": "Canvas/player_sel/Stage/SpawnEffect",
        "mainMenuCamera": "Canvas/player_sel/Stage/ShowroomCamera",
        "buyCarButton": "Canvas/player_sel/Controls/Actions/Buy",
        "selectCarButton1": "Canvas/player_sel/Controls/Actions/Select",
        "TryCar": "Canvas/player_sel/Controls/Actions/Try",
        "NotEnoughCurrencyPanel": "Canvas/player_sel/NotEnoughCoins",
        "vehicalSelectionUI": "Canvas/player_sel/Controls",
        "btnFlares": ["Canvas/player_sel/Controls/PickRow/Pick%d/Flare" % i for i in range(showroom_vehicle_count())],
    }
    canvas = obj("Canvas", components=[{"type": "Canvas", "sort_order": 10}], children=[
        main_menu_panel(),
        {"template": "MenuShowroom", "name": "player_sel", "active": False},
        {"template": "MenuModeSelection", "name": "Mod_sel", "active": False},
        {"template": "MenuEnvironmentSelection", "name": "Environments"},
        {"template": "MenuLevelSelection", "name": "level_sel", "active": False},
        coin_label(ACCENT),
        obj("BannerBackdrop", components=[rect((0.5, 1), (760, 110), (0, -55)), image("white_square", "#00000060", raycast=False),
                                          {"type": "TransparentImageHandler"}]),
        {"template": "MenuSettings", "name": "Settings", "active": False},
        {"template": "MenuDailyReward", "name": "Daly_Reward", "active": False},
        exit_panel(),
        loading_screen(),
        overlay("Quality_loading", "LOADING..."),
        overlay("IADLoading", "PLEASE WAIT..."),
        obj("FPS", components=[rect((0, 0), (260, 40), (140, 30)), text("", 24, "#ffffff80", "MiddleLeft"), {"type": "HUDFPS"}]),
    ])
    return {
        "comment": [
            "The main menu (build index 1). Written by tools/menugen/menugen.py; the panels below are template instances "
            "whose files belong to their screens:",
            "MenuShowroom -> Canvas/player_sel: provides Coins/Value (MainMenuHandler.currency2); its select button calls "
            "MainMenuHandler.player_btn (or player_btn1 / PlayerBtnLoading / PlayWithOutLoadingScreen), back calls player_back.",
            "MenuModeSelection -> Canvas/Mod_sel: mode buttons call MainMenuHandler.SelectMode 1/2/3 (3 is followed by mod), "
            "back calls ModBack_btn.",
            "MenuEnvironmentSelection -> Canvas/Environments (always active, no graphic): provides Env_sel (mode 2: "
            "SelectEnv 0/1, back envBack 0) and Env_Sel2 (mode 1: mod, back envBack 1), both inactive.",
            "MenuLevelSelection -> Canvas/level_sel: provides Coins/Value (MainMenuHandler.currency3); a level button calls "
            "MainMenuHandler.SelectLevel n then SelectCarAndGo; back calls level_back.",
            "MenuDailyReward -> Canvas/Daly_Reward (MainMenuHandler.Daly_Reward); MenuSettings -> Canvas/Settings "
            "(opened by Canvas/Mainmenu/Settings). Both close themselves.",
            "Operations are bound with no target: the scene's one MainMenuHandler answers them.",
        ],
        "objects": [
            obj("MainMenuHandler", components=[handler,
                                               # The back key (Escape) opens the exit dialog; pressed again there, it quits.
                                               {"type": "Quit", "exit_flow": [call("MainMenuHandler.ExitAd")],
                                                "exit_panel": "Canvas/ExitPAnel"}]),
            menu_sounds(),
            canvas,
        ],
    }


def menu_sounds():
    # The menu's sound manager. Its music channel carries the song cycler, which starts on the
    # first of the three menu songs and moves on with the NEXT SONG button, so the manager
    # itself picks no menu song (no MainMenuBGs); the music volume still works on the channel.
    return obj("SoundsManager", components=[
        {"type": "SoundsManager", "SourceAudio_sounds": "SoundsManager/Sounds", "SourceAudio_music": "SoundsManager/Music",
         "ButtonClip": "button_click",
         "NITRO": "boost", "InGameBGs": ["drive_music", "drive_music_2", "drive_music_3"], "MainMenuBGs": []},
    ], children=[
        obj("Sounds", components=[{"type": "AudioSource", "play_on_awake": False, "loop": False}]),
        obj("Music", components=[{"type": "AudioSource", "play_on_awake": False, "loop": True, "ignore_listener_pause": True},
                                 {"type": "MusicHandler", "songs": ["menu_music", "menu_music_2", "menu_music_3"]}]),
    ])


# --------------------------------------------------------------------------------------
# Stand-ins of the panel templates (written only when missing)


def showroom_standin():
    return obj("player_sel", components=[stretch()], children=[
        title_bar("CHOOSE YOUR VEHICLE"),
        back_button([call("MainMenuHandler.player_back")]),
        coin_label(ACCENT),
        card("Vehicle", (900, 420), [
            obj("Icon", components=[rect((0.5, 0.5), (260, 260), (0, 30)), image("steering_wheel", ACCENT, raycast=False)]),
            obj("Name", components=[rect((0.5, 0), (800, 70), (0, 60)), text("YOUR VEHICLE", 48, "#ffffff", bold=True)]),
        ], position=(0, 20)),
        button("Select", "SELECT", (0.5, 0), (460, 130), (0, 140), [call("MainMenuHandler.player_btn")], caption_size=56),
    ])


def mode_standin():
    modes = [("Stunt", "STUNT", 1, "#d6832f"), ("Offroad", "OFFROAD", 2, GREEN), ("Night", "NIGHT RAIN", 3, "#3d4f8a")]
    children = [title_bar("SELECT MODE"), back_button([call("MainMenuHandler.ModBack_btn")])]
    for k, (name, caption, index, color) in enumerate(modes):
        clicks = [call("MainMenuHandler.SelectMode", int=index)]
        if index == 3:
            clicks.append(call("MainMenuHandler.mod"))
        children.append(button(name, caption, (0.5, 0.5), (480, 520), ((k - 1) * 560, -40), clicks, color=color, caption_size=56))
    return obj("Mod_sel", components=[stretch()], children=children)


def environment_standin():
    def panel(name, choices, back):
        children = [title_bar("SELECT ENVIRONMENT"), back_button([call("MainMenuHandler.envBack", int=back)])]
        for k, (bname, caption, clicks, color) in enumerate(choices):
            x = 0 if len(choices) == 1 else (k - 0.5) * 640
            children.append(button(bname, caption, (0.5, 0.5), (560, 520), (x, -40), clicks, color=color, caption_size=56))
        return obj(name, active=False, components=[stretch()], children=children)

    return obj("Environments", components=[stretch()], children=[
        panel("Env_sel", [("Green", "GREEN HILLS", [call("MainMenuHandler.SelectEnv", int=0)], GREEN),
                          ("Snow", "SNOW PEAKS", [call("MainMenuHandler.SelectEnv", int=1)], "#7fa7c9")], 0),
        panel("Env_Sel2", [("Green", "GREEN HILLS", [call("MainMenuHandler.mod")], GREEN)], 1),
    ])


def level_standin():
    levels = []
    for n in range(20):
        row, col = divmod(n, 5)
        children = [full_label(str(n + 1), 64)]
        if n > 0:
            children.append(obj("Lock", components=[stretch(), image("rounded_rect", "#000000b0", raycast=True)], children=[
                obj("Icon", components=[rect((0.5, 0.5), (80, 80)), image("lock", "#ffffff", raycast=False)])]))
        levels.append(obj("Level%d" % (n + 1), components=[
            rect((0.5, 0.5), (200, 160), ((col - 2) * 250, 200 - row * 190)), image("rounded_rect", BLUE, raycast=True),
            {"type": "Button", "on_click": [call("MainMenuHandler.SelectLevel", int=n), call("MainMenuHandler.SelectCarAndGo"),
                                            call("MainMenuHandler.ButtonClip")]}], children=children))
    return obj("level_sel", components=[stretch()], children=[
        title_bar("SELECT LEVEL"), back_button([call("MainMenuHandler.level_back")]), coin_label(ACCENT),
        obj("Levels", components=[rect((0.5, 0.5), (1300, 800), (0, -60))], children=levels),
    ])


def closable_standin(name, caption, body, icon):
    return dim_panel(name, [card("Card", (1000, 620), [
        obj("Title", components=[rect((0.5, 1), (900, 90), (0, -80)), text(caption, 64, ACCENT, bold=True)]),
        obj("Icon", components=[rect((0.5, 0.5), (180, 180), (0, 60)), image(icon, ACCENT, raycast=False)]),
        obj("Body", components=[rect((0.5, 0.5), (900, 90), (0, -90)), text(body, 36, "#e8eef4")]),
        button("Close", "CLOSE", (0.5, 0), (320, 110), (0, 90), [call("GameObject.set_active", ".", bool=False)], color=RED),
    ])], active=True)


STANDINS = {
    "MenuShowroom": showroom_standin,
    "MenuModeSelection": mode_standin,
    "MenuEnvironmentSelection": environment_standin,
    "MenuLevelSelection": level_standin,
    "MenuDailyReward": lambda: closable_standin("Daly_Reward", "DAILY REWARD", "Come back every day for coins and vehicles.", "gift"),
    "MenuSettings": lambda: closable_standin("Settings", "SETTINGS", "Graphics, music and steering.", "gear"),
}


# --------------------------------------------------------------------------------------


def dump(value):
    return (json.dumps(value, indent=1, ensure_ascii=False) + "\n").encode("utf-8")


def generate(with_pictures=True):
    files = {
        os.path.join("assets", "scenes", "Splash.json"): dump(splash_scene()),
        os.path.join("assets", "scenes", "MainMenu.json"): dump(main_menu_scene()),
        os.path.join("assets", "scenes", "Loading.json"): dump(loading_scene()),
        os.path.join("assets", "scenes", "FullScrenInstertitial.json"): dump(house_ad_scene()),
    }
    if with_pictures:
        for name, draw in menuart.PICTURES.items():
            files[os.path.join("assets", "textures", name)] = draw()
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="exit 1 when a committed file differs from what would be written")
    parser.add_argument("--no-pictures", action="store_true", help="leave the pictures out (they take a while to draw)")
    args = parser.parse_args()
    files = generate(not args.no_pictures)
    status = genlib.write_or_check(files, args.check, "tools/menugen/menugen.py")
    if not args.check:
        for name, build in STANDINS.items():
            path = os.path.join(ROOT, "assets", "templates", name + ".json")
            if not os.path.exists(path):
                with open(path, "wb") as f:
                    f.write(dump(build()))
                print("wrote stand-in", os.path.relpath(path, ROOT))
    return status


if __name__ == "__main__":
    sys.exit(main())
