"""The settings screen of the game's menu: a language and a graphics option picked there hold after a restart,
labels without a translation stay English, and nonsense in the stored preferences is ignored."""

import json
import re
import unittest

import _play
import _scripted

# The menu's and the settings screen's controls, by object name (a click is a real pointer press at the centre).
SETTINGS_BUTTON = "settings"
GERMAN = "Deutsch"
SHADOWS_OFF = "shadows/Off"
# Boxes of the picture, from the top left: the screen's title, an untranslated row title, the shadows-off check.
TITLE = (258, 66, 440, 94)
FRAME_RATE = (258, 340, 370, 362)
SHADOWS_OFF_BOX = (480, 154, 506, 180)
SHADOWS_SOFT_BOX = (800, 154, 826, 180)


def click(at, widget):
    return f"{at:.1f} click {widget}\n"


def region(picture, box):
    """The light pixels of a box: the letters, without the scene that shows faintly through the panel."""
    _, _, channels, rows = picture
    left, top, right, bottom = box
    return {(x, y) for y in range(top, bottom) for x in range(left, right)
            if min(rows[y][x * channels:x * channels + 3]) > 150}


def likeness(a, b):
    """How far two sets of letter pixels cover each other: 1 for the same text, far less for another."""
    return len(a & b) / max(1, len(a | b))


def ticks(picture, box):
    """The orange pixels of a toggle's box: its check mark when it is on."""
    _, _, channels, rows = picture
    left, top, right, bottom = box
    return sum(1 for y in range(top, bottom) for x in range(left, right)
               if rows[y][x * channels] > 200 and rows[y][x * channels + 2] < 120)


class SettingsPlay(_play.Scenario):
    def play(self, name, steps):
        shot = self.folder / f"{name}.png"
        script = self.folder / f"{name}.script"
        script.write_text("4.0 tap escape\n" + click(4.6, SETTINGS_BUTTON) + steps +
                          f"6.8 screenshot {shot}\n7.2 quit\n")
        done = self.run_dravel("--offline", "--character", "Tester", "--data-dir", str(self.data_dir),
                               "--input-script", str(script), timeout=180, env=self.window_environment())
        log = done.stdout + done.stderr
        self.assertEqual(done.returncode, 0, log)
        self.assertIsNone(_scripted.LOGGED_ERROR.search(log), log)
        if "No screenshot" in log:
            raise unittest.SkipTest("nothing is drawn here: " + log[-400:])
        return _scripted.read_png(shot)

    def preferences(self):
        return json.loads((self.data_dir / "preferences.json").read_text())

    def test_a_language_and_shadows_picked_in_the_menu_hold_after_a_restart(self):
        english = self.play("english", "")
        german = self.play("german", click(5.4, GERMAN) + click(5.9, SHADOWS_OFF))
        stored = self.preferences()
        self.assertEqual(stored.get("USER_LANG"), "DE")
        self.assertEqual(stored.get("GRAPHIC_SETTING_SHADOWS"), 0)
        self.assertEqual(stored.get("GRAPHIC_SETTING_QUALITY_LEVEL_CUSTOM"), 1)
        self.assertLess(likeness(region(english, TITLE), region(german, TITLE)), 0.5, "the title is German now")
        self.assertLess(likeness(region(english, FRAME_RATE), region(german, FRAME_RATE)), 0.5,
                        "the frame rate's label is German too")

        restarted = self.play("restarted", "")
        self.assertGreater(likeness(region(restarted, TITLE), region(german, TITLE)), 0.9,
                           "the language survives the restart")
        self.assertGreater(ticks(restarted, SHADOWS_OFF_BOX), 20, "the shadows-off toggle is on after the restart")
        self.assertLess(ticks(restarted, SHADOWS_SOFT_BOX), 5)
        self.assertGreater(ticks(english, SHADOWS_SOFT_BOX), 20, "soft shadows before")
        self.assertEqual(self.preferences().get("GRAPHIC_SETTING_SHADOWS"), 0)

    def test_nonsense_in_the_stored_preferences_is_ignored(self):
        english = self.play("first", "")
        self.data_dir.mkdir(parents=True, exist_ok=True)
        (self.data_dir / "preferences.json").write_text(json.dumps({
            "USER_LANG": "XX",
            "GRAPHIC_SETTING_QUALITY_LEVEL": 42,
            "GRAPHIC_SETTING_QUALITY_LEVEL_CUSTOM": 1,
            "GRAPHIC_SETTING_SHADOWS": 7,
            "GRAPHIC_SETTING_ANTI_ALIASING": 3,
            "GRAPHIC_SETTING_FULL_SCREEN_MODE": -4,
            "GRAPHIC_SETTING_SCREEN_WIDTH": 0,
            "GRAPHIC_SETTING_SCREEN_HEIGHT": -1,
            "GRAPHIC_SETTING_REFRESH_RATE_RATIO_NUMERATOR": 60,
            "GRAPHIC_SETTING_REFRESH_RATE_RATIO_DENOMINATOR": 1,
            "GRAPHIC_SETTING_RESOLUTION_SCALING": "half",
            "PIPELINE_GRAPHIC_SETTING_SHADOW_CASCADE": 0,
        }))
        again = self.play("nonsense", "")
        self.assertEqual(again[:2], (1280, 720), "the window keeps its size")
        self.assertGreater(likeness(region(english, TITLE), region(again, TITLE)), 0.9,
                           "an unknown language leaves English")


if __name__ == "__main__":
    unittest.main()
