"""The point-and-click controller on the real game, by mouse alone: a crate of supplies on the ground is clicked,
walked to and picked up; a pine is clicked and shot at until a click on the open ground walks the character away;
Marta is clicked and talked to. The town is a copy of the game's content with the character's arrival point set
beside what it meets and without the zombies, so that every click finds its mark on every run."""

import json
import re
import shutil

import _play
import _scripted

CONTROLLER = "templates/control/default_controller.json"

# The camera of the point-and-click controller keeps its own heading, so a thing a few metres from the arrival point
# is always at the same place on the screen. Positions are parts of the window, from its bottom left.
CRATE_PINE_AND_GROUND = """
1.0 report start
1.0 screenshot arrived.png
# Something lying on the ground is a target at the first click: the character walks to it and picks it up.
1.1 mouse-move 50% 58%
1.2 mouse-down 0
1.3 mouse-up 0
4.0 report picked
4.0 screenshot picked.png
# The first click on the pine selects it, the second makes it the target to attack.
4.1 mouse-move 9% 35%
4.2 mouse-down 0
4.3 mouse-up 0
4.6 mouse-down 0
4.7 mouse-up 0
5.5 screenshot shooting.png
7.5 report shot
# A click on the ground ends the attack; while a shot still plays it walks nowhere, so a second one follows.
7.6 mouse-move 80% 40%
7.7 mouse-down 0
7.8 mouse-up 0
8.6 report left
8.7 mouse-down 0
8.8 mouse-up 0
11.0 report walked
11.0 screenshot walked.png
11.2 quit
"""

MARTA = """
1.0 report start
1.0 screenshot marta.png
# The first click on a person selects her, the second makes her the target to walk up to and talk to.
1.1 mouse-move 76% 49%
1.2 mouse-down 0
1.3 mouse-up 0
1.6 mouse-down 0
1.7 mouse-up 0
4.0 report talking
4.0 screenshot talking.png
4.2 quit
"""


class InteractPlay(_scripted.ScriptedPlay):
    def town(self, arrival, lone_pine=None):
        """A copy of the game's content in which a new character arrives at `arrival` (x, z), no zombie is spawned,
        the supply crate lies exactly at its spawn point, and a pine stands at `lone_pine` when given."""
        content = self.folder / "content"
        shutil.copytree(_play.SOURCE_DIR / "content", content)
        town = content / "data/maps/abandoned_town.json"
        map_info = json.loads(town.read_text())
        map_info["spawnPoints"] = [{"x": arrival[0], "y": 0, "z": arrival[1]}]
        town.write_text(json.dumps(map_info))
        world_file = content / "scenes/test_town_world.json"
        world = json.loads(world_file.read_text())
        kept = []
        for thing in world["objects"]:
            kinds = [component.get("$type") for component in thing.get("components", [])]
            if "Korvane.MonsterSpawnArea" in kinds:
                continue
            if thing["name"] == "Supply Spawn Area":
                thing["components"][0].update(type="Radius", randomRadius=0, amount=1)
            kept.append(thing)
        if lone_pine:
            kept.append({"name": "Lone Pine", "position": [lone_pine[0], -0.5, lone_pine[1]], "components": [
                {"$type": "Korvane.HarvestableSpawnArea", "type": "Radius", "randomRadius": 0,
                 "groundFindingType": "Raycast", "amount": 1,
                 "remotePrefab": "templates/world/harvestable_pine.json"}]})
        world["objects"] = kept
        world_file.write_text(json.dumps(world))
        # A reach of a metre, so that a pick-up shows the walk up to the crate rather than a grab from afar.
        init_file = content / "scenes/init.json"
        init = init_file.read_text()
        init = re.sub(r'"pickUpItemDistance": [0-9.]+', '"pickUpItemDistance": 1.0', init)
        init_file.write_text(init)
        return content

    def test_a_crate_is_picked_up_a_pine_shot_at_and_a_ground_click_walks_away(self):
        # The crate lies 4 m ahead of the arrival point, the pine 4 m to its left.
        content = self.town((-6, 20), lone_pine=(-10, 20))
        log, r = self.play(CRATE_PINE_AND_GROUND, "crate", "--controller", CONTROLLER, "--content", str(content))
        with self.explained(log):
            start, picked, shot, left, walked = (r[label] for label in ("start", "picked", "shot", "left", "walked"))
            self.assertEqual(start["view"], "none", "the point-and-click controller is in charge")
            self.assertEqual(start["monsters"], 0)
            self.assertGreater(picked["z"] - start["z"], 1.5, "the character walked to the crate")
            self.assertGreater(picked["bag"], start["bag"], "what the crate held went into the bag")
            self.assertEqual(picked["ammo"], start["ammo"], "walking to the crate and picking it up shot nothing")
            self.assertLess(shot["ammo"], picked["ammo"], "the pine clicked twice was shot at")
            self.assertGreater(_scripted.flat_distance(left, walked), 1.0, "a click on the ground walked away")
            self.assertEqual(walked["ammo"], left["ammo"], "the click on the ground ended the attack")
            for picture in ("arrived", "picked", "shooting", "walked"):
                self.assert_picture(self.folder / f"{picture}.png")

    def test_marta_clicked_twice_is_walked_to_and_talks(self):
        # Marta stands 4 m east of the arrival point, in the fire station's yard.
        content = self.town((14, -2))
        log, r = self.play(MARTA, "marta", "--controller", CONTROLLER, "--content", str(content))
        with self.explained(log):
            self.assertEqual(r["start"]["dialog"], "none")
            self.assertEqual(r["talking"]["dialog"], "marta_greeting", "Marta's greeting is the open dialog")
            self.assertGreater(r["talking"]["x"] - r["start"]["x"], 0.5, "the character walked up to her")
            self.assertEqual(r["talking"]["ammo"], r["start"]["ammo"], "talking is no shot")
            self.assert_picture(self.folder / "talking.png")


if __name__ == "__main__":
    _play.main()
