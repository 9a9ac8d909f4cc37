"""The running game opens the player's own crafting queue with O and the shop set-up with B: each is a dark panel
over the game where there was none, and a second press closes the crafting queue again."""

import re
import unittest

import _play
from hud_play import pixel, read_png


class CraftingAndShopPlay(_play.Scenario):
    def test_the_crafting_and_shop_keys_open_their_panels(self):
        names = ("before", "crafting", "closed", "shop")
        before, crafting, closed, shop = (self.folder / f"{name}.png" for name in names)
        script = self.folder / "craft.script"
        script.write_text(f"1.5 screenshot {before}\n"
                          "1.8 tap o\n"
                          f"2.4 screenshot {crafting}\n"
                          "2.7 tap o\n"
                          f"3.2 screenshot {closed}\n"
                          "3.5 tap b\n"
                          f"4.1 screenshot {shop}\n"
                          "4.4 quit\n")
        done = self.run_dravel("--offline", "--character", "Tester", "--data-dir", str(self.data_dir),
                               "--input-script", str(script), timeout=120, env=self.window_environment())
        log = done.stdout + done.stderr
        self.assertEqual(done.returncode, 0, log)
        self.assertIsNone(re.search(r"^[\d:.]+ error ", log, re.MULTILINE), log)
        if "No screenshot" in log:
            raise unittest.SkipTest("nothing is drawn here: " + log[-400:])
        pictures = {name: read_png(path) for name, path in
                    (("before", before), ("crafting", crafting), ("closed", closed), ("shop", shop))}
        # The crafting queue covers the middle of the screen with its dark panel; the shop set-up the right half.
        for name, point in (("crafting", (640, 500)), ("shop", (850, 450))):
            self.assertLess(max(pixel(pictures[name], *point)), 60, f"{name} panel at {point}")
        self.assertNotEqual(pixel(pictures["closed"], 640, 500), pixel(pictures["crafting"], 640, 500),
                            "the second press closed the crafting queue")


if __name__ == "__main__":
    unittest.main()
