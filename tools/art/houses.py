"""Three abandoned houses: a timber cabin, a brick house and a tin shed.

Each has a walkable doorway (at least 1.0 m by 2.1 m), window holes, a floor and a roof with
damage. Origins are on the ground at the footprint's centre, the door wall facing +Z. The
cabin's door is its own node "Door", hinged at its left edge, so code can swing it.
"""

import math
import os

import rigid
import vmath
from mesh import Builder, Rng


def wall(b, a, c, height, thick, colour, openings=(), trim=None, base=0.0):
    """A straight wall from ground point a=(x, z) to c, with openings (centre along, width, bottom, top)."""
    dx, dz = c[0] - a[0], c[1] - a[1]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(-dz, dx))
    pieces = []
    cursor = 0.0
    for centre, width, bottom, top in sorted(openings):
        s, e = centre - width / 2, centre + width / 2
        if s > cursor:
            pieces.append((cursor, s, 0.0, height))
        if bottom > 0.0:
            pieces.append((s, e, 0.0, bottom))
        if top < height:
            pieces.append((s, e, top, height))
        cursor = e
    if cursor < length:
        pieces.append((cursor, length, 0.0, height))
    with b.at((a[0], base, a[1]), vmath.qeuler(y=yaw)):
        for s, e, y0, y1 in pieces:
            b.box(((s + e) / 2, (y0 + y1) / 2, 0.0), (e - s, y1 - y0, thick), colour)
        if trim:
            for centre, width, bottom, top in openings:
                for side in (-1, 1):
                    b.box((centre + side * (width / 2 + 0.03), (bottom + top) / 2, 0.0),
                          (0.06, top - bottom + 0.06, thick + 0.04), trim)
                b.box((centre, top + 0.03, 0.0), (width + 0.12, 0.06, thick + 0.04), trim)
                if bottom > 0.0:
                    b.box((centre, bottom - 0.02, 0.0), (width + 0.16, 0.05, thick + 0.08), trim)


def boards(b, centre, width, height, yaw, colour, seed, count=2):
    """Planks nailed across a window, a little askew."""
    rng = Rng(seed)
    with b.at(centre, vmath.qeuler(y=yaw)):
        for k in range(count):
            y = (k - (count - 1) / 2) * height * 0.4
            b.box((0, y, 0), (width + 0.2, 0.12, 0.03), colour, rot=vmath.qeuler(z=rng.range(-14, 14)))


def cabin():
    """Timber cabin, 5 x 4 m, gable roof with missing shingles, boarded window, door ajar."""
    b = Builder()
    w, d, h, t = 5.0, 4.0, 2.6, 0.14
    hw, hd = w / 2, d / 2
    col, trim = "wood_grey", "wood_dark"
    b.box((0, 0.1, 0), (w + 0.1, 0.2, d + 0.1), "wood_dark")
    # The door is wide enough for a person to walk through without brushing its frame, clear of the window.
    door = (1.9, 1.25, 0.0, 2.15)
    wall(b, (-hw, hd), (hw, hd), h, t, col, [(0.7, 0.8, 0.9, 1.9), door], trim, base=0.2)
    wall(b, (hw, -hd), (-hw, -hd), h, t, col, [(2.5, 1.2, 1.0, 1.9)], trim, base=0.2)
    wall(b, (hw, hd), (hw, -hd), h, t, col, [(2.0, 1.0, 1.0, 1.8)], trim, base=0.2)
    wall(b, (-hw, -hd), (-hw, hd), h, t, col, [(2.0, 1.0, 1.0, 1.8)], trim, base=0.2)
    # Log lines on the walls read as timber from afar.
    for y in (0.7, 1.2, 2.3):
        for z in (hd + t / 2 + 0.005, -hd - t / 2 - 0.005):
            b.box((0, y + 0.2, z), (w, 0.02, 0.01), trim)
    for sx in (-1, 1):
        for sz in (-1, 1):
            b.box((sx * hw, 0.2 + h / 2, sz * hd), (0.2, h, 0.2), trim)
    boards(b, (-hw + 0.7, 1.6, hd + 0.1), 0.8, 1.0, 0, "wood", 4, 3)
    boards(b, (hw + 0.1, 1.6, -hd + 2.0), 1.0, 0.8, 90, "wood_light", 5, 2)
    # Gables and a roof of two slopes, each a row of shingle strips, some gone.
    ridge = h + 0.2 + 1.5
    top = h + 0.2
    for z in (hd, -hd):
        with b.at((0, 0, z)):
            b.extrude([(-0.07, top), (0.07, top), (0.07, ridge - 0.05), (-0.07, ridge - 0.05)], 0.1, trim)
        with b.at((0, 0, z), vmath.qeuler(y=90)):
            b.extrude([(-hw, top), (hw, top), (0.0, ridge)], t, col)
    slope = math.degrees(math.atan2(1.5, hw))
    span = math.hypot(1.5, hw) + 0.35
    rng = Rng(9)
    for side in (-1, 1):
        strips = 8
        for k in range(strips):
            if side == 1 and k in (2, 3):
                continue
            along = (k + 0.5) / strips * span - 0.25
            x = side * math.cos(math.radians(slope)) * along
            y = ridge + 0.08 - math.sin(math.radians(slope)) * along
            missing = side == 1 and k == 4
            length = d + 0.5 - (1.6 if missing else 0.0)
            zc = -0.8 if missing else 0.0
            colour = ("roof_tar", "wood_dark", "roof_tar")[rng.index(3)]
            b.box((x, y, zc), (span / strips + 0.02, 0.06, length), colour, rot=vmath.qeuler(z=-side * slope))
    b.box((0, ridge + 0.1, 0), (0.2, 0.12, d + 0.5), trim)
    # Rafters show through the hole.
    for z in (-1.0, 0.0, 1.0):
        b.box((hw * 0.5, top + 0.75, z), (hw + 0.4, 0.1, 0.08), trim, rot=vmath.qeuler(z=-slope))
    # Porch step, a chimney pipe.
    b.box((door[0] - hw, 0.08, hd + 0.35), (1.4, 0.16, 0.6), "wood")
    b.prism((-1.6, top + 0.4, -1.0), (-1.6, ridge + 0.5, -1.0), 0.1, 0.1, "rust_dark", sides=6, material="metal")
    # The door, hinged at its left edge (its node's origin), stands ajar.
    leaf = door[1] - 0.05
    door_mesh = Builder()
    door_mesh.box((leaf / 2, 1.06, 0.0), (leaf, 2.1, 0.05), "wood")
    for y in (0.4, 1.7):
        door_mesh.box((leaf / 2, y, 0.035), (leaf - 0.08, 0.1, 0.03), "wood_dark")
    door_mesh.box((leaf / 2, 1.05, 0.035), (0.1, 1.3 * leaf, 0.03), "wood_dark", rot=vmath.qeuler(z=-48))
    door_mesh.box((leaf - 0.12, 1.05, 0.05), (0.06, 0.04, 0.05), "metal_dark", material="metal")
    hinge = (door[0] - hw - door[1] / 2, 0.22, hd + t / 2 - 0.02)
    return b, [], [("Door", door_mesh, hinge, vmath.qeuler(y=65))]


def brick_house():
    """Brick house, 7 x 6 m, flat roof with a caved-in corner, empty window holes."""
    b = Builder()
    w, d, h, t = 7.0, 6.0, 3.0, 0.25
    hw, hd = w / 2, d / 2
    col, trim = "brick", "concrete"
    b.box((0, 0.1, 0), (w + 0.3, 0.2, d + 0.3), "concrete_dark")
    wall(b, (-hw, hd), (hw, hd), h, t, col, [(1.4, 1.2, 1.0, 2.2), (3.5, 1.2, 0.0, 2.25), (5.6, 1.2, 1.0, 2.2)],
         trim, base=0.2)
    wall(b, (hw, -hd), (-hw, -hd), h, t, col, [(1.8, 1.2, 1.0, 2.2), (5.0, 1.2, 0.0, 2.1)], trim, base=0.2)
    wall(b, (hw, hd), (hw, -hd), h, t, col, [(3.0, 1.4, 1.0, 2.2)], trim, base=0.2)
    wall(b, (-hw, -hd), (-hw, hd), h * 0.72, t, col, [(1.5, 1.2, 1.0, 2.2)], trim, base=0.2)
    # The broken corner: the left wall stands lower and jagged toward the front.
    rng = Rng(21)
    for k in range(6):
        z = hd - 2.9 + k * 0.5
        hh = h * 0.72 + rng.range(0.0, 0.5) * (k / 5.0)
        b.box((-hw, 0.2 + hh + 0.12, z), (t, 0.25, 0.45), col)
    for z, yy in ((hd + t, 0.2 + h), (-hd - t, 0.2 + h)):
        b.box((0.3, yy + 0.08, z * 0.985), (w - 0.6, 0.18, 0.14), trim)
    for y in (0.6, 1.35):
        b.box((0, y + 0.2, hd + t / 2 + 0.004), (w, 0.04, 0.01), "brick_dark")
    # Roof slab with a hole where the corner gave way, and the rubble below it.
    top = 0.2 + h
    b.box((0.9, top + 0.1, 0.0), (w - 1.8 + 0.3, 0.2, d + 0.3), "concrete_dark")
    b.box((-hw + 0.8, top + 0.1, -1.4), (1.6 + 0.1, 0.2, 3.2), "concrete_dark")
    b.box((-hw + 1.2, top - 0.5, 1.4), (2.0, 0.18, 1.6), "concrete_dark", rot=vmath.qeuler(z=-28, x=10))
    for k in range(7):
        b.lump((-hw + 0.6 + rng.range(0, 1.4), 0.35, hd - 0.8 - rng.range(0, 1.6)), (0.3, 0.18, 0.25),
               ("brick", "concrete", "brick_dark")[k % 3], seed=100 + k, jitter=0.3, flat_bottom=-0.15)
    for x, z in ((-hw - 0.15, hd + 0.15), (hw + 0.15, hd + 0.15), (-hw - 0.15, -hd - 0.15), (hw + 0.15, -hd - 0.15)):
        b.box((x, top + 0.3, z), (0.3, 0.2, 0.3), trim)
    b.box((2.2, top + 0.9, -1.5), (0.6, 1.4, 0.6), "brick_dark")
    b.box((3.5 - hw, 0.12, hd + 0.5), (1.8, 0.24, 0.8), trim)
    b.box((hw - 1.3, 1.65, hd + 0.14), (0.9, 0.7, 0.03), "wood_grey", rot=vmath.qeuler(z=8))
    return b, [], []


def shed():
    """Tin shed, 3 x 2.5 m, lean-to roof, an open doorway and one small window."""
    b = Builder()
    w, d = 3.0, 2.5
    hw, hd = w / 2, d / 2
    b.box((0, 0.05, 0), (w, 0.1, d), "concrete")
    front_h, back_h = 2.4, 2.0
    ribs = 14
    # The doorway takes the six ribs whose middles fall in the hole: 1.29 m, from 0.21 m left of the middle.
    for (a, c, hgt, holes) in (((-hw, hd), (hw, hd), front_h, [(1.95, 1.3, 0.0, 2.1)]),
                               ((hw, -hd), (-hw, -hd), back_h, [(1.5, 0.6, 1.1, 1.6)]),
                               ((hw, hd), (hw, -hd), None, []), ((-hw, -hd), (-hw, hd), None, [])):
        length = math.hypot(c[0] - a[0], c[1] - a[1])
        for k in range(ribs):
            s = k / ribs * length
            e = (k + 1) / ribs * length
            mid = (s + e) / 2
            if hgt is None:
                # Side walls slope with the roof.
                f = mid / length
                hh = front_h + (back_h - front_h) * f if a[1] > 0 else back_h + (front_h - back_h) * f
            else:
                hh = hgt
            col = "tin" if k % 5 else "rust"
            cut = [(mid, e - s + 0.001, y0, y1) for cx, cw, y0, y1 in holes if abs(mid - cx) < cw / 2]
            thick = 0.03 if k % 2 else 0.05
            wall(b, (a[0] + (c[0] - a[0]) * s / length, a[1] + (c[1] - a[1]) * s / length),
                 (a[0] + (c[0] - a[0]) * e / length, a[1] + (c[1] - a[1]) * e / length),
                 hh, thick, col, [(x - s, cw, y0, y1) for x, cw, y0, y1 in cut], base=0.1)
    slope = math.degrees(math.atan2(front_h - back_h, d))
    for k in range(8):
        x = -hw - 0.15 + (k + 0.5) * (w + 0.3) / 8
        if k == 5:
            continue
        b.box((x, 0.1 + (front_h + back_h) / 2 + 0.05, 0), ((w + 0.3) / 8 + 0.01, 0.04 if k % 2 else 0.07, d + 0.4),
              "rust" if k % 3 == 0 else "tin", rot=vmath.qeuler(x=-slope), material="metal")
    for x in (-hw, hw):
        for z in (-hd, hd):
            b.box((x, 0.1 + (front_h if z > 0 else back_h) / 2, z), (0.08, front_h if z > 0 else back_h, 0.08),
                  "wood_dark")
    b.box((1.93 - hw, 2.15, hd + 0.03), (1.4, 0.08, 0.08), "wood_dark")
    return b, [], []


HOUSES = {"house_cabin": cabin, "house_brick": brick_house, "house_shed": shed}


def build(folder):
    for name, fn in HOUSES.items():
        builder, markers, parts = fn()
        rigid.write(os.path.join(folder, name + ".glb"), name, builder, markers, parts)
