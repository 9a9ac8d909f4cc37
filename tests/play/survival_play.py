"""An offline survivor's day, played by key and mouse with a few game-master lines: into the town, a shot at a zombie
from beyond its sight that brings its neighbours after the shooter too, the kills, a warp to
the outskirts and back, a storage box built from a kit on a hotkey and opened with E, a quit; then a restart that finds the character
where it stood, on the map it was on, with what it carried, and the box standing. No error may be logged on the way."""

import _scripted
import _survival

NAME = _scripted.ScriptedPlay.CHARACTER
# Main street: the zombies' spawn area is 8 m about (18, 30); from here they are beyond the 8 m they see.
FIRING_LINE = (18, 12)
# A shot at that distance may miss (the pistol spreads a little; on a busy machine the first four have all missed, and
# six at a wanderer 27 m off, the nearest in sight, all did): the first few are each given time to be fired.
FIRST_SHOTS = 6
# Close up a shot can pass beside a zombie and an aim at one that lunges may not settle, so the survivor keeps its
# distance: it steps away to the other of two open spots about 14 m apart whenever the pack has come near, and fires
# a few shots as they come again. Both lie out of the camp and out of the other packs' sight.
KEEPING_AWAY = [FIRING_LINE, (30, 20)]
ROUNDS = 11
SHOTS_A_ROUND = 2
BUILDING_SITE = _survival.BUILDING_SITE
# The bites land and may infect, which drains health for a minute: the survivor puts the bandages it starts with on
# the second hotkey and uses one after the steps away of these rounds, and the last when the fight is over.
BANDAGED_ROUNDS = (3, 7)


def first_day(storage_picture):
    return "\n".join([
        "1.0 report entered",
        "1.2 click Hotkey2/Assign",
        "0 await Assigner/Header/Close",
        "0.5 click Bandage",
        "1.0 report bandages",
        "1.2 " + _survival.warp_to(NAME, "abandoned_town", *FIRING_LINE),
        "2.0 say /add_item rounds_9mm 60",
        "3.0 report before",
        _survival.shots(FIRST_SHOTS, "first", apart=1.0),
        *(line for round_ in range(ROUNDS) for line in (
            "0.3 " + _survival.warp_to(NAME, "abandoned_town", *KEEPING_AWAY[(round_ + 1) % 2]),
            *(["0.5 tap 2"] if round_ in BANDAGED_ROUNDS else []),
            "0.8 report away",
            _survival.shots(SHOTS_A_ROUND, f"round{round_}-"))),
        # The magazine is filled before the fight is counted up, so that no reload takes from the bag on the way: the
        # reload takes 1.6 s of play, and on a busy machine the key may be read a few frames late. It is done, with
        # the last bandage, at the building site, away from the pack that the last shots brought: a survivor that
        # stood reloading at the last spot was bitten to death there in 2 of 36 runs on a busy machine.
        "0.3 " + _survival.warp_to(NAME, "abandoned_town", *BUILDING_SITE),
        "0.6 tap 2",
        "1.0 tap r",
        "4.0 report fought",
        "4.2 say /warp town_outskirts",
        "0 await character",
        "4.0 report outskirts",
        "4.2 say /warp abandoned_town",
        "0 await character",
        "4.0 report back",
        # A storage box kit, put on the first hotkey from the bag and set down in front of the survivor (with the
        # pistol reloaded first: a reload under way holds the hotkey).
        # On open ground south of the camp, out of its safe area.
        "4.0 " + _survival.warp_to(NAME, "abandoned_town", *BUILDING_SITE),
        "4.1 tap r",
        "4.2 say /add_item storage_box 1",
        "5.0 report kit",
        "5.2 click Assign",
        *_survival.build_storage_box_and_open_it(),
        "0.3 report storage",
        f"0.4 screenshot {storage_picture}",
        "0.6 click Storage/Header/Close",
        "1.2 report last",
        "1.5 quit",
    ]) + "\n"


SECOND_DAY = """
1.0 report again
1.5 quit
"""


class SurvivalPlay(_survival.SurvivalPlay):
    def test_a_shot_zombie_brings_its_neighbours_the_maps_change_a_box_is_built_and_all_is_kept(self):
        # The outskirts' start may fall within reach of the forecourt's supplies, placed at random at each start:
        # picked up by itself on the way, a pile would change the bag that is to travel along unchanged.
        self.pick_by_hand()
        log, reports, _ = self.play_all(first_day(self.folder / "storage.png"), "first")
        made = _survival.in_order(log)
        labels = [label for label, _, _ in made]
        fight = made[labels.index("before"):labels.index("fought")]
        with self.explained(log):
            # The one hit calls the others near it: from one report of the fight to the next (a shot apart, or its
            # hit landing after the report and before the step away), at least two more come for the shooter than
            # were after it, which their sight alone hardly gives in so short a time. A walker that wandered near the
            # firing line may see the survivor first, or take the first shots and die with no pack near it to call,
            # and a shot may miss: the whole fight is watched for a shot that calls.
            calls = [later[0] for earlier, later in zip(fight, fight[1:])
                     if later[2]["chasing"] >= earlier[2]["chasing"] + 2]
            self.assertTrue(calls, "no shot brought more than the one it hit")
            fought = reports["fought"]
            self.assertGreater(fought["exp"], 0, "a kill gives experience")
            outskirts, back = reports["outskirts"], reports["back"]
            self.assertEqual(outskirts["map"], "town_outskirts")
            self.assertLess(abs(outskirts["x"] + 60) + abs(outskirts["z"] - 30), 3.0, "at the outskirts' start")
            self.assertEqual(back["map"], "abandoned_town")
            self.assertEqual(back["carried"], fought["carried"], "the bag travels along")
            kit, built = reports["kit"], reports["built"]
            self.assertEqual(kit["carried"].get("storage_box"), 1)
            self.assertEqual(built["buildings"], back["buildings"] + 1, "the box is built")
            self.assertNotIn("storage_box", built["carried"], "the kit is used up")
            # E on the box opened its storage screen over the game.
            self.assertIn("storage", reports)
            self.assert_picture(self.folder / "storage.png")
        reports_first = reports
        log, reports, _ = self.play_all(SECOND_DAY, "second")
        with self.explained(log):
            again = reports["again"]
            self.assertEqual((again["name"], again["map"]), (NAME, "abandoned_town"))
            self.assertLess(_scripted.flat_distance(again, reports_first["last"]), 0.5, "back where it quit")
            self.assertEqual(again["carried"], built["carried"])
            self.assertEqual((again["level"], again["exp"]), (back["level"], back["exp"]))
            self.assertEqual(again["buildings"], built["buildings"], "the box still stands")


if __name__ == "__main__":
    _scripted._play.main()
