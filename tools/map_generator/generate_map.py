#!/usr/bin/env python3
"""Writes the Rampage map and the prefabs of its props, effects, tornado and display.

The output is committed under assets/Resources/Prefabs/ (Props/, Rampage/, Map/). The layout
comes from a fixed seed, so running the tool again gives the same files byte for byte:

    python3 tools/map_generator/generate_map.py [--out assets/Resources] [--seed 20261223]

Meshes are unit primitives (box, plane, cylinder, cone, sphere) scaled by their objects; the
look follows docs of the project's art direction: flat colours, one kind of shape per prop.
"""

import argparse
import json
import math
import os
import random

# Mesh kinds of the renderer, by number.
BOX, PLANE, CYLINDER, CONE, SPHERE, CAPSULE = 0, 1, 2, 3, 4, 5

GRASS = "#7cc35a"
GRASS_DARK = "#5fa544"
SAND = "#e8c98a"
SAND_DARK = "#d4b070"
WOOD = "#b07a4a"
WOOD_DARK = "#8a5a32"
WALL = "#efe3c8"
ROOF = "#c8503c"
DOOR = "#4a3426"
WHITE = "#f4f4f4"
GLASS = "#2d3440"
TYRE = "#1e1e1e"
CAR_COLOURS = ["#e84a3c", "#2f80ed", "#f2c94c", "#27ae60", "#9b51e0", "#f2994a"]
CRATE_RED = "#d8322a"
# The funnel: storm greys dark enough to stand out from the meadow and from the pale sky.
FUNNEL = "#3c444fee"
FUNNEL_DARK = "#2e353ef2"
PULL_RING = "#2b2f36c0"

HALF = 190.0  # the playable square is [-HALF, HALF] on x and z

# How many props the map holds: the balance of the level with its clock (a level's objectives
# draw up to 79 fences and 29 of each other kind, so each count leaves a few spare).
COUNTS = {"fence runs": 24, "huts": 46, "parked cars": 18, "windmills": 34}


class Doc:
    """One prefab document: objects with ids local to the file."""

    def __init__(self):
        self.next_id = 1

    def obj(self, name, tag="Untagged", layer=0, active=True, pos=(0, 0, 0), rot=(0, 0, 0),
            scale=(1, 1, 1), components=None, children=None):
        o = {"id": self.next_id, "name": name, "tag": tag, "layer": layer, "active": active,
             "position": [round(v, 3) for v in pos], "rotation": [round(v, 3) for v in rot],
             "scale": [round(v, 3) for v in scale], "components": components or [],
             "children": children or []}
        self.next_id += 1
        return o

    def instance(self, prefab, name, pos=(0, 0, 0), rot=(0, 0, 0), active=True):
        o = {"prefab": prefab, "id": self.next_id, "name": name, "active": active,
             "position": [round(v, 3) for v in pos], "rotation": [round(v, 3) for v in rot]}
        self.next_id += 1
        return o


def comp(type_, **fields):
    return {"type": type_, "enabled": True, "fields": fields}


def ref(o, path=None):
    r = {"ref": o["id"]}
    if path:
        r["path"] = path
    return r


def mesh(kind, colour, material=""):
    fields = {"mesh": kind, "color": colour}
    if material:
        fields["material"] = material
    return comp("MeshRenderer", **fields)


def part(doc, name, kind, colour, pos, scale, rot=(0, 0, 0), material=""):
    return doc.obj(name, pos=pos, rot=rot, scale=scale, components=[mesh(kind, colour, material)])


def chunk(doc, name, kind, colour, pos, scale, rot=(0, 0, 0)):
    """A broken piece: hidden until the prop breaks, then a light body that flies off."""
    return doc.obj(name, active=False, pos=pos, rot=rot, scale=scale, components=[
        mesh(kind, colour),
        comp("BoxCollider", size=[1, 1, 1]),
        comp("Rigidbody", mass=0.25, drag=0.2, angularDrag=0.05),
    ])


def prop_root(doc, name, tag, prop_type, size, centre, parts, chunks, mass, sound, extra=None,
              upright=False, big=True, energy=False):
    body = {"mass": mass, "drag": 0.5, "angularDrag": 0.5}
    if upright:
        body["constraints"] = 16 | 64  # pulled about, but never tipped over
    comps = [
        comp("BoxCollider", size=list(size), center=list(centre)),
        comp("Rigidbody", **body),
        comp("AudioSource", clip=sound, playOnAwake=False, volume=0.8),
        comp("PropIndex", propType=prop_type),
        # A big prop's break shakes the camera a little; a fence's does not.
        comp("destruction", Chunks=[ref(c) for c in chunks], HidingObjs=[ref(p) for p in parts],
             shakesCamera=big, givesEnergy=energy),
    ] + (extra or [])
    return doc.obj(name, tag=tag, components=comps, children=parts + chunks)


def fence_prefab():
    d = Doc()
    parts = [
        part(d, "PostL", BOX, WOOD_DARK, (-1.9, 0.8, 0), (0.3, 1.6, 0.3)),
        part(d, "PostR", BOX, WOOD_DARK, (1.9, 0.8, 0), (0.3, 1.6, 0.3)),
        part(d, "RailTop", BOX, WOOD, (0, 1.25, 0), (4.0, 0.22, 0.14)),
        part(d, "RailLow", BOX, WOOD, (0, 0.6, 0), (4.0, 0.22, 0.14)),
    ]
    chunks = [
        chunk(d, "Chunk0", BOX, WOOD_DARK, (-1.9, 0.8, 0), (0.3, 1.6, 0.3), (0, 20, 0)),
        chunk(d, "Chunk1", BOX, WOOD_DARK, (1.9, 0.8, 0), (0.3, 1.6, 0.3), (0, -30, 0)),
        chunk(d, "Chunk2", BOX, WOOD, (-1, 1.25, 0), (2.0, 0.22, 0.14), (0, 160, 0)),
        chunk(d, "Chunk3", BOX, WOOD, (1, 1.25, 0), (2.0, 0.22, 0.14), (0, 200, 0)),
        chunk(d, "Chunk4", BOX, WOOD, (0, 0.6, 0), (4.0, 0.22, 0.14), (0, 90, 0)),
    ]
    root = prop_root(d, "Fence", "Fence", 3, (4.2, 1.6, 0.4), (0, 0.8, 0), parts, chunks, 4,
                     "Hit", big=False)
    return {"root": root}


def hut_prefab():
    d = Doc()
    parts = [
        part(d, "Walls", BOX, WALL, (0, 1.75, 0), (5, 3.5, 5)),
        part(d, "Roof", CONE, ROOF, (0, 4.6, 0), (7.4, 2.2, 7.4), (0, 45, 0)),
        part(d, "Door", BOX, DOOR, (0, 1.0, 2.52), (1.2, 2.0, 0.08)),
        part(d, "Window", BOX, GLASS, (1.6, 2.2, 2.52), (0.9, 0.9, 0.08)),
    ]
    chunks = [
        chunk(d, "Chunk0", BOX, WALL, (-1.3, 1.0, 1.3), (2.4, 2.0, 0.4), (0, 0, 0)),
        chunk(d, "Chunk1", BOX, WALL, (1.3, 1.0, -1.3), (2.4, 2.0, 0.4), (0, 180, 0)),
        chunk(d, "Chunk2", BOX, WALL, (1.3, 2.6, 1.3), (0.4, 1.6, 2.4), (0, 90, 0)),
        chunk(d, "Chunk3", BOX, WALL, (-1.3, 2.6, -1.3), (0.4, 1.6, 2.4), (0, 270, 0)),
        chunk(d, "Chunk4", BOX, ROOF, (-1.5, 4.4, 0), (3.2, 0.4, 3.6), (0, 0, 25)),
        chunk(d, "Chunk5", BOX, ROOF, (1.5, 4.4, 0), (3.2, 0.4, 3.6), (0, 180, -25)),
        chunk(d, "Chunk6", BOX, DOOR, (0, 1.0, 2.5), (1.2, 2.0, 0.1), (0, 0, 0)),
    ]
    root = prop_root(d, "Hut", "Destructable", 2, (5, 3.5, 5), (0, 1.75, 0), parts, chunks, 30,
                     "Crunch", upright=True)
    return {"root": root}


def car_parts(d, colour):
    return [
        part(d, "Body", BOX, colour, (0, 0.75, 0), (2.0, 0.8, 4.2)),
        part(d, "Cabin", BOX, GLASS, (0, 1.45, -0.3), (1.7, 0.7, 2.1)),
        part(d, "WheelFL", CYLINDER, TYRE, (-1.0, 0.4, 1.35), (0.8, 0.3, 0.8), (0, 0, 90)),
        part(d, "WheelFR", CYLINDER, TYRE, (1.0, 0.4, 1.35), (0.8, 0.3, 0.8), (0, 0, 90)),
        part(d, "WheelBL", CYLINDER, TYRE, (-1.0, 0.4, -1.35), (0.8, 0.3, 0.8), (0, 0, 90)),
        part(d, "WheelBR", CYLINDER, TYRE, (1.0, 0.4, -1.35), (0.8, 0.3, 0.8), (0, 0, 90)),
    ]


def car_chunks(d, colour):
    return [
        chunk(d, "Chunk0", BOX, colour, (0, 0.75, 1.05), (2.0, 0.8, 2.1)),
        chunk(d, "Chunk1", BOX, colour, (0, 0.75, -1.05), (2.0, 0.8, 2.1), (0, 180, 0)),
        chunk(d, "Chunk2", BOX, GLASS, (0, 1.45, -0.3), (1.7, 0.7, 2.1), (0, 90, 0)),
        chunk(d, "Chunk3", CYLINDER, TYRE, (-1.0, 0.4, 1.35), (0.8, 0.3, 0.8), (0, 0, 90)),
        chunk(d, "Chunk4", CYLINDER, TYRE, (1.0, 0.4, -1.35), (0.8, 0.3, 0.8), (0, 0, 90)),
    ]


def parked_car_prefab(colour, name):
    d = Doc()
    parts = car_parts(d, colour)
    chunks = car_chunks(d, colour)
    # Parked cars and windmills fill the energy bar too, not only the cars on the road.
    root = prop_root(d, name, "Destructable", 0, (2.0, 1.6, 4.2), (0, 0.8, 0), parts, chunks, 20,
                     "Crunch", energy=True)
    return {"root": root}


def windmill_prefab():
    d = Doc()
    blades = [
        part(d, "Blade%d" % i, BOX, WHITE, (0, 0, 0), (0.6, 7.0, 0.12), (0, 0, i * 90 + 45))
        for i in range(2)
    ]
    rotor = d.obj("Rotor", pos=(0, 10.2, 1.05), components=[comp("rotate", rotationSpeed=1.5)],
                  children=blades + [part(d, "Hub", SPHERE, "#cccccc", (0, 0, 0), (0.9, 0.9, 0.9))])
    parts = [
        part(d, "Tower", CYLINDER, WHITE, (0, 5, 0), (1.8, 10, 1.8)),
        part(d, "Cap", CONE, ROOF, (0, 10.9, 0), (2.4, 1.6, 2.4)),
        part(d, "Base", BOX, "#b9b9b9", (0, 0.4, 0), (2.8, 0.8, 2.8)),
        rotor,
    ]
    chunks = [
        chunk(d, "Chunk0", CYLINDER, WHITE, (0, 1.7, 0), (1.8, 3.3, 1.8)),
        chunk(d, "Chunk1", CYLINDER, WHITE, (0, 5.0, 0), (1.8, 3.3, 1.8), (0, 40, 0)),
        chunk(d, "Chunk2", CYLINDER, WHITE, (0, 8.3, 0), (1.8, 3.3, 1.8), (0, 80, 0)),
        chunk(d, "Chunk3", BOX, WHITE, (0, 12.0, 1.1), (0.6, 3.5, 0.12), (0, 0, 15)),
        chunk(d, "Chunk4", BOX, WHITE, (0, 8.5, 1.1), (0.6, 3.5, 0.12), (0, 0, -15)),
        chunk(d, "Chunk5", BOX, WHITE, (1.8, 10.2, 1.1), (3.5, 0.6, 0.12), (0, 0, 10)),
        chunk(d, "Chunk6", CONE, ROOF, (0, 10.9, 0), (2.4, 1.6, 2.4), (0, 0, 30)),
    ]
    root = prop_root(d, "Windmill", "Destructable", 1, (2.8, 11.5, 2.8), (0, 5.75, 0), parts,
                     chunks, 60, "Crunch", upright=True, energy=True)
    return {"root": root}


def hazard_box_prefab():
    d = Doc()
    fx = d.obj("DestructionFX", active=False, components=[
        comp("ParticleSystem", startSize=0.8, startColor=CRATE_RED, startLifetime=0.9,
             startSpeed=9, emissionRate=0, shapeRadius=1.2, shape=0, gravityModifier=1.2,
             playOnAwake=True, looping=False, duration=0.3, maxParticles=40)])
    stripes = [
        part(d, "Crate", BOX, WHITE, (0, 1.25, 0), (2.5, 2.5, 2.5)),
        part(d, "StripeA", BOX, CRATE_RED, (0, 1.25, 0), (2.56, 0.5, 2.56)),
        part(d, "StripeB", BOX, CRATE_RED, (0, 2.3, 0), (2.56, 0.4, 2.56)),
        part(d, "StripeC", BOX, CRATE_RED, (0, 0.2, 0), (2.56, 0.4, 2.56)),
        part(d, "Cross", BOX, CRATE_RED, (0, 1.25, 0), (0.5, 2.56, 2.56)),
    ]
    root = d.obj("HazardBox", tag="Untagged", components=[
        comp("BoxCollider", size=[2.5, 2.5, 2.5], center=[0, 1.25, 0]),
        comp("Rigidbody", mass=10, isKinematic=True, useGravity=False),
        comp("ParticleBoxesHit", ShatterdBoxPrefab={"prefab": "Prefabs/Props/ShatteredBox"},
             DestructionFX=ref(fx), destructionTime=1.5),
    ], children=stripes + [fx])
    return {"root": root}


def shattered_box_prefab():
    d = Doc()
    pieces = []
    rng = random.Random(5)
    for i in range(8):
        colour = CRATE_RED if i % 2 else WHITE
        x, y, z = (i % 2) - 0.5, ((i // 2) % 2) + 0.5, (i // 4) - 0.5
        pieces.append(d.obj("Piece%d" % i, pos=(x * 1.2, y * 1.2, z * 1.2),
                            rot=(rng.randint(0, 90), rng.randint(0, 90), 0),
                            scale=(1.2, 1.2, 1.2), components=[
                                mesh(BOX, colour), comp("BoxCollider", size=[1, 1, 1]),
                                comp("Rigidbody", mass=0.5)]))
    return {"root": d.obj("ShatteredBox", children=pieces)}


def particles(colour, size, life, speed, rate, radius, looping=True, gravity=0.0, shape=0,
              max_particles=60, duration=1.0):
    return comp("ParticleSystem", startSize=size, startColor=colour, startLifetime=life,
                startSpeed=speed, emissionRate=rate, shapeRadius=radius, shape=shape,
                gravityModifier=gravity, playOnAwake=True, looping=looping, duration=duration,
                maxParticles=max_particles)


def effect_prefab(name, colour, size, speed, count, billboard=True):
    d = Doc()
    comps = [particles(colour, size, 0.8, speed, 0, 1.0, looping=False, gravity=0.6,
                       max_particles=count, duration=0.2)]
    if billboard:
        comps.append(comp("LookAtCamera"))
    return {"root": d.obj(name, components=comps)}


def energy_icon_prefab():
    d = Doc()
    bolt = [part(d, "Glow", SPHERE, "#ffe14d", (0, 0, 0), (1.6, 1.6, 1.6), material="Unlit"),
            part(d, "Bolt", BOX, "#ff9f1c", (0, 0, 0), (0.5, 1.4, 0.2), (0, 0, 20), "Unlit")]
    return {"root": d.obj("EnergyIcon", components=[comp("LookAtCamera")], children=bolt)}


def debris_swirl_prefab():
    d = Doc()
    rng = random.Random(11)
    bits = []
    for i in range(10):
        a = i / 10 * 2 * math.pi
        r = 5.5 + rng.random() * 2.0
        colour = [WOOD, "#7d7d7d", WOOD_DARK, "#a0a0a0"][i % 4]
        bits.append(part(d, "Bit%d" % i, BOX, colour,
                         (math.cos(a) * r, 1.5 + i * 0.9, math.sin(a) * r),
                         (0.5 + rng.random() * 0.6, 0.3, 0.4 + rng.random() * 0.5),
                         (rng.randint(0, 180), rng.randint(0, 180), 0)))
    return {"root": d.obj("DebrisSwirl", components=[comp("RotateCar", rotateSpeed=7)],
                          children=bits)}


def speed_lines_prefab():
    d = Doc()
    return {"root": d.obj("SpeedLinesFX", components=[
        particles("#ffffffaa", 0.35, 0.4, 28, 60, 6, shape=1, max_particles=60)])}


def boost_prefab():
    d = Doc()
    return {"root": d.obj("BoostParticles", components=[
        particles("#5ad1ff", 0.9, 0.6, 6, 50, 3, max_particles=60)])}


def rerizor_prefab():
    """The player's tornado: mover at the root, speed lines at child 0, the growing visual at
    child 1 with the player trigger, the pull volume, the funnel and the dust whirl."""
    d = Doc()
    speed_lines = d.obj("SpeedLines", tag="SpeedLines", pos=(0, 4, 0))
    funnel = []
    for i in range(7):
        w = 2.6 + i * 1.7
        funnel.append(d.obj("Funnel%d" % i, pos=(0, 1.0 + i * 2.0, 0), rot=(180, i * 25, 0),
                            scale=(w, 2.6, w),
                            components=[mesh(CONE, FUNNEL_DARK if i % 2 else FUNNEL,
                                             "Transparent"),
                                        comp("RotateCar", rotateSpeed=4 + i)]))
    whirl = d.obj("Whirl", tag="RerizorWhirl", pos=(0, 0.5, 0), components=[
        particles("#c8b89a99", 1.4, 1.2, 5, 40, 5, max_particles=60)])
    trigger = d.obj("PlayerTrigger", tag="Player", layer=14, pos=(0, 3, 0), components=[
        comp("SphereCollider", isTrigger=True, radius=6),
        comp("DestructionSound", collisionCooldown=0.5),
    ])
    volume = d.obj("PullVolume", tag="Untagged", layer=14, pos=(0, 3, 0), components=[
        comp("SphereCollider", isTrigger=True, radius=9),
        comp("GameObjectEx", depriPrefab={"prefab": "Prefabs/Rampage/DebrisSwirl"}, radius=7,
             width=0.6, mat="Transparent", twirlForce=100, forceStrength=5, radius2=5,
             liftForce=15),
    ])
    visual = d.obj("Visual", scale=(0.5, 0.5, 0.5), children=[trigger, volume, whirl] + funnel)
    # The pull ring on the ground at the tornado's foot, as wide as the pull volume reaches.
    pull_ring = d.obj("PullRing", pos=(0, -1.9, 0), components=[
        ring_line(PULL_RING, 0.45), comp("PullRing", volume=ref(volume))])
    root = d.obj("Rerizor", tag="Untagged", layer=14, pos=(0, 2, 0), components=[
        comp("CharacterController", height=4, radius=1.5, stepOffset=0.6),
        comp("RerizorController", moveSpeed=40, rotationSpeed=100, distance=100, gravity=9.8),
        comp("AudioSource", clip="Whoosh", loop=True, playOnAwake=True, volume=0.35),
        comp("BoundedObject", xMin=-HALF + 4, xMax=HALF - 4, zMin=-HALF + 4, zMax=HALF - 4),
    ], children=[speed_lines, visual, pull_ring])
    return {"root": root}


def ring_line(colour, width, segments=72):
    """A closed flat loop of unit radius in its object's space (the object's scale sizes it)."""
    points = [[round(math.sin(i / segments * 2 * math.pi), 4), 0,
               round(math.cos(i / segments * 2 * math.pi), 4)] for i in range(segments)]
    return comp("LineRenderer", positions=points, startWidth=width, endWidth=width, loop=True,
                useWorldSpace=False, color=colour, material="Transparent")


def growth_burst_prefab():
    """The growth burst at the tornado's foot: a ring wave, a puff of green sparks and a rising
    sound; it removes itself when the ring has spread."""
    d = Doc()
    sparks = d.obj("Sparks", pos=(0, 0, 0), components=[
        particles("#b8f59a", 0.7, 0.8, 14, 0, 2.0, looping=False, gravity=0.3, shape=1,
                  max_particles=40, duration=0.15)])
    ring = d.obj("GrowthBurst", components=[
        ring_line("#fff6c8e6", 0.8), comp("RingWave", startRadius=3, endRadius=26, life=1.0),
        comp("AudioSource", clip="UpgradeSound", playOnAwake=True, volume=0.7)],
        children=[sparks])
    for p in ring["components"][0]["fields"]["positions"]:
        p[1] = -1.8  # on the ground: the tornado's root stands 2 above it
    return {"root": ring}


def ai_car_prefab():
    d = Doc()
    colour = CAR_COLOURS[1]
    parts = car_parts(d, colour)  # children 0..5; index 4 is a wheel hidden when smashed
    crash = d.obj("CrashSound", components=[comp("AudioSource", clip="Explosion",
                                                 playOnAwake=False)])
    root = d.obj("AiCar", tag="AI_Player", components=[
        comp("BoxCollider", size=[2.0, 1.0, 4.2], center=[0, 0.9, 0]),
        comp("Rigidbody", mass=800, drag=0.1, angularDrag=0.5),
        comp("CarController", maxSpeed=16, acceleration=6),
        comp("CarAIDriver", cruiseSpeed=12, cornerSpeed=6, reachDistance=6, loop=True),
        comp("GroundCheck"),
        # No off-screen arrow: ten roaming cars would crowd the screen's edges and the buttons
        # there at every growth level, the car level being only one of four.
        comp("OnTriggerEvent", adc=ref(crash)),
    ], children=parts + [crash])
    return {"root": root}


def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(anchor_min), anchorMax=list(anchor_max),
                anchoredPosition=list(pos), sizeDelta=list(size), pivot=list(pivot))


def text(value, size, colour="#ffffff", align=4, bold=True):
    return comp("Text", text=value, fontSize=size, bold=bold, color=colour, alignment=align,
                outlineColor="#000000cc", outlineWidth=2)


def image(colour, fill=1.0, shape=1, method=0):
    return comp("Image", color=colour, shape=shape, cornerRadius=10, fillMethod=method,
                fillAmount=fill)


# Drawn icons for the four prop kinds and the lock, made of the display's flat shapes on a
# 56 px grid (x right, y up from the centre); `prop_icon` scales them to its box.
ICON_PARTS = {
    "Fences": [((-18, -2), (6, 36), WOOD_DARK, 0), ((18, -2), (6, 36), WOOD_DARK, 0),
               ((0, 8), (50, 6), WOOD, 0), ((0, -8), (50, 6), WOOD, 0)],
    "Huts": [((0, -8), (36, 28), WALL, 0), ((0, 12), (48, 14), ROOF, 0),
             ((0, -14), (10, 16), DOOR, 0)],
    "Cars": [((0, -2), (48, 20), CAR_COLOURS[1], 1), ((2, 10), (26, 12), GLASS, 1),
             ((-14, -14), (13, 13), TYRE, 2), ((14, -14), (13, 13), TYRE, 2)],
    "Windmills": [((0, -10), (10, 32), WHITE, 0), ((0, 8), (46, 5), WHITE, 0),
                  ((0, 8), (5, 40), WHITE, 0), ((0, 8), (11, 11), "#9aa4ae", 2)],
    "Lock": [((0, -8), (30, 24), "#f2c94c", 1), ((-10, 8), (5, 16), "#d8dde3", 0),
             ((10, 8), (5, 16), "#d8dde3", 0), ((0, 16), (25, 5), "#d8dde3", 0),
             ((0, -8), (5, 9), "#3a3020", 0)],
}


def prop_icon(d, name, kind, box, pos=(0, 0), anchor=(0, 0.5), active=True):
    """A drawn icon of `kind` in a `box` px square."""
    k = box / 56.0
    parts = [d.obj("%s%d" % (kind, i), components=[
        rect((0.5, 0.5), (0.5, 0.5), (x * k, y * k), (w * k, h * k)), image(c, shape=shape)])
        for i, ((x, y), (w, h), c, shape) in enumerate(ICON_PARTS[kind])]
    return d.obj(name, active=active, components=[rect(anchor, anchor, pos, (box, box))],
                 children=parts)


def hud_prefab():
    """The Rampage display: objective board top left, growth bar and counters top right, the
    two sticks at the bottom corners. ModesManager sits on the root with its references."""
    d = Doc()
    top_left, top_right = (0, 1), (1, 1)
    # Objective board: the panel slides on its local x, -170 on screen and -700 off it.
    # One drawn icon per objective; the objective board shows the one named by its objective.
    obj_icon = d.obj("ObjectiveIcon", components=[rect((0, 0.5), (0, 0.5), (44, 0), (64, 64)),
                                                  image("#ffffff26", shape=2)],
                     children=[prop_icon(d, kind, kind, 56, (0, 0), (0.5, 0.5), kind == "Fences")
                               for kind in ("Fences", "Huts", "Cars", "Windmills")])
    obj_title = d.obj("ObjectiveTitle", components=[
        rect((0, 1), (1, 1), (40, -8), (-90, 34), (0.5, 1)), text("Fences", 26, align=3)])
    obj_text = d.obj("ObjectiveText", components=[
        rect((0, 0), (1, 0), (40, 8), (-90, 40), (0.5, 0)), text("0 / 0", 34, align=3)])
    obj_group = d.obj("ObjectiveGroup", components=[rect((0, 0), (1, 1), (0, 0), (0, 0))],
                      children=[obj_title, obj_text])
    obj_panel = d.obj("ObjectivePanel", pos=(-170, 0, 0), components=[
        rect(top_left, top_left, (190, -20), (320, 100), (0, 1)), image("#00000099"),
        comp("ObjectiveManager", objectives=[
            {"ObjectiveImg": "Fences", "objectiveName": "Fences", "currentCount": 0,
             "totalCount": 0},
            {"ObjectiveImg": "Huts", "objectiveName": "Huts", "currentCount": 0, "totalCount": 0},
            {"ObjectiveImg": "Cars", "objectiveName": "Cars", "currentCount": 0, "totalCount": 0},
            {"ObjectiveImg": "Windmills", "objectiveName": "Windmills", "currentCount": 0,
             "totalCount": 0}])],
        children=[obj_icon, obj_group])
    # Growth bar.
    growth_fill = d.obj("GrowthFill", components=[rect((0, 0), (1, 1), (0, 0), (-8, -8)),
                                                  image("#5ad16a", 0.5)])
    growth_txt = d.obj("GrowthText", components=[rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                                 text("Level: 1", 26)])
    # The level's own buttons (pause, settings) hold the top right corner: the growth bar and
    # the counters stack under the objective board on the left.
    growth_bar = d.obj("GrowthBar", components=[
        rect(top_left, top_left, (20, -130), (320, 44), (0, 1)), image("#000000aa")],
        children=[growth_fill, growth_txt])
    counters, labels, locks = [], {}, {}
    rows = [("Fences", "FenceTxt", None), ("Huts", "HutsTxt", "HutsLocked"),
            ("Cars", "CarsTxt", "CarsLocked"), ("Windmills", "WindMillsTxt", "WindMillsLocked")]
    for i, (name, label, lock) in enumerate(rows):
        swatch = prop_icon(d, name + "Icon", name, 38, (26, 0))
        value = d.obj(label, components=[rect((0, 0), (1, 1), (20, 0), (-50, 0)),
                                         text("0/0", 34, align=5)])
        kids = [swatch, value]
        if lock:
            overlay = d.obj(lock, components=[rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                              image("#202428f2")], children=[
                prop_icon(d, lock + "Icon", "Lock", 38, (26, 0)),
                d.obj(lock + "Label", components=[rect((0, 0), (1, 1), (30, 0), (-70, 0)),
                                                  text("locked", 24, "#ffffff", align=5)])])
            kids.append(overlay)
            locks[lock] = overlay
        row = d.obj(name + "Counter", components=[
            rect(top_left, top_left, (20, -184 - i * 52), (220, 46), (0, 1)),
            image("#00000080")], children=kids)
        labels[label] = value
        counters.append(row)
    alert = d.obj("AlertPopup", active=False, components=[
        rect((0.5, 0.5), (0.5, 0.5), (0, 160), (420, 70)), image("#c0392bdd"),
        text("A tornado is near!", 30)])
    rampage_ui = d.obj("RampageUI", components=[rect((0, 0), (1, 1), (0, 0), (0, 0))],
                       children=[obj_panel, growth_bar] + counters + [alert])
    move_stick = d.obj("MoveStick", components=[
        rect((0, 0), (0, 0), (150, 150), (170, 170)), comp("Joystick", deadZone=0.15, keys=1)])
    turn_stick = d.obj("TurnStick", components=[
        rect((1, 0), (1, 0), (-150, 150), (170, 170)), comp("Joystick", deadZone=0.15, keys=2)])
    controls = d.obj("RerizorControls", components=[rect((0, 0), (1, 1), (0, 0), (0, 0))],
                     children=[move_stick, turn_stick])
    modes = comp("ModesManager", CarsTxt=ref(labels["CarsTxt"]),
                 WindMillsTxt=ref(labels["WindMillsTxt"]), HutsTxt=ref(labels["HutsTxt"]),
                 FenceTxt=ref(labels["FenceTxt"]), RampageUIGameObject=ref(rampage_ui),
                 RampageObjectivesCount=4, growthImage=ref(growth_fill),
                 growthTxt=ref(growth_txt), AlertPopup=ref(alert),
                 HutsLocked=ref(locks["HutsLocked"]), CarsLocked=ref(locks["CarsLocked"]),
                 WindMillsLocked=ref(locks["WindMillsLocked"]),
                 PlayerDmgFX={"prefab": "Prefabs/Rampage/PlayerDmgFX"},
                 Objectives=ref(obj_panel), growthLevels=[0.5, 0.67, 0.83, 1.0])
    # The objective manager's text references are set once the ids exist.
    om = obj_panel["components"][2]["fields"]
    om["objectiveText"] = ref(obj_text)
    om["objectiveTitleTxt"] = ref(obj_title)
    om["objectiveImage"] = ref(obj_icon)
    modes["fields"]["GrowthBurstFX"] = {"prefab": "Prefabs/Rampage/GrowthBurst"}
    root = d.obj("RampageHUD", components=[
        comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5, sortOrder=-1),
        modes, comp("CountPopup", text="+1", life=0.8, fontSize=36, color="#ffe14d")],
        children=[rampage_ui, controls])
    modes["fields"]["CountPopups"] = ref(root)
    return {"root": root}


class Layout:
    """Places props on the ground with a minimum gap between any two."""

    def __init__(self, rng):
        self.rng = rng
        self.taken = []  # (x, z, radius)

    def free(self, x, z, r):
        if abs(x) > HALF - r or abs(z) > HALF - r or (abs(x) < 14 and abs(z) < 14):
            return False  # outside, or on the tornado's start
        return all((x - tx) ** 2 + (z - tz) ** 2 >= (r + tr) ** 2 for tx, tz, tr in self.taken)

    def take(self, x, z, r):
        self.taken.append((x, z, r))

    def place(self, r, area, tries=400):
        (x0, x1), (z0, z1) = area
        for _ in range(tries):
            x, z = self.rng.uniform(x0, x1), self.rng.uniform(z0, z1)
            if self.free(x, z, r):
                self.take(x, z, r)
                return x, z
        return None


def map_prefab(seed, tile=1):
    rng = random.Random(seed)
    d = Doc()
    lay = Layout(rng)
    children = []

    # Ground: one solid slab and the two looks the level switches between.
    ground_collider = d.obj("GroundCollider", pos=(0, -0.5, 0), components=[
        comp("BoxCollider", size=[2 * HALF + 60, 1, 2 * HALF + 60])])
    meadow_patches = [part(d, "Patch%d" % i, PLANE, GRASS_DARK,
                           (rng.uniform(-HALF, HALF), 0.02, rng.uniform(-HALF, HALF)),
                           (rng.uniform(20, 50), 1, rng.uniform(20, 50)), (0, rng.randint(0, 90), 0))
                      for i in range(14)]
    # The ground runs on far past the playable square: the fog closes the view before it ends.
    meadow = d.obj("MedowEnv", children=[part(d, "Grass", PLANE, GRASS, (0, 0, 0),
                                              (2 * HALF + 2400, 1, 2 * HALF + 2400))] + meadow_patches)
    dunes = [part(d, "Dune%d" % i, SPHERE, SAND_DARK,
                  (rng.uniform(-HALF - 40, HALF + 40), -1.5, rng.choice([-1, 1]) * (HALF + 25)),
                  (rng.uniform(30, 60), 8, rng.uniform(20, 40)))
             for i in range(10)]
    desert = d.obj("DesertEnv", active=False, children=[
        part(d, "Sand", PLANE, SAND, (0, 0, 0), (2 * HALF + 2400, 1, 2 * HALF + 2400))] + dunes)
    children += [ground_collider]
    environments = d.obj("Environments", children=[meadow, desert])

    props = []
    # Fences in runs of five segments across the middle band of the map.
    runs = 0
    while runs < COUNTS["fence runs"]:
        x, z = rng.uniform(-HALF + 20, HALF - 20), rng.uniform(-HALF + 20, HALF - 20)
        ang = rng.choice([0, 90, 45, 135])
        dx, dz = math.cos(math.radians(ang)) * 4.4, -math.sin(math.radians(ang)) * 4.4
        cells = [(x + dx * k, z + dz * k) for k in range(5)]
        if not all(lay.free(cx, cz, 3.0) for cx, cz in cells):
            continue
        for k, (cx, cz) in enumerate(cells):
            lay.take(cx, cz, 3.0)
            props.append(d.instance("Prefabs/Props/Fence", "Fence_%d_%d" % (runs, k),
                                    (cx, 0, cz), (0, ang, 0)))
        runs += 1

    def scatter(prefab, name, count, radius, areas):
        n = 0
        while n < count:
            spot = lay.place(radius, areas[n % len(areas)])
            if spot is None:
                continue
            props.append(d.instance(prefab, "%s_%d" % (name, n), (spot[0], 0, spot[1]),
                                    (0, rng.choice([0, 90, 180, 270]) + rng.uniform(-10, 10), 0)))
            n += 1

    inner = ((-120, 120), (-120, 120))
    quads = [((-HALF, -20), (-HALF, -20)), ((20, HALF), (-HALF, -20)),
             ((-HALF, -20), (20, HALF)), ((20, HALF), (20, HALF))]
    outer = [((-HALF, HALF), (130, HALF)), ((-HALF, HALF), (-HALF, -130)),
             ((130, HALF), (-HALF, HALF)), ((-HALF, -130), (-HALF, HALF))]
    scatter("Prefabs/Props/Hut", "Hut", COUNTS["huts"], 5.5, quads)
    parked = ["Prefabs/Props/Car%d" % i for i in range(len(CAR_COLOURS))]
    n = 0
    while n < COUNTS["parked cars"]:
        spot = lay.place(4.0, inner)
        if spot is None:
            continue
        props.append(d.instance(parked[n % len(parked)], "ParkedCar_%d" % n, (spot[0], 0, spot[1]),
                                (0, rng.uniform(0, 360), 0)))
        n += 1
    scatter("Prefabs/Props/Windmill", "Windmill", COUNTS["windmills"], 5.0, outer)
    # Benchmarks measure how the frame grows with the map: --tile N repeats the props in an
    # N x N grid of map-sized squares (the original one at the centre's corner, the ground
    # widened under all of them).
    span = 2 * HALF
    originals = list(props)
    for i in range(tile):
        for j in range(tile):
            if i == 0 and j == 0:
                continue
            for p in originals:
                q = dict(p, id=d.next_id, name="%s_tile%d_%d" % (p["name"], i, j))
                d.next_id += 1
                q["position"] = [round(p["position"][0] + i * span, 3), p["position"][1],
                                 round(p["position"][2] + j * span, 3)]
                props.append(q)
    if tile > 1:
        mid = (tile - 1) * span / 2
        ground_collider["position"] = [round(mid, 3), -0.5, round(mid, 3)]
        ground_collider["components"][0]["fields"]["size"] = [tile * span + 60, 1,
                                                              tile * span + 60]
    children.append(d.obj("Props", children=props))

    # Hazard boxes, apart from the props so that a careful driver can keep clear of them.
    boxes = []
    for i in range(14):
        spot = lay.place(9.0, ((-HALF + 10, HALF - 10), (-HALF + 10, HALF - 10)))
        if spot:
            boxes.append(d.instance("Prefabs/Props/HazardBox", "HazardBox_%d" % i,
                                    (spot[0], 0, spot[1]), (0, rng.uniform(0, 90), 0)))
    children.append(d.obj("HazardBoxes", children=boxes))

    # Car spawn places on a ring road, and the way points the computer cars follow.
    spawns, waypoints = [], []
    for i in range(12):
        a = i / 12 * 2 * math.pi
        spawns.append(d.obj("CarSpawn_%d" % i, pos=(math.cos(a) * 95, 0.5, math.sin(a) * 95),
                            rot=(0, -math.degrees(a), 0)))
    for i in range(24):
        a = i / 24 * 2 * math.pi
        waypoints.append(d.obj("Waypoint_%d" % i, pos=(math.cos(a) * 95, 0, math.sin(a) * 95)))
    road = [part(d, "Road_%d" % i, BOX, "#9a9488",
                 (math.cos((i + 0.5) / 24 * 2 * math.pi) * 95, 0.03,
                  math.sin((i + 0.5) / 24 * 2 * math.pi) * 95),
                 (7, 0.05, 2 * math.pi * 95 / 24 + 1), (0, -math.degrees((i + 0.5) / 24 * 2 * math.pi), 0))
            for i in range(24)]
    spawn_root = d.obj("CarSpawns", children=spawns)
    children += [spawn_root, d.obj("CarWaypoints", children=waypoints), d.obj("Road", children=road)]

    speed_lines = {"prefab": "Prefabs/Rampage/SpeedLinesFX"}
    handler = d.obj("RampageHandler", tag="RampageHandler", components=[
        comp("RampageModeHandler", boostParticles={"prefab": "Prefabs/Rampage/BoostParticles"},
             energyIconEffect={"prefab": "Prefabs/Rampage/EnergyIcon"},
             explosionParticleEffect={"prefab": "Prefabs/Rampage/Explosion"},
             carPrefab={"prefab": "Prefabs/Rampage/AiCar"},
             spawnLocations=[ref(s) for s in spawns], SpeedParticlesPrefab=speed_lines)])
    hut_sound = d.obj("HutDestroySound", tag="HutDestroySound", components=[
        comp("AudioSource", clip="Crunch", playOnAwake=False)])
    fence_sound = d.obj("FenceHitSound", tag="FenceHitSound", components=[
        comp("AudioSource", clip="Hit", playOnAwake=False, volume=0.7)])
    confetti = d.obj("Confetti", pos=(0, 12, 0), components=[
        particles("#ffd24a", 0.6, 2.0, 12, 0, 4, looping=False, gravity=0.8, max_particles=80,
                  duration=0.5)])
    confetti["components"][0]["fields"]["playOnAwake"] = False
    refs = d.obj("PlayerReferences", components=[comp("PlayerReferences",
                                                      ConfettiParticles=ref(confetti))],
                 children=[confetti])
    layers = d.obj("LayerRules", components=[comp("ignoreCollision", buildingLayer=13,
                                                  playerLayer=14)])
    sun = d.obj("Sun", pos=(0, 60, 0), rot=(50, 30, 0), components=[
        # Sun and sky light sum to about 1 on open ground, so the lit meadow keeps its own
        # colour (#7cc35a) instead of washing out.
        comp("Light", color="#fff1dc", intensity=0.8, ambientSkyColor="#5c6470",
             ambientGroundColor="#4a463e", fog=True, fogColor="#bfe6ff", fogDensity=0.006)])
    children += [handler, hut_sound, fence_sound, refs, layers]
    return {"root": d.obj("RampageMap", children=children)}, {"root": environments}, {"root": sun}


# The rig's offset from the tornado grows in proportion to the tornado's scale s (offset
# + s x (0, height, depth)), so the funnel keeps about the same size on screen at every growth
# level; the scale it follows is eased over about a second.
CAMERA_OFFSET = [0, 0, 0]
CAMERA_HEIGHT, CAMERA_DEPTH = 50.0, -60.0


def lightning_bolt(d):
    """A zig-zag bolt striking far ahead of the camera, hidden until the storm flashes."""
    rng = random.Random(7)
    segments, x, y = [], 0.0, 60.0
    for i in range(7):
        nx, ny = x + rng.uniform(-6, 6), y - 14
        mx, my = (x + nx) / 2, (y + ny) / 2
        length = math.hypot(nx - x, ny - y)
        tilt = math.degrees(math.atan2(nx - x, y - ny))
        segments.append(part(d, "Bolt%d" % i, BOX, "#fffbe0", (mx, my, 0), (0.9, length, 0.9),
                             (0, 0, tilt), "Unlit"))
        x, y = nx, ny
    return d.obj("LightningBolt", active=False, children=segments)


def camera_rig_prefab():
    d = Doc()
    cam = d.obj("MainCamera", tag="MainCamera", rot=(38, 0, 0), components=[
        # Far enough for the ground to fade into the fog before it ends, from the highest rig.
        comp("Camera", fieldOfView=55, nearClipPlane=0.5, farClipPlane=1500,
             backgroundColor="#bfe6ff"),
    ])
    bolt = lightning_bolt(d)
    storm = d.obj("Storm", pos=(-28, -25, 60), components=[
        comp("AudioSource", playOnAwake=False, volume=0.8),
        comp("Lightning", lightningOffMin=5, lightningOffMax=30, lightningOnMin=0.05,
             lightningOnMax=0.1, soundDelayMin=0.25, soundDelayMax=2, lightning=ref(bolt),
             Thunder=["Thunder"])], children=[bolt])
    root = d.obj("CameraRig", pos=(0, 25, -30), components=[
        comp("DynamicCameraFollow", offset=CAMERA_OFFSET, heightMultiplier=CAMERA_HEIGHT,
             depthMultiplier=CAMERA_DEPTH, scaleEase=0.35),
        # A small, short turn of the camera when a big prop breaks (a few pixels).
        comp("CameraShake", cameraTransform=ref(cam), shakeDuration=0.35, shakeStrength=0.3,
             vibrato=12, randomness=90)], children=[cam, storm])
    return {"root": root}


def write(out, path, doc):
    full = os.path.join(out, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=1, sort_keys=False)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "Resources"))
    ap.add_argument("--seed", type=int, default=20261223)
    ap.add_argument("--tile", type=int, default=1,
                    help="repeat the map's props in an N x N grid (for benchmarks)")
    args = ap.parse_args()
    out = os.path.normpath(args.out)
    write(out, "Prefabs/Props/Fence", fence_prefab())
    write(out, "Prefabs/Props/Hut", hut_prefab())
    write(out, "Prefabs/Props/Windmill", windmill_prefab())
    for i, c in enumerate(CAR_COLOURS):
        write(out, "Prefabs/Props/Car%d" % i, parked_car_prefab(c, "ParkedCar"))
    write(out, "Prefabs/Props/HazardBox", hazard_box_prefab())
    write(out, "Prefabs/Props/ShatteredBox", shattered_box_prefab())
    write(out, "Prefabs/Rampage/Rerizor", rerizor_prefab())
    write(out, "Prefabs/Rampage/AiCar", ai_car_prefab())
    write(out, "Prefabs/Rampage/DebrisSwirl", debris_swirl_prefab())
    write(out, "Prefabs/Rampage/SpeedLinesFX", speed_lines_prefab())
    write(out, "Prefabs/Rampage/BoostParticles", boost_prefab())
    write(out, "Prefabs/Rampage/Explosion", effect_prefab("Explosion", "#ff8c2a", 1.4, 10, 50))
    write(out, "Prefabs/Rampage/PlayerDmgFX", effect_prefab("PlayerDmgFX", "#ff3b3b", 1.0, 8, 40))
    write(out, "Prefabs/Rampage/EnergyIcon", energy_icon_prefab())
    write(out, "Prefabs/Rampage/RampageHUD", hud_prefab())
    write(out, "Prefabs/Rampage/CameraRig", camera_rig_prefab())
    write(out, "Prefabs/Rampage/GrowthBurst", growth_burst_prefab())
    rampage_map, environments, sun = map_prefab(args.seed, max(1, args.tile))
    write(out, "Prefabs/Map/RampageMap", rampage_map)
    write(out, "Prefabs/Map/Environments", environments)
    write(out, "Prefabs/Map/Sun", sun)


if __name__ == "__main__":
    main()
