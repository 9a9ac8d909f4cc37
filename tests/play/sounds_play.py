"""The town's sounds in a real game, on the dummy sound driver: the character walks from the grass through the cabin's
door onto its wooden floor, and the footsteps change with the ground; the home music has stopped on the map and the
town's music zone plays its day clip at noon. The character arrives in front of the cabin's door, facing it, and no
zombie walks the town, so that every run walks the same way."""

import json
import re
import shutil

import _play
import _scripted

SOUNDS = re.compile(r"Report '(?P<label>[^']*)' sounds: music \[(?P<music>[^\]]*)\], ground (?P<ground>\w+), "
                    r"feet \[(?P<feet>[^\]]*)\], zones \[(?P<zones>[^\]]*)\]")

# A character may be playing before the town is there; the second await holds until the town's is. Then a report every
# tenth of a second while walking, so that footsteps (a quarter second each) are caught playing.
WALK = "\n".join(
    ["0.0 await character", "3.0 await character", "1.0 report arrived", "1.1 key-down w"]
    + [f"{1.2 + 0.1 * i:.1f} report walk{i}" for i in range(28)]
    + ["4.1 key-up w", "4.3 report stopped", "4.5 quit", ""])


class SoundsPlay(_scripted.ScriptedPlay):
    def town(self):
        """A copy of the game's content whose characters arrive 4 m in front of the cabin's door, facing it, in a
        town without zombies."""
        content = self.folder / "content"
        shutil.copytree(_play.SOURCE_DIR / "content", content)
        town = content / "data/maps/abandoned_town.json"
        map_info = json.loads(town.read_text())
        map_info["spawnPoints"] = [{"x": -3.1, "y": 0, "z": 3.0}]
        map_info["startPosition"] = {"x": -3.1, "y": 0, "z": 3.0}
        map_info["startRotation"] = {"x": 0, "y": 0, "z": 0}
        town.write_text(json.dumps(map_info))
        world_file = content / "scenes/test_town_world.json"
        world = json.loads(world_file.read_text())
        world["objects"] = [thing for thing in world["objects"]
                            if "Korvane.MonsterSpawnArea" not in [c.get("$type") for c in thing.get("components", [])]]
        world_file.write_text(json.dumps(world))
        return content

    def test_footsteps_follow_the_ground_and_the_town_plays_its_music(self):
        log, reports = self.play(WALK, "walk", "--content", str(self.town()))
        sounds = {match["label"]: match for match in SOUNDS.finditer(log)}
        with self.explained(log):
            arrived = sounds["arrived"]
            self.assertEqual(arrived["music"], "", "the home music stopped on the map")
            self.assertIn("AmbientMap:music_town_day_loop", arrived["zones"], "the town's music zone plays by day")
            self.assertEqual(arrived["ground"], "Grass")
            walks = [sounds[f"walk{i}"] for i in range(28)]
            grounds = [walk["ground"] for walk in walks]
            self.assertIn("Wood", grounds, "the character reached the cabin's floor")
            on_wood = grounds.index("Wood")
            self.assertTrue(all(ground == "Grass" for ground in grounds[:on_wood]))
            heard_on_grass = {feet for walk in walks[:on_wood] for feet in walk["feet"].split()}
            heard_on_wood = {feet for walk in walks[on_wood + 3:] for feet in walk["feet"].split()}
            self.assertTrue(heard_on_grass, "footsteps sounded on the way")
            self.assertTrue(all(name.startswith("footstep_grass_") for name in heard_on_grass), heard_on_grass)
            self.assertTrue(heard_on_wood, "footsteps sounded inside")
            self.assertTrue(all(name.startswith("footstep_wood_") for name in heard_on_wood), heard_on_wood)
            self.assertGreater(reports["stopped"]["z"], 7.2, "through the door")


if __name__ == "__main__":
    _play.main()
