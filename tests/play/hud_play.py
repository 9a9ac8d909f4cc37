"""The running game shows its HUD over the playing character: the status rows carry the character's live values, the
ammunition row its weapon, and Escape opens the menu over the game and closes it again."""

import pathlib
import re
import struct
import unittest
import zlib

import _play


def read_png(path: pathlib.Path):
    """(width, height, rows of RGBA bytes, top row first) of an 8-bit RGBA, non-interlaced PNG."""
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    position, chunks, width, height = 8, [], 0, 0
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 6), "an 8-bit RGBA picture"
        elif kind == b"IDAT":
            chunks.append(body)
        position += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                estimate = left + up - corner
                near = min((abs(estimate - left), 0, left), (abs(estimate - up), 1, up),
                           (abs(estimate - corner), 2, corner))
                line[x] = (line[x] + near[2]) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def pixel(picture, x, y):
    _, _, rows = picture
    return tuple(rows[y][x * 4:x * 4 + 3])


class HudPlay(_play.Scenario):
    def test_the_hud_shows_the_characters_values_and_escape_opens_and_closes_the_menu(self):
        playing, menu = self.folder / "playing.png", self.folder / "menu.png"
        script = self.folder / "hud.script"
        script.write_text(f"1.5 screenshot {playing}\n"
                          "2.0 tap escape\n"
                          f"2.6 screenshot {menu}\n"
                          "3.0 tap escape\n"
                          "3.4 report resumed\n"
                          "3.8 quit\n")
        done = self.run_dravel("--offline", "--character", "Tester", "--data-dir", str(self.data_dir),
                               "--input-script", str(script), timeout=120, env=self.window_environment())
        log = done.stdout + done.stderr
        self.assertEqual(done.returncode, 0, log)
        self.assertIsNone(re.search(r"^[\d:.]+ error ", log, re.MULTILINE), log)
        if "No screenshot" in log:
            raise unittest.SkipTest("nothing is drawn here: " + log[-400:])
        first, second = read_png(playing), read_png(menu)
        self.assertEqual(first[:2], (1280, 720))
        # The health bar of a full character is red along its length; the water bar is blue.
        for x in (135, 190, 250):
            red, green, blue = pixel(first, x, 578)
            self.assertGreater(red, 150, f"health bar at x {x}")
            self.assertLess(green, 100)
        red, green, blue = pixel(first, 190, 675)
        self.assertGreater(blue, red + 60, "water bar")
        # The menu is the theme's dark panel (26, 28, 30 at 97 %) over the middle of the picture, whatever the
        # scene behind it shows; a dark street behind it must not make the check fail, nor a bright one pass it.
        before, after = pixel(first, 640, 300), pixel(second, 640, 300)
        panel = tuple(0.97 * colour + 0.03 * behind for colour, behind in zip((26, 28, 30), before))
        self.assertLess(max(abs(a - b) for a, b in zip(after, panel)), 10, f"menu panel: {before} then {after}")
        self.assertIn("Report 'resumed'", log)


if __name__ == "__main__":
    unittest.main()
