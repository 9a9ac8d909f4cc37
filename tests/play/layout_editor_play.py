"""The control layout editor of the game's menu: a touch button dragged there and saved is in its new place on the
HUD at once and after a restart; nonsense stored for the layout is ignored."""

import json
import unittest

import _play
import _scripted

# The fire button rests at the bottom right: anchored (-150, 260) from the bottom-right corner, 170 across.
FIRE = (1130, 260)
MOVED = (760, 560)
# The editor's copy of the fire button, by the end of its path (the HUD has a Fire of its own).
FIRE_COPY = "Controls/Layout/Fire"
# The spawn point on main street, outside the camp's safe area.
OUT_OF_CAMP = "1.0 say /warp_character Tester abandoned_town 6 0 8\n"


def orange(picture, centre, half=40):
    """How many amber pixels the square round a point holds: only the fire button's disc is amber."""
    width, height, channels, rows = picture
    x0, y0 = centre
    count = 0
    for y in range(height - y0 - half, height - y0 + half):
        row = rows[y]
        for x in range(x0 - half, x0 + half):
            r, g, b = row[x * channels:x * channels + 3]
            if r > 190 and 90 < g < 190 and b < 110:
                count += 1
    return count


class LayoutEditorPlay(_play.Scenario):
    def play(self, name, steps, end=7.0):
        shot = self.folder / f"{name}.png"
        script = self.folder / f"{name}.script"
        # Out of the camp first: the fire button hides in a safe area, and a new character may start there.
        script.write_text(OUT_OF_CAMP + steps + f"{end:.1f} screenshot {shot}\n{end + 0.4:.1f} quit\n")
        done = self.run_dravel("--offline", "--character", "Tester", "--touch-controls", "--data-dir",
                               str(self.data_dir), "--input-script", str(script), timeout=180,
                               env=self.window_environment())
        log = done.stdout + done.stderr
        self.assertEqual(done.returncode, 0, log)
        self.assertIsNone(_scripted.LOGGED_ERROR.search(log), log)
        if "No screenshot" in log:
            raise unittest.SkipTest("nothing is drawn here: " + log[-400:])
        return _scripted.read_png(shot)

    def preferences(self):
        path = self.data_dir / "preferences.json"
        return json.loads(path.read_text()) if path.exists() else {}

    def drag_fire(self):
        x, y = FIRE
        tx, ty = MOVED
        lines = [f"4.6 click layoutOptions\n", f"5.0 mouse-move {x} {y}\n", "5.1 mouse-down 0\n"]
        for i in range(1, 7):
            lines.append(f"{5.1 + 0.1 * i:.1f} mouse-move {x + (tx - x) * i // 6} {y + (ty - y) * i // 6}\n")
        lines += ["5.9 mouse-up 0\n", f"6.2 click {FIRE_COPY}\n"]
        return "".join(lines)

    def test_a_button_moved_in_the_editor_is_there_after_a_restart(self):
        before = self.play("before", "")
        self.assertGreater(orange(before, FIRE), 200, "the fire button rests at its authored place")
        self.assertLess(orange(before, MOVED), 100)

        self.play("editing", "4.0 click MenuButton\n" + self.drag_fire())
        self.assertNotIn("FIRE_X", self.preferences(), "nothing is stored before a save")

        saved = self.play("saved", "4.0 click MenuButton\n" + self.drag_fire() + "6.5 click layoutSave\n"
                          "6.8 click layoutDone\n", end=7.4)
        stored = self.preferences()
        # The drag's first step only crosses the pointer's drag threshold (two steps, when a slow frame takes both), so
        # the button lands a little short of the pointer, but well on its way and never past it.
        fire_x, fire_y = FIRE[0] - 1280, FIRE[1]
        moved_x, moved_y = MOVED[0] - 1280, MOVED[1]
        self.assertTrue(moved_x - 1 <= stored["FIRE_X"] <= fire_x + (moved_x - fire_x) * 0.6, stored)
        self.assertTrue(fire_y + (moved_y - fire_y) * 0.6 <= stored["FIRE_Y"] <= moved_y + 1, stored)
        self.assertEqual(stored.get("FIRE_SCALE"), 1)
        self.assertEqual(stored.get("JUMP_X"), -150, "an untouched control stores its authored place")
        landed = (1280 + int(stored["FIRE_X"]), int(stored["FIRE_Y"]))
        self.assertGreater(orange(saved, landed), 200, "the HUD's button moved at once")
        self.assertLess(orange(saved, FIRE), 100)

        restarted = self.play("restarted", "")
        self.assertGreater(orange(restarted, landed), 200, "the HUD's button is in its new place after a restart")
        self.assertLess(orange(restarted, FIRE), 100)

    def test_nonsense_stored_for_the_layout_is_ignored(self):
        self.data_dir.mkdir(parents=True, exist_ok=True)
        (self.data_dir / "preferences.json").write_text(json.dumps({
            "FIRE_X": "left", "FIRE_Y": None, "FIRE_SCALE": [2], "FIRE_ALPHA": {"a": 1},
        }))
        shot = self.play("nonsense", "")
        self.assertGreater(orange(shot, FIRE), 200, "the fire button keeps its authored place")


if __name__ == "__main__":
    _play.main()
