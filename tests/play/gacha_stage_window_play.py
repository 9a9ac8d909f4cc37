"""The supply door's staged draw on the real window, by mouse alone: a new survivor with no cash opens the door
screen from the HUD and is told how much a draw of one and of ten lacks; once the survivor holds cash (written into
its save, as nothing offline pays it), a draw of one counts down, waits for the door to be dragged open, and lands
its reward with OK and again; ten, with the countdown skipped, land ten. The screen charges nothing: the saved cash is
as it was. At 1280x720 and at 960x540."""

import time

import _real_x
import _save_folder

CASH = 2000

# Places on the 1280 x 720 layout (at() scales them).
# The pause menu's Door draw, left of Party, Guild and Looks.
DOOR_DRAW = (561, 579)
DRAW_ONE, DRAW_TEN, BACK = (630, 664), (826, 664), (444, 664)
DIALOG_CANCEL, DIALOG_CONFIRM = (552, 413), (728, 413)
SKIP = (1186, 48)
RESULTS_OK = (748, 506)
DRAG_FROM, DRAG_TO = (420, 380), (900, 380)
# The countdown's number between the door's handles, the slot of a single reward and the tenth of ten, and the OK
# button's face.
COUNT = (629 / 1280, 300 / 720, 651 / 1280, 410 / 720)
ONLY_SLOT = (600 / 1280, 222 / 720, 680 / 1280, 302 / 720)
TENTH_SLOT = (856 / 1280, 350 / 720, 936 / 1280, 430 / 720)
OK_FACE = (690 / 1280, 494 / 720, 806 / 1280, 518 / 720)
DIALOG = (400 / 1280, 260 / 720, 880 / 1280, 460 / 720)


def amber(pixels):
    """Pixels of the theme's amber: the countdown, the main buttons and the reward borders."""
    return sum(r > 150 and 60 < g < 170 and b < 90 for r, g, b in pixels)


class GachaStageWindowPlay(_real_x.RealWindow):
    SETTLE = 0

    def saved_cash(self):
        for path in sorted(self.data_dir.glob("*.sav")):
            root = _save_folder.read_save(path)
            if root.kind.endswith("PlayerCharacterData"):
                return path, root["userCash"]
        self.fail("no saved character")

    def area(self, count):
        """A count of pixels on the 1280 x 720 layout, as many as cover the same place on this screen."""
        return count * (self.screen_size()[0] / 1280) ** 2

    def box(self, name, box):
        _, _, rows = self.screenshot(name)
        return _real_x.region(rows, box, self.screen_size())

    def seen(self, name, box, count, seconds=2.5):
        """Whether the amber of `box` grows past `count` pixels within the time, a busy machine drawing late."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if amber(self.box(name, box)) > self.area(count):
                return True
            time.sleep(0.2)
        return False

    def landed(self, name, slot, seconds):
        """Waits for the amber where OK shows, which the open door's light also gives for a moment before the
        results cover it, then as long again as the rewards take to land, and on a slow machine on until OK and the
        last reward in `slot` show. Returns the last screenshot's rows."""
        self.assertTrue(self.seen(name, OK_FACE, 400, seconds), "the results did not show")
        time.sleep(2.5)
        end = time.monotonic() + 10
        while True:
            _, _, rows = self.screenshot(name)
            if self.shows_ok(rows) and self.filled(rows, slot) or time.monotonic() > end:
                return rows
            time.sleep(0.2)

    def shows_ok(self, rows):
        return amber(_real_x.region(rows, OK_FACE, self.screen_size())) > self.area(400)

    def filled(self, rows, slot):
        return sum(max(p) > 90 for p in _real_x.region(rows, slot, self.screen_size())) > self.area(800)

    def drag_the_door(self):
        """Presses on the door and drags to the right, as a hand pulls it open."""
        start, end = self.at(DRAG_FROM), self.at(DRAG_TO)
        self.pointer_to(*start)
        time.sleep(0.2)
        self.xdotool("mousedown", "1")
        for step in range(1, 13):
            self.xdotool("mousemove", str(start[0] + (end[0] - start[0]) * step // 12), str(start[1]))
            time.sleep(0.05)
        self.xdotool("mouseup", "1")

    def open_the_door_screen(self, suffix):
        """The door screen opens from the pause menu, which frees the cursor."""
        self.wait_for_play()
        time.sleep(1)
        self.tap("Escape")
        time.sleep(1)
        self.screenshot("gacha_stage_menu" + suffix)
        self.press(DOOR_DRAW, 1.5)

    def play(self, size, suffix):
        self.start_game(size=size)
        self.open_the_door_screen(suffix)
        self.screenshot("gacha_stage" + suffix)
        # With no cash, neither draw starts: the dialog tells what is missing and Confirm only closes it.
        for draw, name in ((DRAW_ONE, "one"), (DRAW_TEN, "ten")):
            self.press(draw, 1.5)
            dialog = self.box(f"gacha_stage_short_{name}{suffix}", DIALOG)
            self.assertGreater(sum(min(p) > 180 for p in dialog), self.area(30), "the dialog's words show")
            self.press(DIALOG_CONFIRM, 1.0)
            self.assertLess(amber(self.box(f"gacha_stage_short_{name}_confirmed{suffix}", COUNT)), self.area(10),
                            "no countdown without the cash")
        self.press(BACK, 1.0)
        self.quit_game()
        path, cash = self.saved_cash()
        self.assertEqual(cash, 0, "a new survivor has no cash")
        _save_folder.set_whole_number(path, "userCash", CASH)

        self.logs.clear()
        self.start_game(size=size)
        self.open_the_door_screen(suffix)
        self.press(DRAW_ONE, 1.5)
        self.screenshot("gacha_stage_dialog_one" + suffix)
        self.press(DIALOG_CONFIRM, 0.3)
        self.assertTrue(self.seen("gacha_stage_countdown" + suffix, COUNT, 20), "the countdown shows")
        time.sleep(3.5)
        self.screenshot("gacha_stage_door" + suffix)
        self.drag_the_door()
        time.sleep(0.3)
        self.screenshot("gacha_stage_door_opening" + suffix)
        rows = self.landed("gacha_stage_reward_one" + suffix, ONLY_SLOT, 6)
        self.assertTrue(self.shows_ok(rows), "OK shows once landed")
        self.assertTrue(self.filled(rows, ONLY_SLOT), "the reward landed in its slot")
        self.press(RESULTS_OK, 1.5)

        self.press(DRAW_TEN, 1.5)
        self.press(DIALOG_CONFIRM, 1.0)
        self.press(SKIP, 1.0)
        self.drag_the_door()
        rows = self.landed("gacha_stage_reward_ten" + suffix, TENTH_SLOT, 8)
        self.assertTrue(self.shows_ok(rows), "OK shows once all landed")
        self.assertTrue(self.filled(rows, TENTH_SLOT), "the tenth reward landed in its slot")
        self.press(RESULTS_OK, 1.5)
        self.press(BACK, 1.0)
        self.quit_game()
        self.assertEqual(self.saved_cash()[1], CASH, "the screen charges nothing")

    def test_draws_of_one_and_ten_with_too_little_and_enough_cash(self):
        self.play(None, "")

    def test_the_same_at_960_by_540(self):
        self.play((960, 540), "_960x540")


if __name__ == "__main__":
    _real_x._play.main()
