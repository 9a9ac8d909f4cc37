"""What the HUD draws over what, on the real window: the messages of a pick-up, made by a click on Take all while the
inventory is open, leave its "Drop on the ground" button in view."""

import time

import _real_x

ARRIVAL = (-6, 22.5)
PILE = (-6, 24)
# The inventory's "Drop on the ground" button, and the "On the ground" list's Take all, as parts of the screen.
DROP_BUTTON = (0.29, 0.77, 0.43, 0.82)
TAKE_ALL = (0.813, 0.725)


class HudOverlapsPlay(_real_x.RealWindow):
    def test_pick_up_messages_leave_the_drop_button_in_view(self):
        self.pick_by_hand()
        self.start_game("--content", str(self.town(ARRIVAL, spots={"Supply Spawn Area": PILE})))
        start = self.wait_until(lambda r: r["x"] == ARRIVAL[0] and r["bag"] > 0, 30, "the arrival")
        self.tap("i")
        time.sleep(1.0)
        _, _, before = self.screenshot("hud_overlaps_inventory")
        self.click(*TAKE_ALL)
        self.wait_until(lambda r: r["bag"] > start["bag"], 10, "the pile taken by Take all")
        time.sleep(0.3)
        _, _, after = self.screenshot("hud_overlaps_picked")
        size = self.screen_size()
        # The button lies over the world, which moves behind it; a message's text is as light as the button's own.
        light = [sum(min(p) > 190 for p in _real_x.region(rows, DROP_BUTTON, size)) for rows in (before, after)]
        self.assertGreater(light[0], 50, "the button shows with the inventory")
        self.assertLess(abs(light[1] - light[0]), 20, "nothing was drawn over the \"Drop on the ground\" button")
        self.quit_game()


if __name__ == "__main__":
    _real_x._play.main()
