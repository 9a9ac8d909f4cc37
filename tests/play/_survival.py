"""Shared by the whole-game scenarios: the second report line on what is around the character, and the script lines
that move it about by game-master command."""

import contextlib
import re

import _scripted

SURROUNDINGS = re.compile(
    r"Surroundings '(?P<label>[^']*)': chasing (?P<chasing>\d+), piles \[(?P<piles>[^\]]*)\], "
    r"storages \[(?P<storages>[^\]]*)\]")
BOSS_SKILL = re.compile(r"'(?P<boss>[^']+)' uses its special skill '(?P<skill>[^']+)'")


def items(text):
    """'a*2 b*1' as {'a': 2, 'b': 1}; amounts of the same item add up."""
    found = {}
    for entry in text.split():
        item, amount = entry.rsplit("*", 1)
        found[item] = found.get(item, 0) + int(amount)
    return found


def surroundings(log):
    """What each report saw around the character, by label: monsters after it, the items lying near it (all piles
    together) and every storage hosted here, by storage id."""
    seen = {}
    for match in SURROUNDINGS.finditer(log):
        storages = {}
        for entry in filter(None, (part.strip() for part in match["storages"].split(";"))):
            storage, _, contents = entry.partition(":")
            storages[storage.strip()] = items(contents)
        seen[match["label"]] = {"chasing": int(match["chasing"]),
                                "piles": items(match["piles"].replace(";", " ")), "storages": storages}
    return seen


def in_order(log):
    """Every report in the order made, as (label, report, surroundings): a label used more than once (as `away` is)
    appears each time."""
    made = []
    for match in _scripted.REPORT.finditer(log):
        around = SURROUNDINGS.search(log, match.end())
        if not around or around["label"] != match["label"]:
            continue
        made.append((match["label"], _scripted.Report(match), {"chasing": int(around["chasing"])}))
    return made


# Where a storage box is built: open, level ground south of the camp, out of its safe area (which ends at z = -10) and
# far from the zombies. Set down from the pond's rim further west, at (-5, -13), a box could land in its dip, below
# where the view reaches from up close.
BUILDING_SITE = (0, -20)


def warp_to(name, map_id, x, z, y=0):
    """A script line that puts the character at a place on a map, as a game master would."""
    return f"say /warp_character {name} {map_id} {x} {y} {z}"


# Open ground on main street in the town, outside the camp's safe area (x 0 to 20, z -10 to 4) and away from every
# spawn point.
MAIN_STREET = (18, 12)


def on_main_street(*steps):
    """An input script whose character is first put on main street, a second in, and then takes these steps."""
    name = _scripted.ScriptedPlay.CHARACTER
    return "\n".join(["1.0 " + warp_to(name, "abandoned_town", *MAIN_STREET), *steps]) + "\n"


def shots(count, label="shot", apart=0.5):
    """Shots aimed anew each time at the nearest zombie in sight, each reported `apart` seconds after its aim (a
    click that comes while the last shot still plays is not taken); the game reloads an empty magazine."""
    lines = []
    for shot in range(count):
        lines += ["0 aim monster", "0 mouse-down 0", "0.05 mouse-up 0", f"{apart} report {label}{shot}"]
    return "\n".join(lines)


class SurvivalPlay(_scripted.ScriptedPlay):
    """A scripted offline game whose results carry what the character saw around itself too."""

    @contextlib.contextmanager
    def explained(self, log):
        """As the shared one, with the surroundings and the boss's skills in the account."""
        try:
            yield
        except AssertionError as error:
            lines = [line for line in log.splitlines()
                     if any(word in line for word in ("Report '", "Surroundings '", "special skill", "died"))]
            raise AssertionError(f"{error}\n" + "\n".join(lines)) from None

    def play_all(self, script, name, *options, timeout=240):
        log, reports = self.play(script, name, *options, timeout=timeout)
        return log, reports, surroundings(log)


def build_storage_box_and_open_it():
    """Input script steps after the kit's Assign click: place the storage box on the ground ahead (report `built`),
    walk up to it and hold E on it until its storage screen is open."""
    return [
        "0 await Close",
        "0.5 click Storage Box",
        "1.5 tap 1",
        "3.0 mouse-down 0",
        "3.1 mouse-up 0",
        "4.5 report built",
        *open_the_storage_ahead(),
    ]


def open_the_storage_ahead():
    """Input script steps that walk up to the nearest storage building and hold E on it until its storage screen is
    open. E reaches 2 m from the box's middle; the walk is let go a little inside that, as the survivor runs on by up
    to a metre after the key is let go (less when frames come quickly, and then it stops barely short of the reach),
    and ends at worst against the box. The view is put on the box once the survivor stands still, so that E is
    pressed with the box under the crosshair."""
    return [
        "0 aim storage",
        "0 key-down w",
        "0 await-near storage 1.8",
        "0 key-up w",
        "0.8 aim storage",
        "0.5 key-down e",
        "0.8 key-up e",
        "0 await Storage/Header/Close",
    ]
