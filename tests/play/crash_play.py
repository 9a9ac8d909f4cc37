"""A playing offline host killed with SIGKILL at random moments, while its save timer writes every 2 s: each next
start loads the same character from the saves (no error, nothing made anew), where it was, and no half-written
file is left. DRAVEL_CRASH_KILLS sets the count (a few by default; the full run is 200)."""

import os
import random
import re
import selectors
import signal
import time

import _play

ENTERED = re.compile(r"Character 'Tester' entered map 'abandoned_town' at \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)")
KILLS = int(os.environ.get("DRAVEL_CRASH_KILLS", "4"))


class CrashPlay(_play.Scenario):
    def wait_for(self, process, pattern, seconds):
        deadline = time.monotonic() + seconds
        text = ""
        with selectors.DefaultSelector() as selector:
            selector.register(process.stderr, selectors.EVENT_READ)
            while not pattern.search(text):
                left = deadline - time.monotonic()
                if left <= 0 or not selector.select(left):
                    self.fail(f"no '{pattern.pattern}' in the log within {seconds} s:\n{text}")
                read = process.stderr.readline()
                if not read:
                    self.fail(f"the game ended before '{pattern.pattern}':\n{text}")
                text += read
        return text

    def test_killed_while_playing_the_host_loads_its_saves_every_time(self):
        chance = random.Random(2026)
        first_position = None
        for kill in range(KILLS):
            with self.subTest(kill=kill):
                process = self.start_dravel("--headless", "--offline", "--character", "Tester", "--data-dir",
                                            str(self.data_dir))
                log = self.wait_for(process, ENTERED, seconds=90.0)
                self.assertNotIn(" error ", log)
                position = [float(n) for n in ENTERED.search(log).groups()]
                if kill == 0:
                    self.assertIn("Character 'Tester' is made", log)
                    first_position = position
                else:
                    self.assertNotIn("Character 'Tester' is made", log, "the saved character did not load")
                    self.assertIn("Character 'Tester' is selected", log)
                    for axis, (was, now) in enumerate(zip(first_position, position)):
                        self.assertAlmostEqual(was, now, delta=0.5, msg=f"axis {axis}: {first_position} then {position}")
                # The first run lives past a save timer, so that there is a character to load; later ones die
                # anywhere, among the writes of the timer and the scene's first saves.
                time.sleep(chance.uniform(2.5, 4.5) if kill == 0 else chance.uniform(0.0, 4.5))
                process.send_signal(signal.SIGKILL)
                process.communicate(timeout=30)
                self.assertEqual(process.returncode, -signal.SIGKILL)
                self.assertTrue(list(self.data_dir.glob("*.sav")), "nothing was saved before the kill")


if __name__ == "__main__":
    _play.main()
