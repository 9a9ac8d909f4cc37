"""The one palette every model, icon and preview uses: muted, dusty, post-collapse.

Colours are sRGB bytes as an artist would pick them; `linear()` gives the values glTF vertex
colours and material factors expect.
"""

COLOURS = {
    # cloth
    "jacket": (92, 98, 64),        # faded olive field jacket
    "jacket_dark": (66, 70, 46),
    "denim": (70, 84, 100),        # washed-out jeans
    "denim_dark": (52, 62, 76),
    "shirt": (128, 112, 88),       # stained work shirt
    "shirt_dark": (96, 82, 64),
    "scarf": (128, 58, 44),        # brick red
    "beanie": (150, 92, 48),       # rust wool
    "canvas": (120, 104, 74),      # backpack, tents, straps
    "canvas_dark": (84, 72, 52),
    "leather": (78, 54, 36),
    "leather_dark": (52, 36, 26),
    "cloth_light": (176, 164, 136),
    # people
    "skin": (196, 150, 116),
    "skin_shadow": (164, 118, 88),
    "hair": (58, 42, 30),
    "eye": (34, 28, 24),
    "mouth": (96, 52, 46),
    "fur": (150, 112, 74),         # a mongrel's tan coat
    "fur_dark": (98, 70, 46),
    "fur_light": (190, 164, 126),
    "zombie_skin": (138, 148, 112),  # sickly grey-green
    "zombie_skin_dark": (104, 114, 84),
    "zombie_eye": (214, 198, 120),
    "zombie_mouth": (62, 30, 30),
    "blood": (102, 30, 26),
    "blood_dark": (70, 22, 20),
    # materials
    "wood": (128, 94, 62),
    "wood_light": (160, 124, 84),
    "wood_dark": (88, 62, 42),
    "wood_grey": (124, 116, 100),    # weathered boards
    "metal": (112, 116, 118),
    "metal_dark": (58, 60, 62),
    "gunmetal": (46, 48, 50),
    "steel": (150, 154, 156),
    "rust": (140, 72, 40),
    "rust_dark": (100, 52, 32),
    "paint_red": (132, 48, 40),
    "paint_blue": (64, 86, 104),
    "paint_cream": (190, 176, 140),
    "plastic_olive": (84, 90, 60),
    "plastic_blue": (96, 138, 160),
    "rubber": (36, 36, 36),
    "glass": (70, 86, 90),
    "concrete": (132, 128, 120),
    "concrete_dark": (98, 96, 90),
    "brick": (138, 82, 62),
    "brick_dark": (104, 60, 46),
    "asphalt": (62, 62, 60),
    "roof_tar": (70, 60, 56),
    "tin": (150, 146, 132),
    "white_worn": (206, 198, 176),
    "dye_white": (255, 255, 255),  # undyed cloth, tinted by the material of its colour
    "red_cross": (160, 44, 38),
    "label_yellow": (196, 160, 72),
    "label_green": (98, 120, 66),
    # nature
    "bark": (86, 66, 48),
    "bark_dark": (62, 48, 36),
    "pine": (58, 78, 52),
    "pine_dark": (42, 58, 40),
    "leaf": (98, 108, 58),
    "leaf_dry": (138, 118, 60),
    "leaf_dark": (72, 82, 46),
    "bush": (82, 94, 54),
    "rock": (120, 116, 106),
    "rock_dark": (92, 88, 80),
    "dirt": (112, 92, 66),
    "grass": (110, 114, 68),       # dusty, half-dry field grass
    "grass_dry": (138, 130, 82),
    "grass_dark": (86, 94, 56),
    "mud": (78, 68, 52),           # a pond's bed and banks
    "water": (58, 74, 72),         # murky pond water
    "ash": (70, 66, 62),
    # light
    "flame": (236, 150, 52),
    "flame_core": (250, 214, 120),
    "lamp_glow": (240, 214, 150),
    "ember": (200, 80, 30),
    # ui
    "ui_health": (176, 56, 48),
    "ui_stamina": (212, 170, 64),
    "ui_food": (168, 112, 60),
    "ui_water": (84, 142, 176),
    "ui_ammo": (190, 150, 70),
    "quest_mark": (246, 200, 72),   # the bright gold of a quest an NPC has for the player
    "quest_mark_idle": (176, 176, 168),
    "ui_outline": (28, 26, 24),
    "ui_marker_safe": (102, 200, 168),
    "ui_marker_inventory": (132, 180, 226),
    "ui_marker_shop": (226, 182, 84),
    "ui_marker_mob": (214, 128, 78),
    "ui_marker_hard_mob": (190, 66, 54),
    "ui_marker_boss": (196, 60, 130),
    "ui_marker_waiting": (112, 108, 114),
    "ui_light": (230, 222, 200),
}


def srgb(name):
    return COLOURS[name]


def to_linear_channel(c):
    c = c / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb_byte(c):
    c = max(0.0, min(1.0, c))
    v = c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    return int(v * 255.0 + 0.5)


def linear(name):
    return tuple(to_linear_channel(c) for c in COLOURS[name])


def shade(name, factor):
    """A lighter or darker linear variant of a palette colour (factor 1 = unchanged)."""
    return tuple(min(1.0, c * factor) for c in linear(name))
