"""Marta at the camp, met by a player's hands on the real window: walked up to with W and the mouse, with the
crosshair on her she is named at the top of the screen, and E opens her dialog, in third person and in first."""

import time

import _real_x

MARTA = (18, 1.2, -2)


class NpcByHandPlay(_real_x.RealWindow):
    def target_bar(self, name):
        """How many pixels at the top of the screen, against the sky, are of the dark bar that names the target."""
        _, _, rows = self.screenshot(name)
        return sum(max(p) < 70 for p in _real_x.region(rows, (0.4, 0.175, 0.6, 0.205), self.screen_size()))

    def test_marta_answers_e_in_both_views(self):
        self.start_game("--content", str(self.town((18, -10))))
        self.wait_for_play()
        self.assertLess(self.target_bar("npc_by_hand_away"), 50, "no target is named at the arrival")
        self.walk_to((MARTA[0], MARTA[2]), within=2.0)
        self.aim_at(MARTA)
        self.assertGreater(self.target_bar("npc_by_hand_on_marta"), 2000, "with the crosshair on her she is named")
        self.assertEqual(self.report()["dialog"], "none")
        # A player's tap lasts a few frames, also when frames are slow (a sanitizer build).
        self.hold("e", 0.2)
        self.wait_until(lambda r: r["dialog"] == "marta_greeting", 20, "Marta's greeting in third person")
        self.screenshot("npc_by_hand_dialog")
        self.tap("Escape")
        self.wait_until(lambda r: r["dialog"] == "none", 10, "the dialog shut")
        self.tap("v")
        time.sleep(0.6)
        self.aim_at(MARTA)
        self.hold("e", 0.2)
        talking = self.wait_until(lambda r: r["dialog"] == "marta_greeting", 20, "Marta's greeting in first person")
        self.assertEqual(talking["view"], "first person")
        self.quit_game()


if __name__ == "__main__":
    _real_x._play.main()
