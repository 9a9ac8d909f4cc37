"""Weapons and the ammo box. A weapon's origin is where the hand grips it (the humanoid's
RightHandGrip node), +Z is forward along the barrel or blade, +Y is up. Marker nodes: Muzzle
(where shots and flashes start), Tip (the blade's point), SupportGrip (the other hand; on the pistol
turned so that the palm faces the grip)."""

import os

import rigid
import vmath
from mesh import Builder

# Where the other hand holds the rifle's forend, from the rifle's grip.
RIFLE_SUPPORT = (0.0, 0.02, 0.28)
# The other hand cups the pistol's grip from the left and below, under the trigger guard, fingers down.
PISTOL_SUPPORT = (0.03, -0.03, 0.01)
PISTOL_SUPPORT_ROLL = -90.0


def pistol():
    b = Builder()
    b.box((0, 0.075, 0.045), (0.028, 0.03, 0.19), "gunmetal", material="metal")
    b.box((0, 0.0915, 0.045), (0.02, 0.004, 0.17), "metal_dark", material="metal")
    for z in (-0.02, -0.035, 0.11, 0.12):
        b.box((0, 0.075, z), (0.03, 0.024, 0.004), "metal_dark", material="metal")
    b.box((0, 0.052, 0.055), (0.026, 0.02, 0.15), "metal_dark", material="metal")
    b.box((0, 0.0, -0.008), (0.03, 0.115, 0.042), "rubber", rot=vmath.qeuler(x=14))
    b.box((0, -0.058, -0.022), (0.032, 0.012, 0.046), "metal_dark", rot=vmath.qeuler(x=14), material="metal")
    b.box((0, 0.022, 0.058), (0.008, 0.004, 0.05), "metal_dark", material="metal")
    b.box((0, 0.033, 0.081), (0.008, 0.026, 0.004), "metal_dark", material="metal")
    b.box((0, 0.032, 0.04), (0.005, 0.022, 0.005), "steel", rot=vmath.qeuler(x=-15), material="metal")
    b.box((0, 0.096, 0.128), (0.004, 0.008, 0.006), "steel", material="metal")
    b.box((0, 0.096, -0.04), (0.016, 0.008, 0.006), "steel", material="metal")
    b.prism((0, 0.075, 0.14), (0, 0.075, 0.143), 0.006, 0.006, "rubber", sides=6)
    return b, [("Muzzle", (0.0, 0.075, 0.145)), ("SupportGrip", PISTOL_SUPPORT, vmath.qeuler(z=PISTOL_SUPPORT_ROLL))]


def rifle():
    b = Builder()
    gm = dict(material="metal")
    b.box((0, 0.055, 0.065), (0.044, 0.062, 0.27), "gunmetal", **gm)
    b.box((0, 0.09, 0.07), (0.03, 0.012, 0.22), "metal_dark", **gm)
    b.prism((0, 0.066, 0.2), (0, 0.066, 0.6), 0.011, 0.01, "gunmetal", sides=6, **gm)
    b.prism((0, 0.066, 0.575), (0, 0.066, 0.625), 0.016, 0.016, "metal_dark", sides=6, **gm)
    b.box((0, 0.047, 0.3), (0.048, 0.05, 0.2), "wood", taper=(0.92, 1.0))
    b.box((0, 0.047, 0.405), (0.046, 0.046, 0.012), "metal_dark", **gm)
    b.box((0, -0.01, -0.003), (0.032, 0.1, 0.042), "wood_dark", rot=vmath.qeuler(x=18))
    b.box((0, -0.035, 0.11), (0.03, 0.11, 0.05), "metal_dark", rot=vmath.qeuler(x=-16), **gm)
    b.box((0, 0.032, 0.035), (0.006, 0.004, 0.06), "metal_dark", **gm)
    b.box((0, 0.02, 0.025), (0.005, 0.022, 0.005), "steel", rot=vmath.qeuler(x=-15), **gm)
    # Stock: a tapered wedge from the receiver back to the shoulder.
    b.extrude([(-0.07, 0.075), (-0.07, 0.0), (-0.36, -0.035), (-0.36, 0.07)], 0.04, "wood")
    b.box((0, 0.018, -0.366), (0.042, 0.108, 0.014), "rubber")
    # Scope with mounts.
    b.prism((0, 0.118, -0.02), (0, 0.118, 0.2), 0.017, 0.017, "gunmetal", sides=8, **gm)
    b.prism((0, 0.118, -0.06), (0, 0.118, -0.02), 0.021, 0.017, "gunmetal", sides=8, **gm)
    b.prism((0, 0.118, 0.2), (0, 0.118, 0.25), 0.017, 0.023, "gunmetal", sides=8, **gm)
    b.prism((0, 0.118, 0.251), (0, 0.118, 0.252), 0.02, 0.02, "glass", sides=8)
    for z in (0.02, 0.15):
        b.box((0, 0.1, z), (0.02, 0.024, 0.018), "metal_dark", **gm)
    b.prism((0.0, 0.118, 0.09), (0.026, 0.118, 0.09), 0.008, 0.008, "metal_dark", sides=6, **gm)
    b.box((-0.03, 0.08, 0.0), (0.02, 0.006, 0.012), "steel", **gm)
    # Sling loops and a worn strap.
    b.box((0, 0.012, -0.3), (0.012, 0.016, 0.01), "steel", **gm)
    b.box((0, 0.02, 0.38), (0.012, 0.016, 0.01), "steel", **gm)
    return b, [("Muzzle", (0.0, 0.066, 0.63)), ("SupportGrip", RIFLE_SUPPORT)]


def machete():
    b = Builder()
    b.prism((0, 0, -0.07), (0, 0, 0.07), (0.013, 0.018), (0.012, 0.016), "leather", sides=6)
    for z in (-0.04, 0.0, 0.04):
        b.prism((0, 0, z - 0.006), (0, 0, z + 0.006), (0.015, 0.02), (0.015, 0.02), "leather_dark", sides=6)
    b.box((0, 0.0, -0.078), (0.02, 0.03, 0.014), "metal_dark", material="metal")
    b.box((0, 0.0, 0.076), (0.012, 0.05, 0.012), "metal_dark", material="metal")
    outline = [(0.08, -0.016), (0.42, -0.032), (0.5, -0.02), (0.54, 0.004), (0.5, 0.026), (0.08, 0.022)]
    b.extrude(outline, 0.005, "steel", material="metal")
    b.extrude([(0.1, 0.024), (0.1, 0.018), (0.48, 0.022), (0.48, 0.028)], 0.0056, "rust", material="metal")
    b.box((0.0, -0.025, 0.33), (0.0058, 0.006, 0.05), "rust_dark", material="metal")
    return b, [("Tip", (0.0, 0.004, 0.54))]


def ammo_box():
    b = Builder()
    b.box((0, 0.07, 0), (0.28, 0.14, 0.15), "plastic_olive", material="metal")
    b.box((0, 0.152, 0), (0.29, 0.024, 0.16), "jacket_dark", material="metal")
    b.box((0, 0.172, 0), (0.12, 0.012, 0.02), "metal_dark", material="metal")
    for x in (-0.05, 0.05):
        b.box((x, 0.168, 0), (0.012, 0.02, 0.02), "metal_dark", material="metal")
    for x in (-0.1, 0.1):
        b.box((x, 0.125, 0.078), (0.03, 0.05, 0.01), "metal_dark", material="metal")
    b.box((0, 0.075, 0.0755), (0.2, 0.03, 0.002), "label_yellow")
    b.box((-0.13, 0.04, 0.0755), (0.02, 0.05, 0.002), "rust")
    return b, []


def compensator():
    """A muzzle compensator: it slides over the rifle's muzzle (its origin) and runs on along +Z."""
    gm = dict(material="metal")
    b = Builder()
    b.prism((0, 0, -0.03), (0, 0, 0.07), 0.02, 0.02, "metal_dark", sides=8, **gm)
    b.prism((0, 0, 0.07), (0, 0, 0.078), 0.017, 0.014, "steel", sides=8, **gm)
    # Vents on top, where the blast pushes the barrel down.
    for z in (0.0, 0.022, 0.044):
        b.box((0, 0.019, z), (0.024, 0.006, 0.01), "rubber")
    return b, []


WEAPONS = {"pistol": pistol, "rifle": rifle, "machete": machete, "ammo_box": ammo_box, "compensator": compensator}


def build(folder):
    for name, fn in WEAPONS.items():
        builder, markers = fn()
        rigid.write(os.path.join(folder, name + ".glb"), name, builder, markers)
