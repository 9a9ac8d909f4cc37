"""A zombie killed with the pistol and its drop picked up, by key and mouse alone: the view is turned by mouse motion
onto the nearest zombie in sight before every shot, the character walks up to the pile the kill left and takes it with
F. The bag gains what the pile held and the experience rises. No error may be logged, and every step is pictured
(DRAVEL_SCREENSHOTS keeps the pictures).

The map puts a new character at one of its spawn points at random, and from some of them the zombies stand behind
houses or out of the pistol's better range; a run whose shots brought none down, or whose way to the pile was blocked,
is played once more from a new character."""

import os
import pathlib
import re
import shutil

import _scripted

SHOTS = os.environ.get("DRAVEL_SCREENSHOTS", "")
# What the script logs when the character has come up to a zombie's drop.
NEAR_LOOT = re.compile(r"wait to be near a loot is met \((?P<metres>[\d.]+) m\)")
ATTEMPTS = 2


def fight(shots=30):
    """A few steps towards the nearest zombie, turning to it again before each; then each shot is aimed anew at the
    zombie the last aim took while it stands (else the nearest in sight), as a player keeps on the one that comes. An
    empty magazine is reloaded by the game; the survivor starts with 60 rounds, and a walker falls to three or four."""
    lines = []
    for _ in range(2):
        lines += ["0 aim monster", "0 key-down w", "1.0 key-up w"]
    for shot in range(shots):
        lines += ["0 aim monster", "0 mouse-down 0", "0.05 mouse-up 0", f"0.55 report shot{shot}"]
    lines += ["0.3 screenshot fought.png", "0.4 report fought"]
    return "\n".join(lines)


SCRIPT = f"""
2 report start
{fight()}
0 aim loot
0.3 screenshot loot_seen.png
0.5 key-down w
0 await-near loot 1.8
0 key-up w
0.5 aim loot
0.3 screenshot loot_close.png
0.5 report before_pickup
0.6 tap f
2.0 report looted
2.2 screenshot looted.png
2.5 quit
"""


class KillAndLootPlay(_scripted.ScriptedPlay):
    def keep_shots(self):
        if SHOTS:
            folder = pathlib.Path(SHOTS)
            folder.mkdir(parents=True, exist_ok=True)
            for shot in self.folder.glob("*.png"):
                shutil.copy(shot, folder / shot.name)

    def attempt(self, number):
        """One run from a new character; returns (log, reports), or None when the dice of the spawn point gave no
        kill or no way to the pile (another attempt may be made)."""
        self.data_dir = self.folder / f"data{number}"
        try:
            return self.play(SCRIPT, f"attempt{number}", timeout=150)
        except AssertionError as error:
            text = str(error)
            by_chance = ("no aim at a loot" in text or "of a loot in" in text) and number < ATTEMPTS
            if not by_chance:
                raise
            return None

    def test_a_zombie_shot_with_the_pistol_leaves_a_drop_that_goes_into_the_bag(self):
        self.addCleanup(self.keep_shots)
        played = None
        for number in range(1, ATTEMPTS + 1):
            played = self.attempt(number)
            if played:
                break
        log, reports = played
        with self.explained(log):
            start, fought, before, looted = reports["start"], reports["fought"], reports["before_pickup"], \
                reports["looted"]
            # The pistol killed at least one zombie: the kill's experience came, and rounds were spent.
            self.assertGreater(fought["exp"], start["exp"], "no zombie was killed")
            self.assertGreater(fought["hp"], 0)
            spent = (start["ammo"] + start["carried"].get("rounds_9mm", 0)) - (
                fought["ammo"] + fought["carried"].get("rounds_9mm", 0))
            self.assertGreater(spent, 0, "no shot was fired")
            # F took what the zombie left: the bag holds more than just before.
            near = NEAR_LOOT.search(log)
            self.assertTrue(near and float(near["metres"]) <= 1.8, "the character did not come to the zombie's drop")
            self.assertGreater(looted["bag"], before["bag"], "the bag gained nothing")
            gained = {item: amount - before["carried"].get(item, 0) for item, amount in looted["carried"].items()
                      if amount > before["carried"].get(item, 0)}
            self.assertTrue(gained, "no item in the bag grew")
        for shot in ("fought", "loot_seen", "loot_close", "looted"):
            self.assert_picture(self.folder / f"{shot}.png", least_colours=8)


if __name__ == "__main__":
    _scripted._play.main()
