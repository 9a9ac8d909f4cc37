"""An offline survivor's day, played by key and mouse with a few game-master lines: into the town, a shot at a zombie
from beyond its sight that brings its neighbours after the shooter too, the kill and its loot picked up, a warp to
the outskirts and back, a quit; then a restart that finds the character where it stood, on the map it was on, with
what it carried. No error may be logged on the way."""

import _scripted
import _survival

NAME = _scripted.ScriptedPlay.CHARACTER
# Main street: the zombies' spawn area is 8 m about (18, 30); from here they are beyond the 8 m they see.
FIRING_LINE = (18, 12)


def first_day():
    return "\n".join([
        "1.0 report entered",
        "1.2 " + _survival.warp_to(NAME, "abandoned_town", *FIRING_LINE),
        "3.0 report before",
        _survival.shots(1, "first"),
        "1.5 report chased",
        _survival.shots(40),
        "0.3 report fought",
        "0.5 aim loot",
        "0.5 key-down w",
        "0 await-near loot 1.5",
        "0 key-up w",
        "0.5 aim loot",
        "0 await Take all",
        "0.3 report before_pickup",
        "0.3 screenshot pickup.png",
        "0.5 click Take all",
        "2.0 report looted",
        "2.2 say /warp town_outskirts",
        "0 await character",
        "4.0 report outskirts",
        "4.2 say /warp abandoned_town",
        "0 await character",
        "4.0 report back",
        "4.5 quit",
    ]) + "\n"


SECOND_DAY = """
1.0 report again
1.5 quit
"""


class SurvivalPlay(_survival.SurvivalPlay):
    def test_a_shot_zombie_brings_its_neighbours_the_kill_is_looted_the_maps_change_and_all_is_kept(self):
        log, reports, around = self.play_all(first_day(), "first")
        with self.explained(log):
            before, chased = reports["before"], reports["chased"]
            self.assertGreater(before["nearest"], 8.0, "the zombies start beyond their sight of the survivor")
            # The one hit calls the others near it: more than one more comes for the shooter.
            self.assertGreaterEqual(around["chased"]["chasing"], around["before"]["chasing"] + 2)
            fought, looted = reports["fought"], reports["looted"]
            self.assertGreater(fought["exp"], 0, "a kill gives experience")
            lying = around["before_pickup"]["piles"]
            gained = {item: amount - fought["carried"].get(item, 0) for item, amount in looted["carried"].items()}
            self.assertTrue(any(amount > 0 and item in lying for item, amount in gained.items()),
                            f"the pickup adds what lay there to the bag: {lying} then {gained}")
            outskirts, back = reports["outskirts"], reports["back"]
            self.assertEqual(outskirts["map"], "town_outskirts")
            self.assertLess(abs(outskirts["x"] + 60) + abs(outskirts["z"] - 30), 3.0, "at the outskirts' start")
            self.assertEqual(back["map"], "abandoned_town")
            self.assertEqual(back["carried"], looted["carried"], "the bag travels along")
        log, reports, _ = self.play_all(SECOND_DAY, "second")
        with self.explained(log):
            again = reports["again"]
            self.assertEqual((again["name"], again["map"]), (NAME, "abandoned_town"))
            self.assertLess(_scripted.flat_distance(again, back), 0.5, "back where it quit")
            self.assertEqual(again["carried"], back["carried"])
            self.assertEqual((again["level"], again["exp"]), (back["level"], back["exp"]))


if __name__ == "__main__":
    _scripted._play.main()
