"""Choosing a pet by the real pointer, as a player does from the home screen: a new survivor is made, the lobby's Pets
page shows the dog, Select chooses it (the button then reads SELECTED), and the survivor goes into the town with the
dog beside her, which follows her when she walks off; the choice is in her saved file. At both window sizes."""

import math
import re
import time

import _real_x

# Places on the 1280 x 720 window, from the authored layout; the pages scale with the window's height.
SINGLE_PLAYER = (306, 402)
NAME_FIELD = (302, 478)
CREATE = (302, 536)
START = (302, 366)
PETS = (916, 648)
FIRST_PET = (116, 214)
EQUIP = (640, 656)
PET_BACK = (190, 346)
# Where the Select button's label is drawn, and the mark "WITH YOU" on the chosen pet's entry.
EQUIP_LABEL = (600 / 1280, 640 / 720, 680 / 1280, 668 / 720)
WITH_YOU = (76 / 1280, 170 / 720, 156 / 1280, 186 / 720)
PET = re.compile(r"Pet '(?P<label>[^']*)': (?:none, chosen (?P<chosen>-?\d+)|(?P<name>.+?) at "
                 r"\((?P<x>-?[\d.]+), (?P<z>-?[\d.]+)\), (?P<away>[\d.]+) from its owner, (?P<shown>\w+))")


def pet_of(log, label):
    """The character's pet in the report of that label: None, or (x, z, distance from its owner, shown)."""
    for m in PET.finditer(log):
        if m["label"] == label:
            return None if m["chosen"] is not None else (float(m["x"]), float(m["z"]), float(m["away"]),
                                                         m["shown"] == "shown")
    return None


def differing(a, b):
    return sum(1 for p, q in zip(a, b) if sum(abs(u - v) for u, v in zip(p, q)) > 60)


def brightness(pixels):
    return sum(sum(p) for p in pixels) / max(1, len(pixels))


class PetsWindowPlay(_real_x.RealWindow):
    REPORT_FOR = 150

    def at(self, point):
        scale = self._size[1] / 720
        return round(point[0] * scale), round(point[1] * scale)

    def press(self, point, wait=1.0):
        self.click(*self.at(point))
        time.sleep(wait)

    def region(self, rows, box):
        return _real_x.region(rows, box, self.screen_size())

    def follow(self, size):
        """Into the town from the character list: the dog is beside her, and comes after her when she walks off."""
        self.press(START, 1)
        self.wait_for_play(90)
        first = self.wait_until(lambda r: pet_of(self.log(), r["label"]), 30, "the pet beside her")
        x, z, away, shown = pet_of(self.log(), first["label"])
        self.assertTrue(shown, "the pet is hidden though nobody chose to hide pets")
        self.assertLess(away, 4.0, "the pet is made beside her")
        self.screenshot(f"pets_in_town_{size[0]}")
        self.hold("w", 3.0)
        # Once she stops, the dog closes in again: it follows a point just in front of her.
        time.sleep(3)
        after = self.report()
        end = time.monotonic() + 5
        while pet_of(self.log(), after["label"]) is None and time.monotonic() < end:
            time.sleep(0.1)  # the pet's line follows its report's
        walked = math.hypot(after["x"] - first["x"], after["z"] - first["z"])
        self.assertGreater(walked, 4.0, "she walked off")
        px, pz, away, _ = pet_of(self.log(), after["label"])
        self.assertGreater(math.hypot(px - x, pz - z), 3.0, "the pet did not follow")
        self.assertLess(away, 3.5, "the pet stays away from her")
        self.screenshot(f"pets_followed_{size[0]}")

    def test_a_pet_chosen_in_the_lobby_follows_into_the_town(self):
        # A new survivor chooses the dog.
        size = (1280, 720)
        self.start_game(offline=False, size=size)
        time.sleep(3)
        self.press(SINGLE_PLAYER, 5)
        self.press(NAME_FIELD, 0.3)
        self.xdotool("type", "--delay", "60", "Wren")
        self.press(CREATE, 3)
        self.press(PETS, 3)
        page = self.screenshot("pets_page_1280")[2]
        self.press(FIRST_PET, 1)
        self.press(EQUIP, 2)
        chosen = self.screenshot("pets_chosen_1280")[2]
        self.assertGreater(differing(self.region(page, WITH_YOU), self.region(chosen, WITH_YOU)), 30,
                           "the chosen pet's entry is not marked")
        # Select is the theme's bright accent; once the pet is chosen the button reads SELECTED and is dimmed.
        self.assertGreater(brightness(self.region(page, EQUIP_LABEL)), 300, "Select is not offered")
        self.assertLess(brightness(self.region(chosen, EQUIP_LABEL)), 300, "the Select button does not change")
        self.press(PET_BACK, 2)
        self.follow(size)
        self.quit_game()
        self.logs.clear()

        # Started again at the smaller size, she still has it: the page shows it chosen, and it comes along.
        size = (960, 540)
        self.start_game(offline=False, size=size)
        time.sleep(3)
        self.press(SINGLE_PLAYER, 5)
        self.screenshot("pets_character_list_960")
        self.press(PETS, 3)
        again = self.screenshot("pets_page_960")[2]
        self.assertLess(brightness(self.region(again, EQUIP_LABEL)), 300, "the saved choice is not shown")
        self.press(PET_BACK, 2)
        self.follow(size)
        self.quit_game()


if __name__ == "__main__":
    _real_x._play.main()
