"""The test town's ground: a 120 x 120 m tile of patchy grass with a dirt road, flat where the town stands and
rising into low hills toward its edges.

Origin at the tile's centre, on the flat ground (y = 0). Places here are as the game sees the tile, whose z is the
file's -z (the game mirrors z when it loads a model); they are mirrored when written. The town's street runs along x
at z = STREET_Z, and a lane branches off it along +z at x = LANE_X toward the far end; both are 6 m wide and lie on
grid lines, so their edges are straight. A pond of radius POND_RADIUS, POND_DEPTH deep (deep enough to swim in its middle), lies south-west of the
street, and the grass round the camp (CAMP_RADIUS about CAMP) is trampled dry; `water_pond` is the pond's surface
(origin at the pond's centre, WATER_LEVEL below the ground). Everything within FLAT_RADIUS of the town's middle, and
a strip beside the roads, stays at y = 0 so that houses and props stand on it.
"""

import math
import os

import rigid
from mesh import Builder, Rng

SIZE = 120.0
CELL = 3.0
STREET_Z = -18.0
LANE_X = 10.0
ROAD_HALF = 3.0
TOWN = (0.0, -17.0)
FLAT_RADIUS = 34.0
HILL_HEIGHT = 3.2
CAMP = (-3.0, -24.0)
CAMP_RADIUS = 13.0
POND = (-17.0, -36.0)
POND_RADIUS = 7.5
POND_DEPTH = 2.4
WATER_LEVEL = -0.25


def _noise(x, z, seed):
    """Smooth value noise from a few summed waves: deterministic and free of hash ordering."""
    rng = Rng(seed)
    total = 0.0
    for octave in range(4):
        fx, fz = rng.range(0.03, 0.08) * (1.7 ** octave), rng.range(0.03, 0.08) * (1.7 ** octave)
        px, pz = rng.range(0.0, 6.28), rng.range(0.0, 6.28)
        total += math.sin(x * fx + px) * math.cos(z * fz + pz) / (1.8 ** octave)
    return total


def _on_street(x, z):
    return abs(z - STREET_Z) < ROAD_HALF - 1e-6


def _on_lane(x, z):
    return abs(x - LANE_X) < ROAD_HALF - 1e-6 and z > STREET_Z


def _flat_weight(x, z):
    """0 where the ground must stay flat, rising to 1 in the hills."""
    d = math.hypot(x - TOWN[0], z - TOWN[1])
    town = min(1.0, max(0.0, (d - FLAT_RADIUS) / 16.0))
    road = min(abs(z - STREET_Z), abs(x - LANE_X) if z > STREET_Z - ROAD_HALF else 1e9)
    road = min(1.0, max(0.0, (road - ROAD_HALF - 3.0) / 10.0))
    edge = max(abs(x), abs(z)) / (SIZE / 2)
    return min(town, road) * (0.4 + 0.6 * edge)


def _pond_depth(x, z):
    d = math.hypot(x - POND[0], z - POND[1]) / POND_RADIUS
    return 0.0 if d >= 1.0 else POND_DEPTH * (1.0 - d * d)


def height(x, z):
    if _pond_depth(x, z) > 0.0:
        return round(-_pond_depth(x, z), 4)
    w = _flat_weight(x, z)
    if w <= 0.0:
        return 0.0
    h = (0.55 + 0.45 * _noise(x, z, 7)) * HILL_HEIGHT * w
    return round(max(0.0, h), 4)


def ground_town():
    b = Builder()
    n = int(SIZE / CELL)
    half = SIZE / 2
    rng = Rng(311)
    grass = ["grass", "grass_dry", "grass_dark"]
    for i in range(n):
        for k in range(n):
            x0, z0 = -half + i * CELL, -half + k * CELL
            x1, z1 = x0 + CELL, z0 + CELL
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            corners = [(x0, height(x0, z0), -z0), (x1, height(x1, z0), -z0), (x1, height(x1, z1), -z1),
                       (x0, height(x0, z1), -z1)]
            below = (cx, -10.0, -cz)
            if _pond_depth(cx, cz) > 0.0 or min(c[1] for c in corners) < 0.0:
                colours = ("mud", "mud")
            elif _on_street(cx, cz) or _on_lane(cx, cz):
                colours = ("dirt", "dirt")
            elif math.hypot(cx - CAMP[0], cz - CAMP[1]) < CAMP_RADIUS:
                # Trampled dry grass round the camp by the street.
                colours = ("grass_dry", "grass_dry")
            else:
                # Broad patches of greener and drier grass; now and then one facet of a cell differs.
                patch = _noise(cx * 0.9, cz * 0.9, 19) + (rng.uniform() - 0.5) * 0.5
                pick = "grass_dark" if patch < -0.45 else "grass_dry" if patch > 0.55 else "grass"
                other = pick
                if rng.uniform() < 0.12:
                    other = grass[rng.index(len(grass))]
                colours = (pick, other)
            # Split each cell along alternating diagonals so the hills read as facets, not stripes.
            if (i + k) % 2 == 0:
                b.tri(corners[0], corners[1], corners[2], colours[0], outward=below)
                b.tri(corners[0], corners[2], corners[3], colours[1], outward=below)
            else:
                b.tri(corners[0], corners[1], corners[3], colours[0], outward=below)
                b.tri(corners[1], corners[2], corners[3], colours[1], outward=below)
    return b, []


def water_pond():
    """A flat many-sided disc at the water level, a little wider than where the bed dips below it."""
    b = Builder()
    sides = 16
    radius = POND_RADIUS * math.sqrt(1.0 + WATER_LEVEL / POND_DEPTH) + 0.6
    rim = [(math.cos(k / sides * 2 * math.pi) * radius, WATER_LEVEL, math.sin(k / sides * 2 * math.pi) * radius)
           for k in range(sides)]
    for k in range(sides):
        b.tri((0.0, WATER_LEVEL, 0.0), rim[k], rim[(k + 1) % sides], "water", material="water",
              outward=(0.0, WATER_LEVEL - 10.0, 0.0))
    return b, []


GROUND = {"ground_town": ground_town, "water_pond": water_pond}


def build(folder):
    for name, fn in GROUND.items():
        builder, markers = fn()
        rigid.write(os.path.join(folder, name + ".glb"), name, builder, markers)
