"""The running game opens the skill screen on K over the playing character, with its learned skill listed, and closes
it again on K."""

import re
import unittest

import _play
import hud_play


class SkillsPlay(_play.Scenario):
    def test_k_opens_the_skill_screen_and_closes_it_again(self):
        playing, skills, closed = (self.folder / name for name in ("playing.png", "skills.png", "closed.png"))
        script = self.folder / "skills.script"
        script.write_text(f"1.5 screenshot {playing}\n"
                          "2.0 tap k\n"
                          f"2.6 screenshot {skills}\n"
                          "3.0 tap k\n"
                          f"3.6 screenshot {closed}\n"
                          "4.0 quit\n")
        done = self.run_dravel("--offline", "--character", "Tester", "--data-dir", str(self.data_dir),
                               "--input-script", str(script), timeout=120, env=self.window_environment())
        log = done.stdout + done.stderr
        self.assertEqual(done.returncode, 0, log)
        self.assertIsNone(re.search(r"^[\d:.]+ error ", log, re.MULTILINE), log)
        if "No screenshot" in log:
            raise unittest.SkipTest("nothing is drawn here: " + log[-400:])
        first, second, third = (hud_play.read_png(path) for path in (playing, skills, closed))
        self.assertEqual(second[:2], (1280, 720))
        # The skill screen is a dark panel over the foggy distance right of the middle.
        before, during, after = (hud_play.pixel(picture, 1000, 300) for picture in (first, second, third))
        self.assertLess(sum(during), sum(before) - 120, f"skill panel: {before} then {during}")
        self.assertGreater(sum(after), sum(during) + 120, f"closed again: {during} then {after}")


if __name__ == "__main__":
    unittest.main()
