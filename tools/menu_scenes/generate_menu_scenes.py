#!/usr/bin/env python3
"""Writes the scenes around the level and the shell's prefabs:

    assets/scenes/SplashScreen.json, LoadingScreen.json, MainMenu.json, LevelSelection.json,
    PlayerSelection.json, RerizorSelection.json, GamePlay.json (the tutorial scene has its own
    generator, tools/tutorial_scene/), and assets/Resources/Prefabs/Rate-Dialog (Landscape).json,
    Rate-Dialog (Portrait).json, NotificationToast.json.

Run it from anywhere (its output is committed):

    python3 tools/menu_scenes/generate_menu_scenes.py

Layout: a 1280x720 reference canvas matched on width, and on a portrait screen a 720x1280 one
(matched on width too, so a taller phone gets more height): every element that moves there has
a portrait placement (`tall`), and the screens restack their rows (mode cards two by two, doors
three by three, levels in two columns, the player card above its attributes, store items in a
column) instead of shrinking them. Text is never under 22 units, buttons never under 80 units
high, and light text sits on dark plates (and dark text on the light cards).
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "prototype_scene"))
import generate_prototype as gp  # noqa: E402  (the shared scene helpers)

from generate_prototype import (obj, ref, comp, rect, stretch, image, text, call, button,  # noqa
                                label, find, ROUNDED, CIRCLE, MIDDLE_CENTER, MIDDLE_LEFT,
                                PLATE, CARD, INK, WHITE, GREEN, RED, BLUE, AMBER, GREY)

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
SCENES = os.path.join(ROOT, "assets", "scenes")
PREFABS = os.path.join(ROOT, "assets", "Resources", "Prefabs")

# Scenes enumeration values as stored in scene files.
SPLASH, LOADING, MAIN_MENU, LEVEL_SELECTION, PLAYER_SELECTION, RERIZOR_SELECTION, PROTOTYPE, \
    GAMEPLAY, TUTORIAL = range(9)
CAR, RERIZOR = 0, 1
NONE, LEVEL_BASED, VIRTUAL_ITEM = 0, 1, 2
COINS, OTHER, GEMS = 0, 1, 2

SKY = "#bfe6ffff"
NIGHT = "#16202cff"
GOLD = "#f2c43bff"


PORTRAIT = [720, 1280]  # the reference canvas on a portrait screen


def tall(o, anchor, pos, size, pivot=(0.5, 0.5), anchor_max=None):
    """Gives `o` its placement on a portrait screen; returns it."""
    rt = next(c for c in o["components"] if c["type"] == "RectTransform")
    rt["fields"]["portrait"] = {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
                                "anchoredPosition": list(pos), "sizeDelta": list(size),
                                "pivot": list(pivot)}
    return o


def wrap(o):
    o["components"][1]["fields"]["wrap"] = True
    return o


def canvas_comp(sort=0, match=0.0):
    return comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=match,
                sortOrder=sort, portraitReferenceResolution=PORTRAIT)


def reset():
    gp._next_id[0] = 0


def camera(color=SKY):
    return obj("Main Camera", [comp("Camera", backgroundColor=color)], tag="MainCamera")


def canvas(name, children, sort=0):
    # Matched on width: a 16:9 screen shows the reference canvas as authored, a tall phone the
    # portrait placements on a 720-wide canvas.
    return obj(name, [canvas_comp(sort)], children)


def plate(name, anchor, pos, size, children=(), color=PLATE, radius=22):
    return obj(name, [rect(anchor, pos, size), image(color, ROUNDED, radius)], list(children))


def write_scene(name, objects):
    path = os.path.join(SCENES, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path, ROOT), "with", gp._next_id[0], "objects")


def write_prefab(name, root):
    path = os.path.join(PREFABS, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"root": root}, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path, ROOT))


def coin_badge(name="Coins"):
    value = label(name, "0", 32, (0.5, 0.5), (20, 0), (150, 56), True, WHITE, MIDDLE_CENTER, 2.0)
    icon = obj("CoinIcon", [rect((0, 0.5), (36, 0), (40, 40)), image(GOLD, CIRCLE)])
    badge = plate("CoinBadge", (0, 1), (140, -50), (240, 72), [icon, value])
    badge["components"][0]["fields"]["pivot"] = [0.5, 0.5]
    return badge, value


# ---- splash ----------------------------------------------------------------------------------


def store_object():
    """The persistent store: its panel on a canvas of its own, above the screens."""
    store = obj("Lumo_StoreManager", [])
    coins_value = label("CoinsValue", "0", 30, (0, 0.5), (80, 0), (160, 50), True, INK,
                        MIDDLE_LEFT)
    gems_value = label("GemsValue", "0", 30, (0, 0.5), (330, 0), (160, 50), True, INK, MIDDLE_LEFT)
    balances = obj("Balances", [rect((0.5, 1), (0, -110), (560, 60))], [
        obj("CoinIcon", [rect((0, 0.5), (40, 0), (40, 40)), image(GOLD, CIRCLE)]), coins_value,
        obj("GemIcon", [rect((0, 0.5), (290, 0), (40, 40)), image("#5ac8faff", CIRCLE)]),
        gems_value])
    container = obj("Items", [rect((0.5, 0.5), (0, -40), (1000, 300))])
    tall(container, (0.5, 0.5), (0, -10), (640, 680))
    # An item is a tall tile in the row, a wide one in the portrait column.
    templ_name = tall(label("Name", "", 28, (0.5, 1), (0, -40), (280, 44), True, INK),
                      (0.5, 1), (0, -34), (580, 44))
    templ_desc = tall(label("Description", "", 22, (0.5, 0.5), (0, -10), (280, 60), False, INK),
                      (0.5, 0.5), (0, 12), (580, 50))
    templ_price = tall(label("Price", "", 28, (0.5, 0), (20, 40), (200, 44), True, WHITE),
                       (0.5, 0), (100, 44), (200, 44))
    templ_icon = tall(obj("Icon", [rect((0.5, 0.5), (0, 60), (48, 48)), image(GOLD, CIRCLE)]),
                      (0.5, 0), (-120, 44), (48, 48))
    price_plate = tall(plate("PricePlate", (0.5, 0), (0, 40), (260, 64), [], GREEN, 20),
                       (0.5, 0), (80, 44), (240, 56))
    templ = obj("ItemButton", [rect((0.5, 0.5), (0, 0), (300, 280)),
                               image(WHITE, ROUNDED, 24, raycast=True),
                               comp("Button", onClick={"calls": []})],
                [templ_name, templ_desc, price_plate, templ_icon, templ_price], active=False)
    templ["components"][2]["fields"]["targetGraphic"] = ref(templ)
    tall(templ, (0.5, 0.5), (0, 0), (620, 200))
    templ["components"].append(comp("Lumo_StoreButton", UIReferences={
        "Name": ref(templ_name), "Price": ref(templ_price), "discription": ref(templ_desc),
        "Icon": ref(templ_icon)}))
    card = obj("Card", [rect((0.5, 0.5), (0, 0), (1120, 620)), image(CARD, ROUNDED, 28)], [
        label("Title", "Store", 46, (0.5, 1), (0, -50), (600, 64), True, INK), balances,
        container, templ])
    close = button("Close", "Close", GREY, [call(store, "Lumo_StoreManager", "CloseStore")],
                   (0.5, 0), (0, 70), (240, 88))
    card["children"].append(close)
    tall(card, (0.5, 0.5), (0, 0), (680, 1000))
    panel = obj("StorePanel", [stretch(), image("#000000a0", raycast=True),
                               comp("HudPanel", card=ref(card))], [card], active=False)
    store_canvas = obj("StoreCanvas", [canvas_comp(700)], [panel])
    store["children"].append(store_canvas)
    items = [
        {"Name": "Gem Pouch", "Description": "5 gems for your coins", "Icon": "#5ac8faff",
         "ItemToUse": {"Currency": COINS, "Amount": 100},
         "ItemToGive": {"Currency": GEMS, "Amount": 5}},
        {"Name": "Coin Sack", "Description": "250 coins for 10 gems", "Icon": GOLD,
         "ItemToUse": {"Currency": GEMS, "Amount": 10},
         "ItemToGive": {"Currency": COINS, "Amount": 250}},
        {"Name": "Gem Chest", "Description": "30 gems for your coins", "Icon": "#5ac8faff",
         "ItemToUse": {"Currency": COINS, "Amount": 500},
         "ItemToGive": {"Currency": GEMS, "Amount": 30}},
    ]
    store["components"] = [comp("Lumo_StoreManager", VirtualItems=items, ButtonTemplate=ref(templ),
                                VirtualButtonContainer=ref(container), StorePanel=ref(panel),
                                Coins=ref(coins_value), Gems=ref(gems_value))]
    return store


def internet_object():
    """The connection watchdog with its no-internet panel and loader, alive for the run."""
    watchdog = obj("CheckInternet", [])
    backdrop = obj("ConnectionCanvas", [stretch(), image("#00000080", raycast=True)])
    card = obj("Card", [rect((0.5, 0.5), (0, 0), (640, 360)), image(CARD, ROUNDED, 28)], [
        label("Title", "No internet", 44, (0.5, 1), (0, -56), (560, 60), True, INK),
        label("Body", "Check your connection and try again.", 26, (0.5, 0.5), (0, 20), (560, 90),
              False, INK)])
    card["children"].append(button("TryAgain", "Try again", GREEN,
                                   [call(watchdog, "CheckInternet", "CheckInternetAgain")],
                                   (0.5, 0), (0, 70), (260, 88)))
    panel = obj("NoInternetPanel", [stretch(), image("#000000a0", raycast=True)], [card],
                active=False)
    loader = obj("Loader", [rect((0.5, 0.5), (0, 0), (300, 120)), image(PLATE, ROUNDED, 24)], [
        label("Label", "Checking...", 30, (0.5, 0.5), (0, 0), (280, 60), True)], active=False)
    watchdog["children"].append(obj("InternetCanvas", [canvas_comp(800)],
                                    [backdrop, panel, loader]))
    watchdog["components"] = [comp("CheckInternet", ConnectionCanvas=ref(backdrop),
                                   noInternetPanel=ref(panel), Loader=ref(loader),
                                   checkUrl="/ping", checkInterval=5.0)]
    return watchdog


def splash():
    reset()
    title = label("Title", "RERIZOR", 120, (0.5, 0.5), (0, 40), (900, 160), True, WHITE,
                  MIDDLE_CENTER, 4.0)
    title["components"][1]["fields"]["outlineColor"] = "#203040e0"
    tall(title, (0.5, 0.5), (0, 40), (680, 160))
    tagline = label("Tagline", "Be the storm.", 36, (0.5, 0.5), (0, -70), (900, 60), False,
                    "#203040ff")
    tall(tagline, (0.5, 0.5), (0, -70), (680, 60))
    objects = [camera(), canvas("SplashCanvas", [title, tagline])]
    objects.append(obj("Lumo_Initializer", [comp("Lumo_Initializer", OnInitComplete={"calls": []})]))
    objects.append(obj("Lumo_SFXController", [comp("Lumo_SFXController")]))
    objects.append(obj("Pivra", [comp("Pivra")]))
    objects.append(internet_object())
    objects.append(obj("Lumo_NotificationManager", [comp(
        "Lumo_NotificationManager", TimeValue=24.0, Title="Rerizor",
        Messages=["The storm is waiting for you!", "New records to break: come back and play!",
                  "Your tornado misses you. One more round?"])]))
    objects.append(store_object())
    objects.append(obj("Lumo_SplashScreen", [comp("Lumo_SplashScreen", NextScene=MAIN_MENU)]))
    write_scene("SplashScreen", objects)


# ---- loading ---------------------------------------------------------------------------------


def loading():
    reset()
    fill = obj("Fill", [stretch(6), image(GREEN, ROUNDED, 16, fill=0.0)])
    percent = label("Percentage", "0%", 34, (0.5, 0.5), (0, 70), (300, 50), True, WHITE,
                    MIDDLE_CENTER, 2.0)
    bar = obj("LoadingBar", [rect((0.5, 0.5), (0, -40), (640, 44)), image(PLATE, ROUNDED, 22)],
              [fill, percent], active=False)
    icon = obj("LoadingIcon", [rect((0.5, 0.5), (0, -40), (96, 96)),
                               image(WHITE, ROUNDED, 20, border=(BLUE, 10))], active=False)
    title = label("Title", "Loading", 64, (0.5, 0.5), (0, 120), (800, 90), True, WHITE,
                  MIDDLE_CENTER, 3.0)
    tall(title, (0.5, 0.5), (0, 120), (680, 90))
    tip = label("Tip", "Tip: break the small things first, then grow into the big ones.", 26,
                (0.5, 0), (0, 90), (1100, 50), False, WHITE, MIDDLE_CENTER, 1.5)
    tall(wrap(tip), (0.5, 0), (0, 110), (640, 100))
    ui = canvas("LoadingCanvas", [title, bar, icon, tip])
    screen = obj("Lumo_LoadingScreen", [comp("Lumo_LoadingScreen", DelayTime=3.0, LoadingType=0,
                                             LoadingBar=ref(bar), LoadingIcon=ref(icon),
                                             LoadingBarFill=ref(fill),
                                             BarPercentage=ref(percent), duration=1.0)])
    write_scene("LoadingScreen", [camera(NIGHT), ui, screen])


# ---- main menu -------------------------------------------------------------------------------


def main_menu():
    reset()
    menu = obj("Lumo_MainMenu", [])

    def m(method, argument=None):
        return call(menu, "Lumo_MainMenu", method, argument)

    badge, coins_value = coin_badge()
    title = label("Title", "RERIZOR", 72, (0.5, 1), (0, -70), (700, 100), True, WHITE,
                  MIDDLE_CENTER, 4.0)
    tall(title, (0.5, 1), (0, -135), (680, 90))

    # Mode cards, in the order of the save record's mode entries (and of their lock overlays).
    modes = [("ModeRampage", "Vazerar Udadiva", "Be the tornado", "PlayRerizorRampage", BLUE),
             ("ModeChaser", "Rerizor Chaser", "Chase the storm", "PlayRerizorChaser", GREEN),
             ("ModeLevel", "Level mode", "Ten chases", "PlayLevelsMode", AMBER),
             ("ModeSurvival", "Rerizor Survival", "Outrun the storm", "PlayRerizorSurvival", RED)]
    cards, locks, buttons = [], [], {}
    for i, (bname, title_, sub, method, color) in enumerate(modes):
        x = -420 + i * 280
        b = button(bname, "", color, [m(method)], (0.5, 0.5), (x, -10), (260, 260))
        tall(b, (0.5, 0.5), (-138 + i % 2 * 276, 138 - i // 2 * 276), (260, 260))
        b["children"] = [label("Name", title_, 28, (0.5, 0.5), (0, 40), (240, 80), True, WHITE,
                               MIDDLE_CENTER, 2.0),
                         label("Sub", sub, 22, (0.5, 0.5), (0, -40), (240, 40), False, WHITE,
                               MIDDLE_CENTER, 1.5)]
        b["children"][0]["components"][1]["fields"]["wrap"] = True
        # The lock covers the card whole (nothing of the card's own text shows through) and
        # names the mode itself, so a locked card still says which mode it is.
        lock = obj("Lock", [stretch(), image("#101820ff", ROUNDED, 20, raycast=True,
                                             border=(color, 4.0))],
                   [label("Name", title_, 26, (0.5, 0.5), (0, 70), (240, 70), True, "#d5dde6ff"),
                    label("Label", "LOCKED", 30, (0.5, 0.5), (0, 5), (240, 50), True, WHITE),
                    label("Hint", "Play any level to unlock", 22, (0.5, 0.5), (0, -60),
                          (240, 60), False, WHITE)])
        for child in (lock["children"][0], lock["children"][2]):
            child["components"][1]["fields"]["wrap"] = True
        b["children"].append(lock)
        cards.append(b)
        locks.append(lock)
        buttons[bname] = b
    mode_panel = obj("ModeSelectionPanel", [rect((0.5, 0.5), (0, -20), (1160, 300))], cards)
    tall(mode_panel, (0.5, 0.5), (0, 80), (540, 540))  # two by two

    # Environment choice: two framed buttons, then Play.
    env_panel = obj("EnvironmentPanel", [stretch(), image("#000000a0", raycast=True)],
                    active=False)
    env_card = tall(obj("Card", [rect((0.5, 0.5), (0, 0), (860, 520)), image(CARD, ROUNDED, 28)]),
                    (0.5, 0.5), (0, 0), (660, 760))
    env_card["children"].append(tall(label("Title", "Choose the land", 44, (0.5, 1), (0, -52),
                                           (700, 64), True, INK), (0.5, 1), (0, -52), (600, 64)))
    for i, (name, caption, color) in enumerate((("Meadow", "Meadow", "#7cc35aff"),
                                                ("Desert", "Desert", "#e8c98aff"))):
        frame = obj(name + "Frame", [rect((0.5, 0.5), (-200 + i * 400, 20), (340, 240)),
                                     image("#ffffff00", ROUNDED, 28)])
        tall(frame, (0.5, 0.5), (0, 170 - i * 280), (340, 240))  # one above the other
        env_button = button(name, caption, color, [], (0.5, 0.5), (0, 0), (300, 200))
        env_button["children"][0]["components"][1]["fields"]["color"] = INK
        env_button["children"][0]["components"][1]["fields"]["fontSize"] = 36
        env_button["components"][2]["fields"]["onClick"]["calls"] = [
            m("SetEnvIndex", i), m("TerrianSelection", ref(env_button))]
        frame["children"].append(env_button)
        env_card["children"].append(frame)
    play = button("PlayButton", "Play", GREEN, [m("LoadGameplay")], (0.5, 0), (140, 70),
                  (260, 88), active=False)
    back = button("BackButton", "Back", GREY, [m("ResetSceneVal"), m("ToggleModeScreen"),
                                               call(env_panel, "HudPanel", "Hide")],
                  (0.5, 0), (-140, 70), (260, 88))
    env_card["children"] += [play, back]
    env_panel["children"].append(env_card)
    env_panel["components"].append(comp("HudPanel", card=ref(env_card)))
    env_panel["components"].append(comp("FirstModePlayedHandler"))

    # Side doors: a row of round buttons at the bottom, three rows of three on a tall phone.
    doors = [("StoreButton", "Store", "ShowStoreUI", AMBER), ("GarageButton", "Garage",
                                                               "PlayerSellection", BLUE),
             ("SettingsButton", "Sound", "OpenSettingsScreen", GREY),
             ("RateButton", "Rate", "RateGame", GREEN), ("ShareButton", "Share", "ShareGame", BLUE),
             ("MoreGamesButton", "More", "OpenMoreGames", GREY),
             ("PrivacyButton", "Privacy", "PrivacyDialogue", GREY),
             ("ResetButton", "Reset", "ResetGame", RED), ("ExitButton", "Exit", "OpenExitScreen",
                                                         RED)]
    door_buttons = {}
    row = obj("Doors", [rect((0.5, 0), (0, 70), (1200, 100))])
    tall(row, (0.5, 0), (0, 40), (660, 292), (0.5, 0))
    for i, (bname, caption, method, color) in enumerate(doors):
        b = button(bname, caption, color, [m(method)], (0.5, 0.5), (-528 + i * 132, 0), (120, 92),
                   font=24)
        tall(b, (0.5, 0.5), (-220 + i % 3 * 220, 102 - i // 3 * 102), (200, 88))
        row["children"].append(b)
        door_buttons[bname] = b

    # Sound settings (the shared panel) and the exit dialog.
    settings = {"prefab": "Prefabs/SettingsPanel", "id": gp.new_id(), "name": "SoundSettings",
                "active": False}
    settings["overrides"] = [
        {"type": "Button", "path": "Card/SaveButton", "fields": {"onClick": {"calls": [
            call(settings, "Lumo_GameSettings", "SaveSettings"), m("CloseSettingsScreen")]}}},
        {"type": "Button", "path": "Card/DiscardButton", "fields": {"onClick": {"calls": [
            call(settings, "Lumo_GameSettings", "DiscardSettings"), m("CloseSettingsScreen")]}}}]
    exit_panel, _, _ = gp.panel("ExitScreen", "Leave the game?", "Your progress is saved.", [
        ("Yes", "Quit", RED, [m("ExitGame")]), ("No", "Stay", GREEN, [m("CloseExitScreen")])])

    # The daily prize wheel (its panel opens by itself while a spin is free, and from the wheel
    # button) and the free-coins offer, top left and top right under the title's line.
    wheel = {"prefab": "Prefabs/Menus/SpinWheel", "id": gp.new_id(), "name": "SpinWheel"}
    wheel_button = button("WheelButton", "Prize wheel", AMBER,
                          [call(wheel, "HudPanel", "Show") | {"target": {"ref": wheel["id"],
                                                                        "path": "SpinPanel"}}],
                          (0, 1), (160, -150), (280, 88), font=28)
    tall(wheel_button, (0, 1), (180, -235), (300, 88))
    free_coins = {"prefab": "Prefabs/Menus/FreeCoins", "id": gp.new_id(), "name": "FreeCoins",
                  "overrides": [{"type": "RectTransform", "path": "FreeCoinsButton", "fields": {
                      "anchoredPosition": [-160, -150], "sizeDelta": [280, 88], "portrait": {
                          "anchorMin": [1, 1], "anchorMax": [1, 1],
                          "anchoredPosition": [-180, -235], "sizeDelta": [300, 88],
                          "pivot": [0.5, 0.5]}}},
                      # The menu's coin badge counts the coins here.
                      {"type": "Text", "path": "Balance", "active": False}]}

    ui = canvas("MenuCanvas", [title, badge, wheel_button, free_coins, mode_panel, row, env_panel,
                               exit_panel, settings, wheel])
    menu["components"] = [comp(
        "Lumo_MainMenu", NextScene=LEVEL_SELECTION, EnableLoadingScreen=True,
        SurvivalModeScene=PROTOTYPE, RerizorRampage=RERIZOR_SELECTION, TutorialScene=TUTORIAL,
        CurrentScene=MAIN_MENU, SettingsScreen=ref(settings), ExitScreen=ref(exit_panel),
        coins=ref(coins_value), lockedPanels=[ref(lk) for lk in locks],
        TerrianNextButton=ref(play),
        MainMenuUI={"SurvivalButton": ref(buttons["ModeSurvival"]), "ExitScreen": ref(exit_panel),
                    "RateUs": ref(door_buttons["RateButton"]),
                    "MoreGames": ref(door_buttons["MoreGamesButton"]),
                    "Reset": ref(door_buttons["ResetButton"]),
                    "GameStore": ref(door_buttons["StoreButton"]), "Facebook": None,
                    "Youtube": None, "Instagram": None, "EnvironmentPanel": ref(env_panel),
                    "ModeSelectionPanel": ref(mode_panel)})]
    write_scene("MainMenu", [camera(), ui, menu])


# ---- level selection -------------------------------------------------------------------------


def level_selection():
    reset()
    screen = obj("Lumo_LevelSelection", [])

    def s(method):
        return call(screen, "Lumo_LevelSelection", method)

    grid = obj("LevelsPanel", [rect((0.5, 0.5), (0, 10), (1100, 330))])
    tall(grid, (0.5, 0.5), (0, 60), (460, 800))  # two columns of five
    for i in range(10):
        col, row = i % 5, i // 5
        b = button("Level", "Level %d" % (i + 1), BLUE, [], (0.5, 0.5),
                   (-440 + col * 220, 80 - row * 170), (190, 140), font=28)
        tall(b, (0.5, 0.5), (-115 + i % 2 * 230, 320 - i // 2 * 160), (190, 140))
        b["children"].append(obj("Unlocked", [rect((1, 1), (-22, -22), (24, 24)),
                                              image(GOLD, CIRCLE)]))
        grid["children"].append(b)
    highlight = obj("HighlightState", [stretch(), image("#00000000", ROUNDED, 28,
                                                        border=(GOLD, 8))], active=False)
    info_text = label("InfoText", "", 26, (0.5, 0.5), (0, 0), (1000, 60), False, WHITE,
                      MIDDLE_CENTER, 1.5)
    tall(wrap(info_text), (0.5, 0.5), (0, 0), (640, 100))
    info = tall(plate("InfoPanel", (0.5, 0), (0, 190), (1060, 80), [info_text]),
                (0.5, 0), (0, 190), (680, 110))
    title = label("Title", "Choose a level", 56, (0.5, 1), (0, -60), (900, 80), True, WHITE,
                  MIDDLE_CENTER, 3.0)
    tall(title, (0.5, 1), (0, -100), (680, 80))
    back = button("Back", "Back", GREY, [s("BackButton")], (0.5, 0), (-160, 70), (260, 88))
    nxt = button("Next", "Next", GREEN, [s("NextButton")], (0.5, 0), (160, 70), (260, 88))
    ui = canvas("LevelCanvas", [title, grid, highlight, info, back, nxt])
    briefs = ["Drive close to the storm and fill the score bar.", "The storm is faster today.",
              "Keep out of the red ring.", "Stones are falling near the funnel.",
              "Two storms roam the fields.", "Mud slows you down.", "Less time, same goal.",
              "The storm changes course often.", "Night is falling.", "The final storm."]
    screen["components"] = [comp("Lumo_LevelSelection", PreviousScene=MAIN_MENU,
                                 NextScene=PLAYER_SELECTION, EnableLoadingScreen=True,
                                 HighlightOffset=10.0, EnableDynamicLabels=True,
                                 EnableLevelInfo=True, LevelInfo=briefs, LevelsPanel=ref(grid),
                                 HighlightState=ref(highlight), InfoPanel=ref(info),
                                 InfoText=ref(info_text))]
    write_scene("LevelSelection", [camera(), ui, screen])


# ---- player selection ------------------------------------------------------------------------


def player_selection(scene_name, player_type, players, attributes, previous):
    reset()
    screen = obj("Lumo_PlayerSelection", [])

    def s(method, argument=None):
        return call(screen, "Lumo_PlayerSelection", method, argument)

    badge, coins_value = coin_badge("CoinsAmount")
    title = label("Title", "Choose your tornado" if player_type == RERIZOR else "Choose your car",
                  52, (0.5, 1), (0, -60), (800, 76), True, WHITE, MIDDLE_CENTER, 3.0)
    tall(title, (0.5, 1), (0, -150), (680, 76))
    # The player shown: a coloured model card per player (only the current one is active). On a
    # tall phone the card goes above the attributes, the arrows at its sides.
    stage = obj("Stage", [rect((0.5, 0.5), (-300, 0), (440, 360))])
    tall(stage, (0.5, 1), (0, -410), (440, 360))
    models = []
    for p in players:
        shape = CIRCLE if player_type == RERIZOR else ROUNDED
        model = obj(p["PlayerName"].replace(" ", ""), [stretch(20), image(p["color"], shape, 40)],
                    active=False)
        stage["children"].append(model)
        models.append(model)
    name = label("PlayerName", "", 40, (0.5, 0), (-300, 150), (440, 60), True, WHITE,
                 MIDDLE_CENTER, 2.5)
    tall(name, (0.5, 1), (0, -630), (440, 60))
    prev = button("Previous", "<", GREY, [s("SelectPrevious")], (0.5, 0.5), (-580, 0), (96, 120),
                  font=48)
    tall(prev, (0.5, 1), (-290, -410), (96, 120))
    nxt = button("Next", ">", GREY, [s("SelectNext")], (0.5, 0.5), (-20, 0), (96, 120), font=48)
    tall(nxt, (0.5, 1), (290, -410), (96, 120))

    # Attribute bars with their upgrade buttons.
    bars, upgraded, upgrade_buttons = [], [], []
    panel = tall(plate("Attributes", (0.5, 0.5), (300, 40), (560, 340)),
                 (0.5, 1), (0, -870), (560, 340))
    for k, attr in enumerate(attributes):
        y = 110 - k * 100
        up_fill = obj("Upgraded", [stretch(4), image(GOLD, ROUNDED, 12, fill=0.0)])
        base_fill = obj("Base", [stretch(4), image(GREEN, ROUNDED, 12, fill=0.5)])
        bar = obj("Bar%d" % k, [rect((0, 0.5), (30, y - 22), (330, 30), (0, 0.5)),
                                image("#0b1118ff", ROUNDED, 15)], [up_fill, base_fill])
        panel["children"].append(label("Label%d" % k, attr, 24, (0, 0.5), (30, y + 14),
                                       (330, 34), True, WHITE, MIDDLE_LEFT, 1.5, (0, 0.5)))
        panel["children"].append(bar)
        up = button("Upgrade%d" % k, "+30", AMBER, [s("UpdgradeAttribute", k)], (1, 0.5),
                    (-90, y - 8), (140, 88), font=28)
        panel["children"].append(up)
        bars.append(base_fill)
        upgraded.append(up_fill)
        upgrade_buttons.append(up)

    info_text = label("PlayerInfoText", "", 26, (0.5, 0.5), (0, 30), (500, 90), False, WHITE,
                      MIDDLE_CENTER, 1.5)
    price_text = label("PriceText", "", 30, (0.5, 0.5), (60, 0), (160, 50), True, WHITE)
    price_bg = obj("PriceBG", [rect((0.5, 0), (-150, 60), (160, 60)), image(PLATE, ROUNDED, 20)],
                   [price_text], active=False)
    purchase_amount = label("Amount", "", 28, (0.5, 0.5), (0, 0), (200, 60), True, WHITE)
    purchase = obj("Buy", [rect((0.5, 0), (100, 60), (220, 88)),
                           image(GREEN, ROUNDED, 20, raycast=True),
                           comp("Button", onClick={"calls": []})], [purchase_amount], active=False)
    purchase["components"][2]["fields"]["targetGraphic"] = ref(purchase)
    info_panel = tall(plate("PlayerInfo", (0.5, 0.5), (300, 40), (560, 340),
                            [info_text, price_bg, purchase], "#1a2430f4"),
                      (0.5, 1), (0, -870), (560, 340))
    info_panel["active"] = False

    not_enough = plate("NotEnoughCoins", (0.5, 0.5), (0, 0), (560, 120),
                       [label("Label", "Not enough coins!", 34, (0.5, 0.5), (0, 0), (520, 80),
                              True, WHITE)], "#b23a32f0")
    not_enough["active"] = False

    back = button("Back", "Back", GREY, [s("BackButton")], (0.5, 0), (-300, 70), (240, 88))
    store = button("Store", "Store", AMBER, [s("StoreOpen")], (0.5, 0), (0, 70), (240, 88))
    play = button("Play", "Play", GREEN, [s("NextButton")], (0.5, 0), (300, 70), (240, 88))
    for k, b in enumerate((back, store, play)):
        tall(b, (0.5, 0), (-230 + k * 230, 70), (210, 88))
    ui = canvas("SelectionCanvas", [title, badge, stage, name, prev, nxt, panel, info_panel,
                                    not_enough, back, store, play])
    authored = []
    for p, model in zip(players, models):
        q = {k: v for k, v in p.items() if k != "color"}
        q["PlayerObject"] = ref(model)
        q["UpgradedAttribute"] = [False] * len(attributes)
        authored.append(q)
    screen["components"] = [comp(
        "Lumo_PlayerSelection", playerType=player_type, PreviousScene=previous,
        NextScene=PROTOTYPE, EnableLoadingScreen=True, EnablePlayerInfo=False, Players=authored,
        SelectionUI={"PlayerName": ref(name), "PlayerInfoText": ref(info_text),
                     "PlayerInfoObject": ref(info_panel), "CoinsAmount": ref(coins_value),
                     "PurchaseButton_Virtual": ref(purchase),
                     "PurchaseAmount_Virtual": ref(purchase_amount),
                     "AtrributeFillBars": [ref(b) for b in bars],
                     "UpgradeButton": [ref(b) for b in upgrade_buttons],
                     "UpgradedFillBars": [ref(b) for b in upgraded], "PlayLevel": ref(play),
                     "NextPlayer": ref(nxt), "PreviousPlayer": ref(prev)},
        priceText=ref(price_text), priceBG=ref(price_bg), NotEnoughCoins=ref(not_enough))]
    write_scene(scene_name, [camera(NIGHT), ui, screen])


def player(name, color, attrs, ups, kind=NONE, price=0, level=0, info=""):
    return {"PlayerName": name, "color": color, "PlayerInfo": info, "Attributes": attrs,
            "Upgrades": ups, "PurchaseType": kind, "VirtualItemPrice": price,
            "LevelRequired": level}


CARS = [
    player("Car 1", "#e0524aff", [50, 40, 45], [65, 55, 60]),
    player("Car 2", "#3d8bfdff", [60, 50, 40], [75, 65, 55], VIRTUAL_ITEM, 500,
           info="Buy this car for 500 coins."),
    player("Car 3", "#f2c43bff", [55, 65, 50], [70, 80, 65], LEVEL_BASED, level=4,
           info="Reach level 4 to drive this car."),
    player("Car 4", "#3bb273ff", [70, 55, 60], [85, 70, 75], VIRTUAL_ITEM, 1500,
           info="Buy this car for 1500 coins."),
    player("Car 5", "#9b59b6ff", [80, 70, 70], [95, 85, 85], LEVEL_BASED, level=8,
           info="Reach level 8 to drive this car."),
]
TORNADOES = [
    player("Rerizor", "#9aa3adff", [50, 50, 40], [65, 65, 55]),
    player("Twister", "#5a6470ff", [60, 45, 55], [75, 60, 70], VIRTUAL_ITEM, 800,
           info="Buy this tornado for 800 coins."),
    player("Cyclone", "#3d8bfdff", [70, 60, 60], [85, 75, 75], LEVEL_BASED, level=5,
           info="Reach level 5 to unleash this tornado."),
]


# ---- GamePlay ----------------------------------------------------------


def gameplay():
    reset()
    write_scene("GamePlay", [camera(NIGHT), obj("SceneRedirect", [comp("SceneRedirect",
                                                                       Target=PROTOTYPE)])])


# ---- prefabs: rating dialog and toast --------------------------------------------------------


def rate_dialog(orientation):
    """The rating dialog. The landscape template takes the portrait one's sizes on a portrait
    screen (its `tall` placements)."""
    reset()
    portrait = orientation == "Portrait"
    card_w, card_h = (640, 760) if portrait else (820, 520)
    tall_w, tall_h = 640, 760

    def fit(o, anchor, pos, size, pivot=(0.5, 0.5)):  # a width that follows the card's
        if not portrait:
            tall(o, anchor, pos, (size[0] - card_w + tall_w, size[1]), pivot)
        return o

    canvas_fields = ({"referenceResolution": [720, 1280]} if portrait else
                     {"referenceResolution": [1280, 720], "portraitReferenceResolution": PORTRAIT})
    dialog = obj("Rate-Dialog", [comp("Canvas", matchWidthOrHeight=0.5, sortOrder=850,
                                      **canvas_fields)])
    bg = obj("Background", [stretch(), image("#000000a0", raycast=True)], active=False)
    # Rating page: stars, a slider, submit and close.
    stars = []
    star_row = obj("Stars", [rect((0.5, 0.5), (0, 80), (560, 100))])
    for i in range(5):
        st = obj("Star%d" % (i + 1), [rect((0.5, 0.5), (-220 + i * 110, 0), (88, 88)),
                                     image("#c9ced6ff", CIRCLE)])
        star_row["children"].append(st)
        stars.append(st)
    slider = obj("RatingSlider", [rect((0.5, 0.5), (0, -30), (520, 44)),
                                  image("#c9ced6ff", ROUNDED, 22, raycast=True)])
    s_fill = obj("Fill", [stretch(), image(GOLD, ROUNDED, 22)])
    s_handle = obj("Handle", [rect((0, 0.5), (0, 0), (60, 60)), image(WHITE, CIRCLE,
                                                                      border=(INK, 3))])
    slider["children"] += [s_fill, s_handle]
    slider["components"].append(comp("Slider", minValue=0, maxValue=5, wholeNumbers=True, value=0,
                                     fillRect=ref(s_fill), handleRect=ref(s_handle),
                                     onValueChanged={"calls": []}))
    submit = button("SubmitRating", "Submit", GREEN, [], (0.5, 0), (130, 70), (240, 88))
    close = button("CloseRate", "Later", GREY, [], (0.5, 0), (-130, 70), (240, 88))
    rating_card = obj("RatingPanel", [rect((0.5, 0.5), (0, 0), (card_w, card_h)),
                                      image(CARD, ROUNDED, 28)],
                      [fit(label("Title", "Enjoying Rerizor?", 42, (0.5, 1), (0, -56),
                                 (card_w - 40, 60), True, INK), (0.5, 1), (0, -56),
                           (card_w - 40, 60)),
                       fit(label("Body", "Slide to rate us", 26, (0.5, 1), (0, -110),
                                 (card_w - 40, 40), False, INK), (0.5, 1), (0, -110),
                           (card_w - 40, 40)), star_row, slider, submit, close], active=False)
    fit(rating_card, (0.5, 0.5), (0, 0), (card_w, card_h - card_h + tall_h))
    # Feedback page: a text box, submit, skip and close.
    field_text = fit(label("Text", "", 26, (0, 1), (16, -12), (card_w - 120, 150), False, INK,
                           gp.UPPER_LEFT, 0.0, (0, 1)), (0, 1), (16, -12), (card_w - 120, 150),
                     (0, 1))
    placeholder = fit(label("Placeholder", "Tell us what to make better...", 26, (0, 1),
                            (16, -12), (card_w - 120, 60), False, "#5d6875ff", gp.UPPER_LEFT, 0.0,
                            (0, 1)), (0, 1), (16, -12), (card_w - 120, 60), (0, 1))
    field = fit(obj("ReviewInput", [rect((0.5, 0.5), (0, 20), (card_w - 80, 180)),
                                    image(WHITE, ROUNDED, 16, raycast=True, border=(GREY, 2))],
                    [placeholder, field_text]), (0.5, 0.5), (0, 20), (card_w - 80, 180))
    field["components"].append(comp("InputField", characterLimit=500,
                                    textComponent=ref(field_text), placeholder=ref(placeholder),
                                    onValueChanged={"calls": []}, onEndEdit={"calls": []}))
    send = button("SubmitFeedback", "Send", GREEN, [], (0.5, 0), (200, 70), (180, 88))
    skip = button("SkipFeedback", "Skip", GREY, [], (0.5, 0), (0, 70), (180, 88))
    close_fb = button("CloseFeedback", "Close", GREY, [], (0.5, 0), (-200, 70), (180, 88))
    feedback_card = obj("FeedbackPanel", [rect((0.5, 0.5), (0, 0), (card_w, card_h)),
                                          image(CARD, ROUNDED, 28)],
                        [fit(label("Title", "How can we do better?", 40, (0.5, 1), (0, -56),
                                   (card_w - 40, 60), True, INK), (0.5, 1), (0, -56),
                             (card_w - 40, 60)), field, send, skip, close_fb],
                        active=False)
    fit(feedback_card, (0.5, 0.5), (0, 0), (card_w, tall_h))
    loader = obj("Loader", [rect((0.5, 0.5), (0, 0), (320, 120)), image(PLATE, ROUNDED, 24)],
                 [label("Label", "Sending...", 30, (0.5, 0.5), (0, 0), (300, 60), True)],
                 active=False)
    rate_button = button("RateButton", "Rate", GREEN, [], (0.5, 0), (0, 200), (200, 88),
                         active=False)
    dialog["children"] = [bg, rating_card, feedback_card, loader, rate_button]
    dialog["components"].append(comp(
        "Lumo_RateDialog", bgPanel=ref(bg), ratingPanel=ref(rating_card),
        feedbackPanel=ref(feedback_card), loaderObject=ref(loader), ratingSlider=ref(slider),
        starImages=[ref(x) for x in stars], submitratingButton=ref(submit),
        closeRateButton=ref(close), submitFeedbackButton=ref(send),
        skipFeedbackButton=ref(skip), closeFeedbackButton=ref(close_fb), rateButton=ref(rate_button),
        reviewInputField=ref(field)))
    write_prefab("Rate-Dialog (%s)" % orientation, dialog)


def toast():
    reset()
    msg = label("Message", "", 28, (0.5, 0.5), (0, 0), (760, 70), True, WHITE, MIDDLE_CENTER, 1.5)
    tall(msg, (0.5, 0.5), (0, 0), (620, 70))
    banner = obj("NotificationToast", [rect((0.5, 0), (0, 100), (820, 88), (0.5, 0)),
                                       image("#2e7d4fff", ROUNDED, 24),
                                       comp("Lumo_NotificationToast", topMargin=150.0,
                                            bottomMargin=100.0, displayTime=2.0,
                                            infoColor="#2e7d4fff", warningColor="#8a5a0cff",
                                            errorColor="#b23a32ff")], [msg], active=False)
    # On a tall phone it keeps clear of the menu's doors: 340 from the edge.
    tall(banner, (0.5, 0), (0, 340), (660, 88), (0.5, 0))
    write_prefab("NotificationToast", banner)


def main():
    splash()
    loading()
    main_menu()
    level_selection()
    player_selection("PlayerSelection", CAR, CARS, ["Speed", "Handling", "Boost"],
                     LEVEL_SELECTION)
    player_selection("RerizorSelection", RERIZOR, TORNADOES, ["Pull", "Speed", "Growth"],
                     MAIN_MENU)
    gameplay()
    rate_dialog("Landscape")
    rate_dialog("Portrait")
    toast()


if __name__ == "__main__":
    main()
