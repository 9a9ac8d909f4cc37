"""Trees, bushes and rocks. Origins on the ground at the trunk or centre."""

import math
import os

import rigid
from mesh import Builder, Rng


def tree_pine():
    b = Builder()
    b.prism((0, -0.1, 0), (0, 6.5, 0), 0.2, 0.06, "bark", sides=6)
    b.prism((0, -0.05, 0), (0.45, 0.05, 0.1), 0.1, 0.04, "bark_dark", sides=5)
    b.prism((0, -0.05, 0), (-0.3, 0.05, -0.35), 0.09, 0.04, "bark_dark", sides=5)
    rng = Rng(17)
    tiers = [(1.3, 2.3, 2.2), (2.4, 3.3, 1.8), (3.5, 4.4, 1.4), (4.6, 5.4, 1.0), (5.7, 6.3, 0.6)]
    for i, (base, top_extra, radius) in enumerate(tiers):
        ox, oz = rng.range(-0.08, 0.08), rng.range(-0.08, 0.08)
        col = "pine" if i % 2 == 0 else "pine_dark"
        phase = rng.range(0.0, 1.0)
        b.cone((ox, base, oz), (ox * 0.5, base + top_extra, oz * 0.5), radius, col, sides=7, phase=phase)
    return b, []


def tree_broadleaf():
    """A half-dry broadleaf: a forked trunk with leaf clumps, some turned yellow."""
    b = Builder()
    b.prism((0, -0.1, 0), (0.05, 2.2, 0.02), 0.24, 0.16, "bark", sides=7)
    branches = [((0.05, 2.1, 0.02), (1.2, 3.5, 0.3), 0.13, 0.06), ((0.05, 2.1, 0.02), (-0.9, 3.8, -0.4), 0.14, 0.06),
                ((0.05, 2.0, 0.02), (0.2, 4.3, -0.5), 0.15, 0.07), ((0.6, 2.8, 0.15), (1.0, 3.2, 1.0), 0.07, 0.03)]
    for p0, p1, r0, r1 in branches:
        b.prism(p0, p1, r0, r1, "bark_dark", sides=5)
    for k, (x, z) in enumerate(((0.5, 0.3), (-0.6, -0.2), (0.1, -0.5))):
        a = k * 2.1
        b.prism((0, 0.02, 0), (math.cos(a) * 0.6, -0.05, math.sin(a) * 0.6), 0.11, 0.04, "bark_dark", sides=5)
    clumps = [((1.3, 3.9, 0.4), (1.0, 0.8, 0.95), "leaf"), ((-1.0, 4.1, -0.45), (1.1, 0.85, 1.0), "leaf_dark"),
              ((0.2, 4.7, -0.55), (1.2, 0.9, 1.1), "leaf"), ((0.1, 4.2, 0.6), (0.95, 0.75, 0.9), "leaf_dry"),
              ((1.0, 3.3, 1.1), (0.6, 0.5, 0.6), "leaf_dry"), ((-0.3, 3.6, 0.1), (0.9, 0.7, 0.9), "leaf_dark")]
    for i, (c, r, col) in enumerate(clumps):
        b.lump(c, r, col, seed=40 + i, jitter=0.18, colours=[col, col, "leaf_dark" if col != "leaf_dark" else "leaf"])
    return b, []


def bush():
    b = Builder()
    parts = [((0.0, 0.45, 0.0), (0.6, 0.45, 0.55)), ((0.45, 0.32, 0.15), (0.42, 0.34, 0.4)),
             ((-0.4, 0.3, -0.1), (0.45, 0.32, 0.42)), ((0.1, 0.3, -0.4), (0.4, 0.3, 0.38))]
    for i, (c, r) in enumerate(parts):
        b.lump(c, r, "bush", seed=60 + i, jitter=0.2, flat_bottom=-c[1] + 0.02,
               colours=["bush", "leaf_dark", "leaf", "bush"])
    for k in range(4):
        a = k * 1.7
        b.prism((0, 0, 0), (math.cos(a) * 0.3, 0.35, math.sin(a) * 0.3), 0.035, 0.015, "bark_dark", sides=4)
    return b, []


def rock_large():
    b = Builder()
    b.lump((0, 0.45, 0), (1.1, 0.75, 0.85), "rock", seed=81, jitter=0.22, subdivide=True, flat_bottom=-0.45,
           colours=["rock", "rock", "rock_dark"])
    b.lump((0.85, 0.2, 0.35), (0.4, 0.3, 0.35), "rock_dark", seed=82, jitter=0.25, flat_bottom=-0.2)
    return b, []


def rock_small():
    b = Builder()
    b.lump((0, 0.18, 0), (0.42, 0.28, 0.36), "rock", seed=91, jitter=0.25, flat_bottom=-0.18,
           colours=["rock", "rock_dark"])
    return b, []


NATURE = {"tree_pine": tree_pine, "tree_broadleaf": tree_broadleaf, "bush": bush, "rock_large": rock_large,
          "rock_small": rock_small}


def build(folder):
    for name, fn in NATURE.items():
        builder, markers = fn()
        rigid.write(os.path.join(folder, name + ".glb"), name, builder, markers)
