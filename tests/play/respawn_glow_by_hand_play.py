"""The respawn glow by a player's hands on the real window: a survivor who died on main street presses Respawn on the
death dialog with the mouse, stands in the camp's safe area without glowing, walks out with W held and glows for the
immunity it carries out of the area, then stops glowing when the immunity ends; walking back into the area while still
immune stops the glow at once. The screenshots of each moment are kept for a person to look at."""

import re
import time

import _real_x
import _survival

NAME = _real_x.RealWindow.CHARACTER
GLOW = re.compile(r"Glow '(?P<label>[^']*)': (?P<glow>on|off), immune (?P<immune>true|false), "
                  r"safe area (?P<safe>true|false)")
# Open ground on main street, outside the camp's safe area (x 0 to 20, z -10 to 4).
STREET = (18, 12)
# The death dialog's Respawn button, as parts of the screen.
RESPAWN = (786 / 1280, 420 / 720)
# The survivor seen from behind in the third-person view, head to boots.
BODY = (410 / 1280, 230 / 720, 550 / 1280, 620 / 720)


def orange(pixels):
    """How many pixels take the rim light's orange."""
    return sum(r > 150 and r > g + 50 and g > b for r, g, b in pixels)


class RespawnGlowByHandPlay(_real_x.RealWindow):
    def glow(self, report_label):
        for match in GLOW.finditer(self.log()):
            if match["label"] == report_label:
                return match["glow"], match["immune"] == "true", match["safe"] == "true"
        return None

    def wait_glow(self, test, seconds, what):
        """The reports until the glow line of one holds `test(glow, immune, safe)`; returns that glow line."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            state = self.glow(self.report()["label"])
            if state and test(*state):
                return state
        self.fail(f"{what} did not come in {seconds} s: " + self.log()[-2000:])

    def walk_until(self, key, test, what, steps=30):
        """Walks with `key` held in short steps until a report's glow line holds `test`; returns that line."""
        for _ in range(steps):
            state = self.glow(self.report()["label"])
            if state and test(*state):
                return state
            self.hold(key, 0.25)
        self.fail(f"{what} did not come after {steps} steps: " + self.log()[-2000:])

    def die_walk_out_and_wait(self, suffix="", size=None):
        """Dies on the street, presses Respawn, walks out of the camp and waits out the immunity, checking the glow
        at each step; the pictures are named with `suffix`."""
        self.start_game(setup=["1.0 " + _survival.warp_to(NAME, "abandoned_town", *STREET), "3.0 say /suicide",
                               "0 await respawnButton"], size=size)
        time.sleep(2.0)
        self.screenshot("respawn_by_hand_dialog" + suffix)
        self.click(*RESPAWN)
        self.wait_glow(lambda glow, immune, safe: safe, 30, "the survivor back in the camp")
        time.sleep(1.0)
        camp = self.wait_glow(lambda glow, immune, safe: safe, 5, "the survivor in the camp")
        self.assertEqual(camp, ("off", True, True), "immune in the safe area, and no glow there")
        _, _, camp_shot = self.screenshot("respawn_by_hand_camp" + suffix)

        # The survivor comes back facing the street end of the camp: W walks it out, S walks it back in.
        self.walk_until("w", lambda glow, immune, safe: not safe, "the survivor out of the area")
        glowing = self.wait_glow(lambda glow, immune, safe: True, 5, "a report")
        self.assertEqual(glowing, ("on", True, False), "the immunity carried out of the area glows")
        _, _, glowing_shot = self.screenshot("respawn_by_hand_glowing" + suffix)
        later = self.wait_glow(lambda glow, immune, safe: not immune, 10, "the end of the immunity")
        self.assertEqual(later, ("off", False, False), "the glow ends with the immunity")
        _, _, later_shot = self.screenshot("respawn_by_hand_later" + suffix)
        lit = [orange(_real_x.region(shot, BODY, self.screen_size())) for shot in (camp_shot, glowing_shot, later_shot)]
        self.assertGreater(lit[1], 3 * max(lit[0], lit[2]) + 50, f"the glow shows on the survivor: {lit}")

    def test_the_glow_follows_immunity_outside_the_safe_area(self):
        self.die_walk_out_and_wait()
        # Back in, once more out, and straight back in while still immune: the area puts the glow out.
        self.walk_until("s", lambda glow, immune, safe: safe, "the survivor back in the area")
        self.walk_until("w", lambda glow, immune, safe: not safe and glow == "on", "the glow on leaving again")
        self.walk_until("s", lambda glow, immune, safe: safe, "the survivor in the area again")
        back = self.wait_glow(lambda glow, immune, safe: True, 5, "a report")
        self.assertEqual(back, ("off", True, True), "back in the safe area the glow stops")
        self.screenshot("respawn_by_hand_back_in_camp")
        self.assertEqual(re.findall(r"^[\d:.]+ error .*$", self.log(), re.M), [])
        self.quit_game()

    def test_the_glow_in_a_small_window(self):
        self.die_walk_out_and_wait("_960x540", (960, 540))
        self.quit_game()


if __name__ == "__main__":
    _real_x._play.main()
