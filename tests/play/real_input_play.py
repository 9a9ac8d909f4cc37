"""The game driven from outside, as a player's hands drive it: on a virtual screen of its own, real X key and pointer
events walk the character, turn the view and shoot while the game holds the pointer captured, and the screenshot of
the screen shows the play with its HUD."""

import time

import _real_x


class RealInputPlay(_real_x.RealWindow):
    def test_keys_walk_the_mouse_turns_and_shoots_with_the_pointer_captured(self):
        # On the open street south of the camp, outside its safe area (where a click would not shoot).
        self.start_game("--content", str(self.town((18, -10))))
        start = self.wait_until(lambda r: r["x"] == 18, 30, "the arrival")
        self.hold("w", 1.5)
        self.wait_until(lambda r: _real_x._scripted.flat_distance(start, r) > 1.5, 5, "a walk by W held")
        before = self.report()
        self.move_by(200, 0)
        time.sleep(0.4)
        turned = self.report()
        self.assertGreater(abs(turned["cx"] - before["cx"]) + abs(turned["cz"] - before["cz"]), 0.5,
                           "the mouse moved sideways turns the camera")
        self.click()
        shot = self.wait_until(lambda r: r["ammo"] < turned["ammo"], 5, "a shot")
        self.assertEqual(shot["ammo"], turned["ammo"] - 1, "one click is one shot")
        _, _, rows = self.screenshot("real_input_play")
        # The HUD's health bar is red at the bottom left, the sky above is blue.
        bar = _real_x.region(rows, (0.1, 0.79, 0.2, 0.81), self.screen_size())
        self.assertTrue(any(r > 150 and g < 90 and b < 90 for r, g, b in bar), "the health bar shows")
        self.quit_game()


if __name__ == "__main__":
    _real_x._play.main()
