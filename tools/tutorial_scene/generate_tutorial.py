#!/usr/bin/env python3
"""Writes assets/scenes/Tutorial.json, the first-run scene holding both tutorials, and the
prefabs of the small coin rewards: the prize wheel and the free-coins button of the menus
(Prefabs/Menus/) and the level coins of the gameplay scene (Prefabs/Rewards/).

LoadTutorial switches on the tornado tutorial or the car tutorial, as the game manager asks.
Each tutorial has its world (a small practice field), its controls, the instruction panel with
its check boxes, the completion panel and the reward offer. The instruction texts are authored
here; what each instruction index switches on is the managers' own business.

    python3 tools/tutorial_scene/generate_tutorial.py

It shares the UI and world helpers of the gameplay scene's generator.
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "prototype_scene"))
import generate_prototype as gp  # noqa: E402
from generate_prototype import (BLUE, CARD, GREEN, GREY, INK, PLATE, WHITE, AMBER, RED,  # noqa: E402
                                button, call, comp, image, label, mesh, obj, ref, rect, stretch,
                                text, BOX, PLANE, CYLINDER, CONE, ROUNDED, CIRCLE, MIDDLE_LEFT)

OUT = os.path.join(gp.ROOT, "assets", "scenes", "Tutorial.json")

SCENE_MAIN_MENU = 2

RERIZOR_INSTRUCTIONS = [
    "Turn with the right stick until you face the tall red marker.",
    "Now move with the left stick into the yellow ring.",
    "Smash one of the cars!",
    "Press BOOST and smash the new car while boosting.",
]
CAR_INSTRUCTIONS = [
    "Hold the gas pedal and drive to the yellow flag.",
    "Drive close to the storm to charge your boost.",
    "Boost is full! Press NOS to drive off with it.",
    "The storm is coming! Get away from its red core.",
]


def canvas(name, children, order=0):
    return obj(name, [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5,
                           sortOrder=order)], children)


# The instruction plate sits at the top left: the middle of the screen's top is where the
# road ahead meets the horizon, with the flag or marker an instruction names.
PLATE_WIDTH = 560
PLATE_LEFT = 16


def instruction_panel(title_text, instructions):
    """Top left: the title, the typed instruction and one check box per instruction."""
    # White on the dark plate (an orange title there reads below 4.5:1).
    title = label("Title", title_text, 26, (0.5, 1), (0, -22), (PLATE_WIDTH - 40, 34), True,
                  WHITE)
    typed = label("Instruction", "", 28, (0.5, 1), (0, -70), (PLATE_WIDTH - 40, 70), False,
                  WHITE)
    marks, boxes = [], []
    n = len(instructions)
    for i in range(n):
        check = obj("Check", [stretch(6), image(GREEN, ROUNDED, 8)])
        box = obj("Step%d" % (i + 1), [rect((0.5, 0), (-(n - 1) * 26 + i * 52, 24), (40, 40)),
                                        image("#ffffff40", ROUNDED, 10, raycast=False)], [check])
        box["components"].append(comp("Toggle", isOn=False, graphic=ref(check),
                                      interactable=False, onValueChanged={"calls": []}))
        boxes.append(box)
        marks.append(ref(box))
    panel = obj("InstructionPanel", [rect((0, 1), (PLATE_LEFT, -14), (PLATE_WIDTH, 180), (0, 1)),
                                     image(PLATE, ROUNDED, 24)], [title, typed] + boxes)
    return panel, title, typed, marks


def completion_panels(manager, manager_type, reward_amount):
    """The completion panel (message, bonus, continue) and the reward offer over it."""
    message = label("Message", "", 30, (0.5, 0.5), (0, 40), (560, 90), False, INK)
    card = obj("Card", [rect((0.5, 0.5), (0, -20), (640, 360)), image(CARD, ROUNDED, 28)],
               [label("Title", "Tutorial complete!", 42, (0.5, 1), (0, -50), (600, 60), True, INK),
                message])
    complete = obj("CompletePanel", [stretch(), image("#00000080", raycast=True),
                                     comp("HudPanel", card=ref(card))], [card], active=False)

    offer_card = obj("Card", [rect((0.5, 0.5), (0, -20), (600, 340)), image(CARD, ROUNDED, 28)])
    cash = label("Cash", "$%d" % reward_amount, 60, (0.5, 1), (0, -120), (400, 80), True, GREEN)
    no_ad = label("AdNotAvailable", "No video right now. Try again later.", 22, (0.5, 0),
                  (0, 150), (520, 34), False, RED)
    no_ad["active"] = False
    offer = obj("RewardedPanel", [stretch(), image("#000000a0", raycast=True)], [offer_card],
                active=False)
    claim = button("Claim", "Watch video", GREEN, [call(offer, "TutorialReward", "ClaimReward")],
                   (0.5, 0), (-130, 70), (240, 88))
    decline = button("NoThanks", "No thanks", GREY, [call(offer, "TutorialReward", "NoThanksBtn")],
                     (0.5, 0), (130, 70), (240, 88))
    offer_card["children"] += [
        label("Title", "Bonus coins", 40, (0.5, 1), (0, -50), (540, 56), True, INK), cash, no_ad,
        claim, decline]
    offer["components"].append(comp("TutorialReward", CashTxt=ref(cash), CashReward=reward_amount,
                                    AdNotAvailable=ref(no_ad), NoThanks=ref(decline)))
    offer["components"].append(comp("AudioSource", playOnAwake=False))

    offer["components"].append(comp("HudPanel", card=ref(offer_card)))
    card["children"].append(button("Bonus", "Bonus $%d" % reward_amount, AMBER,
                                   [call(offer, "HudPanel", "Show")], (0.5, 0), (-130, 70),
                                   (240, 88)))
    card["children"].append(button("Continue", "Continue", BLUE,
                                   [call(manager, manager_type, "GoToGameplay")], (0.5, 0),
                                   (130, 70), (240, 88)))
    return complete, message, offer


def target_car(name, colour, pos, active=True):
    parts = [mesh("Body", BOX, colour, (0, 0.7, 0), (2.0, 0.8, 4.0)),
             mesh("Cabin", BOX, "#2a3440", (0, 1.35, -0.3), (1.7, 0.6, 2.0))]
    parts += [mesh("Wheel", CYLINDER, "#1b1b1b", (x, 0.45, z), (0.9, 0.35, 0.9), (0, 0, 90))
              for x in (-1.05, 1.05) for z in (-1.3, 1.3)]
    return obj(name, [comp("BoxCollider", size=[2.0, 1.2, 4.2], center=[0, 0.9, 0]),
                      comp("Rigidbody", mass=800, isKinematic=True)], parts, active,
               "AI_Player", pos)


def hint(name, value, anchor, pos, box=(260, 60)):
    h = label(name, value, 26, anchor, pos, box, True, WHITE, outline=2.0)
    h["active"] = False
    return h


def rerizor_tutorial():
    """The tornado tutorial: look at a marker, move into a ring, smash cars, boost."""
    manager = obj("TutorialManager", [comp("AudioSource", playOnAwake=False)])
    tut = lambda method: call(manager, "TutorialManager", method)  # noqa: E731

    look_marker = obj("LookMarker", [comp("BoxCollider", size=[4, 20, 4], center=[0, 10, 0]),
                                     comp("TutorialTrigger",
                                          OnTriggerEvent={"calls": [tut("InstructionCompleted")]})],
                      [mesh("Pillar", CYLINDER, "#e0524a", (0, 10, 0), (3, 20, 3))],
                      active=False, pos=(50, 0, 6))
    ring = obj("MoveRing", [comp("SphereCollider", isTrigger=True, radius=6, center=[0, 3, 0]),
                            comp("TutorialTrigger",
                                 OnTriggerEvent={"calls": [tut("InstructionCompleted")]})],
               [mesh("Ring", CYLINDER, "#f2c43bb0", (0, 0.1, 0), (12, 0.1, 12), None,
                     "Transparent")], active=False, pos=(38, 0, 6))
    cars = obj("AiCars", [], [target_car("Car%d" % i, c, p) for i, (c, p) in enumerate(
        (("#f2c43b", (62, 0.3, -14)), ("#9b59b6", (70, 0.3, 10)), ("#3bb273", (58, 0.3, 28))))],
        active=False)
    template = target_car("TargetCar", "#e0524a", (0, 0.3, 0), active=False)
    spawner = obj("OneShotCar", [comp("CarSpawner", CarPrefab=ref(template), CarIndicator="car")],
                  [obj("Place", pos=(84, 0.3, 4)), obj("Place", pos=(80, 0.3, -18))])
    handler = obj("RampageHandler", [comp(
        "RampageModeHandler", boostParticles={"prefab": "Prefabs/Rampage/BoostParticles"},
        energyIconEffect={"prefab": "Prefabs/Rampage/EnergyIcon"},
        explosionParticleEffect={"prefab": "Prefabs/Rampage/Explosion"},
        SpeedParticlesPrefab={"prefab": "Prefabs/Rampage/SpeedLinesFX"})], tag="RampageHandler")
    # The tornado: the Rampage one, with the car hit detector and the look ray added.
    sensor = obj("HitSensor", [comp("SphereCollider", isTrigger=True, radius=4),
                               comp("HitDetection", explosionClip={"name": "Explosion"}),
                               comp("AudioSource", playOnAwake=False)], pos=(0, 2, 0))
    look = obj("LookRay", [comp("CameraRayTut", raycastDistance=90)], pos=(0, 4, 0))
    tornado = {"prefab": "Prefabs/Rampage/Rerizor", "id": gp.new_id(), "name": "PlayerRerizor",
               "children": [sensor, look]}
    camera = {"prefab": "Prefabs/Rampage/CameraRig", "id": gp.new_id(), "name": "CameraRig"}

    # Controls: the two sticks (the left one faded out at first) and the boost.
    move_stick = obj("MoveStick", [rect((0, 0), (150, 150), (170, 170)),
                                   comp("Joystick", deadZone=0.15, keys=1),
                                   comp("CanvasGroup", alpha=1.0)])
    turn_stick = obj("TurnStick", [rect((1, 0), (-150, 150), (170, 170)),
                                   comp("Joystick", deadZone=0.15, keys=2)])
    controls = obj("RerizorControls", [stretch()], [move_stick, turn_stick])
    left_tap = hint("LeftTap", "\u261d hold and drag", (0, 0), (150, 270))
    right_tap = hint("RightTap", "\u261d hold and drag", (1, 0), (-150, 270))
    boost_fill = obj("BoostFill", [stretch(4), image("#38c6f4ff", ROUNDED, 12, fill=1.0)])
    # The boost's time bar sits over its button and shows with it.
    boost_bar = obj("BoostBar", [rect((0.5, 1), (0, 30), (240, 26)), image(PLATE, ROUNDED, 13)],
                    [boost_fill])
    boost_button = button("BoostButton", "BOOST", BLUE, [tut("RerizorHandler")], (1, 0),
                          (-200, 350), (200, 88), active=False)
    boost_button["children"].append(boost_bar)
    panel, title, typed, marks = instruction_panel("rerizor tutorial", RERIZOR_INSTRUCTIONS)
    complete, message, offer = completion_panels(manager, "TutorialManager", 500)
    ui = canvas("TutorialUI", [controls, left_tap, right_tap, boost_button, panel,
                               complete, offer])

    manager["components"].insert(0, comp(
        "TutorialManager", NextScene=SCENE_MAIN_MENU, CompletePanel=ref(complete),
        CompletedTxt=ref(message), RerizorBoostObj=ref(handler), BoostBtn=ref(boost_button),
        boostImage=ref(boost_fill), boostDuration=6.0,
        TutorialTriggers=[ref(look_marker), ref(ring)], leftTap=ref(left_tap),
        RightTap=ref(right_tap), InstructionPanel=ref(panel), InstructionTitle=ref(title),
        currentText=ref(typed), Instructions=RERIZOR_INSTRUCTIONS, CheckMarks=marks,
        AiCars=ref(cars), leftCanvas=ref(move_stick), duration=0.5,
        taskcompletedClip={"name": "TaskCompleted"}, tutorialcompletedClip={"name": "VictorySound"},
        ButtonSound={"name": "ButtonPress"}, RewardSound={"name": "Reward"},
        RewardedPanel=ref(offer), _carSpawner=ref(spawner)))
    return obj("RerizorTutorial", [], [tornado, camera, handler, look_marker, ring, cars,
                                       template, spawner, manager, ui], active=False)


def storm(name, pos):
    rings = [mesh("Funnel", CONE, "#5a6470b0", (0, 1.2 + i * 2.2, 0),
                  (2 + i * 1.6, 2.4, 2 + i * 1.6), (180, 0, 0), "Transparent") for i in range(6)]
    return obj(name, [], rings, pos=pos)


def car_tutorial():
    """The car tutorial: pedals, arrows, a flag, the storm's boost zone and its dead zone."""
    manager = obj("CarTutorialManager", [comp("AudioSource", playOnAwake=False)])
    mgr = lambda method: call(manager, "CarTutorialManager", method)  # noqa: E731

    player = gp.car("PlayerCar", "#e0524a", active=True, tag="Player", pos=(0, 0.3, 0))
    player["components"].append(comp("AudioSource", clip="Boost", loop=True, playOnAwake=False))
    cam = obj("Camera", [comp("Camera", fieldOfView=60, farClipPlane=500,
                              backgroundColor="#bfe6ffff"), comp("AudioListener")],
              tag="MainCamera")
    rig = obj("CameraRig", [comp("CarCameraRig", target=ref(player), distance=14, height=7,
                                 lookHeight=1, followSpeed=5, rotationSpeed=4)],
              [obj("Pivot", [], [cam])], pos=(0, 7, -14))
    flag = obj("StartingTrigger", [comp("SphereCollider", isTrigger=True, radius=5,
                                        center=[0, 2, 0]),
                                   comp("TutorialTrigger",
                                        OnTriggerEvent={"calls": [mgr("InstructionCompleted")]})],
               [mesh("Pole", CYLINDER, WHITE, (0, 3, 0), (0.3, 6, 0.3)),
                mesh("Flag", BOX, "#f2c43b", (1, 5.2, 0), (2, 1.2, 0.1)),
                mesh("Ring", CYLINDER, "#f2c43b90", (0, 0.1, 0), (10, 0.1, 10), None,
                     "Transparent")], active=False, pos=(0, 0, 55))
    points = [obj("Point", pos=(math.cos(a) * 25 + 10, 0, math.sin(a) * 25 + 110))
              for a in (0, math.pi / 2, math.pi, 3 * math.pi / 2)]
    waypoints = obj("StormWaypoints", [], points)
    dead = obj("DeadZone", [comp("SphereCollider", isTrigger=True, radius=6, center=[0, 2, 0]),
                            comp("RerizorTutZone", radius=6, width=0.6, mat="Transparent")],
               [mesh("Core", CYLINDER, "#e0524a60", (0, 0.06, 0), (12, 0.05, 12), None,
                     "Transparent")], tag="Dead Zone", active=False)
    tornado = storm("TutorialStorm", (35, 0, 110))
    tornado["components"] += [
        comp("SphereCollider", isTrigger=True, radius=22, center=[0, 2, 0]),
        comp("RerizorTutZone", radius=22, width=0.6, mat="Transparent", fillRate=0.5),
        comp("MoveBetweenWaypoints", waypoints=[ref(p) for p in points], speed=6)]
    tornado["children"].append(dead)
    tornado["active"] = False
    effect = obj("CarEffectReset", [comp("TutorialCarEffect", playerCar=ref(player))])

    # Controls: arrows bottom left, pedals and the boost bottom right, each with a backdrop.
    car_call = lambda method, value: call(player, "CarController", method, value)  # noqa: E731

    def hold(name, lbl, pos, method, on, anchor):
        b = button(name, lbl, PLATE, [], anchor, pos, (150, 130), font=40)
        f = b["components"][2]["fields"]
        f["onPress"] = {"calls": [car_call(method, on)]}
        f["onRelease"] = {"calls": [car_call(method, 0.0)]}
        return b

    left = hold("LeftArrow", "\u25c0", (110, 110), "SetSteer", -1.0, (0, 0))
    right = hold("RightArrow", "\u25b6", (280, 110), "SetSteer", 1.0, (0, 0))
    gas = hold("Gas", "GAS", (-110, 110), "SetThrottle", 1.0, (1, 0))
    brake = hold("Brake", "BRAKE", (-280, 110), "SetBrake", 1.0, (1, 0))
    arrows = obj("Arrows", [stretch(), comp("CanvasGroup", alpha=1.0)], [left, right])
    pedals = obj("Pedals", [stretch(), comp("CanvasGroup", alpha=1.0)], [gas, brake])
    arrows_bg = obj("ArrowsFocus", [rect((0, 0), (195, 110), (380, 170)),
                                    image("#f2c43b50", ROUNDED, 24)], active=False)
    pedals_bg = obj("PedalsFocus", [rect((1, 0), (-195, 110), (380, 170)),
                                    image("#f2c43b50", ROUNDED, 24)])
    # The boost sits above the pedals with a row between them for the pedal hint.
    nos_fill = obj("NosFill", [stretch(4), image("#38c6f4ff", ROUNDED, 12, fill=0.0)])
    nos_bar = obj("NosBar", [rect((1, 0), (-195, 390), (300, 28)), image(PLATE, ROUNDED, 14)],
                  [nos_fill, label("Label", "NOS", 20, (0, 0.5), (-28, 0), (48, 28), True)])
    nos_bg = obj("NosFocus", [rect((1, 0), (-195, 310), (250, 110)),
                              image("#f2c43b50", ROUNDED, 24)], active=False)
    nos_button = button("NOSButton", "NOS", BLUE, [mgr("TurnOFFNOSFocus"),
                                                   mgr("InstructionCompleted")], (1, 0),
                        (-195, 310), (200, 88))
    flag_fill = obj("FlagFill", [stretch(4), image(GREEN, ROUNDED, 10, fill=0.0)])
    # Under the instruction plate.
    flag_bar = obj("FlagBar", [rect((0, 1), (PLATE_LEFT + PLATE_WIDTH / 2, -206), (420, 22)),
                               image(PLATE, ROUNDED, 11)],
                   [flag_fill])
    # The hints sit right above what they point at: GAS, and the two arrows.
    right_tap = hint("PedalHint", "hold GAS \u25bc", (1, 0), (-110, 224), (220, 48))
    left_tap = hint("ArrowHint", "steer \u25bc", (0, 0), (195, 224), (220, 48))
    panel, title, typed, marks = instruction_panel("car tutorial", CAR_INSTRUCTIONS)
    complete, message, offer = completion_panels(manager, "CarTutorialManager", 500)
    ui = canvas("CarTutorialUI", [arrows_bg, pedals_bg, nos_bg, arrows, pedals, nos_bar,
                                  nos_button, flag_bar, right_tap, left_tap, panel, complete,
                                  offer])

    manager["components"].insert(0, comp(
        "CarTutorialManager", NextScene=SCENE_MAIN_MENU, PlayerCar=ref(player),
        ControlsCanvas=ref(arrows), AccelerationCanvas=ref(pedals), ControlsBG=ref(arrows_bg),
        AccelerationBG=ref(pedals_bg), NOSBG=ref(nos_bg), GasButton=ref(gas),
        BrakeButton=ref(brake), RightArrowButton=ref(right), LeftArrowButton=ref(left),
        AiRerizor=ref(tornado), AiRerizorControl=ref(tornado), DeadZone=ref(dead),
        Instructions=CAR_INSTRUCTIONS, CheckMarks=marks, InstructionTxt=ref(typed),
        InstructionTitle=ref(title), InstructionPanel=ref(panel), NOSFilledImg=ref(nos_fill),
        FlagBarFill=ref(flag_fill), NOSButton=ref(nos_button), RewardedPanel=ref(offer),
        CompletePanel=ref(complete), CompleteTxt=ref(message), RightCanvasTap=ref(right_tap),
        LeftCanvasTap=ref(left_tap), StartingTrigger=ref(flag),
        taskcompletedClip={"name": "TaskCompleted"}, tutorialcompletedClip={"name": "VictorySound"},
        ButtonSound={"name": "ButtonPress"}, RewardSound={"name": "Reward"}))
    return obj("CarTutorial", [], [player, rig, flag, waypoints, tornado, effect, manager, ui],
               active=False)


def build():
    # The gameplay scene's light: sun and sky sum to about 1 on open ground, so the lit meadow
    # keeps its own green (#7cc35a) instead of washing out.
    sun = obj("Sun", [comp("Light", color="#fff4e0ff", intensity=0.8, ambientSkyColor="#5c6470ff",
                           ambientGroundColor="#4a463eff", fog=True, fogColor="#bfe6ffff",
                           fogDensity=0.006)], rot=(50, -35, 0))
    ground = obj("Field", [], [
        obj("GroundCollider", [comp("BoxCollider", size=[400, 1, 400])], pos=(0, -0.5, 0)),
        mesh("Ground", PLANE, "#7cc35a", (0, 0, 0), (400, 1, 400)),
        mesh("Patch", PLANE, "#6aae4c", (40, 0.02, 10), (70, 1, 60))]
        + [gp.tree((x, 0, z)) for x, z in ((-30, 40), (-45, -20), (20, -40), (110, 60),
                                             (-20, 140), (80, 150))])
    rerizor = rerizor_tutorial()
    car = car_tutorial()
    switch = obj("TutorialSwitch", [comp("LoadTutorial", CarMode=ref(car),
                                         RerizorMode=ref(rerizor))])
    sound = obj("Lumo_SFXController", [comp("Lumo_SFXController")])
    return {"objects": [sun, ground, rerizor, car, switch, sound]}


# ---- reward prefabs -----------------------------------------------------------------------

PRIZES = ["150 Cash", "Car Unlock", "Rerizor Unlock", "200 Cash", "250 Cash", "Car Unlock",
          "Rerizor Unlock", "Free Spin"]


def dialog(name, title, body, buttons, size=(520, 300)):
    """A dimmed dialog (a HudPanel) with a title, a body label and a row of buttons."""
    card = obj("Card", [rect((0.5, 0.5), (0, 0), size), image(CARD, ROUNDED, 26)],
               [label("Title", title, 38, (0.5, 1), (0, -46), (size[0] - 40, 56), True, INK)])
    body_label = label("Body", body, 30, (0.5, 0.5), (0, 10), (size[0] - 60, 80), True, GREEN)
    card["children"].append(body_label)
    root = obj(name, [stretch(), image("#00000090", raycast=True),
                      comp("HudPanel", card=ref(card))], [card], active=False)
    n = len(buttons)
    for i, (bname, blabel, colour, calls) in enumerate(buttons):
        x = (i - (n - 1) / 2) * 250
        card["children"].append(button(bname, blabel, colour, calls(root), (0.5, 0), (x, 64),
                                       (230, 84)))
    return root, body_label


def spin_wheel_prefab():
    """The wheel panel: the turning wheel with its eight prizes, the highlight, the lights, the
    cool-down line and the claim dialog. The SpinWheel component sits on the root, which stays
    on while the panel itself is hidden during the cool-down."""
    root = obj("SpinWheelMenu", [stretch(), comp("AudioSource", playOnAwake=False)])
    segments = []
    for i, name in enumerate(PRIZES):
        a = math.radians(45 * i)
        colour = GREEN if "Cash" in name else (AMBER if "Spin" in name else BLUE)
        # Narrower than the gap between two neighbours' centres, so no prize covers the end of
        # the next one's name; a long name wraps onto a second line.
        seg = obj("Prize%d" % i, [rect((0.5, 0.5), (math.sin(a) * 158, math.cos(a) * 158),
                                       (118, 58)), image(colour, ROUNDED, 14)],
                  [label("Label", name, 20, (0.5, 0.5), (0, 0), (114, 56), True)],
                  rot=(0, 0, -45 * i))
        segments.append(seg)
    wheel = obj("Wheel", [rect((0.5, 0.5), (0, 10), (400, 400)),
                          image("#f7f3eaff", CIRCLE, raycast=True, border=(INK, 8))], segments)
    marker_dot = obj("Dot", [rect((0.5, 0.5), (0, 205), (34, 34)), image(GREEN, CIRCLE)])
    highlighter = obj("Highlighter", [rect((0.5, 0.5), (0, 10), (10, 10))], [marker_dot])
    glow = obj("ResultMarker", [rect((0.5, 0.5), (0, 250), (150, 40)), image(AMBER, ROUNDED, 20),
                                comp("CanvasGroup", alpha=1.0, interactable=False,
                                     blocksRaycasts=False)],
               [label("Label", "\u25bc", 26, (0.5, 0.5), (0, 0), (140, 36), True, INK)])
    bulbs = [obj("Bulb", [rect((0.5, 0.5), (math.sin(math.radians(15 * k)) * 225,
                                            10 + math.cos(math.radians(15 * k)) * 225),
                               (16, 16)), image("#ffe27aff", CIRCLE)]) for k in range(24)]
    bulb_ring = obj("Bulbs", [stretch()], bulbs)
    lights = obj("Lights", [stretch(), comp("BlinkLights", blinkInterval=0.25,
                                            LightsObj=ref(bulb_ring))], [bulb_ring])
    swipe_hint = label("SwipeHint", "Swipe the wheel to spin!", 28, (0.5, 0.5), (0, -230),
                       (500, 40), True, WHITE, outline=2.0)
    cooldown = label("Cooldown", "Spin available!", 26, (0.5, 0), (0, 40), (560, 40), True, WHITE,
                     outline=2.0)
    # The light amber: the darker one reads below 4.5:1 on the wheel's dark panel.
    prize = label("PrizeName", "", 34, (0.5, 1), (0, -30), (560, 50), True, gp.SIGNAL_AMBER,
                  outline=2.0)
    no_video, _ = dialog("NoVideo", "No video right now", "Try again soon.",
                         [("OK", "OK", BLUE, lambda d: [call(d, "HudPanel", "Hide")])])
    claim, cash = dialog("ClaimPanel", "You won!", "0",
                         [("Claim", "Claim", GREEN,
                           lambda d: [call(root, "SpinWheel", "ClaimReward"),
                                      call(d, "HudPanel", "Hide")])])
    free_spin = button("FreeSpin", "Spin again (video)", AMBER,
                       [call(root, "SpinWheel", "GetFreeSpinReward")], (1, 0), (-180, 60),
                       (300, 80), active=False, font=24)
    panel = obj("SpinPanel", [stretch(), image("#0b1220e0", raycast=True)],
                [lights, wheel, highlighter, glow, swipe_hint, prize, cooldown, free_spin])
    back = button("Back", "Back", GREY, [call(panel, "HudPanel", "Hide")], (0, 1), (120, -60),
                  (180, 80))
    panel["children"].append(back)
    panel["components"].append(comp("HudPanel"))
    root["children"] += [panel, claim, no_video]
    wheel["components"].append(comp("SpinWheelController", initialSpinSpeed=500, spinDuration=2,
                                    decelerationRate=50, SpinManager=ref(root)))
    wheel["components"].append(comp("SwipeWheel", spinSpeedMultiplier=1,
                                    spinWheelController=ref(wheel), WheelManager=ref(root)))
    root["components"].append(comp("SwipeDetection", spinWheelController=ref(wheel),
                                   WheelManager=ref(root)))
    root["components"].insert(0, comp(
        "SpinWheel", SpinPanel=ref(panel), duration=3, elapsedTime=1, TotalSlots=8,
        CashSlots=[{"Index": 0, "Cash": 150}, {"Index": 3, "Cash": 200},
                   {"Index": 4, "Cash": 250}],
        GreenHighlighter=ref(highlighter), rewardCanvasGroup=ref(glow),
        FreeSpinButton=ref(free_spin), SpinBackButton=ref(back), cooldownText=ref(cooldown),
        CashTxt=ref(cash), RewardedText=ref(prize), lights=ref(lights), SwipeImg=ref(swipe_hint),
        MarkerTime=0.5, ClaimPanel=ref(claim), SpinWheelSound={"name": "WheelSpin"},
        CashSound={"name": "Coin"}, RewardSound={"name": "Reward"}, wheelController=ref(wheel),
        swipeManager=ref(wheel), adnotavailable=ref(no_video)))
    return {"root": root}


def free_coins_prefab():
    """The free-coins button, its thank-you dialog, the no-video popup and a coin counter."""
    root = obj("FreeCoins", [stretch()])
    offer_text = label("Offer", "", 22, (0.5, 0.5), (0, 0), (250, 70), True, WHITE)
    offer_text["components"][1]["fields"]["richText"] = True
    # A near-black face with a gold rim: the offer's number is drawn in red, which reads on
    # black (4.7:1) and on no lighter face.
    free = obj("FreeCoinsButton", [rect((1, 1), (-170, -170), (280, 80)),
                                   image("#0b0f14ff", ROUNDED, 20, raycast=True,
                                         border=("#f2c43bff", 3.0)),
                                   comp("Button", onClick={"calls": [
                                       call(root, "FreeCoinsManager", "FreeCoinButtonPress")]})],
               [offer_text])
    free["components"][2]["fields"]["targetGraphic"] = ref(free)
    thanks, amount = dialog("Thanks", "Free coins!", "0",
                            [("OK", "OK", GREEN, lambda d: [call(d, "HudPanel", "Hide")])])
    no_video, _ = dialog("NoVideo", "No video right now", "Try again soon.",
                         [("OK", "OK", BLUE, lambda d: [call(d, "HudPanel", "Hide")])])
    balance = label("Balance", "0", 30, (1, 1), (-170, -80), (280, 60), True, AMBER, outline=2.0)
    balance["components"].append(comp("CashEqaul", coins=ref(balance)))
    root["children"] += [free, balance, thanks, no_video]
    root["components"].append(comp(
        "FreeCoinsManager", FreeCoinsButton=ref(free), coinsText=ref(balance),
        DialogueObject=ref(thanks), DialogueCoins=ref(amount), rewardedUITxt=ref(offer_text),
        ADNotAvailablePopup=ref(no_video)))
    return {"root": root}


def coin_prefab():
    """A level coin: a turning gold disc that bursts into sparks when collected."""
    disc = mesh("Disc", CYLINDER, "#f2c43bff", (0, 0, 0), (2.2, 0.3, 2.2), (90, 0, 0))
    return {"root": obj("Coin", [comp("RotateCoin", rotateSpeed=3,
                                      rewardParticles={"prefab": "Prefabs/Rampage/EnergyIcon"}),
                                 comp("AudioSource", clip="Coin", playOnAwake=False)], [disc])}


def coin_spot_prefab():
    """A coin's place on the ground: touching it (car or tornado) collects the coin."""
    return {"root": obj("CoinSpot", [comp("SphereCollider", isTrigger=True, radius=3,
                                          center=[0, 1.5, 0]),
                                     comp("CoinReward", coinPrefab={"prefab": "Prefabs/Rewards/Coin"})])}


def write(path, doc):
    full = os.path.join(gp.ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    print("wrote", path)


def main():
    write(os.path.relpath(OUT, gp.ROOT), build())
    write("assets/Resources/Prefabs/Menus/SpinWheel.json", spin_wheel_prefab())
    write("assets/Resources/Prefabs/Menus/FreeCoins.json", free_coins_prefab())
    write("assets/Resources/Prefabs/Rewards/Coin.json", coin_prefab())
    write("assets/Resources/Prefabs/Rewards/CoinSpot.json", coin_spot_prefab())


if __name__ == "__main__":
    main()
