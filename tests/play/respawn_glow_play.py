"""The respawn glow: a survivor who comes back from death stands in the camp's safe area without glowing, glows while
the immunity it carries out of the area lasts, and stops glowing when it ends. The screenshots of the three moments
are kept (build/screens/respawn_glow/ unless DRAVEL_SCREENSHOTS says otherwise) for a person to look at."""

import re

import _scripted
import _survival

NAME = _scripted.ScriptedPlay.CHARACTER
# Open ground on main street, outside the camp's safe area (x 0 to 20, z -10 to 4).
STREET = (18, 12)
GLOW = re.compile(r"Glow '(?P<label>[^']*)': (?P<glow>on|off), immune (?P<immune>true|false), "
                  r"safe area (?P<safe>true|false)")

SCRIPT = "\n".join([
    "1.0 " + _survival.warp_to(NAME, "abandoned_town", *STREET),
    "3.0 say /suicide",
    "0 await respawnButton",
    "1.5 click respawnButton",
    "0 await character",
    "3.0 report camp",
    "3.1 screenshot camp.png",
    "3.5 " + _survival.warp_to(NAME, "abandoned_town", *STREET),
    "4.5 report street",
    "4.6 screenshot glowing.png",
    "9.0 report later",
    "9.1 screenshot later.png",
    "9.5 quit",
]) + "\n"


class RespawnGlowPlay(_survival.SurvivalPlay):
    def test_the_glow_shows_only_while_immune_outside_the_safe_area(self):
        log, reports, _ = self.play_all(SCRIPT, "respawn_glow")
        self.keep_pictures("respawn_glow", ("camp", "glowing", "later"))
        glows = {match["label"]: match.groupdict() for match in GLOW.finditer(log)}
        with self.explained(log):
            camp, street, later = glows["camp"], glows["street"], glows["later"]
            self.assertEqual((camp["safe"], camp["immune"], camp["glow"]), ("true", "true", "off"),
                             "immune in the safe area, and no glow there")
            self.assertEqual((street["safe"], street["immune"], street["glow"]), ("false", "true", "on"),
                             "the immunity carried out of the area glows")
            self.assertEqual((later["immune"], later["glow"]), ("false", "off"), "the glow ends with the immunity")
            self.assertGreater(reports["street"]["hp"], 0)


if __name__ == "__main__":
    _scripted._play.main()
