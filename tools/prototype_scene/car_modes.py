"""The car modes' part of the gameplay scene (Chaser, Level mode, Survival), written by
generate_prototype.py: the roaming tornado with its zones, the navigation mesh it roams, the
car modes' ModesManager and warning popup, the computer cars, the hazards of each level and the
prefabs the hazards spawn (wandering tornadoes, stones).

Everything here takes the generator's helpers as `g`, so the ids stay unique across the scene.
"""

import json
import os

PREFABS = os.path.join("assets", "Resources", "Prefabs", "CarModes")

# Zone radii of the roaming tornado. The band the score counts in is 20..60 units (code); the
# zones are the touch volumes: the dead zone throws the car and costs health, entering the
# perfect zone sends the tornado back to roaming; the warning ring is shown in Survival only.
# A hunting tornado backs off from within 10 units of the car, so the dead zone reaches past
# that, or a car that stands still would never be hit.
DEAD_ZONE, PERFECT_ZONE, WARNING_RING = 12.0, 18.0, 60.0

# The roaming area: the ground is 400 x 400; the tornado and the cars keep inside 360 x 360.
AREA = 360

# Layers: the wandering tornadoes sense the player's car on its own layer.
PLAYER_CAR_LAYER = 8


def disc(g, name, radius, color):
    return g.mesh(name, g.CYLINDER, color, (0, 0.05, 0), (2 * radius, 0.05, 2 * radius), None,
                  "Transparent")


def zone(g, name, tag, radius, color, trigger=True):
    comps = []
    if trigger:
        comps = [g.comp("SphereCollider", radius=radius, isTrigger=True, center=[0, 1, 0]),
                 g.comp("GameObjectEx", radius=radius, width=0.25, mat="", radius2=radius)]
    return g.obj(name, comps, [disc(g, "Disc", radius, color)], tag=tag)


def funnel(g, base, rings=6, scale=1.0):
    return [g.mesh("Funnel", g.CONE, base + "b0", (0, (1.2 + i * 2.2) * scale, 0),
                   ((2 + i * 1.6) * scale, 2.4 * scale, (2 + i * 1.6) * scale), (180, 0, 0),
                   "Transparent") for i in range(rings)]


def roaming_tornado(g, pos):
    """The tornado the computer drives in every car mode."""
    children = funnel(g, "#5a6470") + [
        zone(g, "WarningZone", "Warning Zone", WARNING_RING, "#f2a93b30", trigger=False),
        zone(g, "PerfectZone", "Perfect Zone", PERFECT_ZONE, "#3bb27340"),
        zone(g, "DeadZone", "Dead Zone", DEAD_ZONE, "#e0524a60"),
    ]
    # The throw pulls inward up to just past the dead zone's edge, so a thrown car lands near.
    return g.obj("RoamingRerizor", [g.comp("GameModeOnRerizorBehaviour", radius=DEAD_ZONE + 2),
                                    g.comp("RerizorBehaviour")], children, tag="Rerizor",
                 pos=pos)


def navigation(g):
    """The walkable floor the roaming and wandering tornadoes move on, baked at scene start."""
    return g.obj("Navigation", [g.comp("NavMeshSurface", useWalkableArea=True,
                                       areaCenter=[0, 2, 0], areaSize=[AREA, 4, AREA],
                                       settings={"agentRadius": 1.0, "agentHeight": 2.0,
                                                 "agentMaxClimb": 0.4, "agentMaxSlope": 45,
                                                 "cellSize": 1.0})])


def boundary(g, half=196, height=6):
    """Walls round the ground, so that nothing thrown or driven falls off the world."""
    walls = []
    for name, pos, size in (("North", (0, height / 2, half), (2 * half + 2, height, 2)),
                            ("South", (0, height / 2, -half), (2 * half + 2, height, 2)),
                            ("East", (half, height / 2, 0), (2, height, 2 * half + 2)),
                            ("West", (-half, height / 2, 0), (2, height, 2 * half + 2))):
        walls.append(g.obj(name + "Wall", [g.comp("BoxCollider", size=list(size))], pos=pos))
    return g.obj("Boundary", [], walls)


def alert_popup(g):
    """The shared warning shown while a wandering tornado senses the player."""
    popup = g.obj("AlertPopup", [g.rect((0.5, 1), (0, -260), (460, 72), (0.5, 1)),
                                 g.image("#c0392be0", g.ROUNDED, 22)], active=False)
    popup["children"].append(g.obj("Edge", [g.stretch(), g.image("#ffffff30", g.ROUNDED, 22),
                                            g.comp("IndicatorBlink")]))
    popup["children"].append(g.label("Label", "A tornado is near!", 32, (0.5, 0.5), (0, 0),
                                     (440, 64), True))
    return popup


def modes_manager(g, popup):
    return g.obj("CarModesManager", [g.comp("ModesManager", AlertPopup=g.ref(popup),
                                            RampageObjectivesCount=0),
                                     g.comp("DetectionManager")])


# ---- prefabs ------------------------------------------------------------------------------


def write_prefab(root, name):
    path = os.path.join(g_root, PREFABS, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"root": root}, f, indent=1)
        f.write("\n")


g_root = "."


def prefabs(g, root):
    """Writes the templates the hazards spawn; returns their resource paths."""
    global g_root
    g_root = root
    hit = g.obj("HitEffect", [g.comp("ParticleSystem", startSize=2.0, startColor="#9aa3ad",
                                     startLifetime=1.2, startSpeed=10, emissionRate=0,
                                     shapeRadius=3.0, shape=0, gravityModifier=0.4,
                                     playOnAwake=True, looping=False, duration=0.3,
                                     maxParticles=60)])
    write_prefab(hit, "HitEffect")
    # A wandering tornado: a trigger that loses the level on touch, an off-screen indicator.
    wanderer = g.obj("WanderingRerizor", [
        g.comp("SphereCollider", radius=4.0, isTrigger=True, center=[0, 2, 0]),
        g.comp("RerizorHitPlayer", HitEffect={"prefab": "Prefabs/CarModes/HitEffect"},
               detectionRadius=45.0, playerLayer=1 << PLAYER_CAR_LAYER),
        g.comp("OffScreenIndicator", style="tornado")],
        funnel(g, "#6b5a70", 5, 0.8))
    write_prefab(wanderer, "WanderingRerizor")
    stone = g.obj("Stone", [g.comp("SphereCollider", radius=0.6),
                            g.comp("Rigidbody", mass=40),
                            g.comp("StoneBehaviour")],
                  [g.mesh("Rock", g.SPHERE, "#7d7468", (0, 0, 0), (1.2, 1.0, 1.1))],
                  tag="stones")
    write_prefab(stone, "Stone")
    return {"wanderer": "Prefabs/CarModes/WanderingRerizor", "stone": "Prefabs/CarModes/Stone"}


# ---- hazards of a level -------------------------------------------------------------------


def spawner(g, paths, points):
    """Two or three wandering tornadoes that roam `points`; their touch loses the level."""
    holder = g.obj("SpawnPoints", [], [g.obj("Point", pos=p) for p in points])
    return g.obj("RerizorSpawner", [g.comp("RerizorSpawner", spawnRerizorPos=g.ref(holder),
                                           rerizorPrefab={"prefab": paths["wanderer"]},
                                           pauseDuration=3.0, spawnTimer=2.0,
                                           UIRenderer="tornado")], [holder])


def stone_rain(g, paths, pos, spread=6):
    """Stones falling around `pos`, and a tornado that whirls those that come near it."""
    rain = g.obj("StoneRain", [g.comp("StonesSpawner", _stones={"prefab": paths["stone"]},
                                      _spawningDistance=spread, _spawningDelayTime=0.2)],
                 pos=pos)
    whirl = g.obj("StoneWhirl", [g.comp("SphereCollider", radius=10.0, isTrigger=True,
                                        center=[0, 4, 0]),
                                 g.comp("TornedoBehaviourScript", maxSpeed=9.0,
                                        radiusToRemoveObject=6.0),
                                 g.comp("Rerizor_AI")],
                  funnel(g, "#8a7f70", 4, 0.6), pos=(pos[0] + 4, 0, pos[2] + 4))
    return [rain, whirl]


MUD_CELLS = 16


def mud_field(g, pos=(-110, 0.02, -110), size=60):
    """A muddy field: a flat terrain whose splat map has a round patch of mud in its middle."""
    weights = []
    centre, r = (MUD_CELLS - 1) / 2.0, MUD_CELLS * 0.36
    for y in range(MUD_CELLS):
        for x in range(MUD_CELLS):
            muddy = (x - centre) ** 2 + (y - centre) ** 2 <= r * r
            weights += [0.0, 1.0] if muddy else [1.0, 0.0]
    data = {"size": [size, 1, size], "alphamapWidth": MUD_CELLS, "alphamapHeight": MUD_CELLS,
            "terrainLayers": [{"name": "Grass_TerrainLayer"}, {"name": "Muddy_TerrainLayer"}],
            "alphamaps": weights}
    patch = 2 * r * size / MUD_CELLS
    return g.obj("MudField", [g.comp("Terrain", terrainData=data),
                              g.comp("TerrainCollider", width=2, length=2, size=[size, 1, size],
                                     heights=[0, 0, 0, 0])],
                 [g.mesh("Mud", g.CYLINDER, "#6b4f32", (size / 2, 0.03, size / 2),
                         (patch, 0.02, patch))],
                 pos=pos)


def car_parts(g, field):
    """What every player car carries in the car modes: the stuck-car reset and the mud probe."""
    return [g.comp("CarUpright"), g.comp("MudDetection", terrain=g.ref(field))]


def indicator_renderer(g):
    return g.obj("OffScreenIndicators", [g.stretch(), g.comp("OffScreenIndicatorRenderer")])


# The mode levels' clocks (minutes, seconds) and hazards. Survival lasts long enough for the
# hunting tornado to wreck a car that stands still (about 27 s a hit, ten hits), and has two
# spawners (four to six wandering tornadoes): with one, a car kept away from the hunter
# survived nineteen runs in twenty.
# Tuned with scripts/car-modes-bot.sh so that the bot wins 60-90 % of its runs: it fills the
# Chaser target in 40-55 s and the first level's bar in 20-40 s.
CHASER_TIME = (0, 47)
SURVIVAL_TIME = (5, 0)
MODE_HAZARDS = {"chaser": ("spawner",), "survival": ("spawner", "spawner")}


def mode_hazards(g, paths, mode):
    return hazards(g, paths, MODE_HAZARDS.get(mode, ()))


# Hazards by level number: what each numbered level adds to the roaming tornado.
LEVEL_HAZARDS = {
    1: (), 2: (), 3: ("stones",), 4: (), 5: ("spawner",), 6: ("stones",),
    7: (), 8: ("spawner",), 9: ("stones",), 10: ("spawner", "stones"),
}

SPAWN_POINTS = [(-120, 0, 120), (120, 0, 120), (120, 0, -120), (-120, 0, -120), (0, 0, 150)]


def level_time(number):
    """The clock of numbered level `number` (minutes, seconds): the bar takes about 17 s in the
    band, and each level gives a little more time for the hazards it adds."""
    total = 28 + 3 * (number - 1)
    return total // 60, total % 60


def level_hazards(g, paths, number):
    return hazards(g, paths, LEVEL_HAZARDS.get(number, ()))


def hazards(g, paths, names):
    kids = []
    for hazard in names:
        if hazard == "spawner":
            kids.append(spawner(g, paths, SPAWN_POINTS))
        elif hazard == "stones":
            kids += stone_rain(g, paths, (40, 0, -40))
    return kids


def car_controls(g):
    """The on-screen driving controls: steering arrows bottom left, brake and gas pedals and
    the boost button bottom right; a canvas of its own inside the car modes' part of the scene,
    so that it shows only there."""
    idle = "#ffffff73"

    def pad(name, label, anchor, pos, size, font=34):
        o = g.obj(name, [g.rect(anchor, pos, size), g.image(idle, g.ROUNDED, 24)])
        o["children"].append(g.label("Label", label, font, (0.5, 0.5), (0, 0), size, True,
                                     g.WHITE, g.MIDDLE_CENTER, 2.0))
        return o

    left = pad("LeftArrow", "\u25c0", (0, 0), (110, 110), (130, 130), 48)
    right = pad("RightArrow", "\u25b6", (0, 0), (262, 110), (130, 130), 48)
    gas = pad("GasPedal", "GAS", (1, 0), (-100, 125), (130, 180), 28)
    brake = pad("BrakePedal", "BRAKE", (1, 0), (-252, 105), (130, 140), 26)
    boost = pad("BoostButton", "BOOST", (1, 0), (-100, 300), (130, 90), 26)
    return g.obj("CarControls", [g.comp("Canvas", referenceResolution=[1280, 720],
                                        matchWidthOrHeight=0.5, sortOrder=-1),
                                 g.comp("CarTouchControls", leftArrow=g.ref(left),
                                        rightArrow=g.ref(right), brakePedal=g.ref(brake),
                                        gasPedal=g.ref(gas), boostButton=g.ref(boost))],
                 [left, right, brake, gas, boost])
