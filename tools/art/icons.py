"""64 x 64 icons: items are drawn from their own models (same palette, same light), materials
from small bundles built here, and the status icons as flat shapes. All get one dark outline."""

import math
import os

import gltf
import headwear
import palette
import pngfile
import render
from mesh import Builder
import vmath

SIZE = 64
SUPER = 3

# model name -> (yaw, pitch, roll) of the icon camera
ITEM_VIEWS = {
    "pistol": (-90, 8, 0), "rifle": (-90, 8, 35), "machete": (-90, 8, 40), "ammo_box": (35, 25, 0),
    "compensator": (-60, 15, 0),
    "crate": (35, 25, 0), "barrel": (35, 20, 0), "car_wreck": (50, 25, 0), "fence_wood": (25, 12, 0),
    "fence_metal": (25, 12, 0), "street_lamp": (60, 10, 0), "campfire": (35, 30, 0), "med_kit": (30, 25, 0),
    "food_can": (30, 25, 0), "water_bottle": (30, 20, -20), "ladder": (30, 10, 0), "tree_pine": (30, 10, 0),
    "tree_broadleaf": (30, 10, 0), "bush": (30, 20, 0), "rock_large": (35, 20, 0), "rock_small": (35, 20, 0),
    "house_cabin": (35, 22, 0), "house_brick": (35, 22, 0), "house_shed": (35, 22, 0),
    "survivor": (25, 8, 0), "zombie": (25, 8, 0), "pet_dog": (55, 12, 0),
}


def _outline(canvas, radius=1.3):
    """Puts a dark rim behind the picture so icons read on any background."""
    w, h = canvas.w, canvas.h
    rim = palette.linear("ui_outline")
    offsets = [(dx, dy) for dy in range(-2, 3) for dx in range(-2, 3) if 0 < dx * dx + dy * dy <= radius * radius + 0.6]
    out = []
    for y in range(h):
        for x in range(w):
            c = canvas.color[y * w + x]
            a = 0.0
            for dx, dy in offsets:
                xx, yy = x + dx, y + dy
                if 0 <= xx < w and 0 <= yy < h:
                    a = max(a, canvas.color[yy * w + xx][3])
            base_a = a
            fa = c[3]
            alpha = fa + base_a * (1.0 - fa)
            if alpha <= 0.0:
                out.append((0.0, 0.0, 0.0, 0.0))
                continue
            col = tuple((c[k] * fa + rim[k] * base_a * (1.0 - fa)) / alpha for k in range(3))
            out.append(col + (alpha,))
    canvas.color = out
    return canvas


def render_model(model, view, path):
    q = render.view_rotation(*view)
    tris = model.triangles(model.clip_names()[0] if model.clip_names() else None, 0.0)
    big = SIZE * SUPER
    centre, scale = render.fit([tris], q, big, big, margin=0.06)
    canvas = render.Canvas(big, big)
    canvas.draw(tris, q, centre, scale, backface=None)
    small = _outline(canvas.downsample(SUPER))
    pngfile.write(path, SIZE, SIZE, small.rows())


def _builder_model(name, builder):
    doc = gltf.Document()
    doc.root(doc.node(name, mesh=doc.mesh(name, builder)))
    return render.Model(name, doc.to_bytes())


def material_wood():
    b = Builder()
    for i, (y, yaw, col) in enumerate(((0.0, 0, "wood"), (0.0, 0, "wood_light"), (0.12, 8, "wood_dark"))):
        x = (i - 0.5) * 0.24 if i < 2 else 0.0
        with b.at((x, y, 0), vmath.qeuler(y=yaw)):
            b.box((0, 0.05, 0), (0.22, 0.1, 1.0), col)
            b.box((0, 0.101, 0.1), (0.05, 0.002, 0.6), "wood_dark")
            b.prism((0, 0.05, 0.5), (0, 0.05, 0.501), (0.1, 0.04), (0.1, 0.04), "wood_light", sides=6)
    return b


def material_metal():
    b = Builder()
    b.box((0, 0.03, 0), (0.7, 0.06, 0.5), "metal", material="metal")
    b.box((0.05, 0.09, -0.02), (0.5, 0.05, 0.36), "rust", rot=vmath.qeuler(y=20), material="metal")
    for x, z in ((-0.28, -0.18), (0.28, -0.18), (-0.28, 0.18), (0.28, 0.18)):
        b.prism((x, 0.06, z), (x, 0.075, z), 0.025, 0.02, "metal_dark", sides=6, material="metal")
    b.prism((-0.35, 0.16, 0.12), (0.4, 0.18, 0.28), 0.05, 0.05, "steel", sides=8, material="metal")
    return b


def material_cloth():
    b = Builder()
    b.prism((-0.4, 0.14, 0), (0.4, 0.14, 0), 0.15, 0.15, "canvas", sides=8)
    b.prism((-0.41, 0.14, 0), (-0.3, 0.14, 0), 0.1, 0.1, "canvas_dark", sides=8)
    b.box((0.0, 0.02, 0.25), (0.7, 0.04, 0.3), "cloth_light", rot=vmath.qeuler(y=-10))
    for x in (-0.18, 0.18):
        b.prism((x, 0.14, 0), (x + 0.04, 0.14, 0), 0.16, 0.16, "leather_dark", sides=8)
    return b


MATERIALS = {"material_wood": material_wood, "material_metal": material_metal, "material_cloth": material_cloth}


# --- flat status icons -----------------------------------------------------------------------------
def _poly(points):
    def inside(x, y):
        c = False
        n = len(points)
        for i in range(n):
            x0, y0 = points[i]
            x1, y1 = points[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                c = not c
        return c
    return inside


def _circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def _ellipse(cx, cy, rx, ry, angle=0.0):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * ca + dy * sa, -dx * sa + dy * ca
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0
    return inside


def _rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def _flat(shapes, path):
    """shapes: list of (inside function in 0..64 units, palette colour name or linear tuple)."""
    big = SIZE * SUPER
    canvas = render.Canvas(big, big)
    for inside, colour in shapes:
        col = palette.linear(colour) if isinstance(colour, str) else colour
        for py in range(big):
            y = (py + 0.5) / SUPER
            for px in range(big):
                if inside((px + 0.5) / SUPER, y):
                    canvas.color[py * big + px] = col + (1.0,)
    small = _outline(canvas.downsample(SUPER), 1.6)
    pngfile.write(path, SIZE, SIZE, small.rows())


def _light(name, f=1.35):
    return palette.shade(name, f)


def ui_health():
    return [(_rect(24, 10, 40, 54), "ui_health"), (_rect(10, 24, 54, 40), "ui_health"),
            (_rect(26, 12, 30, 38), _light("ui_health")), (_rect(12, 26, 28, 30), _light("ui_health"))]


def ui_stamina():
    bolt = [(36, 5), (14, 36), (29, 36), (24, 59), (50, 26), (34, 26), (42, 5)]
    return [(_poly(bolt), "ui_stamina"), (_poly([(36, 8), (20, 33), (26, 33), (38, 8)]), _light("ui_stamina"))]


def ui_food():
    bone = [(31, 37), (37, 31), (52, 46), (46, 52)]
    return [(_poly(bone), "white_worn"), (_circle(51, 55, 5), "white_worn"), (_circle(55, 51, 5), "white_worn"),
            (_ellipse(25, 25, 19, 14, 45), "ui_food"), (_ellipse(20, 21, 8, 4, 45), _light("ui_food"))]


def ui_water():
    drop = [(32, 5), (19, 32), (45, 32)]
    return [(_poly(drop), "ui_water"), (_circle(32, 40, 15), "ui_water"),
            (_ellipse(26, 40, 4, 7, 20), _light("ui_water", 1.5))]


def ui_ammo():
    shapes = []
    for i, x in enumerate((14, 28, 42)):
        y = 8 + (i % 2) * 4
        shapes += [(_rect(x - 5, y + 14, x + 5, 56), "ui_ammo"), (_rect(x - 6, 52, x + 6, 57), _light("ui_ammo", 0.7)),
                   (_ellipse(x, y + 14, 5, 11), "rust"), (_rect(x - 5, y + 14, x + 5, y + 18), "rust"),
                   (_rect(x - 3, y + 20, x - 1, 50), _light("ui_ammo"))]
    return shapes


def _skull(colour, horns=False):
    """A round skull with dark eyes, the mark of the places where zombies gather."""
    shapes = [(_circle(32, 28, 17), colour), (_rect(23, 36, 41, 50), colour)]
    if horns:
        shapes += [(_poly([(14, 22), (8, 6), (22, 14)]), colour), (_poly([(50, 22), (56, 6), (42, 14)]), colour)]
    return shapes + [(_circle(25, 28, 5), "ui_outline"), (_circle(39, 28, 5), "ui_outline"),
                     (_poly([(32, 34), (29, 40), (35, 40)]), "ui_outline"), (_rect(27, 44, 29, 50), "ui_outline"),
                     (_rect(35, 44, 37, 50), "ui_outline")]


def marker_safe():
    """A shield with a cross: where no zombie may hurt you."""
    shield = [(14, 10), (50, 10), (50, 32), (32, 56), (14, 32)]
    return [(_poly(shield), "ui_marker_safe"), (_rect(29, 16, 35, 44), "ui_light"), (_rect(20, 25, 44, 31), "ui_light")]


def marker_inventory():
    """A storage chest."""
    return [(_rect(10, 22, 54, 52), "ui_marker_inventory"), (_rect(10, 14, 54, 24), _light("ui_marker_inventory")),
            (_rect(28, 24, 36, 34), "ui_outline")]


def marker_shop():
    """A shopping bag."""
    return [(_rect(12, 22, 52, 54), "ui_marker_shop"), (_rect(21, 8, 26, 22), "ui_marker_shop"),
            (_rect(38, 8, 43, 22), "ui_marker_shop"), (_rect(21, 8, 43, 12), "ui_marker_shop"),
            (_rect(22, 34, 42, 38), _light("ui_marker_shop"))]


def marker_death():
    """A grave cross, where you fell."""
    return [(_rect(28, 8, 36, 56), "ui_light"), (_rect(16, 18, 48, 26), "ui_light")]


MARKERS = {"marker_safe": marker_safe, "marker_inventory": marker_inventory, "marker_shop": marker_shop,
           "marker_mob": lambda: _skull("ui_marker_mob"), "marker_hard_mob": lambda: _skull("ui_marker_hard_mob"),
           "marker_boss": lambda: _skull("ui_marker_boss", horns=True),
           # A boss area whose boss is dead, waiting for it to come back.
           "marker_boss_waiting": lambda: _skull("ui_marker_waiting", horns=True), "marker_death": marker_death}

def emote_sit():
    """A paw print: the dog sits and gives its paw."""
    return [(_ellipse(32, 42, 13, 11), "white_worn"), (_ellipse(17, 26, 5, 7, -20), "white_worn"),
            (_ellipse(27, 17, 5, 7, -8), "white_worn"), (_ellipse(38, 17, 5, 7, 8), "white_worn"),
            (_ellipse(47, 26, 5, 7, 20), "white_worn")]


def emote_wag():
    """A tail in mid-wag between two motion strokes."""
    return [(_ellipse(32, 34, 7, 22, 25), "ui_food"), (_ellipse(30, 30, 3, 12, 25), _light("ui_food")),
            (_ellipse(12, 28, 2.5, 10, 10), "white_worn"), (_ellipse(52, 38, 2.5, 10, 10), "white_worn")]


def frag_grenade():
    """A pineapple grenade on its side of the lever: an olive segmented body, the fuse, the lever and the pin's ring."""
    body = _ellipse(30, 40, 16, 19)
    grooves = [(lambda x, y, g=g: body(x, y) and abs(y - g) <= 1.0, "jacket_dark") for g in (31, 40, 49)] + \
        [(lambda x, y, g=g: body(x, y) and abs(x - g) <= 1.0, "jacket_dark") for g in (24, 36)]
    return [(body, "plastic_olive")] + grooves + [
        (_ellipse(24, 33, 3, 5, 20), _light("plastic_olive", 1.5)), (_rect(24, 14, 36, 22), "metal"),
        (_rect(25, 15, 28, 21), _light("metal")), (_poly([(33, 13), (40, 12), (48, 34), (44, 36), (36, 20)]), "steel"),
        (lambda x, y: 16 <= (x - 18) ** 2 + (y - 13) ** 2 <= 42, "steel")]


UI = {"ui_health": ui_health, "ui_stamina": ui_stamina, "ui_food": ui_food, "ui_water": ui_water, "ui_ammo": ui_ammo,
      "emote_sit": emote_sit, "emote_wag": emote_wag, "frag_grenade": frag_grenade}


# --- guild emblems and guild skills ----------------------------------------------------------------
def _shield(colour, edge):
    outer = [(10, 8), (54, 8), (54, 30), (32, 58), (10, 30)]
    inner = [(14, 12), (50, 12), (50, 29), (32, 52), (14, 29)]
    return [(_poly(outer), edge), (_poly(inner), colour)]


def guild_emblem_crowbar():
    """Two crossed crowbars on a rust shield: the scavengers' sign."""
    bar_a = [(17, 16), (21, 14), (47, 44), (43, 46)]
    bar_b = [(47, 16), (43, 14), (17, 44), (21, 46)]
    return _shield("rust", "ui_outline") + [
        (_poly(bar_a), "steel"), (_poly(bar_b), "steel"),
        (_ellipse(19, 16, 4, 3, 45), _light("steel")), (_ellipse(45, 16, 4, 3, -45), _light("steel"))]


def guild_emblem_radio():
    """A radio mast sending on a dark green shield: the watch's sign."""
    mast = [(30, 20), (34, 20), (40, 48), (24, 48)]
    return _shield("label_green", "ui_outline") + [
        (_poly(mast), "ui_light"), (_rect(22, 46, 42, 50), "ui_light"),
        (_circle(32, 18, 4), "ui_stamina"),
        (lambda x, y: 9 <= (x - 32) ** 2 + (y - 18) ** 2 <= 100 and y < 20 and abs(x - 32) > 5, "ui_light")]


def guild_skill_rallying_cry():
    """A shout: an open mouth with lines going out."""
    return [(_circle(28, 32, 16), "ui_stamina"), (_ellipse(30, 36, 7, 5), "ui_outline"),
            (_rect(46, 22, 56, 25), "ui_light"), (_rect(48, 31, 60, 34), "ui_light"), (_rect(46, 40, 56, 43), "ui_light")]


def guild_skill_scavenger_network():
    """Three camps joined by lines, each a box of scrap."""
    return [(_poly([(18, 42), (20, 40), (34, 16), (32, 18)]), "ui_light"), (_poly([(32, 18), (34, 16), (48, 42), (46, 44)]), "ui_light"),
            (_rect(16, 42, 48, 44), "ui_light"),
            (_rect(24, 8, 42, 22), "ui_food"), (_rect(8, 38, 26, 52), "ui_food"), (_rect(40, 38, 58, 52), "ui_food")]


GUILD = {"guild_emblem_crowbar": guild_emblem_crowbar, "guild_emblem_radio": guild_emblem_radio,
         "guild_skill_rallying_cry": guild_skill_rallying_cry,
         "guild_skill_scavenger_network": guild_skill_scavenger_network}


def player_icon_gas_mask():
    """A gas mask seen from the front: two round lenses over a filter."""
    return [(_ellipse(32, 32, 20, 24), "ui_outline"), (_ellipse(32, 32, 18, 22), "steel"),
            (_circle(24, 27, 6), "ui_outline"), (_circle(40, 27, 6), "ui_outline"),
            (_circle(24, 27, 4), "label_green"), (_circle(40, 27, 4), "label_green"),
            (_circle(32, 45, 7), "ui_outline"), (_circle(32, 45, 5), "rust")]


def player_icon_survivor():
    """A survivor's head under a hood, a scar over one eye."""
    return [(_ellipse(32, 34, 22, 25), "hair"), (_ellipse(32, 37, 14, 17), "skin"),
            (_ellipse(26, 35, 2.5, 2.5), "ui_outline"), (_ellipse(38, 35, 2.5, 2.5), "ui_outline"),
            (_poly([(35, 28), (37, 27), (42, 40), (40, 41)]), "rust"), (_rect(27, 45, 37, 47), "ui_outline")]


def _ring(outer, inner, colour, edge):
    return [(lambda x, y: inner ** 2 <= (x - 32) ** 2 + (y - 32) ** 2 <= outer ** 2, edge),
            (lambda x, y: (inner + 1) ** 2 <= (x - 32) ** 2 + (y - 32) ** 2 <= (outer - 1) ** 2, colour)]


def player_frame_scrap():
    """A ring of bolted scrap iron."""
    bolts = [(_circle(32 + dx, 32 + dy, 2.5), "steel") for dx, dy in ((0, -27), (27, 0), (0, 27), (-27, 0))]
    return _ring(31, 23, "rust", "ui_outline") + bolts


def player_frame_barbed():
    """A ring of barbed wire, its barbs standing out."""
    barbs = [(_poly([(32 + dx - 2, 32 + dy), (32 + dx + 2, 32 + dy), (32 + dx, 32 + dy - 4)]), "ui_light")
             for dx, dy in ((0, -27), (19, -19), (27, 0), (19, 19), (0, 27), (-19, 19), (-27, 0), (-19, -19))]
    return _ring(29, 25, "steel", "ui_outline") + barbs


PLAYER = {"player_icon_gas_mask": player_icon_gas_mask, "player_icon_survivor": player_icon_survivor,
          "player_frame_scrap": player_frame_scrap, "player_frame_barbed": player_frame_barbed}


def option_bare_head():
    """No headwear: a head in three-quarter view with its short hair."""
    return [(_ellipse(32, 36, 17, 21), "skin"), (_ellipse(32, 24, 18, 12), "hair"),
            (_rect(14, 24, 50, 28), "hair"), (_ellipse(40, 40, 3, 2), "skin_shadow"),
            (_ellipse(26, 38, 2.5, 2.5), "hair"), (_ellipse(38, 38, 2.5, 2.5), "hair")]


def option_swatch():
    """A dye drop in white, tinted with each colour option's own colour."""
    return [(_circle(32, 34, 22), "dye_white"), (_ellipse(25, 27, 6, 4, -30), "white_worn")]


# Option icons drawn from the headwear's own models, in a neutral cloth so the shape reads.
HEADWEAR_ICONS = {"option_beanie": headwear.beanie, "option_cap": headwear.cap}
ACCESSORY_ICONS = {"option_" + name[len("accessory_"):]: fn for name, fn in headwear.ACCESSORIES.items()}
OPTIONS = {"option_bare_head": option_bare_head, "option_swatch": option_swatch}


def build(models_folder, folder):
    os.makedirs(folder, exist_ok=True)
    for name, view in ITEM_VIEWS.items():
        model = render.Model(os.path.join(models_folder, name + ".glb"))
        render_model(model, view, os.path.join(folder, name + ".png"))
    for name, fn in MATERIALS.items():
        render_model(_builder_model(name, fn()), (35, 30, 0), os.path.join(folder, name + ".png"))
    for name, fn in {**UI, **MARKERS, **GUILD, **PLAYER}.items():
        _flat(fn(), os.path.join(folder, name + ".png"))
    for name, fn in HEADWEAR_ICONS.items():
        render_model(_builder_model(name, fn("cloth_light")), (30, 20, 0), os.path.join(folder, name + ".png"))
    for name, fn in ACCESSORY_ICONS.items():
        render_model(_builder_model(name, fn()), (20, 25, 0), os.path.join(folder, name + ".png"))
    for name, fn in OPTIONS.items():
        _flat(fn(), os.path.join(folder, name + ".png"))
