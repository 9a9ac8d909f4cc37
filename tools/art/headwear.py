"""Headwear the survivor can choose when a character is made: a beanie and a peaked cap.

Each is an unskinned model with its origin at the humanoid's Head bone (rest rotation identity,
so +Y is up and +Z the face's front). The cloth is undyed white: the game tints it through the
material of the chosen colour, since vertex colours multiply the material's base colour."""

import os

import rigid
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


HEADWEAR = {"headwear_beanie": beanie, "headwear_cap": cap}


def build(folder):
    for name, fn in HEADWEAR.items():
        rigid.write(os.path.join(folder, name + ".glb"), name, fn())
