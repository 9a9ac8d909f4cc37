"""The whole road as a new player takes it, from the home screen and by key and mouse alone: single player, back
from the creation page to the empty list and on to the home screen, single player again, a new character named,
given a cap of the second colour and a squint, and made, the town, a walk, the machete from the bag equipped by
mouse, out by the menu and the home screen's Exit; then a second start that steps back from the list to the home
screen and in again, and finds the character in the list, where it stood, with what it held and carried. No error
may be logged on the way, and every screen is pictured
(DRAVEL_SCREENSHOTS keeps the pictures)."""

import os
import pathlib
import shutil

import _scripted

NAME = "Ada"
SHOTS = os.environ.get("DRAVEL_SCREENSHOTS", "")

# Each screen is awaited by a widget on it, so a slow machine only waits longer; the seconds after an await count
# from the moment its widget can be clicked. Widgets are clicked by name, or by the text they show.
FIRST_START = f"""
0 await SinglePlayer
0.3 screenshot home.png
0.5 click SinglePlayer
0 await Form/Name
0.5 click Form/Back
0 await Survivors/Back
0.5 screenshot list_empty.png
0.8 click Survivors/Back
0 await SinglePlayer
0.5 click SinglePlayer
0 await Form/Name
0 await Cap
0.5 screenshot create.png
0.8 click Form/Name
1.2 type {NAME}
1.6 screenshot create_named.png
1.8 click Cap
2.4 mouse-move 75.7% 43.3%
2.5 mouse-down 0
2.6 mouse-up 0
3.0 mouse-move 78.1% 32.2%
3.1 mouse-down 0
3.3 mouse-move 83% 32.2%
3.4 mouse-move 87.5% 32.2%
3.5 mouse-up 0
4.0 screenshot create_look.png
4.2 click Form/Create
0 await Survivors/Start
0.5 screenshot list.png
0.8 click Survivors/Start
0 await MenuButton
2.0 screenshot town.png
2.0 report entered
2.2 key-down w
3.4 key-up w
4.0 report walked
4.2 tap i
0 await Machete
0.5 screenshot inventory.png
0.8 click Machete
0 await Buttons/Equip
0.5 screenshot item_detail.png
0.8 click Buttons/Equip
2.0 report equipped
2.2 screenshot equipped.png
2.5 tap i
3.0 click MenuButton
0 await Quit to title
0.5 screenshot menu.png
0.8 click Quit to title
0 await Exit
0.5 screenshot home_after.png
0.8 click Exit
"""

SECOND_START = """
0 await SinglePlayer
0.5 click SinglePlayer
0 await Survivors/Start
0.5 screenshot list_again.png
0.8 click Survivors/Back
0 await SinglePlayer
0.5 screenshot home_from_list.png
0.8 click SinglePlayer
0 await Survivors/Start
0.8 click Survivors/Start
0 await MenuButton
2.0 screenshot town_again.png
2.0 report again
2.5 quit
"""


class RoadPlay(_scripted.ScriptedPlay):
    def keep_shots(self):
        if SHOTS:
            folder = pathlib.Path(SHOTS)
            folder.mkdir(parents=True, exist_ok=True)
            for shot in self.folder.glob("*.png"):
                shutil.copy(shot, folder / shot.name)

    def test_a_new_player_makes_a_character_equips_from_the_bag_quits_by_the_menu_and_finds_it_all_kept(self):
        self.addCleanup(self.keep_shots)
        # The walk may end within reach of the shed's toolbox, whose place is drawn anew at each start: picked up by
        # itself after the bag was looked at, or on the second start, it would change the bag that is to be kept.
        self.pick_by_hand()
        log, first = self.run_script(FIRST_START, "first", [], quits_by_script=False)
        with self.explained(log):
            self.assertIn(f"Character '{NAME}' entered map", log)
            entered, walked, equipped = first["entered"], first["walked"], first["equipped"]
            self.assertEqual((entered["name"], entered["map"]), (NAME, "abandoned_town"))
            self.assertEqual(entered["right"], "service_pistol")
            self.assertIn("machete", entered["carried"])
            self.assertGreater(_scripted.flat_distance(entered, walked), 0.5, "W walks")
            # The machete takes the main hand; the pistol goes to the bag with its rounds in it.
            self.assertEqual(equipped["right"], "machete")
            self.assertNotIn("machete", equipped["carried"])
            self.assertEqual(equipped["carried"].get("service_pistol"), 1)
            self.assertIn("Opening the home scene", log.split("Report 'equipped'")[1], "Quit to title goes home")
        for shot in ("home", "list_empty", "create", "create_named", "create_look", "list", "town", "inventory", "item_detail",
                     "equipped", "menu",
                     "home_after"):
            self.assert_picture(self.folder / f"{shot}.png", least_colours=8)

        log, second = self.run_script(SECOND_START, "second", [])
        with self.explained(log):
            self.assertIn("back to the home screen", log, "Back on the list stops the game and goes home")
            again = second["again"]
            self.assertEqual((again["name"], again["map"]), (NAME, "abandoned_town"))
            self.assertLess(_scripted.flat_distance(again, equipped), 0.5, "the character is back where it stood")
            self.assertEqual(again["right"], "machete")
            self.assertEqual(again["carried"], equipped["carried"], "the bag, the pistol and its rounds are kept")
        for shot in ("list_again", "home_from_list", "town_again"):
            self.assert_picture(self.folder / f"{shot}.png", least_colours=8)


if __name__ == "__main__":
    _scripted._play.main()
