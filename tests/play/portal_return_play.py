"""The road portal there and back in an offline game: a survivor who steps into the town's portal is taken to the
outskirts, and through the outskirts' portal back to the town by the road, whose zombies are spawned anew; no error
may be logged on the way."""

import math
import re

import _scripted
import _survival
from _play import main

NAME = _scripted.ScriptedPlay.CHARACTER
# Where the portals stand and where they set a traveller down, as the portal data authors them.
TOWN_PORTAL = (40, -4)
OUTSKIRTS_PORTAL = (-64, 30)
OUTSKIRTS_ARRIVAL = (-60, 30)
TOWN_ARRIVAL = (38, -4)
# Where the game set the character down on each map it entered: the town's zombies may shove it about afterwards.
ENTERED = re.compile(rf"Character '{NAME}' entered map '(?P<map>[^']+)' "
                     r"at \((?P<x>-?[\d.]+), -?[\d.]+, (?P<z>-?[\d.]+)\)")

SCRIPT = "\n".join([
    "2.0 report start",
    "2.2 " + _survival.warp_to(NAME, "abandoned_town", *TOWN_PORTAL),
    "10.0 report outskirts",
    "10.2 " + _survival.warp_to(NAME, "town_outskirts", *OUTSKIRTS_PORTAL),
    "18.0 report town",
    "18.5 quit",
]) + "\n"


class PortalReturnPlay(_survival.SurvivalPlay):
    def test_through_the_road_portal_to_the_outskirts_and_back(self):
        log, reports, _ = self.play_all(SCRIPT, "portal")
        with self.explained(log):
            self.assertEqual(reports["start"]["map"], "abandoned_town")
            outskirts, town = reports["outskirts"], reports["town"]
            self.assertEqual(outskirts["map"], "town_outskirts", "the town's portal leads to the outskirts")
            self.assertEqual(town["map"], "abandoned_town", "the outskirts' portal leads back to the town")
            self.assertGreater(town["monsters"], 0, "the town's zombies are there again")
            arrivals = [(m["map"], (float(m["x"]), float(m["z"]))) for m in ENTERED.finditer(log)]
            self.assertEqual([place for place, _ in arrivals], ["abandoned_town", "town_outskirts", "abandoned_town"])
            self.assertLess(math.dist(arrivals[1][1], OUTSKIRTS_ARRIVAL), 2.0)
            self.assertLess(math.dist(arrivals[2][1], TOWN_ARRIVAL), 2.0, "set down by the road")


if __name__ == "__main__":
    main()
