"""Top-down sprites for the small 2D map: the wanderer's sheet and the ground tiles, in the game's palette.

wanderer.png is 6 columns by 4 rows of 32 x 32 frames. Rows from the top: facing down, up, left, right. Columns:
two idle frames, then four walking frames. tiles.png is a row of 32 x 32 tiles: grass, path, wall.
"""

import os

import palette
import pngfile

FRAME = 32
COLUMNS = 6
ROWS = ("down", "up", "left", "right")
TILES = ("grass", "path", "wall")
SHEETS = ("wanderer", "tiles")


def _rgb(name, factor=1.0):
    r, g, b = palette.srgb(name)
    return (min(255, int(r * factor)), min(255, int(g * factor)), min(255, int(b * factor)), 255)


class Sheet:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.h, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.w, x1)):
                row[x] = colour

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if 0 <= x < self.w and 0 <= y < self.h and (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.px[y][x] = colour

    def write(self, path):
        pngfile.write(path, self.w, self.h, self.px)


def _wanderer_frame(sheet, ox, oy, facing, column):
    """One figure seen from above and a little from the front, in the frame whose top left is (ox, oy)."""
    walking = column >= 2
    step = (column - 2) % 4 if walking else 0
    bob = 1 if (not walking and column == 1) or step in (1, 3) else 0
    swing = (-2, 0, 2, 0)[step] if walking else 0
    cx = ox + 16
    top = oy + 4 + bob
    # shadow, legs, body, arms, head
    sheet.rect(cx - 7, oy + 27, cx + 7, oy + 30, (0, 0, 0, 70))
    legs = _rgb("denim_dark")
    if facing in ("left", "right"):
        sheet.rect(cx - 3 + swing, top + 16, cx, top + 24, legs)
        sheet.rect(cx, top + 16, cx + 3 - swing, top + 24, legs)
    else:
        sheet.rect(cx - 4, top + 16, cx - 1, top + 24 + (swing > 0), legs)
        sheet.rect(cx + 1, top + 16, cx + 4, top + 24 + (swing < 0), legs)
    sheet.rect(cx - 6, top + 8, cx + 6, top + 17, _rgb("jacket"))
    sheet.rect(cx - 6, top + 8, cx + 6, top + 10, _rgb("scarf"))
    arm = _rgb("jacket_dark")
    if facing in ("left", "right"):
        sheet.rect(cx - 2 - swing, top + 10, cx + 2 - swing, top + 17, arm)
    else:
        sheet.rect(cx - 8, top + 9 + max(0, swing), cx - 6, top + 16 + max(0, swing), arm)
        sheet.rect(cx + 6, top + 9 + max(0, -swing), cx + 8, top + 16 + max(0, -swing), arm)
    if facing == "up":
        sheet.rect(cx - 5, top + 9, cx + 5, top + 15, _rgb("canvas"))
    sheet.disc(cx, top + 4.5, 5.0, _rgb("skin"))
    sheet.rect(cx - 5, top - 1, cx + 5, top + 3, _rgb("beanie"))
    eye = _rgb("eye")
    if facing == "down":
        sheet.rect(cx - 3, top + 4, cx - 1, top + 6, eye)
        sheet.rect(cx + 1, top + 4, cx + 3, top + 6, eye)
    elif facing == "left":
        sheet.rect(cx - 4, top + 4, cx - 2, top + 6, eye)
    elif facing == "right":
        sheet.rect(cx + 2, top + 4, cx + 4, top + 6, eye)
    else:
        sheet.rect(cx - 5, top + 2, cx + 5, top + 8, _rgb("hair"))


def wanderer():
    sheet = Sheet(FRAME * COLUMNS, FRAME * len(ROWS))
    for row, facing in enumerate(ROWS):
        for column in range(COLUMNS):
            _wanderer_frame(sheet, column * FRAME, row * FRAME, facing, column)
    return sheet


def tiles():
    sheet = Sheet(FRAME * len(TILES), FRAME)
    for index, name in enumerate(TILES):
        ox = index * FRAME
        if name == "grass":
            sheet.rect(ox, 0, ox + FRAME, FRAME, _rgb("grass"))
            for k in range(12):
                x = ox + (k * 11 + 5) % FRAME
                y = (k * 7 + 3) % FRAME
                sheet.rect(x, y, x + 1, y + 3, _rgb("grass_dark"))
        elif name == "path":
            sheet.rect(ox, 0, ox + FRAME, FRAME, (138, 120, 92, 255))
            for k in range(9):
                x = ox + (k * 13 + 2) % (FRAME - 2)
                y = (k * 5 + 6) % (FRAME - 2)
                sheet.rect(x, y, x + 2, y + 2, (112, 98, 76, 255))
        else:
            sheet.rect(ox, 0, ox + FRAME, FRAME, _rgb("wood_dark"))
            for y in (0, 10, 21):
                sheet.rect(ox, y, ox + FRAME, y + 9, _rgb("wood"))
                sheet.rect(ox, y + 8, ox + FRAME, y + 9, _rgb("wood_dark"))
    return sheet


def build(folder):
    os.makedirs(folder, exist_ok=True)
    wanderer().write(os.path.join(folder, "wanderer.png"))
    tiles().write(os.path.join(folder, "tiles.png"))
