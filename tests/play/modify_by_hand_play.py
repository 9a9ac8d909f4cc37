"""A rifle modded by a player's hands on the real window: the inventory's detail of the rifle shows its stat bars and
its muzzle and magazine slots; Modify opens the attachment screen on a live model of the rifle; the muzzle slot frames
the muzzle and lists the compensator from the bag, and Fit puts it on the model and takes it out of the bag. After a
restart the bag and the rifle still agree, the detail shows the fitted part, and Take off gives it back. The screens
are pictured at 1280x720 and 960x540."""

import time

import _real_x
import _save_folder

GIVE = ["1 say /level 3", "1.3 say /add_item patrol_rifle 1", "1.6 say /add_item rifle_compensator 1"]

# Places on the screen as parts of it; the HUD scales with the window, so they hold at both sizes.
RIFLE_IN_BAG = (584 / 1280, 253 / 720)
MODIFY = (812 / 1280, 640 / 720)
# With a part fitted the detail lists the socket's bonus and grows, half above and half below.
MODIFY_FITTED = (812 / 1280, 662 / 720)
MUZZLE_SLOT = (343 / 1280, 666 / 720)
FIRST_PART = (794 / 1280, 398 / 720)
FIT_OR_TAKE_OFF = (1148 / 1280, 645 / 720)
BACK = (1186 / 1280, 54 / 720)
# The rifle's muzzle on the attachment screen's view, where the compensator sits once fitted.
MUZZLE_VIEW = (0.14, 0.46, 0.34, 0.58)
# The detail's muzzle slot, where the fitted part's icon shows.
DETAIL_MUZZLE_ICON = (0.588, 0.66, 0.628, 0.725)


class ModifyByHandPlay(_real_x.RealWindow):
    def rifle_sockets(self):
        """The sockets of the rifle in the saved character: the one item record that has sockets."""
        for path in sorted(self.data_dir.glob("*.sav")):
            root = _save_folder.read_save(path)
            if root.kind.endswith("PlayerCharacterData"):
                found = [record["sockets"] for record in _save_folder.objects(root)
                         if record.kind.endswith("CharacterItem") and record.get("sockets")]
                self.assertEqual(len(found), 1, "one item with sockets: the rifle")
                return found[0]
        self.fail("no saved character")

    def open_rifle(self):
        self.tap("i")
        time.sleep(1.0)
        self.click(*RIFLE_IN_BAG)
        time.sleep(1.0)

    def lit(self, rows, box):
        """How many pixels of `box` are as light as the fitted steel."""
        return sum(min(p) > 120 for p in _real_x.region(rows, box, self.screen_size()))

    def test_the_compensator_is_fitted_on_the_live_rifle_and_taken_off_after_a_restart(self):
        self.start_game(setup=GIVE)
        self.wait_until(lambda r: "rifle_compensator" in r.get("carried", {}), 40, "the rifle and the part given")
        self.open_rifle()
        self.screenshot("modify_by_hand_detail")
        self.click(*MODIFY)
        time.sleep(1.5)
        self.screenshot("modify_by_hand_screen")
        self.click(*MUZZLE_SLOT)
        time.sleep(1.5)
        _, _, before = self.screenshot("modify_by_hand_muzzle")
        self.click(*FIRST_PART)
        time.sleep(1.0)
        self.click(*FIT_OR_TAKE_OFF)
        fitted = self.wait_until(lambda r: "rifle_compensator" not in r.get("carried", {}), 10, "the part fitted")
        self.assertIn("patrol_rifle", fitted["carried"])
        time.sleep(1.0)
        _, _, after = self.screenshot("modify_by_hand_fitted")
        changed = sum(max(abs(a - b) for a, b in zip(p, q)) > 40 for p, q in
                      zip(_real_x.region(before, MUZZLE_VIEW, self.screen_size()),
                          _real_x.region(after, MUZZLE_VIEW, self.screen_size())))
        self.assertGreater(changed, 1500, "the compensator shows on the live model's muzzle")
        self.click(*BACK)
        time.sleep(1.0)
        self.screenshot("modify_by_hand_main_view")
        self.click(*BACK)
        time.sleep(1.0)
        self.quit_game()
        socket = self.rifle_sockets()
        self.assertNotEqual(socket, [0], "the saved rifle holds the part")

        # After a restart: the part is still on the rifle and not in the bag; the detail shows it in the slot.
        self.logs.clear()
        self.start_game()
        start = self.wait_for_play()
        self.assertNotIn("rifle_compensator", start["carried"])
        self.open_rifle()
        _, _, detail = self.screenshot("modify_by_hand_detail_after_restart")
        self.assertGreater(self.lit(detail, DETAIL_MUZZLE_ICON), 20, "the fitted part's icon in the muzzle slot")
        self.click(*MODIFY_FITTED)
        time.sleep(1.5)
        self.click(*MUZZLE_SLOT)
        time.sleep(1.5)
        self.screenshot("modify_by_hand_fitted_after_restart")
        self.click(*FIT_OR_TAKE_OFF)
        back = self.wait_until(lambda r: r.get("carried", {}).get("rifle_compensator") == 1, 10, "the part taken off")
        self.assertIn("patrol_rifle", back["carried"])
        self.screenshot("modify_by_hand_taken_off")
        self.quit_game()
        self.assertEqual(self.rifle_sockets(), [0], "the saved rifle is bare again")

    def test_the_detail_and_the_attachment_screen_fit_a_small_window(self):
        self.start_game(setup=GIVE, size=(960, 540))
        self.wait_until(lambda r: "rifle_compensator" in r.get("carried", {}), 40, "the rifle and the part given")
        self.open_rifle()
        self.screenshot("modify_by_hand_detail_960x540")
        self.click(*MODIFY)
        time.sleep(1.5)
        self.screenshot("modify_by_hand_screen_960x540")
        self.click(*MUZZLE_SLOT)
        time.sleep(1.5)
        self.screenshot("modify_by_hand_muzzle_960x540")
        self.quit_game()


if __name__ == "__main__":
    _real_x._play.main()
