"""The lucky box's pictures: the supply crate of the draw's cut scene, its light, and the reveal's cards, in the
game's palette; and the small currency signs that texts show inline.

  crate.png, lid.png   the crate's body and its lid, drawn apart so that the lid can lift off
  glow.png, rays.png   white light that the cut scene tints by the best reward's rarity
  swipe.png            the chevrons that ask for a swipe upwards
  banner.png           the box picture shown when a box has none of its own
  card.png             a reward card's face
  dollar.png, zc.png, guild-coin.png, mat.png, cs.png, ps.png, clo.png   the inline currency signs

Edges are antialiased by coverage, as the theme's are.
"""

import math
import os

import palette
import pngfile

SUPER = 3
SPRITES = ("dollar", "zc", "guild-coin", "mat", "cs", "ps", "clo")
PICTURES = ("crate", "lid", "glow", "rays", "swipe", "banner", "card") + SPRITES


def _rgb(name, factor=1.0):
    r, g, b = palette.srgb(name)
    return (min(255, int(r * factor)), min(255, int(g * factor)), min(255, int(b * factor)))


def _paint(width, height, shade):
    """`shade(x, y)` gives an (r, g, b, a) or None at a point; the pixel is the average of its samples."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUPER):
                for sx in range(SUPER):
                    c = shade(px + (sx + 0.5) / SUPER, py + (sy + 0.5) / SUPER)
                    if c is None:
                        continue
                    a = c[3] / 255.0
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            n = SUPER * SUPER
            alpha = acc[3] / n
            if acc[3] > 0:
                row.append((int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(round(alpha * 255))))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def _crate(x, y):
    size = 128.0
    if not (4 <= x < size - 4 and 4 <= y < size - 4):
        return None
    # Metal corners and a rim round the planks.
    edge = min(x - 4, size - 4 - x, y - 4, size - 4 - y)
    corner = (x < 24 or x > size - 24) and (y < 24 or y > size - 24)
    if corner:
        return _rgb("metal") + (255,) if edge > 3 else _rgb("metal_dark") + (255,)
    if edge < 9:
        return _rgb("wood_dark") + (255,)
    # A cross brace over horizontal planks.
    d1 = abs((x - 4) - (y - 4))
    d2 = abs((x - 4) - (size - 4 - y))
    if min(d1, d2) < 7:
        return _rgb("wood_light") + (255,)
    plank = int((y - 13) // 20)
    seam = (y - 13) % 20 < 1.5
    if seam:
        return _rgb("wood_dark") + (255,)
    return _rgb("wood", 0.92 + 0.08 * (plank % 2)) + (255,)


def _lid(x, y):
    if not (0 <= x < 136 and 8 <= y < 36):
        return None
    if y < 13 or y > 31 or x < 6 or x > 130:
        return _rgb("wood_dark") + (255,)
    if 60 <= x <= 76:
        return _rgb("metal") + (255,)
    return _rgb("wood_light") + (255,)


def _glow(x, y):
    d = math.hypot(x - 64, y - 64) / 64.0
    if d >= 1.0:
        return None
    return (255, 255, 255, int(255 * (1.0 - d) ** 2))


def _rays(x, y):
    dx, dy = x - 128, y - 128
    d = math.hypot(dx, dy) / 128.0
    if d >= 1.0:
        return None
    angle = math.atan2(dy, dx)
    beam = 0.5 + 0.5 * math.cos(angle * 12)
    if beam < 0.55:
        return None
    return (255, 255, 255, int(200 * (beam - 0.55) / 0.45 * (1.0 - d)))


def _swipe(x, y):
    # Three chevrons pointing up, fading toward the bottom.
    for i, top in enumerate((8, 26, 44)):
        t = y - top
        if 0 <= t < 14:
            half = 22 - t * 0.2
            if abs(abs(x - 32) - t * 1.4) < 3.2 and abs(x - 32) < half:
                return (255, 255, 255, 255 - i * 70)
    return None


def _banner(x, y):
    w, h = 512.0, 192.0
    # Dusk sky over a ruined skyline, a crate in light at the middle.
    sky = y / h
    base = (int(150 - 80 * sky), int(96 - 46 * sky), int(62 - 20 * sky), 255)
    skyline = h * 0.62 + 18 * math.sin(x * 0.05) * (1 if int(x // 40) % 2 else 0.4)
    if y > skyline:
        base = _rgb("concrete_dark", 0.55) + (255,)
    cx, cy = w / 2, h * 0.6
    light = math.hypot(x - cx, (y - cy) * 1.6) / 150.0
    if light < 1.0:
        k = (1.0 - light) ** 2 * 0.8
        base = (int(base[0] + (236 - base[0]) * k), int(base[1] + (178 - base[1]) * k),
                int(base[2] + (82 - base[2]) * k), 255)
    if abs(x - cx) < 44 and cy - 30 < y < cy + 40:
        edge = min(abs(x - cx) - 44, 0) + 44
        return _rgb("wood_dark" if edge < 6 or abs((y - cy + 30) % 14) < 1.5 else "wood") + (255,)
    return base


def _card(x, y):
    if not (2 <= x < 62 and 2 <= y < 62):
        return None
    edge = min(x - 2, 61 - x, y - 2, 61 - y)
    if edge < 3:
        return (236, 230, 216, 255)
    k = y / 64.0
    return (int(54 - 14 * k), int(58 - 14 * k), int(62 - 12 * k), 255)


def _coin(fill, ring):
    def shade(x, y):
        d = math.hypot(x - 16, y - 16)
        if d > 14:
            return None
        if d > 11:
            return ring + (255,)
        return fill + (255,)
    return shade


def _dollar(x, y):
    # A green note with a darker oval in its middle.
    if not (2 <= x < 30 and 8 <= y < 24):
        return None
    if math.hypot((x - 16) / 6.0, (y - 16) / 5.0) < 1.0:
        return (46, 96, 52, 255)
    return (98, 150, 84, 255)


def _zc(x, y):
    # An amber crystal: a hexagon with a lit upper half.
    dx, dy = abs(x - 16), abs(y - 16)
    if dx > 12 or dy > 14 - dx * 0.5:
        return None
    return (240, 176, 60, 255) if y < 16 else (196, 120, 34, 255)


def _mat(x, y):
    # A bolt: a hexagonal head over a shank.
    d = math.hypot(x - 16, y - 11)
    if d < 9:
        return _rgb("metal") + (255,) if d > 3 else _rgb("metal_dark") + (255,)
    if 13 <= x < 19 and 18 <= y < 30:
        return _rgb("metal_dark") + (255,)
    return None


def _diamond(colour):
    def shade(x, y):
        if abs(x - 16) / 12.0 + abs(y - 16) / 14.0 > 1.0:
            return None
        return colour + (255,) if x < 16 else tuple(int(c * 0.75) for c in colour) + (255,)
    return shade


def _paw(x, y):
    for cx, cy, r in ((16, 20, 7), (8, 11, 3.5), (13, 7, 3.5), (19, 7, 3.5), (24, 11, 3.5)):
        if math.hypot(x - cx, y - cy) < r:
            return (214, 132, 150, 255)
    return None


def _shirt(x, y):
    body = 9 <= x < 23 and 8 <= y < 28
    sleeve = 3 <= x < 29 and 8 <= y < 15 and (x < 10 or x >= 22)
    if not (body or sleeve):
        return None
    if 13 <= x < 19 and y < 11:
        return None  # the collar
    return (128, 96, 176, 255)


def build(folder):
    os.makedirs(folder, exist_ok=True)
    big = {"crate": (128, 128, _crate), "lid": (136, 44, _lid), "glow": (128, 128, _glow),
           "rays": (256, 256, _rays), "swipe": (64, 64, _swipe), "banner": (512, 192, _banner),
           "card": (64, 64, _card)}
    small = {"dollar": _dollar, "zc": _zc, "guild-coin": _coin((190, 140, 82), (126, 86, 48)), "mat": _mat,
             "cs": _diamond((96, 150, 220)), "ps": _paw, "clo": _shirt}
    for name, (w, h, shade) in big.items():
        pngfile.write(os.path.join(folder, name + ".png"), w, h, _paint(w, h, shade))
    for name, shade in small.items():
        pngfile.write(os.path.join(folder, name + ".png"), 32, 32, _paint(32, 32, shade))
