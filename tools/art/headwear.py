"""Headwear the survivor can choose when a character is made: a beanie and a peaked cap.

Each is an unskinned model with its origin at the humanoid's Head bone (rest rotation identity,
so +Y is up and +Z the face's front). The cloth is undyed white: the game tints it through the
material of the chosen colour, since vertex colours multiply the material's base colour."""

import os

import rigid
import vmath
from mesh import Builder, yring

HEAD_Y = 1.585  # the Head bone's rest height in survivor.glb
DYE = "dye_white"


def _ring(y, radius, cz=0.0):
    return yring(y - HEAD_Y, radius, cz=cz)


def beanie(colour=DYE):
    b = Builder()
    # The knit crown, a little wider than the skull so no hair shows through.
    b.loft([_ring(1.705, (0.087, 0.107), -0.004), _ring(1.74, (0.086, 0.106), -0.005),
            _ring(1.79, (0.07, 0.09), -0.01), _ring(1.825, (0.035, 0.047), -0.012)],
           [colour, colour, colour], [None] * 4, cap_colours=(colour, colour))
    # The folded cuff.
    b.loft([_ring(1.7, (0.091, 0.111), -0.004), _ring(1.728, (0.091, 0.111), -0.004)], [colour], [None] * 2,
           cap_start=False, cap_end=False)
    return b


def cap(colour=DYE):
    b = Builder()
    b.loft([_ring(1.708, (0.086, 0.106), -0.004), _ring(1.75, (0.084, 0.104), -0.006),
            _ring(1.79, (0.064, 0.084), -0.01), _ring(1.808, (0.03, 0.04), -0.01)],
           [colour, colour, colour], [None] * 4, cap_colours=(colour, colour))
    # The peak, forward over the brows and tilted a touch down.
    b.box((0.0, 1.712 - HEAD_Y, 0.14), (0.15, 0.008, 0.085), colour)
    b.box((0.0, 1.812 - HEAD_Y, -0.01), (0.018, 0.01, 0.018), colour)
    return b


def headband():
    """A rolled cloth band round the brow, knotted at the back; it sits under any headwear's brim."""
    b = Builder()
    b.loft([_ring(1.69, (0.09, 0.11), -0.003), _ring(1.703, (0.092, 0.112), -0.003),
            _ring(1.716, (0.09, 0.11), -0.003)], ["scarf", "scarf"], [None] * 3, cap_start=False, cap_end=False)
    b.box((0.0, 1.702 - HEAD_Y, -0.115), (0.03, 0.024, 0.018), "scarf")
    b.box((0.012, 1.68 - HEAD_Y, -0.118), (0.016, 0.05, 0.006), "scarf", rot=vmath.qeuler(z=-12))
    return b


def headlamp():
    """An elastic strap round the brow with a small lamp over the forehead. It is worn over any headwear, as a
    headlamp is: the strap rides above the beanie's cuff and the lamp above the cap's peak."""
    b = Builder()
    b.loft([_ring(1.722, (0.092, 0.112), -0.003), _ring(1.737, (0.092, 0.112), -0.003)], ["rubber"], [None] * 2,
           cap_start=False, cap_end=False)
    b.box((0.0, 1.73 - HEAD_Y, 0.118), (0.036, 0.026, 0.018), "plastic_olive")
    b.box((0.0, 1.73 - HEAD_Y, 0.128), (0.022, 0.016, 0.004), "white_worn", material="glass")
    return b


def dust_mask():
    """A cloth mask over the nose and mouth, held by a strap round the back of the head."""
    b = Builder()
    b.box((0.0, 1.622 - HEAD_Y, 0.098), (0.1, 0.062, 0.034), "cloth_light", taper=(0.8, 0.7))
    b.box((0.0, 1.622 - HEAD_Y, 0.116), (0.05, 0.03, 0.006), "canvas")
    b.loft([_ring(1.634, (0.075, 0.095), 0.004), _ring(1.642, (0.076, 0.096), 0.003)], ["canvas_dark"], [None] * 2,
           cap_start=False, cap_end=False)
    return b


def goggles():
    """Dust goggles over the eyes on a rubber strap."""
    b = Builder()
    b.box((0.0, 1.678 - HEAD_Y, 0.1), (0.13, 0.034, 0.02), "rubber")
    for sign in (1.0, -1.0):
        b.box((0.034 * sign, 1.678 - HEAD_Y, 0.111), (0.04, 0.026, 0.006), "glass", material="glass")
    b.loft([_ring(1.672, (0.082, 0.102), -0.002), _ring(1.684, (0.082, 0.102), -0.002)], ["rubber"], [None] * 2,
           cap_start=False, cap_end=False)
    return b


HEADWEAR = {"headwear_beanie": beanie, "headwear_cap": cap}
# Accessories worn with any headwear, in their own colours: two for the head and two for the face.
ACCESSORIES = {"accessory_headband": headband, "accessory_headlamp": headlamp, "accessory_dust_mask": dust_mask,
               "accessory_goggles": goggles}


def build(folder):
    for name, fn in HEADWEAR.items():
        rigid.write(os.path.join(folder, name + ".glb"), name, fn())
    for name, fn in ACCESSORIES.items():
        rigid.write(os.path.join(folder, name + ".glb"), name, fn())
