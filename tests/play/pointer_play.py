"""The default controller on the real game, chosen for the run by `--controller`: a click on the ground walks the
character there, as the point-and-click controls do; the shooter's keys are not in charge."""

import _scripted

CONTROLLER = "templates/control/default_controller.json"

CLICK_TO_WALK = """
1.0 report start
1.2 mouse-move 900 520
1.3 mouse-down 0
1.4 mouse-up 0
3.5 report walked
3.5 screenshot pointer_walked.png
3.7 quit
"""


class PointerPlay(_scripted.ScriptedPlay):
    def test_the_default_controller_walks_the_character_to_a_clicked_point(self):
        log, r = self.play(CLICK_TO_WALK, "pointer", "--controller", CONTROLLER)
        with self.explained(log):
            # The point-and-click view has no first or third person of the shooter's.
            self.assertEqual(r["start"]["view"], "none")
            walked = _scripted.flat_distance(r["start"], r["walked"])
            self.assertGreater(walked, 2.0, f"a click on the ground walked the character {walked:.2f} m")
            self.assertEqual(r["walked"]["ammo"], r["start"]["ammo"], "a click on the ground is no shot")
            self.assert_picture(self.folder / "pointer_walked.png")


if __name__ == "__main__":
    _scripted._play.main()
