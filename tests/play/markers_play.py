"""The compass bar over the town: the map's key locations sit on it at their bearings, and a death leaves a marker
there that stays after the respawn until the survivor walks back, who then picks the bag up again by itself; the
brute's yard, once the brute is killed, counts down to its return on the minimap and greys its markers until then;
a kind switched off in the minimap's legend stays off after the game is started again."""

import json
import re

import _play
import _real_x
import _scripted
import _survival

NAME = _scripted.ScriptedPlay.CHARACTER
# Open ground on main street, away from every spawn point.
FALL = (18, 12)
# Open ground some metres south of the brute's yard.
NEAR_YARD = (30, 54)
COMPASS = re.compile(r"Compass '(?P<label>[^']*)': \[(?P<markers>[^\]]*)\]")
COUNTDOWNS = re.compile(r"Countdowns '(?P<label>[^']*)': \[(?P<areas>[^\]]*)\]")
CLOCK = re.compile(r"(\d\d):(\d\d):(\d\d)")
# The town's key locations: the map's list, and the brute's yard, which registers itself under its object id.
TOWN_KEYS = {"SAFE_FIRE_STATION", "SHOP_PHARMACY", "INVENTORY_FIRE_STATION", "NORMMOB_MAIN_STREET", "HARDMOB_SCHOOL",
             "BOSSAREA_7201"}


def compass(log):
    """What each report saw on the compass, by label: {key: (x along the bar, shown)}."""
    seen = {}
    for match in COMPASS.finditer(log):
        markers = {}
        for entry in filter(None, (part.strip() for part in match["markers"].split(";"))):
            key, _, rest = entry.rpartition(" x ")
            x, state = rest.split()
            markers[key] = (float(x), state == "shown")
        seen[match["label"]] = markers
    return seen


def countdowns(log):
    """What each report saw of the boss areas, by label: {key: (seconds left on the minimap or None, whether the
    minimap shows the marker, compass state)}."""
    seen = {}
    for match in COUNTDOWNS.finditer(log):
        areas = {}
        for entry in filter(None, (part.strip() for part in match["areas"].split(";"))):
            words = entry.split()
            clock = CLOCK.search(entry)
            left = int(clock[1]) * 3600 + int(clock[2]) * 60 + int(clock[3]) if clock else None
            areas[words[0]] = (left, words[-2], words[-1])
        seen[match["label"]] = areas
    return seen


class CompassInWindows(_real_x.RealWindow):
    SETTLE = 0

    def test_the_compass_shows_the_towns_key_locations_at_both_sizes(self):
        for size in ((1280, 720), (960, 540)):
            self.start_game(size=size)
            self.wait_for_play()
            seen = self.wait_until(lambda r: TOWN_KEYS <= set(compass(self.log()).get(r["label"], {})), 30,
                                   "the town's key locations on the compass")
            # The brute's yard is marked once: by the countdown object on its spawn area, not by the map's list too.
            shown = compass(self.log())[seen["label"]]
            self.assertEqual([key for key in shown if key.startswith("BOSSAREA_")], ["BOSSAREA_7201"], shown)
            rows = self.screenshot(f"compass_{size[0]}")[2]
            # The bar is the theme's dark panel at the top middle of the screen.
            bar = _real_x.region(rows, (0.45, 0.11, 0.55, 0.14), size)
            dark = sum(max(p) < 90 for p in bar)
            self.assertGreater(dark, len(bar) // 3, f"no compass bar at the top of the {size} screen")
            self.quit_game()
            self.logs.clear()


class DeathMarkerPlay(_scripted.ScriptedPlay):
    def test_a_death_marker_stays_until_the_survivor_walks_back_and_picks_its_bag_up(self):
        script = "\n".join([
            "1.0 " + _survival.warp_to(NAME, "abandoned_town", *FALL),
            "3.0 report start",
            "3.2 say /suicide",
            "0 await respawnButton",
            "1.0 report dead",
            "1.1 screenshot dead.png",
            "1.5 click respawnButton",
            "0 await character",
            "3.0 report respawned",
            "3.1 screenshot respawned.png",
            "3.5 " + _survival.warp_to(NAME, "abandoned_town", FALL[0] + 1, FALL[1]),
            "6.0 report back",
            "11.0 report picked",
            "11.5 quit",
        ]) + "\n"
        log, reports = self.play(script, "death_marker")
        with self.explained(log):
            seen = compass(log)
            self.assertFalse([key for key in seen["start"] if key.startswith("DEAD_")], "a death marker before dying")
            dead = [key for key in seen["dead"] if key.startswith("DEAD_")]
            self.assertEqual(len(dead), 1, f"one death marker: {seen['dead']}")
            self.assertIn(dead[0], seen["respawned"], "the marker stays after the respawn")
            self.assertTrue(seen["respawned"][dead[0]][1], "the marker is shown")
            self.assertGreater(_scripted.flat_distance(reports["dead"], reports["respawned"]), 3,
                               "the respawn is away from the place of death")
            self.assert_picture(self.folder / "respawned.png")
            self.assertNotIn(dead[0], seen["back"], "the marker goes once the living survivor is back there")
            # Back where it fell, the survivor picks its whole bag up again by itself.
            self.assertEqual(reports["picked"]["carried"], reports["start"]["carried"], "the bag is picked up again")


class BossCountdownPlay(_survival.SurvivalPlay):
    """The brute killed in its yard: the yard's markers wait, greyed, with the countdown to its return, which runs
    down until the brute is back. The content's brute falls to one shot and comes back after RESPAWN seconds."""

    RESPAWN = 16

    def content(self):
        content = _play.content_copy(self.folder)
        brute = content / "data/monsters/brute.json"
        data = json.loads(brute.read_text())
        data["stats"]["baseStats"]["hp"] = 1
        data["stats"]["statsIncreaseEachLevel"]["hp"] = 0
        data["armors"] = []
        # It stands in the middle of its yard, where the survivor finds it.
        data["wanderMoveSpeed"] = 0
        brute.write_text(json.dumps(data))
        world = content / "scenes/test_town_world.json"
        scene = json.loads(world.read_text())
        for thing in scene["objects"]:
            if thing.get("id") == "bruteYard":
                thing["components"][0].update(destroyRespawnDelay=self.RESPAWN, randomRadius=0)
        world.write_text(json.dumps(scene))
        return content

    def test_the_brutes_yard_counts_down_to_its_return_after_it_is_killed(self):
        script = "\n".join([
            "1.0 " + _survival.warp_to(NAME, "abandoned_town", 28, 63),
            "3.0 report yard",
            _survival.shots(3),
            # A little way south of the yard, which the minimap then shows with its countdown.
            "0.2 " + _survival.warp_to(NAME, "abandoned_town", *NEAR_YARD),
            "1.5 report killed",
            "1.6 screenshot killed.png",
            "1.8 " + _survival.warp_to(NAME, "abandoned_town", *FALL),
            "4.0 report later",
            "18.0 " + _survival.warp_to(NAME, "abandoned_town", *NEAR_YARD),
            "20.0 report back",
            "20.1 screenshot back.png",
            "20.5 quit",
        ]) + "\n"
        log, reports = self.play(script, "boss_countdown", "--content", str(self.content()))
        with self.explained(log):
            seen = countdowns(log)
            key = "BOSSAREA_7201"
            self.assertEqual(seen["yard"].get(key), (None, "mapped", "live"), "a live brute's yard shows no countdown")
            left, mapped, state = seen["killed"][key]
            self.assertEqual(mapped, "mapped", "the yard stays on the minimap")
            self.assertEqual(state, "waiting", "the yard waits for its brute once it is dead")
            # Counted from the kill: the body's two seconds and the yard's delay.
            self.assertTrue(left is not None and 4 <= left <= self.RESPAWN + 2, seen["killed"])
            later, _, state = seen["later"][key]
            self.assertEqual(state, "waiting")
            self.assertTrue(later is not None and 2 <= left - later <= 6, (left, later))
            self.assertEqual(seen["back"][key], (None, "mapped", "live"), "the yard is live again once the brute is back")
            self.assertTrue(compass(log)["later"][key][1], "the yard stays on the compass while it waits")
            self.keep_pictures("boss_countdown", ["killed", "back"])


class LegendPlay(_scripted.ScriptedPlay):
    def test_a_kind_switched_off_in_the_legend_stays_off_after_a_restart(self):
        first = "\n".join([
            "2.0 report before",
            "2.2 click MarkerLegend/Button",
            "3.0 screenshot legend.png",
            "3.2 click Toggles/Shop",
            "4.5 report off",
            "4.6 screenshot legend_off.png",
            "5.0 quit",
        ]) + "\n"
        log, _ = self.play(first, "legend_first")
        with self.explained(log):
            seen = compass(log)
            self.assertTrue(seen["before"]["SHOP_PHARMACY"][1], "the shop shows before it is switched off")
            self.assertFalse(seen["off"]["SHOP_PHARMACY"][1], "the shop is hidden once its kind is switched off")
            self.assertTrue(seen["off"]["SAFE_FIRE_STATION"][1], "the other kinds stay")
            self.assert_picture(self.folder / "legend.png")
        again, _ = self.play("2.5 report again\n3.0 quit\n", "legend_again")
        with self.explained(again):
            seen = compass(again)
            self.assertFalse(seen["again"]["SHOP_PHARMACY"][1], "the shop stays hidden after a restart")
            self.assertTrue(seen["again"]["SAFE_FIRE_STATION"][1])


if __name__ == "__main__":
    _real_x._play.main()
