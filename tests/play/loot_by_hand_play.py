"""Loot and panels by a player's hands on the real window: with the pointer captured, E and F take the pile that the
"On the ground" list shows beside the character though the crosshair is not on it, and the sign names the key; a
quick click on the Close button of the settings shuts them and fires no shot, while a click in play still shoots."""

import time

import _real_x

# Two supply drops lie together 1.5 m to the left of the arrival point, which is outside the camp's safe area (where
# a click would not shoot); the character looks along the street, away from them.
ARRIVAL = (-6, 22.5)
PILE = (-6, 24)


class LootByHandPlay(_real_x.RealWindow):
    def test_e_and_f_take_the_pile_beside_the_character(self):
        self.pick_by_hand()
        self.start_game("--content", str(self.town(ARRIVAL, spots={"Supply Spawn Area": PILE})))
        start = self.wait_until(lambda r: r["x"] == ARRIVAL[0] and r["bag"] > 0, 30, "the arrival")
        self.assertGreater(self.sign_pixels("loot_by_hand_beside_pile"), 30, "the pick-up sign shows by the pile")
        self.tap("e")
        taken = self.wait_until(lambda r: r["bag"] > start["bag"], 10, "a pile taken by E")
        self.tap("f")
        self.wait_until(lambda r: r["bag"] > taken["bag"], 10, "a pile taken by F")
        self.assertEqual(self.report()["ammo"], start["ammo"], "taking is no shot")
        time.sleep(0.5)
        self.assertLess(self.sign_pixels("loot_by_hand_pile_taken"), 5, "no pick-up sign once nothing is left")
        self.quit_game()

    def sign_pixels(self, name):
        """How many pixels of the pick-up sign's place under the crosshair are as light as its text."""
        _, _, rows = self.screenshot(name)
        return sum(min(p) > 140 for p in _real_x.region(rows, (0.45, 0.785, 0.55, 0.815), self.screen_size()))

    def test_a_quick_click_on_the_settings_close_is_no_shot(self):
        self.pick_by_hand()
        self.start_game("--content", str(self.town(ARRIVAL)))
        start = self.wait_until(lambda r: r["x"] == ARRIVAL[0], 30, "the arrival")
        self.tap("Escape")
        time.sleep(0.8)
        self.click(0.309, 0.699)  # Settings
        time.sleep(1.0)
        self.screenshot("loot_by_hand_settings")
        self.click(0.735, 0.879)  # Close
        time.sleep(1.0)
        closed = self.report()
        self.screenshot("loot_by_hand_settings_closed")
        self.assertEqual(closed["ammo"], start["ammo"], "the click that closed the settings fired no shot")
        self.click()
        self.wait_until(lambda r: r["ammo"] == start["ammo"] - 1, 5, "a shot by a click in play")
        self.quit_game()


if __name__ == "__main__":
    _real_x._play.main()
