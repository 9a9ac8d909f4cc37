"""Props: crates, barrels, a car wreck, fences, a street lamp, a campfire and small pickups.

Origins sit on the ground at the footprint's centre; +Z is the front. Marker nodes: Light (the
lamp's bulb), Fire (where the campfire's flames and light go)."""

import math
import os

import gltf
import palette
import rigid
import vmath
from mesh import Builder, Rng


def crate():
    b = Builder()
    s = 0.6
    b.box((0, s / 2, 0), (s - 0.02, s - 0.02, s - 0.02), "wood")
    e = 0.06
    for x in (-1, 1):
        for z in (-1, 1):
            b.box((x * (s - e) / 2, s / 2, z * (s - e) / 2), (e, s, e), "wood_dark")
    for y in (e / 2, s - e / 2):
        for x in (-1, 1):
            b.box((x * (s - e) / 2, y, 0), (e, e, s), "wood_dark")
        for z in (-1, 1):
            b.box((0, y, z * (s - e) / 2), (s, e, e), "wood_dark")
    # Diagonal braces and plank seams on the four sides.
    for yaw in (0, 90, 180, 270):
        r = vmath.qeuler(y=yaw)
        with b.at((0, 0, 0), r):
            b.box((0, s / 2, s / 2 - 0.005), (0.06, 0.66, 0.03), "wood_dark", rot=vmath.qeuler(z=45))
            for y in (0.2, 0.4):
                b.box((0, y, s / 2 - 0.012), (s - 0.1, 0.008, 0.01), "wood_dark")
    b.box((0.0, s - 0.004, 0.0), (0.3, 0.01, 0.2), "paint_cream")
    return b, []


def barrel():
    b = Builder()
    r, h = 0.29, 0.88
    b.prism((0, 0, 0), (0, h, 0), r, r, "rust", sides=10)
    for y in (0.03, 0.3, 0.58, 0.85):
        b.prism((0, y - 0.018, 0), (0, y + 0.018, 0), r + 0.012, r + 0.012, "rust_dark", sides=10)
    b.prism((0, 0.4, 0), (0, 0.5, 0), r + 0.004, r + 0.004, "paint_blue", sides=10)
    b.prism((0, h, 0), (0, h + 0.008, 0), r - 0.03, r - 0.03, "metal_dark", sides=10)
    b.prism((0.15, h, 0.05), (0.15, h + 0.02, 0.05), 0.03, 0.03, "metal", sides=6)
    return b, []


def car_wreck():
    b = Builder()
    paint, rust = "paint_cream", "rust"
    # Lower body and hood in side profile (z, y), extruded across.
    b.extrude([(-2.1, 0.34), (2.05, 0.34), (2.12, 0.62), (2.0, 0.86), (1.0, 0.93), (-1.9, 0.93), (-2.12, 0.78)],
              1.7, paint)
    glass, roof = "glass", paint
    b.extrude([(-1.25, 0.92), (0.95, 0.92), (0.35, 1.4), (-0.95, 1.4)], 1.5, "glass",
              side_colours=[paint, glass, roof, glass])
    # Pillars between the windows.
    for x in (-0.755, 0.755):
        b.box((x, 1.16, -0.3), (0.02, 0.48, 0.07), paint)
        b.box((x, 1.16, 0.65), (0.02, 0.56, 0.07), paint, rot=vmath.qeuler(x=-51))
        b.box((x, 1.16, -1.1), (0.02, 0.56, 0.07), paint, rot=vmath.qeuler(x=32))
    b.box((0, 1.405, -0.3), (1.46, 0.03, 1.25), paint)
    # Rust patches, dents, lights and bumpers.
    rng = Rng(5)
    for i in range(9):
        x = 0.852 * (1 if i % 2 else -1)
        z = rng.range(-1.8, 1.8)
        y = rng.range(0.42, 0.8)
        b.box((x, y, z), (0.01, rng.range(0.1, 0.25), rng.range(0.2, 0.6)), rust if i % 3 else "rust_dark")
    b.box((0, 0.935, 1.4), (1.3, 0.012, 0.9), rust)
    b.box((0, 0.44, 2.14), (1.72, 0.14, 0.08), "metal", material="metal")
    b.box((0, 0.44, -2.14), (1.72, 0.14, 0.08), "rust_dark", material="metal")
    for x in (-0.62, 0.62):
        b.box((x, 0.7, 2.12), (0.28, 0.14, 0.04), "glass" if x > 0 else "metal_dark")
        b.box((x, 0.72, -2.12), (0.3, 0.1, 0.04), "paint_red")
    b.box((0, 0.58, 2.13), (0.6, 0.16, 0.03), "metal_dark")
    # Wheels: three left, one gone (the body rests on a brake drum there).
    for x, z, keep in ((0.78, 1.35, True), (-0.78, 1.35, True), (0.78, -1.35, True), (-0.78, -1.35, False)):
        if keep:
            b.prism((x - 0.11, 0.33, z), (x + 0.11, 0.33, z), 0.33, 0.33, "rubber", sides=8)
            b.prism((x + 0.11 * (1 if x > 0 else -1), 0.33, z), (x + 0.125 * (1 if x > 0 else -1), 0.33, z),
                    0.17, 0.17, "metal", sides=8, material="metal")
        else:
            b.prism((x - 0.08, 0.2, z), (x + 0.08, 0.2, z), 0.2, 0.2, "rust_dark", sides=8)
        b.box((x, 0.68, z), (0.2, 0.06, 0.8), "rubber")
    b.box((0, 0.36, 0), (1.5, 0.06, 3.8), "rust_dark")
    return b, []


def fence_wood():
    b = Builder()
    for x in (-1.0, 1.0):
        b.box((x, 0.6, 0), (0.1, 1.2, 0.1), "wood_dark")
        b.box((x, 1.21, 0), (0.12, 0.03, 0.12), "wood_dark")
    for y in (0.35, 0.9):
        b.box((0, y, -0.07), (2.1, 0.08, 0.05), "wood")
    rng = Rng(3)
    x = -0.9
    i = 0
    while x < 0.95:
        i += 1
        if i not in (5, 9):
            h = 1.05 + rng.range(-0.06, 0.04) - (0.35 if i == 6 else 0.0)
            tilt = rng.range(-4, 4) if i != 8 else 12.0
            col = ("wood_grey", "wood", "wood_light")[rng.index(3)]
            with b.at((x, 0.0, 0.0), vmath.qeuler(z=tilt)):
                b.box((0, h / 2 + 0.04, 0), (0.12, h - 0.08, 0.025), col)
                b.box((0, h - 0.02, 0), (0.12, 0.08, 0.025), col, taper=(0.15, 1.0))
        x += 0.15
    return b, []


def fence_metal():
    b = Builder()
    for x in (-1.0, 1.0):
        b.prism((x, 0, 0), (x, 1.9, 0), 0.04, 0.035, "metal_dark", sides=6, material="metal")
    b.prism((-1.0, 1.85, 0.04), (1.0, 1.85, 0.04), 0.02, 0.02, "rust_dark", sides=6, material="metal")
    b.prism((-1.0, 0.2, 0.04), (1.0, 0.2, 0.04), 0.02, 0.02, "rust_dark", sides=6, material="metal")
    # Corrugated sheets, one sagging, one with a torn corner.
    ridges = 10
    for sheet, (x0, x1, top, lean) in enumerate(((-0.98, 0.02, 1.8, 0.0), (0.0, 0.98, 1.55, 6.0))):
        w = (x1 - x0) / ridges
        for k in range(ridges):
            col = "tin" if (k + sheet) % 4 else "rust"
            z = 0.07 + (0.012 if k % 2 else 0.0)
            hh = top - 0.15 - (0.25 if sheet == 1 and k > 6 else 0.0)
            with b.at((0, 0, 0), vmath.qeuler(x=-lean)):
                b.box((x0 + w * (k + 0.5), 0.15 + hh / 2, z), (w + 0.002, hh, 0.012), col, material="metal")
    for x in (-0.6, 0.6):
        b.prism((x, 1.96, 0.0), (x + 0.4, 1.92, 0.0), 0.006, 0.006, "steel", sides=4, material="metal")
    return b, []


def street_lamp():
    b = Builder()
    b.prism((0, 0, 0), (0, 0.35, 0), 0.22, 0.18, "concrete", sides=8)
    b.prism((0, 0.35, 0), (0, 4.2, 0), 0.075, 0.05, "metal_dark", sides=6, material="metal")
    b.prism((0, 0.35, 0), (0, 0.9, 0), 0.09, 0.085, "metal_dark", sides=6, material="metal")
    b.prism((0, 4.15, 0), (0, 4.42, 0.35), 0.05, 0.045, "metal_dark", sides=6, material="metal")
    b.prism((0, 4.42, 0.35), (0, 4.5, 1.0), 0.045, 0.04, "metal_dark", sides=6, material="metal")
    b.box((0, 4.47, 1.2), (0.26, 0.1, 0.55), "metal_dark", material="metal", taper=(0.7, 0.9))
    b.material_defs["lamp_glow"] = gltf.glow_material(_lin("lamp_glow"), 1.0)
    b.box((0, 4.41, 1.2), (0.2, 0.025, 0.44), "lamp_glow", material="lamp_glow")
    b.box((0.076, 1.4, 0.0), (0.004, 0.3, 0.2), "paint_cream")
    b.box((0.077, 1.45, 0.0), (0.004, 0.05, 0.16), "paint_red")
    return b, [("Light", (0.0, 4.38, 1.2))]


def campfire():
    b = Builder()
    rng = Rng(11)
    for k in range(9):
        a = k / 9.0 * 6.2832
        x, z = math.cos(a) * 0.5, math.sin(a) * 0.5
        b.lump((x, 0.06, z), (0.12, 0.09, 0.1), ("rock", "rock_dark")[k % 2], seed=20 + k, jitter=0.25,
               flat_bottom=-0.06)
    b.prism((0, 0, 0), (0, 0.02, 0), 0.42, 0.42, "ash", sides=8)
    for k in range(5):
        a = k / 5.0 * 6.2832 + 0.3
        outer = (math.cos(a) * 0.4, 0.05, math.sin(a) * 0.4)
        inner = (math.cos(a) * 0.05, 0.42, math.sin(a) * 0.05)
        b.prism(outer, inner, 0.045, 0.035, ("bark", "bark_dark")[k % 2], sides=5)
        b.prism(vmath.lerp(outer, inner, 0.6), inner, 0.04, 0.03, "ash", sides=5)
    b.material_defs["flame"] = gltf.glow_material(_lin("flame"), 1.2)
    b.material_defs["flame_core"] = gltf.glow_material(_lin("flame_core"), 1.4)
    b.material_defs["ember"] = gltf.glow_material(_lin("ember"), 1.0)
    b.cone((0, 0.04, 0), (0.02, 0.62, 0.01), 0.2, "flame", sides=5, material="flame")
    b.cone((0.09, 0.04, 0.05), (0.13, 0.42, 0.07), 0.1, "flame", sides=5, material="flame")
    b.cone((-0.08, 0.04, -0.06), (-0.12, 0.46, -0.05), 0.1, "flame", sides=5, material="flame")
    b.cone((0, 0.04, 0.0), (0.0, 0.38, 0.0), 0.11, "flame_core", sides=5, material="flame_core")
    for k in range(6):
        b.box((rng.range(-0.25, 0.25), 0.025, rng.range(-0.25, 0.25)), (0.04, 0.02, 0.03), "ember",
              material="ember", rot=vmath.qeuler(y=rng.range(0, 90)))
    return b, [("Fire", (0.0, 0.3, 0.0))]


def med_kit():
    b = Builder()
    b.box((0, 0.1, 0), (0.32, 0.2, 0.12), "white_worn")
    b.box((0, 0.165, 0), (0.326, 0.014, 0.126), "concrete")
    b.box((0, 0.1, 0.061), (0.08, 0.024, 0.004), "red_cross")
    b.box((0, 0.1, 0.061), (0.024, 0.08, 0.004), "red_cross")
    b.box((0, 0.1, -0.061), (0.08, 0.024, 0.004), "red_cross")
    b.box((0, 0.1, -0.061), (0.024, 0.08, 0.004), "red_cross")
    b.box((0, 0.215, 0), (0.12, 0.03, 0.03), "rubber")
    for x in (-0.1, 0.1):
        b.box((x, 0.17, 0.063), (0.03, 0.04, 0.008), "metal", material="metal")
    b.box((0.1, 0.05, 0.062), (0.06, 0.04, 0.004), "dirt")
    return b, []


def food_can():
    b = Builder()
    r, h = 0.042, 0.115
    b.prism((0, 0, 0), (0, h, 0), r, r, "tin", sides=8, material="metal")
    b.prism((0, 0.018, 0), (0, h - 0.018, 0), r + 0.002, r + 0.002, "label_green", sides=8)
    b.prism((0, 0.05, 0), (0, 0.07, 0), r + 0.003, r + 0.003, "label_yellow", sides=8)
    for y in (0.0, h - 0.006):
        b.prism((0, y, 0), (0, y + 0.006, 0), r + 0.003, r + 0.003, "metal", sides=8, material="metal")
    b.prism((0.015, h, 0.0), (0.015, h + 0.004, 0), 0.008, 0.008, "steel", sides=4, material="metal")
    return b, []


def water_bottle():
    b = Builder()
    b.prism((0, 0, 0), (0, 0.17, 0), 0.036, 0.036, "plastic_blue", sides=8, material="glass")
    b.prism((0, 0.17, 0), (0, 0.215, 0), 0.036, 0.014, "plastic_blue", sides=8, material="glass")
    b.prism((0, 0.215, 0), (0, 0.235, 0), 0.016, 0.016, "paint_blue", sides=8)
    b.prism((0, 0.06, 0), (0, 0.12, 0), 0.038, 0.038, "white_worn", sides=8)
    b.prism((0, 0.08, 0), (0, 0.1, 0), 0.039, 0.039, "ui_water", sides=8)
    return b, []


def _lin(name):
    return palette.linear(name)


def ladder():
    """A wooden ladder 3.6 m long, standing upright on its origin; lean it in the scene. Rungs every 0.3 m."""
    b = Builder()
    length, half = 3.6, 0.24
    for x in (-half, half):
        b.box((x, length / 2, 0), (0.06, length, 0.08), "wood")
    rng = Rng(29)
    for k in range(11):
        y = 0.3 + k * 0.3
        colour = "wood_dark" if k % 3 == 1 else "wood_light"
        b.box((0, y, 0), (2 * half, 0.05, 0.05), colour, rot=vmath.qeuler(z=rng.range(-1.5, 1.5)))
    return b, []


def aim_marker():
    """The ground marker of an aimed area skill: a flat ring 1 m across with a dot at its centre, just above the
    ground so that it shows on flat ground."""
    b = Builder()
    sides = 24
    radius, width, lift = 0.5, 0.06, 0.02
    for k in range(sides):
        angle = 2 * math.pi * (k + 0.5) / sides
        length = 2 * math.pi * radius / sides + 0.01
        b.box((radius * math.sin(angle), lift, radius * math.cos(angle)), (length, 0.01, width), "ui_ammo",
              rot=vmath.qeuler(y=math.degrees(angle)))
    b.prism((0, lift - 0.005, 0), (0, lift + 0.005, 0), 0.06, 0.06, "ui_ammo", sides=8)
    return b, []


def _exclamation(b, colour):
    b.box((0, 0.27, 0), (0.065, 0.3, 0.09), colour, material=colour, taper=(1.6, 1.0))
    b.box((0, 0.05, 0), (0.1, 0.1, 0.1), colour, material=colour)


def _question(b, colour):
    # The hook: boxes along an arc from the left, over the top, down to below its centre; then the stem and the dot.
    centre, radius, pieces = (0.0, 0.33), 0.11, 9
    start, end = 165.0, -90.0
    for k in range(pieces):
        angle = math.radians(start + (end - start) * (k + 0.5) / pieces)
        x, y = centre[0] + radius * math.cos(angle), centre[1] + radius * math.sin(angle)
        length = radius * math.radians(abs(end - start)) / pieces + 0.02
        b.box((x, y, 0), (length, 0.08, 0.08), colour, material=colour,
              rot=vmath.qeuler(z=math.degrees(angle) + 90.0))
    b.box((0, 0.175, 0), (0.08, 0.09, 0.08), colour, material=colour)
    b.box((0, 0.05, 0), (0.09, 0.09, 0.09), colour, material=colour)


def _quest_mark(shape, colour, strength):
    """A mark that floats above an NPC's head: origin at its foot, about 0.5 m tall, lit by itself so that it reads
    by night too."""
    b = Builder()
    b.material_defs[colour] = gltf.glow_material(_lin(colour), strength)
    shape(b, colour)
    return b, []


def quest_mark_new():
    return _quest_mark(_exclamation, "quest_mark", 1.0)


def quest_mark_in_progress():
    return _quest_mark(_question, "quest_mark_idle", 0.6)


def quest_mark_done():
    return _quest_mark(_question, "quest_mark", 1.0)


PROPS = {"crate": crate, "barrel": barrel, "car_wreck": car_wreck, "fence_wood": fence_wood,
         "fence_metal": fence_metal, "street_lamp": street_lamp, "campfire": campfire, "med_kit": med_kit,
         "food_can": food_can, "water_bottle": water_bottle, "ladder": ladder, "aim_marker": aim_marker,
         "quest_mark_new": quest_mark_new, "quest_mark_in_progress": quest_mark_in_progress,
         "quest_mark_done": quest_mark_done}


def build(folder):
    for name, fn in PROPS.items():
        builder, markers = fn()
        rigid.write(os.path.join(folder, name + ".glb"), name, builder, markers)
