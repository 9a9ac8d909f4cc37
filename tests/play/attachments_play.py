"""A part fitted to the held rifle by clicks alone: the rifle and a muzzle compensator are given by the game-master
commands, the rifle is equipped from the bag, its view in the hand slot offers Attachments, and the attachment panel
lists the compensator for the muzzle and fits it, which takes it out of the bag. No error may be logged, and each
screen is pictured (DRAVEL_SCREENSHOTS keeps the pictures)."""

import os
import pathlib
import shutil

import _scripted

SHOTS = os.environ.get("DRAVEL_SCREENSHOTS", "")

SCRIPT = """
1 say /level 3
1.3 say /add_item patrol_rifle 1
1.6 say /add_item rifle_compensator 1
2.0 report given
2.2 tap i
0 await Patrol Rifle
0.5 click Patrol Rifle
0 await Buttons/Equip
0.5 click Buttons/Equip
2.0 report equipped
2.2 click Patrol Rifle
0 await Buttons/Attachments
0.5 screenshot rifle_detail.png
0.6 click Buttons/Attachments
0 await Muzzle Compensator
0.5 screenshot attachments.png
0.6 click Muzzle Compensator
0 await Attach
0.5 click Attach
1.5 screenshot fitted.png
1.8 report fitted
2.0 quit
"""


class AttachmentsPlay(_scripted.ScriptedPlay):
    def keep_shots(self):
        if SHOTS:
            folder = pathlib.Path(SHOTS)
            folder.mkdir(parents=True, exist_ok=True)
            for shot in self.folder.glob("*.png"):
                shutil.copy(shot, folder / shot.name)

    def test_a_compensator_is_fitted_to_the_held_rifle_from_its_view_in_the_inventory(self):
        self.addCleanup(self.keep_shots)
        log, reports = self.play(SCRIPT, "attachments")
        with self.explained(log):
            self.assertEqual(reports["given"]["carried"].get("rifle_compensator"), 1)
            self.assertEqual(reports["equipped"]["right"], "patrol_rifle")
            fitted = reports["fitted"]
            self.assertEqual(fitted["right"], "patrol_rifle")
            self.assertNotIn("rifle_compensator", fitted["carried"], "the part went from the bag onto the rifle")
        for shot in ("rifle_detail", "attachments", "fitted"):
            self.assert_picture(self.folder / f"{shot}.png", least_colours=8)


if __name__ == "__main__":
    _scripted._play.main()
