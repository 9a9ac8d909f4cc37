"""Body geometry of the humanoid in both variants, built in the rest pose (arms hanging).

Each ring of a limb belongs to one bone, so faces between rings of different bones stretch a
little at the joints; joints overlap so a bent elbow or knee never opens a gap.
"""

import math

import vmath
from mesh import Builder, Rng, yring

SQRT2 = math.sqrt(2.0)


def rect_ring(z, hx, hy, cx=0.0, cy=0.0):
    """A rectangle across x and y at depth z (for feet, which run along z)."""
    return [(cx - hx, cy - hy, z), (cx + hx, cy - hy, z), (cx + hx, cy + hy, z), (cx - hx, cy + hy, z)]


def jagged(ring, amount, seed):
    rng = Rng(seed)
    out = []
    for i, p in enumerate(ring):
        dy = amount * (1.0 if i % 2 else -0.6) * (0.6 + 0.8 * rng.uniform())
        out.append((p[0], p[1] + dy, p[2]))
    return out


def build(variant):
    zombie = variant == "zombie"
    b = Builder()
    skin = "zombie_skin" if zombie else "skin"
    look = {
        "skin": skin,
        "skin_dark": "zombie_skin_dark" if zombie else "skin_shadow",
        "top": "shirt" if zombie else "jacket",
        "top_dark": "shirt_dark" if zombie else "jacket_dark",
        "legs": "denim_dark" if zombie else "denim",
        "boot": "leather_dark",
    }
    _torso(b, look, zombie)
    _head(b, look, zombie)
    for side, sign in (("Left", 1.0), ("Right", -1.0)):
        _arm(b, look, side, sign, zombie)
        _leg(b, look, side, sign, zombie)
    if not zombie:
        _gear(b)
    else:
        _wounds(b)
    return b


def _torso(b, look, zombie):
    legs, top, top_dark = look["legs"], look["top"], look["top_dark"]
    rings = [yring(0.86, (0.13, 0.09)), yring(0.95, (0.155, 0.1)), yring(1.0, (0.16, 0.104))]
    bones = ["Hips", "Hips", "Hips"]
    cols = [legs, "leather" if not zombie else legs]
    if zombie:
        # The shirt is torn short: a band of belly shows above the trousers.
        rings += [jagged(yring(1.05, (0.158, 0.106)), 0.022, 7)]
        bones += ["Spine"]
        cols += [look["skin"]]
    else:
        rings += [yring(1.04, (0.162, 0.106))]
        bones += ["Spine"]
        cols += [top]
    rings += [yring(1.1, (0.157, 0.102)), yring(1.22, (0.168, 0.112)), yring(1.34, (0.182, 0.116)),
              yring(1.44, (0.172, 0.104)), yring(1.49, (0.085, 0.07))]
    bones += ["Spine", "Chest", "UpperChest", "UpperChest", "UpperChest"]
    cols += [top_dark if zombie else top, top, top, top, top_dark]
    b.loft(rings, cols, bones, cap_colours=(legs, top_dark))
    # Neck and collar.
    b.prism((0, 1.46, -0.005), (0, 1.6, 0.005), (0.043, 0.047), (0.042, 0.046), look["skin"],
            "Neck", sides=6, bone1="Head")
    if not zombie:
        b.loft([yring(1.455, (0.1, 0.085)), yring(1.5, (0.07, 0.07), cz=0.005),
                yring(1.54, (0.055, 0.06), cz=0.008)], ["scarf", "scarf"],
               ["UpperChest", "Neck", "Neck"], cap_start=False)
    for sign in (1.0, -1.0):
        side = "Left" if sign > 0 else "Right"
        b.prism((0.05 * sign, 1.445, -0.01), (0.19 * sign, 1.44, -0.015), (0.05, 0.055), (0.058, 0.056),
                top, side + "Shoulder", sides=6)


def _head(b, look, zombie):
    skin = look["skin"]
    jaw_blend = (("Jaw", 0.5), ("Head", 0.5))
    rings = [yring(1.575, (0.05, 0.058), cz=0.022), yring(1.612, (0.066, 0.086), cz=0.014),
             yring(1.66, (0.077, 0.097)), yring(1.73, (0.08, 0.1), cz=-0.005),
             yring(1.78, (0.066, 0.086), cz=-0.01), yring(1.803, (0.034, 0.045), cz=-0.01)]
    b.loft(rings, [skin, skin, skin, skin, "hair"], ["Jaw", jaw_blend, "Head", "Head", "Head", "Head"],
           cap_colours=(skin, "hair"))
    front = 0.097 * math.cos(math.pi / 8)
    eye_col = "zombie_eye" if zombie else "eye"
    for sign, side in ((1.0, "Left"), (-1.0, "Right")):
        b.box((0.034 * sign, 1.675, front + 0.002), (0.026, 0.014, 0.012), eye_col, side + "Eye",
              tag="eye")
        b.box((0.036 * sign, 1.696, front + 0.004), (0.034, 0.008, 0.012),
              "ash" if zombie else "hair", "Head", tag="brow")
        b.box((0.081 * sign, 1.665, -0.005), (0.016, 0.04, 0.03), look["skin_dark"], "Head")
    b.box((0.0, 1.648, front + 0.01), (0.024, 0.042, 0.024), look["skin_dark"], "Head", tag="nose",
          taper=(0.6, 0.5))
    b.box((0.0, 1.617, front + 0.002), (0.044 if zombie else 0.036, 0.009, 0.012),
          "zombie_mouth" if zombie else "mouth", "Jaw", tag="mouth")
    if zombie:
        # Thin, patchy hair and a dark wound on the scalp.
        b.box((0.04, 1.77, -0.03), (0.07, 0.03, 0.12), "ash", "Head", rot=vmath.qeuler(z=-20))
        b.box((-0.05, 1.73, -0.06), (0.05, 0.06, 0.06), "ash", "Head")
        b.box((-0.02, 1.79, 0.03), (0.04, 0.02, 0.04), "blood_dark", "Head")
        b.box((0.0, 1.585, front - 0.004), (0.05, 0.02, 0.02), "blood", "Jaw")
    else:
        # Short hair, kept flat enough that the crown of every headwear covers it.
        b.loft([yring(1.7, (0.082, 0.102), cz=-0.004), yring(1.742, (0.082, 0.102), cz=-0.005),
                yring(1.785, (0.062, 0.082), cz=-0.01), yring(1.8, (0.036, 0.047), cz=-0.01)],
               ["hair", "hair", "hair"], ["Head"] * 4, cap_colours=("hair", "hair"))
        b.box((0.0, 1.69, -0.085), (0.12, 0.04, 0.03), "hair", "Head")


def _arm(b, look, side, sign, zombie):
    x = 0.185 * sign
    top, top_dark, skin = look["top"], look["top_dark"], look["skin"]
    up = side + "UpperArm"
    low = side + "LowerArm"
    hand = side + "Hand"
    b.loft([yring(1.49, (0.042, 0.044), cx=x), yring(1.445, (0.06, 0.058), cx=x, cz=-0.015),
            yring(1.3, (0.052, 0.052), cx=x + 0.008 * sign, cz=-0.02),
            yring(1.15, (0.045, 0.046), cx=x + 0.02 * sign, cz=-0.025)],
           [top, top, top], [up] * 4)
    torn = zombie and sign > 0
    lx = 0.205 * sign
    if torn:
        # Sleeve ripped off at the elbow.
        b.loft([yring(1.19, (0.047, 0.048), cx=lx, cz=-0.025),
                jagged(yring(1.12, (0.046, 0.047), cx=lx, cz=-0.022), 0.018, 3)],
               [top_dark], [low, low], cap_colours=(top_dark, top_dark))
        b.loft([yring(1.14, (0.038, 0.04), cx=lx, cz=-0.022), yring(1.0, (0.034, 0.034), cx=lx + 0.004 * sign),
                yring(0.915, (0.028, 0.03), cx=0.215 * sign)], [skin, skin],
               [low, low, ((hand, 0.5), (low, 0.5))], cap_start=False)
    else:
        b.loft([yring(1.19, (0.047, 0.048), cx=lx, cz=-0.025),
                yring(1.05, (0.043, 0.044), cx=lx + 0.004 * sign, cz=-0.012),
                yring(0.975, (0.038, 0.039), cx=lx + 0.007 * sign, cz=-0.004),
                yring(0.955, (0.031, 0.032), cx=0.213 * sign), yring(0.915, (0.028, 0.03), cx=0.215 * sign)],
               [top, top_dark if not zombie else top, skin, skin],
               [low, low, low, low, ((hand, 0.5), (low, 0.5))])
    hx = 0.215 * sign
    glove = "leather_dark" if not zombie else skin
    tips = look["skin_dark"] if zombie else skin
    b.loft([yring(0.93, (0.022, 0.036), cx=hx, cz=0.002), yring(0.86, (0.026, 0.047), cx=hx, cz=0.008),
            yring(0.8, (0.023, 0.043), cx=hx - 0.004 * sign, cz=0.014),
            yring(0.75, (0.016, 0.034), cx=hx - 0.008 * sign, cz=0.02)],
           [glove, skin, tips], [hand] * 4)
    b.prism((hx - 0.008 * sign, 0.9, 0.03), (hx - 0.016 * sign, 0.845, 0.058), 0.014, 0.011, skin, hand,
            sides=5)


def _leg(b, look, side, sign, zombie):
    x = 0.095 * sign
    legs = look["legs"]
    up, low, foot, toes = side + "UpperLeg", side + "LowerLeg", side + "Foot", side + "Toes"
    b.loft([yring(0.97, (0.074, 0.08), cx=x), yring(0.8, (0.072, 0.078), cx=x + 0.004 * sign),
            yring(0.53, (0.056, 0.06), cx=x, cz=0.008)], [legs, legs], [up, up, up])
    skin_leg = zombie and sign > 0
    if skin_leg:
        b.loft([yring(0.56, (0.058, 0.062), cx=x, cz=0.01), jagged(yring(0.44, (0.057, 0.063), cx=x), 0.025, 11)],
               [legs], [low, low], cap_colours=(legs, look["legs"]))
        b.loft([yring(0.46, (0.048, 0.052), cx=x), yring(0.3, (0.043, 0.047), cx=x, cz=-0.006),
                yring(0.12, (0.034, 0.038), cx=x, cz=-0.012)], [look["skin"], look["skin"]],
               [low, low, low], cap_start=False)
    elif zombie:
        # Trousers hang ragged over a bare ankle.
        b.loft([yring(0.56, (0.058, 0.062), cx=x, cz=0.01), yring(0.4, (0.056, 0.063), cx=x),
                jagged(yring(0.16, (0.05, 0.054), cx=x, cz=-0.01), 0.02, 5)], [legs, legs], [low, low, low])
        b.prism((x, 0.2, -0.01), (x, 0.08, -0.015), (0.034, 0.037), (0.033, 0.036), look["skin"], low)
    else:
        b.loft([yring(0.56, (0.058, 0.062), cx=x, cz=0.01), yring(0.4, (0.056, 0.063), cx=x),
                yring(0.24, (0.046, 0.05), cx=x, cz=-0.008)], [legs, legs], [low, low, low], cap_end=False)
        b.loft([yring(0.25, (0.052, 0.056), cx=x, cz=-0.008), yring(0.1, (0.05, 0.054), cx=x, cz=-0.012)],
               [look["boot"]], [low, low])
    bare = zombie and sign < 0
    shoe = look["skin_dark"] if bare else ("leather" if zombie else look["boot"])
    sole = look["skin_dark"] if bare else "rubber"
    b.loft([rect_ring(-0.075, 0.043, 0.05, cx=x, cy=0.055), rect_ring(0.0, 0.048, 0.058, cx=x, cy=0.06),
            rect_ring(0.11, 0.05, 0.038, cx=x, cy=0.04)], [shoe, shoe], [foot, foot, foot])
    b.loft([rect_ring(0.11, 0.05, 0.038, cx=x, cy=0.04), rect_ring(0.185, 0.044, 0.028, cx=x, cy=0.03)],
           [shoe], [toes, toes])
    b.box((x, 0.006, 0.02), (0.1, 0.012, 0.19), sole, foot)
    b.box((x, 0.006, 0.15), (0.094, 0.012, 0.07), sole, toes)


def _gear(b):
    # Backpack, straps, bedroll, pouch and pockets: the survivor's silhouette.
    b.box((0.0, 1.25, -0.175), (0.28, 0.34, 0.13), "canvas", (("Chest", 0.5), ("UpperChest", 0.5)))
    b.box((0.0, 1.41, -0.17), (0.26, 0.06, 0.145), "canvas_dark", "UpperChest")
    b.box((0.0, 1.2, -0.248), (0.18, 0.14, 0.03), "canvas_dark", "Chest")
    b.prism((-0.16, 1.06, -0.17), (0.16, 1.06, -0.17), 0.055, 0.055, "jacket_dark", "Spine", sides=6)
    for sign in (1.0, -1.0):
        b.box((0.085 * sign, 1.3, 0.112), (0.04, 0.26, 0.012), "canvas_dark", "UpperChest")
        b.box((0.085 * sign, 1.45, -0.03), (0.045, 0.03, 0.2), "canvas_dark", "UpperChest")
        b.box((0.075 * sign, 1.235, 0.116), (0.07, 0.07, 0.012), "jacket_dark", "Chest")
    b.box((0.125, 0.965, 0.085), (0.065, 0.075, 0.045), "leather", "Hips")
    b.box((-0.13, 0.955, 0.06), (0.05, 0.09, 0.06), "canvas_dark", "Hips")


def _wounds(b):
    front = 0.117
    b.box((0.055, 1.2, front), (0.07, 0.1, 0.012), "blood", "Chest", rot=vmath.qeuler(z=15))
    b.box((-0.06, 1.32, front + 0.002), (0.05, 0.05, 0.012), "blood_dark", "UpperChest")
    b.box((0.02, 1.08, 0.11), (0.09, 0.03, 0.012), "blood_dark", "Spine")
    b.box((-0.1, 1.35, -0.115), (0.08, 0.06, 0.012), "blood_dark", "UpperChest")
    b.box((0.0, 1.27, -0.122), (0.12, 0.09, 0.01), "shirt_dark", "UpperChest")
