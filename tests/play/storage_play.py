"""Storages filled through the screens, offline, by key and mouse: a storage box built on open ground south of the
camp and opened with E brings the bag beside it; part of a stack dragged from the bag into it asks how many and moves
that many. Marta's lockers, asked for at the camp, open the player storage with the bag beside it too, and part of the
stack dragged into them stays there. After a quit and a restart the character, the box and both storages are as they
were, and the reopened lockers give their scrap back by a drag into the bag."""

import _scripted
import _survival

NAME = _scripted.ScriptedPlay.CHARACTER
BUILDING_SITE = _survival.BUILDING_SITE
# In front of Marta, who stands in the fire station's yard at (18, -2) facing west: within talking reach, and far enough
# off that the shoulder camera can put her face in the crosshair. A walk up to her by key would stop as late as the
# frames allow, and on a slow machine it ends pressed against her, where the crosshair cannot find her.
BY_MARTA = (16.2, -2)
# Screen points, in pixels from the window's bottom left, of the 1280 x 720 HUD: the bag's sixth slot (the scrap) and
# the middle of the storage panel.
SCRAP_FIRST = (584, 457)
INTO_STORAGE = (1100, 320)
# The storage panel's first slot, and an empty part of the bag.
STORED_FIRST = (1020, 392)
INTO_BAG = (500, 330)


def drag(start, end, steps=5):
    """A press on `start`, a walk of the pointer in steps to `end` and the release there."""
    (x, y), (tx, ty) = start, end
    lines = [f"0.3 mouse-move {x} {y}", "0.4 mouse-down 0"]
    for i in range(1, steps + 1):
        lines.append(f"{0.4 + 0.1 * i:.1f} mouse-move {x + (tx - x) * i // steps} {y + (ty - y) * i // steps}")
    lines.append(f"{0.5 + 0.1 * steps:.1f} mouse-up 0")
    return "\n".join(lines)


def amount(count):
    """The amount asked for a part of a stack, typed over the whole stack offered and confirmed."""
    return "\n".join([
        "0 await InputDialog/Window/Buttons/Confirm",
        "0.3 click InputDialog/Window/Field",
        "0.5 tap backspace",
        "0.6 tap backspace",
        f"0.8 type {count}",
        "1.0 click InputDialog/Window/Buttons/Confirm",
    ])


def open_the_lockers(folder, label, start):
    """Steps up to Marta `start` seconds on, asks for the lockers and opens them (report `LABEL_greeting`, then `LABEL`
    with the storage and the bag open); the last step restarts the clock, so that what follows sees a settled
    screen."""
    return [
        f"{start} " + _survival.warp_to(NAME, "abandoned_town", *BY_MARTA),
        "1.0 aim npc",
        "0.5 key-down e",
        "0.8 key-up e",
        "0 await Can I leave some things with you?",
        f"0.5 report {label}_greeting",
        "0.8 click Can I leave some things with you?",
        "0 await Open Storage",
        f"0.5 screenshot {folder / (label + '_offer.png')}",
        "0.8 click Open Storage",
        "0 await Storage/Header/Close",
        f"0.5 report {label}",
        f"0.6 screenshot {folder / (label + '.png')}",
        "0.8 await Storage/Header/Close",
    ]


def first_day(folder):
    return "\n".join([
        "1.0 report entered",
        # A box kit and a stack of scrap, on open ground out of the camp's safe area.
        "1.2 " + _survival.warp_to(NAME, "abandoned_town", *BUILDING_SITE),
        "2.0 say /add_item storage_box 1",
        "2.2 say /add_item scrap_metal 12",
        "2.4 tap r",
        "3.0 report kit",
        "3.2 click Assign",
        *_survival.build_storage_box_and_open_it(),
        "0.5 report box",
        f"0.6 screenshot {folder / 'box.png'}",
        "0.8 await Storage/Header/Close",
        drag(SCRAP_FIRST, INTO_STORAGE),
        amount(5),
        "2.0 report stored",
        f"2.1 screenshot {folder / 'stored.png'}",
        "2.4 click Storage/Header/Close",
        # The bag stays open after the box closes: the inventory key closes it, and the mouse turns the view again.
        "2.9 tap i",
        # Marta's lockers: her greeting, the lockers' offer and the player storage beside the bag; part of the scrap
        # dragged in.
        "3.4 say /add_item bandage 4",
        *open_the_lockers(folder, "lockers", 4.4),
        drag(SCRAP_FIRST, INTO_STORAGE),
        amount(3),
        "2.0 report banked",
        f"2.1 screenshot {folder / 'banked.png'}",
        "2.4 click Storage/Header/Close",
        "3.4 report last",
        "3.7 quit",
    ]) + "\n"


def second_day(folder):
    """Back where the first day quit, beside Marta, after the restart: the lockers hold the scrap, which is dragged back
    into the bag."""
    return "\n".join([
        "1.0 report again",
        *open_the_lockers(folder, "reopened", 1.5),
        drag(STORED_FIRST, INTO_BAG),
        amount(3),
        "2.0 report fetched",
        f"2.1 screenshot {folder / 'fetched.png'}",
        "2.4 click Storage/Header/Close",
        "3.0 quit",
    ]) + "\n"


class StoragePlay(_survival.SurvivalPlay):
    def test_a_box_and_the_lockers_filled_by_dragging_keep_their_items_over_a_restart(self):
        log, reports, around = self.play_all(first_day(self.folder), "first")
        with self.explained(log):
            kit, built = reports["kit"], reports["built"]
            self.assertEqual(built["buildings"], kit["buildings"] + 1, "the box is built")
            self.assertIn("box", reports, "E on the box opened its storage screen")
            boxes = [storage for storage in around["stored"]["storages"] if storage.startswith("3_")]
            self.assertEqual(len(boxes), 1, around["stored"])
            box = boxes[0]
            self.assertEqual(around["stored"]["storages"][box], {"scrap_metal": 5}, "five of the twelve went in")
            self.assertEqual(reports["stored"]["carried"]["scrap_metal"], kit["carried"].get("scrap_metal", 0) - 5)
            self.assertEqual(reports["lockers_greeting"]["dialog"], "marta_greeting")
            self.assertIn("lockers", reports, "the lockers' offer opened the player storage")
            lockers = [storage for storage in around["banked"]["storages"] if storage.startswith("1_")]
            self.assertEqual(len(lockers), 1, around["banked"])
            lockers = lockers[0]
            self.assertEqual(around["banked"]["storages"][lockers], {"scrap_metal": 3}, "three of the seven went in")
            carried = reports["stored"]["carried"]["scrap_metal"]
            self.assertEqual(reports["banked"]["carried"]["scrap_metal"], carried - 3)
            for picture in ("box", "stored", "lockers_offer", "lockers", "banked"):
                self.assert_picture(self.folder / f"{picture}.png")
        first_reports, first_around = reports, around
        log, reports, around = self.play_all(second_day(self.folder), "second")
        with self.explained(log):
            again, last = reports["again"], first_reports["last"]
            self.assertEqual((again["name"], again["map"]), (NAME, "abandoned_town"))
            self.assertLess(_scripted.flat_distance(again, last), 0.5, "back where it quit")
            self.assertEqual(again["carried"], last["carried"])
            self.assertEqual(again["buildings"], last["buildings"], "the box still stands")
            kept = around["again"]["storages"]
            self.assertEqual(kept.get(box), first_around["last"]["storages"][box], "the box kept its scrap")
            self.assertEqual(kept.get(lockers), {"scrap_metal": 3}, "the lockers kept their scrap")
            # The reopened lockers show what they hold: their scrap is dragged back into the bag.
            self.assertIn("reopened", reports, "the lockers opened again")
            self.assertEqual(reports["fetched"]["carried"]["scrap_metal"], last["carried"]["scrap_metal"] + 3)
            self.assertFalse(around["fetched"]["storages"].get(lockers), around["fetched"])
            for picture in ("reopened", "fetched"):
                self.assert_picture(self.folder / f"{picture}.png")


if __name__ == "__main__":
    _scripted._play.main()
