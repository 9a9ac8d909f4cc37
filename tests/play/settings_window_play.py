"""The settings screen driven by the real pointer, as a player's hand drives it: a click on the choice already made
keeps it made, a frame rate, a camera speed and a volume picked there reach preferences.json and hold after a
restart, and shadows switched off leave the ground under the houses unshaded."""

import json
import time

import _real_x

# Where the pause menu's Settings button and the settings screen's controls are at 1280 x 720, in pixels.
SETTINGS_BUTTON = (396, 503)
SHADOWS_OFF = (492, 167)
FRAME_RATE_30 = (492, 351)
FRAME_RATE_60 = (652, 351)
CLOSE = (941, 633)
RESUME = (912, 503)
# The sliders' tracks: where the handle sits at the lowest and at the highest value, and the row's height.
TRACK = (490, 746)
CAMERA_SPEED_ROW = 488
VOLUME_ROW = 534
CAMERA_SPEED_RANGE = (0.1, 3.0)
# A spawn point in the camp, from where the first view shows the houses west of it and their shadows on the road.
CAMP_EDGE = (8, 1)
# The town in play, above the HUD's lower panels: the character stands on the ground in the middle.
WORLD = (0, 70 / 720, 1, 520 / 720)


def on_slider(fraction):
    return int(TRACK[0] + fraction * (TRACK[1] - TRACK[0]))


def ticks(rows, at):
    """The orange pixels of a toggle's box: its check mark when it is on."""
    x0, y0 = at
    return sum(1 for y in range(y0 - 12, y0 + 12) for x in range(x0 - 12, x0 + 12)
               if rows[y][x * 3] > 200 and rows[y][x * 3 + 2] < 120)


def lightened(a, b):
    """The pixels that are clearly lighter in b than in a: where a shadow went, and little else."""
    return sum(1 for p, q in zip(a, b) if sum(q) - sum(p) > 30)


class SettingsWindowPlay(_real_x.RealWindow):
    def open_settings(self):
        self.wait_for_play()
        time.sleep(1)
        self.tap("Escape")
        time.sleep(1)
        self.click(*SETTINGS_BUTTON)
        time.sleep(1)

    def preferences(self):
        return json.loads((self.data_dir / "preferences.json").read_text())

    def world(self, name):
        return _real_x.region(self.screenshot(name)[2], WORLD, self.screen_size())

    def test_choices_by_pointer_are_kept_saved_and_seen(self):
        self.start_game(setup=[f"0.1 say /warp_character {self.CHARACTER} abandoned_town {CAMP_EDGE[0]} 0 {CAMP_EDGE[1]}"])
        self.wait_for_play()
        time.sleep(2)
        before = self.world("shadows_soft")
        time.sleep(0.5)
        still = self.world("shadows_soft_again")
        self.open_settings()
        _, _, rows = self.screenshot("settings_opened")
        self.assertGreater(ticks(rows, FRAME_RATE_60), 20, "60 frames a second is the choice to begin with")

        self.click(*FRAME_RATE_60)
        time.sleep(0.5)
        _, _, rows = self.screenshot("settings_same_choice")
        self.assertGreater(ticks(rows, FRAME_RATE_60), 20, "a click on the choice made keeps it made")
        self.click(*FRAME_RATE_30)
        time.sleep(0.5)
        self.assertEqual(self.preferences().get("GRAPHIC_SETTING_TARGET_FRAME_RATE"), 30)

        low, high = CAMERA_SPEED_RANGE
        self.click(on_slider((2.0 - low) / (high - low)), CAMERA_SPEED_ROW)
        self.click(on_slider(0.25), VOLUME_ROW)
        self.click(*SHADOWS_OFF)
        time.sleep(0.5)
        stored = self.preferences()
        for key in ("3RD_PERSON_CAMERA_SCALE", "1ST_PERSON_CAMERA_SCALE"):
            self.assertAlmostEqual(stored.get(key, 1.0), 2.0, delta=0.15, msg=f"{key}: the camera turns twice as fast")
        self.assertAlmostEqual(stored.get("SETTING_VOLUME_LEVEL_MASTER", 1.0), 0.25, delta=0.05)
        self.assertEqual(stored.get("GRAPHIC_SETTING_SHADOWS"), 0)

        self.click(*CLOSE)
        time.sleep(0.5)
        self.click(*RESUME)
        # The pointer back where it was, so that the view is turned back as far as the clicks turned it.
        self.move_to(0.5, 0.5)
        time.sleep(1)
        off = self.world("shadows_off")
        unsettled = lightened(before, still)
        changed = lightened(before, off)
        print("world pixels changed: still", unsettled, "shadows off", changed)
        self.assertGreater(changed, 2 * unsettled + 1500, "the shadows on the ground go when they are switched off")
        self.quit_game()

        self.logs = []
        self.start_game()
        self.open_settings()
        _, _, rows = self.screenshot("settings_restarted")
        self.assertGreater(ticks(rows, FRAME_RATE_30), 20, "the frame rate holds after a restart")
        self.assertLess(ticks(rows, FRAME_RATE_60), 5)
        self.assertGreater(ticks(rows, SHADOWS_OFF), 20)
        self.quit_game()


if __name__ == "__main__":
    _real_x._play.main()
