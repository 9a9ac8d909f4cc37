"""The follow camera and building on the real game, by keyboard and mouse: a character walks up against a house wall
and the camera is turned round it, and it never goes inside the wall or behind it; then a wall kit from the bag is put
on a hotkey, aimed, turned and built, and the click that builds it fires no shot.

The town gives nobody a building item, so the set-up plays a copy of the content in which the survivor starts with
two wall kits (the wall is given the wooden fence's look, so that the picture shows it), at a fixed place south of the
West Cabin, outside the camp's safe area, where a click does shoot."""

import json
import os
import pathlib
import re
import shutil

import _play
import _scripted

# Three metres south of the solid part of the West Cabin's south wall, facing it.
SPAWN = {"x": -12.5, "y": 0.0, "z": 5.5}
TURN_STEPS = 12
SHOTS = os.environ.get("DRAVEL_SCREENSHOTS", "")  # a folder that keeps the pictures

SURROUNDINGS = re.compile(
    r"Surroundings at '(?P<label>[^']*)': camera inside \[(?P<inside>[^\]]*)\], between camera and look point "
    r"\[(?P<between>[^\]]*)\], buildings \[(?P<buildings>[^\]]*)\]")
BUILDING = re.compile(r"\((?P<x>-?[\d.]+), (?P<y>-?[\d.]+), (?P<z>-?[\d.]+)\) yaw (?P<yaw>-?[\d.]+) (?P<name>[^;]+)")


def surroundings(log):
    """Per report label: the colliders the camera was inside, those between it and its look point, the buildings."""
    found = {}
    for match in SURROUNDINGS.finditer(log):
        found[match["label"]] = {
            "inside": match["inside"].split(),
            "between": match["between"].split(),
            "buildings": [{"name": b["name"].strip(), "x": float(b["x"]), "z": float(b["z"]), "yaw": float(b["yaw"])}
                          for b in BUILDING.finditer(match["buildings"])],
        }
    return found


def turn(start, steps, pixels, every, label):
    """Mouse moves to the side, with a report after each."""
    lines = []
    for step in range(steps):
        at = start + step * every
        lines.append(f"{at:.2f} mouse-move-by {pixels} 0")
        lines.append(f"{at + every / 2:.2f} report {label}-{step + 1}")
    return "\n".join(lines) + "\n"


# Half a turn is about 600 pixels of mouse. The hotkey is assigned as a player does it: while playing, the cursor is
# captured and a click shoots, so the inventory is opened first, and shut again once the assigner shows.
SCRIPT = """
1.0 report start
1.2 key-down w
2.7 key-up w
3.0 report at-wall
""" + turn(3.2, TURN_STEPS, 50, 0.3, "turn") + """
7.0 screenshot turned.png
7.1 report turned
7.3 mouse-down 0
7.4 mouse-up 0
8.2 report control-shot
8.4 tap i
9.2 click Hotkey3/Assign
0 await Assigner/Header/Close
0.3 tap i
0.8 screenshot assigner.png
1.0 click Wall Kit
1.6 report assigned
1.8 tap 3
2.5 report aiming
2.6 key-down ]
3.05 key-up ]
3.4 report turned-kit
3.6 mouse-down 0
3.7 mouse-up 0
4.6 report built
4.6 screenshot built.png
4.8 quit
"""


def yaw_change(a, b):
    return (b - a + 180.0) % 360.0 - 180.0


class CameraPlay(_scripted.ScriptedPlay):
    def setUp(self):
        super().setUp()
        self.content = self.folder / "content"
        shutil.copytree(_play.SOURCE_DIR / "content", self.content)
        self.edit("data/items/wall_kit.json", lambda _: {
            "$type": "Korvane.BuildingItem",
            "defaultTitle": "Wall Kit",
            "defaultDescription": "Planks and nails for one wooden wall.",
            "category": "building",
            "weight": 2,
            "maxStack": 5,
            "remoteBuildingEntity": "templates/buildings/wooden_wall.json",
        })
        self.edit("templates/buildings/wooden_wall.json", lambda wall: {
            **wall, "children": [{"template": "models/fence_wood.glb", "name": "Planks"}]})
        self.edit("settings/game_database.json",
                  lambda database: {**database, "items": database["items"] + ["data/items/wall_kit.json"]})
        self.edit("data/characters/survivor.json", lambda survivor: {
            **survivor, "startItems": survivor["startItems"] + [
                {"item": "data/items/wall_kit.json", "level": 1, "amount": 2}]})
        self.edit("data/maps/abandoned_town.json", lambda town: {
            **town, "startPosition": SPAWN, "startRotation": {"x": 0, "y": 0, "z": 0}, "spawnPoints": [SPAWN],
            "safeSpawnPoints": [SPAWN]})

    def keep_shots(self):
        if SHOTS:
            folder = pathlib.Path(SHOTS)
            folder.mkdir(parents=True, exist_ok=True)
            for shot in self.folder.glob("*.png"):
                shutil.copy(shot, folder / shot.name)

    def edit(self, path, change):
        file = self.content / path
        before = json.loads(file.read_text()) if file.exists() else None
        file.write_text(json.dumps(change(before), indent=2))

    def test_the_camera_stays_outside_a_wall_and_a_turned_wall_kit_is_built_without_a_shot(self):
        self.addCleanup(self.keep_shots)
        log, r = self.play(SCRIPT, "camera", "--content", str(self.content), "--dev", "-no-spawn")
        seen = surroundings(log)
        with self.explained(log):
            self.check_camera(r, seen)
            self.check_building(r, seen)
            for shot in ("turned", "assigner", "built"):
                self.assert_picture(self.folder / f"{shot}.png")

    def check_camera(self, r, seen):
        at_wall = r["at-wall"]
        self.assertLess(at_wall["z"], SPAWN["z"] + 3.5, "a second and a half of walking north ends at the wall")
        self.assertGreater(at_wall["z"], SPAWN["z"] + 2.0)
        labels = ["at-wall"] + [f"turn-{step}" for step in range(1, TURN_STEPS + 1)] + ["turned"]
        for label in labels:
            report, around = r[label], seen[label]
            self.assertEqual(around["inside"], [], f"{label}: the camera is inside {around['inside']}")
            self.assertEqual(around["between"], [], f"{label}: {around['between']} stands between camera and look")
            # The wall's face is a hand's breadth north of the character that stands against it.
            self.assertLess(report["cz"], at_wall["z"] + 0.3, f"{label}: the camera went through the wall")
        # Walking up to the wall, the camera was behind the character; turned round, the wall is behind the camera,
        # which is pulled in to the character.
        self.assertLess(at_wall["cz"], at_wall["z"] - 2.0)
        turned = r["turned"]
        self.assertLess(_scripted.flat_distance(turned, {"x": turned["cx"], "z": turned["cz"]}), 1.5)

    def check_building(self, r, seen):
        # Here a click shoots; with a panel open it does not.
        self.assertEqual(r["control-shot"]["ammo"], r["turned"]["ammo"] - 1)
        self.assertEqual(r["assigned"]["ammo"], r["control-shot"]["ammo"])
        self.assertEqual(r["assigned"]["carried"].get("wall_kit"), 2)

        aiming = seen["aiming"]["buildings"]
        self.assertEqual(len(aiming), 1, aiming)
        self.assertIn("(Constructing)", aiming[0]["name"])
        # The preview stands where the camera looks, away from the wall, within the wall's build distance.
        character = r["aiming"]
        self.assertLess(aiming[0]["z"], character["z"] - 2.0)
        self.assertLess(_scripted.flat_distance(character, aiming[0]), 5.0)

        turned = seen["turned-kit"]["buildings"]
        self.assertEqual(len(turned), 1, turned)
        turned_by = yaw_change(aiming[0]["yaw"], turned[0]["yaw"])
        # Half a second of the rotate key at 200 degrees a second; a slow frame may add or take a little.
        self.assertGreater(turned_by, 45, f"holding the rotate key turned the preview by {turned_by:.1f} degrees")
        self.assertLess(turned_by, 135)

        built = seen["built"]["buildings"]
        self.assertEqual(len(built), 1, built)
        self.assertNotIn("(Constructing)", built[0]["name"], "the preview is gone and the wall stands")
        self.assertLess(_scripted.flat_distance(built[0], turned[0]), 0.1, "built where it was aimed")
        self.assertAlmostEqual(yaw_change(turned[0]["yaw"], built[0]["yaw"]), 0.0, delta=1.0)
        self.assertEqual(r["built"]["carried"].get("wall_kit"), 1, "one kit went into the wall")
        self.assertEqual(r["built"]["ammo"], r["assigned"]["ammo"], "the click that built fired no shot")
        self.assertEqual(r["built"]["buildings"], 1)


if __name__ == "__main__":
    _scripted._play.main()
