"""First person never shows the survivor's own head and arms filling the view: its third-person body draws nothing
while V holds the first-person view, and all of it draws again in third person. Looking down in first person, the
picture shows the ground and the held weapon, not the inside of the head. The pictures are kept
(build/screens/first_person_body/ unless DRAVEL_SCREENSHOTS says otherwise) for a person to look at."""

import os
import pathlib
import re
import shutil

import _play
import _scripted
import _survival

BODY = re.compile(r"Body '(?P<label>[^']*)': (?P<drawn>\d+) of (?P<total>\d+) renderers drawn")

SCRIPT = """1.0 report third
1.1 screenshot third_person.png
1.5 key-down v
1.7 key-up v
2.5 report first
2.6 screenshot first_person.png
2.8 mouse-move-by 0 -260
3.6 report looking-down
3.7 screenshot first_person_down.png
4.0 mouse-move-by 0 260
4.5 key-down v
4.7 key-up v
5.5 report third-again
5.6 screenshot third_person_again.png
6.0 quit
"""


class FirstPersonBodyPlay(_survival.SurvivalPlay):
    def test_first_person_hides_the_own_body_and_third_person_shows_it(self):
        log, reports, _ = self.play_all(SCRIPT, "first_person_body")
        shots = pathlib.Path(os.environ.get("DRAVEL_SCREENSHOTS") or _play.SOURCE_DIR / "build/screens")
        shots = shots / "first_person_body"
        shots.mkdir(parents=True, exist_ok=True)
        for shot in ("third_person", "first_person", "first_person_down", "third_person_again"):
            self.assert_picture(self.folder / f"{shot}.png")
            shutil.copy(self.folder / f"{shot}.png", shots / f"{shot}.png")
        bodies = {match["label"]: (int(match["drawn"]), int(match["total"])) for match in BODY.finditer(log)}
        with self.explained(log):
            self.assertEqual(reports["first"]["view"], "first person")
            self.assertEqual(reports["third-again"]["view"], "third person")
            drawn, total = bodies["third"]
            self.assertGreater(total, 0)
            self.assertEqual(drawn, total, "third person draws the whole body")
            self.assertEqual(bodies["first"][0], 0, "first person draws none of the own body")
            self.assertEqual(bodies["looking-down"][0], 0, "nor when looking down")
            self.assertEqual(bodies["third-again"], (total, total), "third person shows it again")


if __name__ == "__main__":
    _scripted._play.main()
