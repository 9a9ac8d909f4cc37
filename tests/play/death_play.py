"""Death in the town and the boss: a survivor who dies leaves what it carried on the ground where it fell and, by the
respawn button, comes back at the spawn point nearest to that place with an empty bag, in the camp's safe area away
from whatever killed it and with the weapon set it held; then the brute, met face to face, opens the fight with its
special skill and its summons join it. No error may be logged on the way."""

import math

import _scripted
import _survival

NAME = _scripted.ScriptedPlay.CHARACTER
FALL = _survival.MAIN_STREET
# The town's spawn points, as its map authors them.
SPAWN_POINTS = [(12, -4), (16, -8), (6, -8), (8, 1)]
# The camp's safe area in the town's world scene, where every spawn point lies: x 0 to 20, z -10 to 4.
CAMP = (0, 20, -10, 4)
# The school yard, where the brute lives; one more is called up there to meet the survivor.
SCHOOL_YARD = (28, 60)

SCRIPT = _survival.on_main_street(
    "3.0 report alive",
    "3.2 say /suicide",
    "0 await respawnButton",
    "1.0 report dead",
    "1.1 screenshot dead.png",
    "1.5 click respawnButton",
    "0 await character",
    "3.0 report respawned",
    "3.2 " + _survival.warp_to(NAME, "abandoned_town", *SCHOOL_YARD),
    "5.0 report yard",
    "5.2 say /monster ZombieBrute 10 1",
    "9.0 report boss",
    "9.1 screenshot boss.png",
    "9.5 quit",
)


class DeathPlay(_survival.SurvivalPlay):
    def test_the_dead_drop_what_they_carry_respawn_nearest_and_the_boss_opens_with_its_special_skill(self):
        log, reports, around = self.play_all(SCRIPT, "death")
        with self.explained(log):
            alive, dead, respawned = reports["alive"], reports["dead"], reports["respawned"]
            self.assertTrue(alive["carried"], "the survivor starts with a full bag")
            self.assertLessEqual(dead["hp"], 0)
            self.assertEqual(dead["carried"], {}, "the town takes every item of the bag at death")
            lying = around["dead"]["piles"]
            for item, amount in alive["carried"].items():
                self.assertGreaterEqual(lying.get(item, 0), amount, f"{item} fell where the survivor died: {lying}")
            self.assertEqual(dead["right"], alive["right"], "what is held in the hands is kept")
            nearest = min(SPAWN_POINTS, key=lambda point: math.dist(point, FALL))
            self.assertGreater(respawned["hp"], 0)
            self.assertEqual(respawned["map"], "abandoned_town")
            self.assertLess(math.dist((respawned["x"], respawned["z"]), nearest), 1.5,
                            f"back at the spawn point nearest to {FALL}, {nearest}")
            self.assertEqual(respawned["carried"], {})
            self.assertTrue(CAMP[0] < respawned["x"] < CAMP[1] and CAMP[2] < respawned["z"] < CAMP[3],
                            "the survivor comes back inside the camp's safe area")
            self.assertGreater(math.dist((respawned["x"], respawned["z"]), FALL), 10, "away from where it fell")
            self.assertEqual((respawned["set"], respawned["right"]), (alive["set"], alive["right"]),
                             "the weapon held before the death is held again")

            # The yard's own brute may see the survivor arrive and open before the report there, so the howls are
            # counted from the warp into the yard (after the respawn's report), and the monsters they call likewise.
            uses = [match.groupdict() for match in _survival.BOSS_SKILL.finditer(log.split("Report 'respawned'")[1])]
            self.assertTrue(uses, "the brute opens with its special skill")
            self.assertEqual({use["skill"] for use in uses}, {"brute_howl"})
            self.assertEqual({use["boss"] for use in uses}, {"The Brute"})
            # The howl calls two walkers to the brute's side.
            self.assertGreaterEqual(reports["boss"]["monsters"], reports["respawned"]["monsters"] + 3)


if __name__ == "__main__":
    _scripted._play.main()
