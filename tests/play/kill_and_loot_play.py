"""A zombie killed with the pistol and its drop picked up, by key and mouse alone: the view is turned by mouse motion
onto the nearest zombie in sight before every shot, the character walks up to the pile the kill left (stopping on the
way to look at it again) and takes it with F. The bag gains what the pile held and the experience rises. No error may
be logged, and every step is pictured (DRAVEL_SCREENSHOTS keeps the pictures).

The map puts a new character at one of its spawn points at random, two of them in or at the edge of the camp, where
nobody may fire: a first short start makes the character and reads where it stands, and the play then walks it out of
the camp (a character that starts just north of the camp is made anew, as its way to the zombies crosses the camp).
Zombies chase whoever shoots them, so the character walks up to some metres from the nearest, fires from there and
steps back after each shot, keeping the walker coming at it some metres off, where an aim settles. From some spawn points the zombies stand
behind houses or out of the pistol's better range; a run whose aims found none, whose shots brought none down, or
whose way to the pile was blocked, or at whose pile a zombie stood in front of it, is played once more from a new
character."""

import os
import pathlib
import re
import shutil
import sys
import time

import _scripted
import controls_play

SHOTS = os.environ.get("DRAVEL_SCREENSHOTS", "")
# What the script logs when the character has come up to a zombie's drop.
NEAR_LOOT = re.compile(r"wait to be near a loot is met \((?P<metres>[\d.]+) m\)")
ATTEMPTS = 3
# What a run may fail by that another spawn point would spare it.
BY_CHANCE = ("no aim at a", "of a loot in", "m of a monster in")
# A new attempt is begun only this many seconds into the test, as the whole test must end within five minutes.
LAST_START = 100.0
# Metres from the nearest zombie at which the shooting begins.
NEAR = 14
# Metres from the character within which a zombie may stand between it and the pile it takes (one 1.7 m off took the
# crosshair from the pile).
ON_THE_PILE = 2.5


def fight(shots=14):
    """A walk towards the nearest zombie in sight, which mostly stands a few tens of metres off, until one is NEAR
    metres off, as from further most aimed shots brought nothing down; then each shot is
    aimed anew at the zombie the last aim took while it stands (else the nearest in sight), as a player keeps on the
    one that comes, and each is followed by a short step back, about as far as a walker comes meanwhile, so that the
    zombies the shots drew stay some metres off, where a view over the shoulder can still be put on them (one that
    has come within a metre or two may stand where no turn of that view reaches). An empty magazine is reloaded by the
    game; the survivor carries 45 spare rounds, and a walker falls to three or four hits."""
    lines = ["0 aim monster", "0 key-down w", f"0 await-near monster {NEAR}", "0 key-up w"]
    for shot in range(shots):
        lines += ["0 aim monster", "0 mouse-down 0", "0.05 mouse-up 0", "0.3 key-down s", "0.6 key-up s"]
        lines.append(f"0.7 report shot{shot}")
    lines += ["0.3 screenshot fought.png", "0.4 report fought"]
    return "\n".join(lines)


SCRIPT = f"""
{fight()}
0 aim loot
0.3 screenshot loot_seen.png
0.5 key-down w
0 await-near loot 4
0 key-up w
0.3 aim loot
0 key-down w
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
        for made in range(controls_play.MAKES):
            self.data_dir = self.folder / f"data{number}-{made}"
            self.pick_by_hand()
            log, r = self.play("1.0 report made\n1.2 quit\n", f"made{number}-{made}")
            with self.explained(log):
                self.assertIn("made", r)
            if not controls_play.north_of_camp(r["made"]):
                break
            print(f"attempt {number} makes a new character: this one starts north of the camp", file=sys.stderr)
        script = controls_play.leave_camp(r["made"], "2 report start\n") + SCRIPT
        last = number == ATTEMPTS or time.monotonic() - self.began > LAST_START
        try:
            log, reports = self.play(script, f"attempt{number}", timeout=200)
        except AssertionError as error:
            text = str(error)
            if last or not any(words in text for words in BY_CHANCE):
                raise
            at = min(text.find(words) for words in BY_CHANCE if words in text)
            print(f"attempt {number} is played again: ...{text[max(at - 40, 0):at + 120]}", file=sys.stderr)
            return None
        if reports["fought"]["exp"] <= reports["start"]["exp"] and not last:
            print(f"attempt {number} is played again: no zombie fell", file=sys.stderr)
            return None
        # F takes what the crosshair is on: a zombie that followed the character onto the pile stands in front of it.
        before, looted = reports["before_pickup"], reports["looted"]
        if looted["bag"] <= before["bag"] and before["nearest"] < ON_THE_PILE and not last:
            print(f"attempt {number} is played again: a zombie stood on the pile ({before['nearest']:.1f} m off)",
                  file=sys.stderr)
            return None
        return log, reports

    def test_a_zombie_shot_with_the_pistol_leaves_a_drop_that_goes_into_the_bag(self):
        self.addCleanup(self.keep_shots)
        self.began = time.monotonic()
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
            near = NEAR_LOOT.findall(log)
            self.assertTrue(near and float(near[-1]) <= 1.8, "the character did not come to the zombie's drop")
            self.assertGreater(looted["bag"], before["bag"], "the bag gained nothing")
            gained = {item: amount - before["carried"].get(item, 0) for item, amount in looted["carried"].items()
                      if amount > before["carried"].get(item, 0)}
            self.assertTrue(gained, "no item in the bag grew")
        for shot in ("fought", "loot_seen", "loot_close", "looted"):
            self.assert_picture(self.folder / f"{shot}.png", least_colours=8)


if __name__ == "__main__":
    _scripted._play.main()
