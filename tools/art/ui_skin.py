"""The pictures of the UI theme: white shapes that the theme tints, nine-sliced by their sprites.

  rounded.png   a filled rectangle with rounded corners (panels, buttons, fields, rows)
  outline.png   the same rounded rectangle as a 2-pixel ring (slots, focus)
  check.png     a check mark (toggles)
  knob.png      a filled circle (slider handles, toggle dots)
  splat.png     a lobed blot with two drops (blood splats of the play screen)
  frame.png     edges that fade to clear toward the middle (the play screen's blood frame)

Edges are antialiased by coverage, so the pictures stay clean when the canvas scales them.
"""

import math
import os

import pngfile

SIZE = 32
RADIUS = 8.0
SUPER = 4


def _coverage(inside):
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            hits = 0
            for sy in range(SUPER):
                for sx in range(SUPER):
                    x = px + (sx + 0.5) / SUPER
                    y = py + (sy + 0.5) / SUPER
                    hits += 1 if inside(x, y) else 0
            a = int(round(255.0 * hits / (SUPER * SUPER)))
            row.append((255, 255, 255, a))
        rows.append(row)
    return rows


def _rounded_distance(x, y, inset):
    """Signed distance to a rounded rectangle inset from the picture's edge (negative inside)."""
    half = SIZE / 2.0 - inset
    r = RADIUS - inset
    qx = abs(x - SIZE / 2.0) - (half - r)
    qy = abs(y - SIZE / 2.0) - (half - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def rounded(x, y):
    return _rounded_distance(x, y, 0.0) <= 0.0


def outline(x, y):
    d = _rounded_distance(x, y, 0.0)
    return -2.0 <= d <= 0.0


def check(x, y):
    # Two strokes: down-right from the left, then up to the top right (y grows downwards here).
    def near(ax, ay, bx, by, width):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(x - (ax + t * vx), y - (ay + t * vy)) <= width

    return near(7, 16, 13, 23, 2.6) or near(13, 23, 25, 9, 2.6)


def knob(x, y):
    return math.hypot(x - SIZE / 2.0, y - SIZE / 2.0) <= SIZE / 2.0 - 1.0


def splat(x, y):
    dx, dy = x - 14.0, y - 15.0
    angle = math.atan2(dy, dx)
    if math.hypot(dx, dy) <= 9.0 + 2.6 * math.sin(5 * angle) + 1.4 * math.sin(3 * angle + 1.0):
        return True
    return math.hypot(x - 27.0, y - 7.0) <= 2.2 or math.hypot(x - 5.0, y - 27.0) <= 1.6


SHAPES = {"rounded": rounded, "outline": outline, "check": check, "knob": knob, "splat": splat}


FRAME_SIZE = 128


def _frame():
    """White whose alpha falls from the edge to nothing a sixth of the way in, stretched over the whole screen."""
    rows = []
    for py in range(FRAME_SIZE):
        row = []
        for px in range(FRAME_SIZE):
            edge = min(px + 0.5, py + 0.5, FRAME_SIZE - px - 0.5, FRAME_SIZE - py - 0.5)
            row.append((255, 255, 255, int(round(255.0 * max(0.0, 1.0 - edge / (FRAME_SIZE / 6.0)) ** 2))))
        rows.append(row)
    return rows


def build(folder):
    os.makedirs(folder, exist_ok=True)
    for name, inside in SHAPES.items():
        pngfile.write(os.path.join(folder, name + ".png"), SIZE, SIZE, _coverage(inside))
    pngfile.write(os.path.join(folder, "frame.png"), FRAME_SIZE, FRAME_SIZE, _frame())
