"""The look of the car modes' two maps, written by generate_prototype.py: ground detail the cars
drive over (patches, dirt tracks along the computer cars' ring and the roaming tornado's
waypoints, flower and stone specks) and, round the rim, the hedges, trees, farms, dunes, cacti
and rocks that make the horizon.

The dressing is only looks: nothing here has a collider (the navigation mesh is baked from the
scene's colliders, so a new one would change where the tornadoes go) or a tag (the Rampage
tornado breaks what is tagged "Destructable" or "Fence"). Inside the boundary walls everything
is flat; what stands up stands outside them, where nothing drives.

Everything here takes the generator's helpers as `g`, so the ids stay unique across the scene.
"""

import math
import random

# The boundary walls stand at +-196 (car_modes.boundary); the ground they enclose is 400 x 400.
# Tall dressing keeps beyond RIM, the rim ground reaches FAR, where the fog has closed the view.
WALL, GROUND_HALF, RIM, FAR = 196, 200, 199, 330

# Heights of the flat layers over the ground, far enough apart for the depth buffer at a few
# hundred units: one colour to a layer, so overlapping pieces of one layer never flicker.
DARK, LIGHT, WIDE_TRACK, TRACK, TRACK_MIDDLE, SPECK = 0.02, 0.03, 0.04, 0.05, 0.06, 0.07

MEADOW = {
    "ground": "#7cc35a", "dark": "#6aae4c", "light": "#8fd068", "track": "#b08a5c",
    "track_middle": "#74b653", "wide_track": "#a9c46a", "stone": ("#9b9c92", "#85877d"),
}
DESERT = {
    "ground": "#e8c98a", "dark": "#d9b674", "light": "#f2daa6", "track": "#c9a467",
    "track_middle": "#ddbe82", "wide_track": "#dcbb7c", "stone": ("#a88a60", "#8e7452"),
}
FLOWERS = ("#f7f3ea", "#f2d64b", "#e88fb3", "#b89be0")


def _flat(g, name, color, pos, size, yaw, height):
    """A flat oval on the ground (a thin disc), `size` across in x and z before turning."""
    return g.mesh(name, g.CYLINDER, color, (pos[0], height, pos[1]), (size[0], 0.01, size[1]),
                  (0, yaw, 0))


def _strip(g, name, color, a, b, width, height):
    """A flat band `width` wide from point a to point b (x, z)."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    return g.mesh(name, g.PLANE, color, ((a[0] + b[0]) / 2, height, (a[1] + b[1]) / 2),
                  (width, 1, math.hypot(dx, dz)), (0, math.degrees(math.atan2(dx, dz)), 0))


def _points(container):
    return [(p["position"][0], p["position"][2]) for p in container["children"]]


def track(g, name, points, width, color, height, middle=None):
    """A closed dirt track through `points`: bands with round joints at the corners, and a
    grass strip down the middle between the wheel ruts when `middle` is a colour."""
    parts = []
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        parts.append(_strip(g, "Band", color, a, b, width, height))
        parts.append(_flat(g, "Bend", color, a, (width, width), 0, height))
        if middle:
            parts.append(_strip(g, "Middle", middle, a, b, width * 0.3, height + 0.01))
    return g.obj(name, [], parts)


def mud_spot(field):
    """((x, z), radius) of the mud patch of car_modes.mud_field, which the dressing keeps clear
    so that it reads as mud."""
    mud = next(c for c in field["children"] if c["name"] == "Mud")
    return ((field["position"][0] + mud["position"][0], field["position"][2] + mud["position"][2]),
            mud["scale"][0] / 2)


def _in_mud(p, mud):
    (cx, cz), r = mud
    return math.hypot(p[0] - cx, p[1] - cz) < r


def ground_detail(g, rng, colors, mud, cell=50, stretch=(1.0, 1.0), yaw=None):
    """Darker and lighter patches, one or none to each `cell` of a grid over the ground, kept
    off the mud (so it reads as mud). `stretch` lengthens them (dune shadows); `yaw` turns them
    all one way (the wind's), else each its own."""
    patches = []
    n = int(2 * GROUND_HALF / cell)
    for i in range(n):
        for j in range(n):
            pick = rng.random()
            if pick < 0.2:
                continue
            p = (-GROUND_HALF + (i + rng.uniform(0.2, 0.8)) * cell,
                 -GROUND_HALF + (j + rng.uniform(0.2, 0.8)) * cell)
            if _in_mud(p, (mud[0], mud[1] + 20)):
                continue
            dark = pick < 0.65
            size = (rng.uniform(14, 30) * stretch[0], rng.uniform(10, 22) * stretch[1])
            turn = yaw + rng.uniform(-12, 12) if yaw is not None else rng.uniform(0, 180)
            patches.append(_flat(g, "Patch", colors["dark" if dark else "light"], p, size, turn,
                                 DARK if dark else LIGHT))
    return g.obj("Patches", [], patches)


def _scatter(rng, count, mud, keep=GROUND_HALF - 8):
    """`count` spots on the ground inside the walls, off the mud."""
    spots = []
    while len(spots) < count:
        p = (rng.uniform(-keep, keep), rng.uniform(-keep, keep))
        if not _in_mud(p, (mud[0], mud[1] + 6)):
            spots.append(p)
    return spots


def stones(g, rng, colors, mud, count=30):
    """Pebbles pressed into the ground: they show the ground moving by, and stand up less than
    a wheel's width."""
    kids = []
    for x, z in _scatter(rng, count, mud):
        size = rng.uniform(0.8, 1.8)
        kids.append(g.mesh("Stone", g.SPHERE, rng.choice(colors["stone"]), (x, 0, z),
                           (size, 0.3, size * rng.uniform(0.6, 1.0)), (0, rng.uniform(0, 180), 0)))
    return g.obj("Stones", [], kids)


def flowers(g, rng, mud, clumps=18):
    """Clumps of flat flower heads in the grass, one colour to a clump."""
    kids = []
    for x, z in _scatter(rng, clumps, mud):
        color = rng.choice(FLOWERS)
        for _ in range(4):
            d = rng.uniform(0.4, 0.7)
            kids.append(_flat(g, "Flower", color, (x + rng.uniform(-1.5, 1.5),
                                                   z + rng.uniform(-1.5, 1.5)), (d, d), 0, SPECK))
    return g.obj("Flowers", [], kids)


def ripples(g, rng, colors, mud, groups=20, yaw=120):
    """Wind ripples on the sand: short rows of thin parallel ridges, `yaw` along their length
    (across the wind, as the dune shadows lie)."""
    kids = []
    across, along = math.radians(yaw + 90), math.radians(yaw)
    for x, z in _scatter(rng, groups, mud):
        half = rng.uniform(5, 9)
        for k in range(3):
            off = (k - 1) * 1.8
            cx, cz = x + math.sin(across) * off, z + math.cos(across) * off
            dx, dz = math.sin(along) * half, math.cos(along) * half
            kids.append(_strip(g, "Ripple", colors["dark"], (cx - dx, cz - dz), (cx + dx, cz + dz),
                               0.5, SPECK))
    return g.obj("Ripples", [], kids)


def rim_ground(g, color):
    """The ground past the walls, out to where the fog closes the view (the map's own ground is
    only as big as the walled square)."""
    mid, depth = (RIM + FAR) / 2, FAR - RIM
    pieces = [((0, mid), (2 * FAR, depth)), ((0, -mid), (2 * FAR, depth)),
              ((mid, 0), (depth, 2 * RIM)), ((-mid, 0), (depth, 2 * RIM))]
    return g.obj("RimGround", [], [g.mesh("Ground", g.PLANE, color, (x, 0, z), (w, 1, d))
                                   for (x, z), (w, d) in pieces])


def _side_spots(side, along, out):
    """A place `out` units past the walls on `side` (0 north, 1 east, 2 south, 3 west),
    `along` the wall."""
    return [(along, out), (out, -along), (-along, -out), (-out, along)][side]


def _turn(side):
    return (0, 90, 180, 270)[side]


def rock(g, rng, pos, size, colors):
    return g.mesh("Rock", g.SPHERE, rng.choice(colors), (pos[0], size * 0.25, pos[1]),
                  (size * rng.uniform(1.0, 1.4), size * 0.8, size), (0, rng.uniform(0, 180), 0))


def hill(g, rng, pos, size, color):
    """A low rounded hill, mostly under the ground."""
    w, h = size
    return g.mesh("Hill", g.SPHERE, color, (pos[0], -h * 0.3, pos[1]),
                  (w, h, w * rng.uniform(0.5, 0.8)), (0, rng.uniform(0, 180), 0))


def _rim_spots(rng, count, lo, hi, gap=0.0):
    """`count` places round the rim, spread evenly by angle with a little jitter, each pushed
    out between lo and hi units past the map's centre along the nearer axis."""
    spots = []
    for k in range(count):
        a = (k + gap + rng.uniform(-0.25, 0.25)) / count * 2 * math.pi
        dx, dz = math.sin(a), math.cos(a)
        r = rng.uniform(lo, hi) / max(abs(dx), abs(dz))
        spots.append((dx * r, dz * r))
    return spots


# ---- meadow -------------------------------------------------------------------------------


def hedges(g, gates):
    """A trimmed hedge just outside each wall, so the map's edge shows where the car stops;
    `gates` (side -> place along the wall) leaves a closed gate in the hedge there."""
    kids = []
    for side in range(4):
        stops = [(-RIM - 1, RIM + 1)]
        if side in gates:
            at = gates[side]
            stops = [(-RIM - 1, at - 5), (at + 5, RIM + 1)]
            gx, gz = _side_spots(side, at, RIM)
            gate = g.fence((0, 0, 0), 5, tag=None)
            kids.append(g.obj("Gate", [], [gate], pos=(gx, 0, gz), rot=(0, _turn(side), 0)))
            gate["position"] = [-4, 0, 0]
        for lo, hi in stops:
            (x0, z0), (x1, z1) = _side_spots(side, lo, RIM + 1), _side_spots(side, hi, RIM + 1)
            size = (abs(x1 - x0) or 1.6, 1.8, abs(z1 - z0) or 1.6)
            kids.append(g.mesh("Hedge", g.BOX, "#4f8a3c", ((x0 + x1) / 2, 0.9, (z0 + z1) / 2),
                               size))
    return g.obj("Hedges", [], kids)


def hay_bale(g, pos, yaw, round_=True):
    if round_:
        return g.mesh("HayBale", g.CYLINDER, "#e3c565", (pos[0], 0.8, pos[1]), (1.6, 1.4, 1.6),
                      (0, yaw, 90))
    return g.mesh("HayBale", g.BOX, "#d9b95a", (pos[0], 0.45, pos[1]), (1.2, 0.9, 2.0),
                  (0, yaw, 0))


def farm(g, rng, side, along, windmill=False):
    """A farm past the wall on `side`: a hut and a barn facing the map, a paddock fence, hay
    bales, a mown field in stripes behind, laid out in the farm's own frame (+z towards the
    map, the origin 22 units past the hedge)."""
    kids = [g.hut((-6, 0, 4), tag=None)]
    barn = g.hut((8, 0, 2), tag=None)
    barn["scale"] = [1.5, 1.3, 1.8]
    kids.append(barn)
    for x, z, turn in ((-26, 8, 0), (-18, 8, 90)):
        kids.append(g.fence((x, 0, z), 5, tag=None, rot=(0, turn, 0)))
    for k in range(4):
        kids.append(hay_bale(g, (-10 + k * 2.2 + rng.uniform(-0.3, 0.3), 10 + rng.uniform(-1, 1)),
                             rng.uniform(-20, 20), round_=k % 2 == 0))
    for k in range(4):
        color = "#8fce64" if k % 2 else "#6fb24f"
        kids.append(g.mesh("Field", g.PLANE, color, (-10 + k * 5, LIGHT, -17), (5, 1, 18)))
    if windmill:
        kids.append(g.windmill((20, 0, -8), tag=None))
    x, z = _side_spots(side, along, RIM + 22)
    return g.obj("Farm", [], kids, pos=(x, 0, z), rot=(0, _turn(side) + 180, 0))


def tree_groups(g, rng, groups=8):
    kids = []
    for x, z in _rim_spots(rng, groups, RIM + 14, RIM + 36, gap=0.5):
        for _ in range(rng.randint(3, 5)):
            t = g.tree((x + rng.uniform(-10, 10), 0, z + rng.uniform(-10, 10)),
                       rng.choice(("#3f8f3a", "#357d32", "#4b9a3f")))
            t["scale"] = [rng.uniform(1.2, 2.0)] * 3
            kids.append(t)
    return g.obj("Trees", [], kids)


def _nearest_on(points, p):
    """The point of the closed track through `points` nearest to p."""
    best = None
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        dx, dz = b[0] - a[0], b[1] - a[1]
        t = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / (dx * dx + dz * dz)))
        q = (a[0] + t * dx, a[1] + t * dz)
        if best is None or math.dist(p, q) < math.dist(p, best):
            best = q
    return best


def lanes(g, colors, track_points, gates):
    """Dirt lanes from the storm's track out to the farm gates."""
    kids = []
    for side, at in gates.items():
        end = _side_spots(side, at, RIM)
        start = _nearest_on(track_points, end)
        kids.append(_strip(g, "Lane", colors["track"], start, end, 4, TRACK))
        kids.append(_strip(g, "Middle", colors["track_middle"], start, end, 1.2, TRACK_MIDDLE))
    return g.obj("Lanes", [], kids)


def meadow_dressing(g, ai_route, waypoints, mud):
    """The meadow's dressing; `mud` is ((x, z), radius) of the mud patch, kept clear."""
    rng = random.Random(7)
    c = MEADOW
    gates = {0: 40, 3: -60}
    rim = [rim_ground(g, c["ground"]), hedges(g, gates),
           farm(g, rng, 0, 40, windmill=True), farm(g, rng, 3, -60), farm(g, rng, 2, 110),
           tree_groups(g, rng)]
    rim.append(g.obj("Rocks", [], [rock(g, rng, p, rng.uniform(2, 4), c["stone"])
                                   for p in _rim_spots(rng, 10, RIM + 4, RIM + 20, gap=0.2)]))
    rim.append(g.obj("Hills", [], [hill(g, rng, p, (rng.uniform(60, 90), rng.uniform(24, 40)),
                                        "#6fb451")
                                   for p in _rim_spots(rng, 12, RIM + 80, RIM + 105)]))
    ground = [ground_detail(g, rng, c, mud),
              track(g, "StormTrack", _points(waypoints), 6, c["wide_track"], WIDE_TRACK),
              track(g, "FarmTrack", _points(ai_route), 4.5, c["track"], TRACK, c["track_middle"]),
              lanes(g, c, _points(waypoints), gates), flowers(g, rng, mud),
              stones(g, rng, c, mud, 50)]
    return g.obj("MeadowDressing", [], ground + rim)


# ---- desert -------------------------------------------------------------------------------


def cactus(g, rng, pos):
    """A saguaro: a trunk and one or two arms that turn up."""
    h = rng.uniform(3.5, 6.0)
    kids = [g.mesh("Trunk", g.CAPSULE, "#5c9a4a", (0, h / 2, 0), (0.9, h / 2, 0.9))]
    for side in rng.sample((-1, 1), rng.randint(1, 2)):
        y = h * rng.uniform(0.4, 0.6)
        kids.append(g.mesh("Arm", g.BOX, "#5c9a4a", (side * 0.8, y, 0), (1.2, 0.5, 0.5)))
        kids.append(g.mesh("Arm", g.CAPSULE, "#53904a", (side * 1.3, y + 0.9, 0),
                           (0.6, 0.9, 0.6)))
    return g.obj("Cactus", [], kids, pos=(pos[0], 0, pos[1]), rot=(0, rng.uniform(0, 180), 0))


def mesa(g, rng, pos):
    """A flat-topped butte of red rock, its top a shade lighter."""
    w, h = rng.uniform(24, 40), rng.uniform(12, 22)
    d = w * rng.uniform(0.6, 0.9)
    return g.obj("Mesa", [], [g.mesh("Rock", g.CYLINDER, "#c7875a", (0, h / 2, 0), (w, h, d)),
                              g.mesh("Top", g.CYLINDER, "#d69b6a", (0, h, 0),
                                     (w * 0.92, 0.4, d * 0.92))],
                 pos=(pos[0], 0, pos[1]), rot=(0, rng.uniform(0, 180), 0))


def dune_ridges(g, rng):
    """Long low dunes just outside each wall: the edge of the sand sea the car drives in."""
    kids = []
    for side in range(4):
        at = -RIM
        while at < RIM:
            length = rng.uniform(45, 70)
            x, z = _side_spots(side, at + length / 2, RIM + 6)
            h = rng.uniform(5, 9)
            size = (length, h, 14) if side % 2 == 0 else (14, h, length)
            kids.append(g.mesh("Dune", g.SPHERE, rng.choice(("#e0bf7e", "#d9b674")),
                               (x, -h * 0.2, z), size))
            at += length * 0.8
    return g.obj("DuneRidges", [], kids)


def desert_dressing(g, ai_route, waypoints, mud):
    rng = random.Random(11)
    c = DESERT
    rim = [rim_ground(g, c["ground"]), dune_ridges(g, rng)]
    rim.append(g.obj("Mesas", [], [mesa(g, rng, p)
                                   for p in _rim_spots(rng, 6, RIM + 35, RIM + 60, gap=0.3)]))
    cacti = []
    for x, z in _rim_spots(rng, 6, RIM + 14, RIM + 30, gap=0.6):
        cacti += [cactus(g, rng, (x + rng.uniform(-8, 8), z + rng.uniform(-8, 8)))
                  for _ in range(rng.randint(2, 3))]
    rim.append(g.obj("Cacti", [], cacti))
    rim.append(g.obj("Rocks", [], [rock(g, rng, p, rng.uniform(2, 5), ("#b08d5c", "#9c7a50"))
                                   for p in _rim_spots(rng, 12, RIM + 10, RIM + 28, gap=0.1)]))
    rim.append(g.obj("Dunes", [], [hill(g, rng, p, (rng.uniform(70, 110), rng.uniform(24, 36)),
                                        "#e3c283")
                                   for p in _rim_spots(rng, 10, RIM + 80, RIM + 110)]))
    ground = [ground_detail(g, rng, c, mud, stretch=(1.6, 0.6), yaw=30),
              track(g, "WindTrack", _points(waypoints), 6, c["wide_track"], WIDE_TRACK),
              track(g, "TyreTrack", _points(ai_route), 4.5, c["track"], TRACK, c["track_middle"]),
              ripples(g, rng, c, mud, yaw=120), stones(g, rng, c, mud, 50)]
    return g.obj("DesertDressing", [], ground + rim)
