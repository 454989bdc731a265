#!/usr/bin/env python3
"""Writes assets/scenes/Prototype.json, the gameplay scene of every mode.

The scene is data, but hand-keeping a few hundred objects and their cross references is
error-prone, so it is generated here and the output is committed. Run it from anywhere:

    python3 tools/prototype_scene/generate_prototype.py

Layout is for a 1280x720 reference canvas: the clock top centre, bars at the top, panels
as cards over a dimmed backdrop with big buttons.
"""

import json
import math
import os
import sys

import car_modes
import scenery

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "scenes", "Prototype.json")

# Game enumerations as stored in scene files.
SCENE_MAIN_MENU, SCENE_LOADING, SCENE_PROTOTYPE = 2, 1, 6
MODE_LEVEL = 3
COINS = 0

# Text alignment and image shapes of the UI library.
UPPER_LEFT, UPPER_CENTER, MIDDLE_LEFT, MIDDLE_CENTER = 0, 1, 3, 4
RECT, ROUNDED, CIRCLE = 0, 1, 2

# Colours.
PLATE = "#141c26d0"
SOLID_PLATE = "#141c26f2"  # behind the clock, whose digits turn red
CARD = "#f7f3eaff"
INK = "#1f2a36ff"
WHITE = "#ffffffff"
# Button faces: dark enough for their white labels to read at 4.5:1 or better.
GREEN = "#1f7a4cff"
RED = "#e0524aff"
BLUE = "#1f63d6ff"
AMBER = "#a85400ff"
GREY = "#5a636dff"
# Bars and edge signals, drawn without text on them.
BAR_GREEN = "#3bb273ff"
SIGNAL_AMBER = "#f2a93bff"

_next_id = [0]


def new_id():
    _next_id[0] += 1
    return _next_id[0]


def obj(name, components=(), children=(), active=True, tag=None, pos=None, rot=None, scale=None):
    o = {"id": new_id(), "name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = list(pos)
    if rot is not None:
        o["rotation"] = list(rot)
    if scale is not None:
        o["scale"] = list(scale)
    o["components"] = list(components)
    o["children"] = list(children)
    return o


def ref(o):
    return {"ref": o["id"]}


def comp(type_name, **fields):
    return {"type": type_name, "fields": fields}


PAD_START = 6  # the game pad's Start button (PadButton)


# ---- UI helpers ---------------------------------------------------------------------------


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor),
                anchoredPosition=list(pos), sizeDelta=list(size), pivot=list(pivot))


def stretch(inset=0):
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 0],
                sizeDelta=[-2 * inset, -2 * inset], pivot=[0.5, 0.5])


def image(color, shape=RECT, radius=16, fill=None, raycast=False, border=None):
    f = {"color": color, "shape": shape, "cornerRadius": radius, "raycastTarget": raycast}
    if fill is not None:
        f["fillMethod"] = 0
        f["fillOrigin"] = 0
        f["fillAmount"] = fill
    if border:
        f["borderColor"], f["borderWidth"] = border
    return comp("Image", **f)


def text(value, size, bold=False, color=WHITE, align=MIDDLE_CENTER, outline=0.0):
    f = {"text": value, "fontSize": size, "bold": bold, "color": color, "alignment": align,
         "raycastTarget": False}
    if outline:
        f["outlineColor"] = "#000000e0"
        f["outlineWidth"] = outline
    return comp("Text", **f)


def call(target, component, method, argument=None):
    return {"target": ref(target), "component": component, "method": method,
            "argument": argument}


def button(name, label, color, calls, anchor=(0.5, 0.5), pos=(0, 0), size=(220, 88),
           active=True, font=30):
    b = obj(name, [rect(anchor, pos, size), image(color, ROUNDED, 20, raycast=True),
                   comp("Button", onClick={"calls": calls})], active=active)
    b["children"].append(obj("Label", [stretch(), text(label, font, True)]))
    # The button's own image is its press-tinted graphic.
    b["components"][2]["fields"]["targetGraphic"] = ref(b)
    return b


def label(name, value, size, anchor, pos, box, bold=False, color=WHITE, align=MIDDLE_CENTER,
          outline=0.0, pivot=(0.5, 0.5)):
    return obj(name, [rect(anchor, pos, box, pivot), text(value, size, bold, color, align, outline)])


# The Rampage clock (minutes, seconds).
RAMPAGE_TIME = (1, 40)


def panel(name, title, body_value, buttons, card_size=(640, 380), card_pos=(0, -60), dim=True,
          body_name="Body", anchor=(0.5, 0.5), dim_color="#00000080"):
    """A dimmed backdrop with a centred card: title, one line of text, a row of buttons."""
    card = obj("Card", [rect(anchor, card_pos, card_size), image(CARD, ROUNDED, 28)])
    card["children"].append(label("Title", title, 42, (0.5, 1), (0, -52), (card_size[0] - 40, 60),
                                  True, INK))
    body = label(body_name, body_value, 26, (0.5, 0.5), (0, 18), (card_size[0] - 60, 120),
                 False, INK)
    body["components"][1]["fields"]["wrap"] = True
    card["children"].append(body)
    n = len(buttons)
    width = 220 if n <= 2 else 180
    gap = 24
    total = n * width + (n - 1) * gap
    for i, (bname, blabel, bcolor, calls) in enumerate(buttons):
        x = -total / 2 + width / 2 + i * (width + gap)
        card["children"].append(button(bname, blabel, bcolor, calls, (0.5, 0), (x, 70),
                                       (width, 88)))
    comps = [stretch(), comp("HudPanel", card=ref(card))]
    if dim:
        comps.insert(1, image(dim_color, raycast=True))
    root = obj(name, comps, [card], active=False)
    return root, card, body


def find(o, name):
    if o["name"] == name:
        return o
    for c in o.get("children", []):
        r = find(c, name)
        if r:
            return r
    return None


# ---- world helpers ------------------------------------------------------------------------


def mesh(name, kind, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, material=None, active=True,
         tag=None, children=()):
    f = {"mesh": kind, "color": color}
    if material:
        f["material"] = material
    return obj(name, [comp("MeshRenderer", **f)], children, active, tag, pos, rot, scale)


BOX, PLANE, CYLINDER, CONE, SPHERE, CAPSULE = range(6)


def car(name, color, active=False, tag="Player", pos=(0, 0, 0), drivable=True):
    body = mesh("Body", BOX, color, (0, 0.7, 0), (2.0, 0.8, 4.0))
    cabin = mesh("Cabin", BOX, "#2a3440", (0, 1.35, -0.3), (1.7, 0.6, 2.0))
    wheels = [mesh("Wheel", CYLINDER, "#1b1b1b", (x, 0.45, z), (0.9, 0.35, 0.9), (0, 0, 90))
              for x in (-1.05, 1.05) for z in (-1.3, 1.3)]
    physics = [comp("BoxCollider", size=[1.8, 0.6, 4.0], center=[0, 0.9, 0]),
               comp("Rigidbody", mass=1200)]
    if drivable:
        physics.append(comp("CarController", playerVehicle=(tag == "Player")))
    return obj(name, physics, [body, cabin] + wheels, active, tag, pos)


# The props the Rampage tornado breaks carry their tags; dressing passes tag=None.
def hut(pos, tag="Destructable"):
    return obj("Hut", [], [mesh("Walls", BOX, "#efe3c8", (0, 1.5, 0), (4, 3, 4)),
                          mesh("Roof", CONE, "#c8503c", (0, 3.9, 0), (5, 1.8, 5)),
                          mesh("Door", BOX, "#4a3326", (0, 1.0, 2.01), (1, 2, 0.05))],
               tag=tag, pos=pos)


def fence(pos, length=5, tag="Fence", rot=None):
    parts = [mesh("Post", BOX, "#b07a4a", (i * 2.0, 0.6, 0), (0.25, 1.2, 0.25)) for i in range(length)]
    parts += [mesh("Rail", BOX, "#b07a4a", ((length - 1), h, 0), (2.0 * (length - 1), 0.12, 0.12))
              for h in (0.5, 0.95)]
    return obj("Fence", [], parts, tag=tag, pos=pos, rot=rot)


def windmill(pos, tag="Destructable"):
    blades = [mesh("Blade", BOX, "#f4f4f4", (0, 0, 0), (0.4, 4.0, 0.1), (0, 0, a)) for a in (0, 90)]
    return obj("Windmill", [], [mesh("Tower", CYLINDER, "#f4f4f4", (0, 4, 0), (1.2, 8, 1.2)),
                               obj("Blades", [], blades, pos=(0, 8, 0.8))], tag=tag, pos=pos)


def tree(pos, color="#3f8f3a"):
    return obj("Tree", [], [mesh("Trunk", CYLINDER, "#7a5234", (0, 1, 0), (0.5, 2, 0.5)),
                           mesh("Crown", CONE, color, (0, 3.2, 0), (2.6, 3.4, 2.6))], pos=pos)


def tornado(name, tag, dark=False, active=True, pos=(0, 0, 0), zones=False):
    base = "#5a6470" if dark else "#9aa3ad"
    rings = [mesh("Funnel", CONE, base + "b0", (0, 1.2 + i * 2.2, 0),
                  (2 + i * 1.6, 2.4, 2 + i * 1.6), (180, 0, 0), "Transparent") for i in range(6)]
    children = rings
    if zones:
        for zname, ztag, r, c in (("WarningZone", "Warning Zone", 60, "#f2a93b40"),
                                  ("PerfectZone", "Perfect Zone", 40, "#3bb27340"),
                                  ("DeadZone", "Dead Zone", 12, "#e0524a50")):
            children.append(mesh(zname, CYLINDER, c, (0, 0.05, 0), (r, 0.05, r), None,
                                 "Transparent", tag=ztag))
    return obj(name, [], children, active, tag, pos)


# ---- the scene ----------------------------------------------------------------------------


def build():
    objects = []
    me = sys.modules[__name__]
    hazard_paths = car_modes.prefabs(me, ROOT)

    # The vehicle camera rig: it follows the registered player car; its camera hears the level.
    camera = obj("Camera", [comp("Camera", fieldOfView=55, farClipPlane=600,
                                 backgroundColor="#bfe6ffff"), comp("AudioListener")],
                 tag="MainCamera")
    camera = obj("CameraRig", [comp("CarCameraRig", distance=18, height=10, lookHeight=1,
                                    followSpeed=5, rotationSpeed=4)],
                 [obj("Pivot", [], [camera])], pos=(0, 10, -18), rot=(24, 0, 0))
    # Sun and sky light sum to about 1 on open ground: the lit ground keeps its own colour.
    sun = obj("Sun", [comp("Light", color="#fff4e0ff", intensity=0.8, ambientSkyColor="#5c6470ff",
                           ambientGroundColor="#4a463eff", fog=True, fogColor="#bfe6ffff",
                           fogDensity=0.006)], rot=(50, -35, 0))
    objects.append(sun)

    # Environments: ground and dressing of the two maps; the props of each are separate.
    def ground_collider():
        return obj("GroundCollider", [comp("BoxCollider", size=[400, 1, 400])], pos=(0, -0.5, 0))

    meadow = obj("Meadow", [], [ground_collider(),
                                mesh("Ground", PLANE, "#7cc35a", (0, 0, 0), (400, 1, 400)),
                                mesh("Patch", PLANE, "#6aae4c", (30, 0.02, 40), (60, 1, 40)),
                                mesh("Patch", PLANE, "#6aae4c", (-50, 0.02, -20), (40, 1, 70))]
                 + [tree((x, 0, z)) for x, z in ((-25, 30), (28, 55), (-40, 70), (45, 20),
                                                 (-60, 10), (60, 80))])
    desert = obj("Desert", [], [ground_collider(),
                                mesh("Ground", PLANE, "#e8c98a", (0, 0, 0), (400, 1, 400)),
                                mesh("Dune", SPHERE, "#d9b674", (-40, -6, 60), (50, 14, 30)),
                                mesh("Dune", SPHERE, "#d9b674", (50, -7, 90), (60, 16, 40))],
                 active=False)
    meadow_props = obj("MeadowProps", [], [windmill((35, 0, 60)), fence((-20, 0, 25), 6),
                                           hut((-30, 0, 45))])
    desert_props = obj("DesertProps", [], [mesh("Cactus", CAPSULE, "#5c9a4a", (20, 2, 40),
                                                 (1.2, 4, 1.2)),
                                            mesh("Rock", SPHERE, "#b08d5c", (-15, 0.8, 35),
                                                 (3, 2, 3))])
    objects += [meadow, desert]

    # Car modes: the player cars, the roaming tornado, the computer cars.
    palette = ["#e0524a", "#3d8bfd", "#f2c43b", "#3bb273", "#9b59b6"]
    cars = [car("PlayerCar%d" % (i + 1), c) for i, c in enumerate(palette)]
    mirror = obj("BackViewMirror", [])
    mud_field = car_modes.mud_field(me)
    for c in cars:
        c["layer"] = car_modes.PLAYER_CAR_LAYER
        c["components"] += car_modes.car_parts(me, mud_field)
    roaming = car_modes.roaming_tornado(me, (60, 0, 120))
    waypoints = obj("Waypoints", [], [obj("Point", pos=p) for p in
                                      ((0, 0, 150), (140, 0, 140), (150, 0, 0), (140, 0, -140),
                                       (0, 0, -150), (-140, 0, -140), (-150, 0, 0),
                                       (-140, 0, 140))],
                    tag="RerizorPoints")
    # The computer cars drive a ring of their own round the middle of the map.
    route = obj("AiRoute", [], [obj("Point", pos=p) for p in
                                ((0, 0.3, 70), (60, 0.3, 40), (70, 0.3, -30), (10, 0.3, -75),
                                 (-60, 0.3, -50), (-75, 0.3, 20), (-40, 0.3, 65))])
    ai_cars = obj("AiCars", [], [car("AiCar", c, True, "AI_Player", (x, 0.3, z), True)
                                 for c, x, z in
                                 (("#f2c43b", 0, 70), ("#9b59b6", 70, -30), ("#3bb273", -60, -50))],
                  active=False)
    for ai in ai_cars["children"]:
        ai["components"].append(comp("CarAIDriver", waypointContainer=ref(route), loop=True,
                                     reachDistance=8, cruiseSpeed=14, cornerSpeed=7))
    # The dressing of both maps, for the car modes only (Rampage dresses its own map).
    mud = scenery.mud_spot(mud_field)
    meadow_props["children"].append(scenery.meadow_dressing(me, route, waypoints, mud))
    desert_props["children"].append(scenery.desert_dressing(me, route, waypoints, mud))
    alert = car_modes.alert_popup(me)
    # The car modes' camera lives with them, so Rampage's own camera is the only one then.
    # The sample props too: Rampage has its own map of breakable ones.
    other_modes = obj("OtherModes", [], cars + [mirror, roaming, waypoints, route, ai_cars,
                                                camera, meadow_props, desert_props, mud_field,
                                                car_modes.navigation(me), car_modes.boundary(me),
                                                car_modes.car_controls(me),
                                                car_modes.modes_manager(me, alert)])
    objects.append(other_modes)

    # Rampage: the player's tornado, the map with its props, cars and handler, the mode's
    # display and its camera; all from the prefabs that tools/map_generator writes.
    def instance(prefab, name, **extra):
        o = {"prefab": prefab, "id": new_id(), "name": name}
        o.update(extra)
        return o

    # Its trigger child carries the "Player" tag the props look for.
    player_tornado = instance("Prefabs/Rampage/Rerizor", "PlayerRerizor", active=False)
    rampage_root = obj("RerizorRampageMode", [], [
        player_tornado,
        instance("Prefabs/Map/RampageMap", "RampageMap"),
        instance("Prefabs/Rampage/RampageHUD", "RampageHUD"),
        instance("Prefabs/Rampage/CameraRig", "RampageCameraRig"),
    ], active=False)
    objects.append(rampage_root)

    # Coins to pick up on the way (tools/tutorial_scene writes the spot and the coin): on the
    # car modes' meadow and across the Rampage map.
    def coin_spots(prefix, places):
        return [instance("Prefabs/Rewards/CoinSpot", "%sCoin%d" % (prefix, i), position=[x, 0, z])
                for i, (x, z) in enumerate(places)]

    other_modes["children"] += coin_spots("Meadow", [(10, 40), (30, 70), (-20, 90), (-50, 60),
                                                     (45, 110), (0, 130)])
    rampage_root["children"] += coin_spots("Rampage", [
        (math.cos(a) * r, math.sin(a) * r) for r, a in ((35, 0.3), (55, 1.4), (75, 2.5),
                                                        (45, 3.6), (65, 4.7), (85, 5.8))])
    players = [{"PlayerName": "Car %d" % (i + 1), "PlayerObject": ref(c)} for i, c in enumerate(cars)]
    # The tornado selection's players (numbers 6 to 8) all play the one tornado of the map.
    for name in ("Rerizor", "Twister", "Cyclone"):
        players.append({"PlayerName": name, "PlayerObject": ref(player_tornado)})

    # Spawn places: each level's primary place hangs from its own holder (dropped at start).
    spawn_root = obj("SpawnPoints", [])
    objects.append(spawn_root)

    def spawn(label_):
        holder = obj(label_ + "Spawns", [])
        point = obj("Primary", pos=(0, 0.3, 0))
        holder["children"].append(point)
        spawn_root["children"].append(holder)
        return point

    briefs = [
        "Drive close to the storm and fill the score bar before the clock runs out.",
        "The storm is faster today. Stay in the green ring and fill the bar.",
        "Keep out of the red ring: it wrecks your car. Fill the bar to win.",
        "Stones are falling near the funnel. Dodge them and fill the bar.",
        "Two storms roam the fields. Follow the big one and fill the bar.",
        "Mud slows you down. Keep moving and stay near the storm.",
        "Less time, same goal: fill the score bar before the clock hits zero.",
        "The storm changes course often. Read it and keep up.",
        "Night is falling. One last long chase across the plains.",
        "The final storm. Fill the bar and become a legend.",
    ]
    levels_root = obj("Levels", [])
    objects.append(levels_root)
    levels = []
    for n in range(1, 11):
        marker = mesh("ObjectiveMarker", CYLINDER, "#f2c43bc0", (-45, 6, 95), (2, 12, 2), None,
                      "Transparent", active=False)
        root = obj("Level%d" % n, [], [marker] + car_modes.level_hazards(me, hazard_paths, n),
                   active=False)
        levels_root["children"].append(root)
        point = spawn("Level%d" % n)
        minutes, seconds = car_modes.level_time(n)
        levels.append({
            "LevelName": "Level %d" % n,
            "LevelObject": ref(root),
            "LevelBrief": briefs[n - 1],
            "PrimaryPlayer": {"PlayerIndex": 0, "SpawnPoint": ref(point)},
            "EnableSecondaryPlayers": False,
            "SecondaryPlayers": [],
            "Items": [],
            "Objectives": [{"Instruction": "Fill the bar near the storm",
                            "ObjectiveMarker": ref(marker),
                            "OnObjectiveComplete": {"calls": []}}],
            "EnableTimer": True,
            "Minutes": minutes,
            "Seconds": seconds,
            "EnableRewards": True,
            "LevelRewards": [{"RewardType": COINS, "RewardConditions": [
                {"MinMaxTime": [0, 33], "RewardAmount": 50},
                {"MinMaxTime": [34, 66], "RewardAmount": 100},
                {"MinMaxTime": [67, 100], "RewardAmount": 150}]}],
        })

    def mode_level(name, brief, instruction, minutes, seconds, rewards, hazards=()):
        root = obj(name + "Level", [], list(hazards), active=False)
        levels_root["children"].append(root)
        point = spawn(name)
        return {
            "LevelName": name, "LevelObject": ref(root), "LevelBrief": brief,
            "PrimaryPlayer": {"PlayerIndex": 0, "SpawnPoint": ref(point)},
            "EnableSecondaryPlayers": False, "SecondaryPlayers": [], "Items": [],
            "Objectives": [{"Instruction": instruction, "ObjectiveMarker": None,
                            "OnObjectiveComplete": {"calls": []}}],
            "EnableTimer": True, "Minutes": minutes, "Seconds": seconds,
            "EnableRewards": rewards, "LevelRewards": [],
        }

    chaser = mode_level("Chaser", "Chase the storm! Stay inside its rings to score 7000 points "
                        "before time runs out.", "Score 7000 near the storm",
                        *car_modes.CHASER_TIME, False,
                        car_modes.mode_hazards(me, hazard_paths, "chaser"))
    survival = mode_level("Survival", "Survive the storm! Keep away from its core until the "
                          "clock reaches zero.", "Survive until the clock runs out",
                          *car_modes.SURVIVAL_TIME, False,
                          car_modes.mode_hazards(me, hazard_paths, "survival"))
    # One line each: the goal, the striped boxes, the energy bar.
    rampage = mode_level("Rampage", "You are the storm: smash what the board asks.\n"
                         "Striped boxes shrink you, or end it while you are small.\n"
                         "Smashed cars and windmills fill the energy bar: full, you boost.",
                         "Complete every objective", *RAMPAGE_TIME, False)

    # Game controller (with the assistant that hands the tornado over) and its display.
    gc = obj("GameController", [], tag="GameController")
    objects.append(gc)

    hud = obj("GamePlayUI", [comp("Canvas", referenceResolution=[1280, 720],
                                  matchWidthOrHeight=0.5, sortOrder=0)])
    objects.append(hud)

    def gcall(method, argument=None):
        return call(gc, "Lumo_GameController", method, argument)

    # Clock, top centre.
    timer_text = obj("TimerText", [stretch(), text("00:00", 60, True, WHITE, MIDDLE_CENTER, 3.0),
                                   comp("TweenAnimation", kind=0, endValue=[1.18, 1.18, 1.18],
                                        duration=0.45, loops=-1, loopType=1, autoPlay=False,
                                        ignoreTimeScale=True)])
    game_timer = obj("GameTimer", [rect((0.5, 1), (0, -16), (230, 86), (0.5, 1)),
                                   image(SOLID_PLATE, ROUNDED, 22)], [timer_text])

    # Score bar under the clock: group > background > fill.
    score_fill = obj("ScoreFill", [stretch(4), image(BAR_GREEN, ROUNDED, 12, fill=0.0)])
    score_bg = obj("ScoreBar", [rect((0.5, 1), (0, 0), (360, 30), (0.5, 1)),
                                image(PLATE, ROUNDED, 15)], [score_fill])
    score_field = label("ScoreField", "0", 28, (0.5, 0.5), (0, 0), (200, 40), True, WHITE,
                        MIDDLE_CENTER, 2.0)
    # The score number sits over the world, on a plate of its own.
    score_plate = obj("ScorePlate", [rect((0.5, 1), (0, -34), (220, 44), (0.5, 1)),
                                     image(PLATE, ROUNDED, 16)], [score_field])
    score_group = obj("ScoreGroup", [rect((0.5, 1), (0, -112), (360, 80), (0.5, 1))],
                      [score_bg, score_plate], active=False)

    target_text = label("TargetScoreText", "TargetScore = 7000", 24, (0.5, 0.5), (0, 0),
                        (340, 40), True, WHITE, MIDDLE_CENTER, 1.5)
    target_plate = obj("TargetPlate", [stretch(), image(PLATE, ROUNDED, 18)], [target_text])
    target_group = obj("TargetGroup", [rect((0.5, 1), (0, -190), (360, 46), (0.5, 1))],
                       [target_plate])

    # Health bar, top left: bar > fill.
    health_fill = obj("HealthFill", [stretch(4), image(RED, ROUNDED, 12, fill=1.0)])
    health_bar = obj("HealthBar", [rect((0, 1), (28, -28), (320, 40), (0, 1)),
                                   image(PLATE, ROUNDED, 18)],
                     [health_fill, label("Label", "HEALTH", 26, (0, 0.5), (14, 0), (200, 36), True,
                                         WHITE, MIDDLE_LEFT, 1.5, (0, 0.5))])

    objective_text = label("ObjectiveText", "", 24, (0, 0.5), (18, 0), (350, 48), False, WHITE,
                           MIDDLE_LEFT, 1.5, (0, 0.5))
    objective_group = obj("ObjectiveGroup", [rect((0, 1), (28, -82), (380, 56), (0, 1)),
                                             image(PLATE, ROUNDED, 18)], [objective_text])

    # Zone indicators at the screen edges: group > holder > the two edge bars.
    ind_left = obj("IndicatorLeft", [rect((0, 0.5), (0, 0), (18, 260), (0, 0.5)),
                                     image(SIGNAL_AMBER, ROUNDED, 9)])
    ind_right = obj("IndicatorRight", [rect((1, 0.5), (0, 0), (18, 260), (1, 0.5)),
                                       image(SIGNAL_AMBER, ROUNDED, 9)])
    ind_holder = obj("IndicatorHolder", [stretch()], [ind_left, ind_right])
    ind_group = obj("IndicatorGroup", [stretch()], [ind_holder])

    high_score_text = label("HighScoreText", "HighScore : 0", 26, (0.5, 0.5), (0, 0), (280, 48),
                            True, WHITE, MIDDLE_CENTER, 1.5)
    high_score_obj = obj("HighScore", [rect((1, 1), (-130, -28), (300, 56), (1, 1)),
                                       image(PLATE, ROUNDED, 18)], [high_score_text],
                         active=False)
    last_score = label("LastScoreText", "Last HighScore : 0", 22, (1, 1), (-130, -92), (300, 36),
                       False, WHITE, MIDDLE_CENTER, 1.5, (1, 1))
    last_score["active"] = False
    cars_text = label("CarDestroyedText", "", 24, (0.5, 0.5), (0, 0), (320, 40), True, WHITE,
                      MIDDLE_CENTER, 1.5)
    # The vehicle count floats over the world: it sits on a plate, shown from the first car.
    cars_plate = obj("CarDestroyedPlate", [rect((1, 1), (-130, -132), (340, 48), (1, 1)),
                                           image(PLATE, ROUNDED, 18)], [cars_text], active=False)

    pause_button = button("PauseButton", "II", PLATE, [gcall("PauseGame")], (1, 1), (-64, -64),
                          (88, 88), font=36)

    # Sound settings: the shared panel with the two volume sliders; opening it pauses the level
    # (OpenSettings), keeping or discarding the volumes resumes it (CloseSettings).
    sound_panel = {"prefab": "Prefabs/SettingsPanel", "id": new_id(), "name": "SoundSettings",
                   "active": False, "components": [comp("HudPanel")]}

    def sound_close(method):
        return {"type": "Button", "path": "Card/%sButton" % method.replace("Settings", ""),
                "fields": {"onClick": {"calls": [call(sound_panel, "Lumo_GameSettings", method),
                                                 gcall("CloseSettings")]}}}

    sound_panel["overrides"] = [sound_close("SaveSettings"), sound_close("DiscardSettings")]
    sound_button = button("SoundButton", "\u266a", PLATE,
                          [call(sound_panel, "HudPanel", "Show"), gcall("OpenSettings")], (1, 1),
                          (-64, -268), (88, 88), font=40)

    # Rampage: energy bar and boost button bottom right, steering sensitivity.
    energy_fill = obj("EnergyFill", [stretch(4), image("#38c6f4ff", ROUNDED, 12, fill=0.0)])
    nitro_bg = obj("NitroBg", [rect((0.5, 0.5), (0, 0), (320, 34)), image(PLATE, ROUNDED, 17)],
                   [energy_fill])
    energy_group = obj("EnergyGroup", [rect((1, 0), (-200, 290), (320, 70), (0.5, 0.5))],
                       [nitro_bg, label("Label", "ENERGY", 22, (0.5, 1), (0, 14), (200, 30), True,
                                        WHITE, MIDDLE_CENTER, 1.5, (0.5, 1))], active=False)
    boost_button = button("BoostButton", "BOOST", BLUE, [gcall("BoostStart")], (1, 0),
                          (-200, 370), (200, 88), active=False)

    sens_slider = obj("SensitivitySlider", [rect((0.5, 0.5), (0, 10), (440, 40)),
                                             image("#c9ced6ff", ROUNDED, 20, raycast=True)])
    sens_slider_fill = obj("Fill", [stretch(), image(BLUE, ROUNDED, 20)])
    sens_slider_handle = obj("Handle", [rect((0, 0.5), (0, 0), (52, 52)),
                                        image(WHITE, CIRCLE, border=(INK, 3))])
    sens_slider["children"] += [sens_slider_fill, sens_slider_handle]
    sens_slider["components"].append(comp("Slider", minValue=1, maxValue=10, wholeNumbers=True,
                                          value=5, fillRect=ref(sens_slider_fill),
                                          handleRect=ref(sens_slider_handle),
                                          onValueChanged={"calls": []}))
    sens_panel, sens_card, _ = panel("SensitivityPanel", "Steering", "How quickly the storm turns",
                                     [])
    sens_card["children"].append(sens_slider)
    sens_card["children"].append(button("Save", "Save", GREEN,
                                        [gcall("SaveSenstivity"),
                                         call(sens_panel, "HudPanel", "Hide"),
                                         gcall("CloseSettings")], (0.5, 0), (-122, 70)))
    sens_card["children"].append(button("Cancel", "Cancel", GREY,
                                        [gcall("DiscardSenstivity"),
                                         call(sens_panel, "HudPanel", "Hide"),
                                         gcall("CloseSettings")], (0.5, 0), (122, 70)))
    sens_button = button("SensitivityButton", "SET", PLATE,
                         [call(sens_panel, "HudPanel", "Show"), gcall("OpenSettings")], (1, 1),
                         (-64, -164), (88, 88), active=False, font=26)

    # Result panels.
    brief, brief_card, briefing_text = panel("LevelBrief", "Mission", "", [
        ("StartButton", "Start", GREEN, [gcall("HideLevelBrief")])], (720, 380), (0, -70),
        dim_color="#00000033")
    briefing_text["name"] = "BriefingText"
    pause, _, _ = panel("PauseScreen", "Paused", "The storm will wait for you.", [
        ("Resume", "Resume", GREEN, [gcall("ResumeGame")]),
        ("Retry", "Retry", AMBER, [gcall("LoadCurrentLevel")]),
        ("Menu", "Menu", GREY, [gcall("LoadPreviousLevel")])])
    complete, _, _ = panel("LevelComplete", "Level Complete!", "Great driving.", [
        ("Next", "Next", GREEN, [gcall("LoadNextLevel")]),
        ("Retry", "Retry", AMBER, [gcall("LoadCurrentLevel")]),
        ("Menu", "Menu", GREY, [gcall("LoadPreviousLevel")])])
    failed, _, _ = panel("LevelFailed", "Level Failed", "Give it another go.", [
        ("Retry", "Retry", AMBER, [gcall("LoadCurrentLevel")]),
        ("Menu", "Menu", GREY, [gcall("LoadPreviousLevel")])])
    game_complete, _, _ = panel("GameComplete", "Victory!", "You beat the storm.", [
        ("Next", "Next", GREEN, [gcall("LoadNextLevel")]),
        ("Menu", "Menu", GREY, [gcall("LoadPreviousLevel")])])
    revive, _, _ = panel("RevivePanel", "Revive?", "Watch a video for 45 more seconds.", [
        ("Revive", "Revive", GREEN, [gcall("ReviveAD")]),
        ("NoThanks", "No thanks", GREY, [gcall("CancelRevive"),
                                          call(failed, "HudPanel", "Show")])])
    board, _, _ = panel("LeaderBoard", "Results", "Your run is over.", [
        ("OK", "OK", BLUE, [])])
    no_ad, _, _ = panel("NoAdPopup", "No video right now", "Please try again in a moment.", [])
    find(no_ad, "Card")["children"].append(button("OK", "OK", BLUE, [call(no_ad, "HudPanel", "Hide")],
                                                 (0.5, 0), (0, 70)))

    # The rewards card stands beside the result card (left of it, inside the screen), its two
    # buttons stacked, so neither card covers the other's buttons.
    rewards, rewards_card, rewards_text = panel("RewardsPanel", "Rewards", "100", [],
                                                (280, 380), (170, -60), dim=False,
                                                anchor=(0, 0.5))
    rewards_text["name"] = "RewardsText"
    rewards_text["components"][0]["fields"]["anchoredPosition"] = [0, 70]
    rewards_text["components"][0]["fields"]["sizeDelta"] = [240, 60]
    rewards_text["components"][1]["fields"]["fontSize"] = 40
    rewards_text["components"][1]["fields"]["bold"] = True
    for i, (bname, blabel, bcolor) in enumerate((("RewardLevelButton", "x2 Video", BLUE),
                                                 ("RewardGCButton", "Free coins", AMBER))):
        rewards_card["children"].append(button(bname, blabel, bcolor,
                                               [gcall("ShowRewardedVideo")], (0.5, 0),
                                               (0, 156 - i * 100), (240, 84), font=28))
    reward_level_button = find(rewards, "RewardLevelButton")
    reward_gc_button = find(rewards, "RewardGCButton")

    # A game pad's Start presses the way on: the briefing's Start, pause and resume, and the
    # result panels' first button (each only while nothing covers it).
    for o, name in ((brief, "StartButton"), (pause_button, "PauseButton"),
                    (pause, "Resume"), (complete, "Next"), (failed, "Retry"),
                    (game_complete, "Next")):
        find(o, name)["components"].append(comp("PadShortcut", padButton=PAD_START))

    reason_icon = obj("ReasonIcon", [rect((0, 0.5), (60, 0), (72, 72)), image(RED, CIRCLE)])
    reason_text = label("ReasonText", "", 28, (0, 0.5), (110, 0), (400, 72), True, INK,
                        MIDDLE_LEFT, 0.0, (0, 0.5))
    reason_card = obj("Card", [rect((0.5, 1), (0, -120), (560, 100), (0.5, 1)),
                               image(CARD, ROUNDED, 24)], [reason_icon, reason_text])
    reason = obj("ReasonPanel", [stretch(), comp("HudPanel", card=ref(reason_card))],
                 [reason_card], active=False)

    indicators = car_modes.indicator_renderer(me)
    hud["children"] += [
        game_timer, score_group, target_group, health_bar, objective_group, ind_group,
        high_score_obj, last_score, cars_plate, pause_button, sound_button, energy_group,
        boost_button,
        sens_button, sens_panel, indicators, alert, brief, pause, complete, failed, game_complete, revive, board,
        no_ad, rewards, reason,
    ]

    # The in-level fader draws over everything.
    loading = label("LoadingText", "", 34, (0.5, 0.5), (0, 0), (600, 60), True, WHITE)
    overlay = obj("Overlay", [stretch(), image("#000000ff"),
                              comp("CanvasGroup", alpha=0.0, interactable=False,
                                   blocksRaycasts=False)], [loading])
    hud["children"].append(sound_panel)
    # The persistent sound controller; the copy from an earlier scene wins when there is one.
    objects.append(obj("Lumo_SFXController", [comp("Lumo_SFXController")]))

    fader = obj("InLevelFader", [comp("Canvas", referenceResolution=[1280, 720], sortOrder=50),
                                 comp("ScreenFader", canvasGroup=ref(overlay), fadeDuration=1.0,
                                      waitTime=1.0, LoadingText=ref(loading))], [overlay])
    objects.append(fader)

    ui = {
        "PauseScreen": ref(pause), "LevelBrief": ref(brief), "LevelComplete": ref(complete),
        "LevelFailed": ref(failed), "GameComplete": ref(game_complete),
        "RewardsPanel": ref(rewards), "RewardsText": [ref(rewards_text)],
        "ReasonPanel": ref(reason), "ReasonIcon": ref(reason_icon), "ReasonText": ref(reason_text),
        "GameTimer": ref(game_timer), "TimerText": ref(timer_text),
        "BriefingText": ref(briefing_text), "ObjectiveText": ref(objective_text),
        "rewardLevelButton": ref(reward_level_button), "rewardGCButton": ref(reward_gc_button),
        "leaderBoard": ref(board), "RevivePanel": ref(revive), "NitroBg": ref(nitro_bg),
    }
    gc["components"] = [
        comp("Lumo_GameController",
             PreviousScene=SCENE_MAIN_MENU, NextScene=SCENE_PROTOTYPE, EnableLoadingScreen=True,
             ModeType=MODE_LEVEL, StartLevel=1, LevelTime=0, ReviveTimer=45, Interface=ui,
             DeactivateOnStart=True, Players=players, EnableBriefing=True, Levels=levels,
             EnableSurvivalBriefing=True, RerizorChaserLevel=chaser,
             RerizorSurvivalLevel=survival, RerizorRampageLevel=rampage, EnableReason=True,
             Reasons=[{"Icon": "clock", "Reason": "Time is up!"},
                      {"Icon": "heart", "Reason": "Your car was wrecked!"},
                      {"Icon": "box", "Reason": "A hazard box hit the storm while it was "
                                                "still small. Steer round the striped crates!"}],
             GameLooseDelay=2.0,
             healthBarFill=ref(health_fill), scoreFill=ref(score_fill),
             energyFill=ref(energy_fill), scoreField=ref(score_field),
             targetScoreText=ref(target_text), highScoreText=ref(high_score_text),
             lastScoreText=ref(last_score), carDestroyedText=ref(cars_text),
             indicators=[ref(ind_left), ref(ind_right)], highScoreObj=ref(high_score_obj),
             boostButton=ref(boost_button), _backViewMirror=ref(mirror),
             senstivitySlider=ref(sens_slider), senstivityButton=ref(sens_button),
             senstivityPanel=ref(sens_panel), NoAdPopup=ref(no_ad),
             LeaderboardOKBtn=ref(find(board, "OK")), UIRenderer=ref(indicators),
             otherModes=ref(other_modes), rerizorRampageMode=ref(rampage_root),
             Environments=[ref(meadow), ref(desert)], MedowEnv=ref(meadow_props),
             DesertEnv=ref(desert_props), AiCars=ref(ai_cars), Fader=ref(fader)),
        comp("GameControllerAssistant"),
    ]
    return {"objects": objects}


def main():
    scene = build()
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(OUT, ROOT), "with", _next_id[0], "objects")


if __name__ == "__main__":
    main()
