"""Making a survivor by the real pointer and keys, as a new player does from the home screen: a blank name is
refused, the preview turns when it is dragged, the Look panel stays where it is when the headwear changes, and a
named survivor goes into the town. There the HUD's Cash button, under Bank, opens the cash packages: the three of the
content, each without a price since no store is built in; Close puts the screen away."""

import re
import time

import _real_x

SINGLE_PLAYER = (306, 402)
NAME_FIELD = (302, 478)
CREATE = (302, 536)
DIALOG_OK = (812, 404)
START = (302, 366)
HEADWEAR = {"beanie": (943, 297), "cap": (1046, 297), "bare head": (1148, 297)}
HEAD = (660 / 1280, 40 / 720, 780 / 1280, 130 / 720)
PREVIEW = (600 / 1280, 40 / 720, 840 / 1280, 660 / 720)
# A column through the Look panel and the space above it, where its top edge shows.
LOOK_COLUMN = 1180
# In the town: the HUD's Cash button and the cash packages screen's Close.
CASH = (195, 134)
PACKAGES_CLOSE = (1002, 126)
# The rows of the cash packages screen in the reports' purse line, while it is open.
PACKAGES = re.compile(r"Purse '(?P<label>[^']*)': .*?cash -?\d+(?:, packages \[(?P<rows>.*)\])?$", re.M)


def top_edge(rows, x, below=60):
    """The first row from the top whose pixel at x is the panels' lighter fill, not the page's background."""
    page = tuple(rows[below][x * 3:x * 3 + 3])
    for y in range(below, len(rows)):
        if sum(abs(a - b) for a, b in zip(rows[y][x * 3:x * 3 + 3], page)) > 12:
            return y
    return None


def differing(a, b):
    return sum(1 for p, q in zip(a, b) if sum(abs(u - v) for u, v in zip(p, q)) > 30)


class CharacterCreationWindowPlay(_real_x.RealWindow):
    def shot(self, name):
        return self.screenshot(name)[2]

    def test_a_new_player_makes_a_survivor_by_hand(self):
        self.start_game(offline=False)
        time.sleep(3)
        self.click(*SINGLE_PLAYER)
        time.sleep(5)
        page = self.shot("creation")

        self.click(*CREATE)
        time.sleep(1)
        refused = self.shot("creation_blank_name")
        self.assertGreater(differing(_real_x.region(page, (0.3, 0.3, 0.7, 0.7), self.screen_size()),
                                     _real_x.region(refused, (0.3, 0.3, 0.7, 0.7), self.screen_size())), 20000,
                           "a blank name is refused in a dialog")
        self.assertFalse(list(self.data_dir.glob("*.sav")), "no nameless survivor is saved")
        self.click(*DIALOG_OK)
        time.sleep(0.5)

        tops, heads = {}, {}
        for name, at in HEADWEAR.items():
            self.click(*at)
            time.sleep(1)
            rows = self.shot(f"creation_{name.replace(' ', '_')}")
            tops[name] = top_edge(rows, LOOK_COLUMN)
            heads[name] = _real_x.region(rows, HEAD, self.screen_size())
        self.assertGreater(differing(heads["beanie"], heads["bare head"]), 300, "the preview wears what is chosen")
        self.assertEqual(len(set(tops.values())), 1, f"the Look panel's top stays put: {tops}")

        before = _real_x.region(self.shot("creation_preview"), PREVIEW, self.screen_size())
        still = _real_x.region(self.shot("creation_preview_again"), PREVIEW, self.screen_size())
        self.move_to(720, 420)
        self.xdotool("mousedown", "1")
        for _ in range(10):
            self.move_by(15, 0)
            time.sleep(0.05)
        self.xdotool("mouseup", "1")
        turned = _real_x.region(self.shot("creation_turned"), PREVIEW, self.screen_size())
        idle, moved = differing(before, still), differing(before, turned)
        print("preview pixels changed: idle", idle, "dragged", moved)
        self.assertGreater(moved, 10 * idle + 10000, "a drag across the preview turns it")

        self.click(*NAME_FIELD)
        self.xdotool("type", "--delay", "60", "Mara")
        self.click(*CREATE)
        time.sleep(3)
        self.shot("character_list")
        self.click(*START)
        made = self.wait_for_play(90)
        self.assertEqual(made["name"], "Mara")

        # Once the town is in play, the stall's screen frees the pointer from the view; the HUD's buttons stay in
        # reach beside it.
        self.wait_until(lambda report: report["view"] != "none", 90, "the town in play")
        time.sleep(2)
        self.tap("b")
        time.sleep(1)
        self.click(*CASH)
        rows = self.packages(lambda shown: shown is not None, "the cash packages screen")
        self.shot("cash_packages")
        self.assertEqual(rows, ["Pouch of Cash: N/A", "Crate of Cash: N/A", "Vault of Cash: N/A"])
        self.click(*PACKAGES_CLOSE)
        self.packages(lambda shown: shown is None, "the cash packages screen closed")
        self.shot("cash_packages_closed")
        self.tap("b")
        self.quit_game()

    def packages(self, test, what, seconds=10):
        """The rows of the cash packages screen in the latest purse line, once one passes `test` (None: not open)."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            lines = list(PACKAGES.finditer(self.log()))
            if lines:
                shown = lines[-1]["rows"]
                rows = None if shown is None else [row for row in shown.split("; ") if row]
                if test(rows):
                    return rows
            time.sleep(0.25)
        self.fail(f"{what} did not come in {seconds} s: " + self.log()[-2000:])


if __name__ == "__main__":
    _real_x._play.main()
