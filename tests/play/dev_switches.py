"""The developer's start switches: in a `--dev` run `-no-spawn` starts the town without its zombies; without
`--dev` the same switch is ignored."""

import re
import selectors
import time

import _play

MONSTERS = re.compile(r"spawn areas placed their entities, (\d+) monsters among them")


class DevSwitches(_play.Scenario):
    def monsters_in_town(self, *switches):
        """Starts an offline game with the switches, reads until the spawning has finished; returns the count and
        the log."""
        process = self.start_dravel("--headless", "--offline", "--character", "Tester", "--data-dir",
                                    str(self.data_dir), *switches)
        deadline = time.monotonic() + 60.0
        text = ""
        with selectors.DefaultSelector() as selector:
            selector.register(process.stderr, selectors.EVENT_READ)
            while not MONSTERS.search(text):
                left = deadline - time.monotonic()
                if left <= 0 or not selector.select(left):
                    self.fail(f"the spawning did not finish within 60 s:\n{text}")
                read = process.stderr.readline()
                if not read:
                    self.fail(f"the game ended before the spawning finished:\n{text}")
                text += read
        process.kill()
        process.communicate()
        return int(MONSTERS.search(text).group(1)), text

    def test_no_spawn_holds_only_in_a_development_run(self):
        monsters, log = self.monsters_in_town("--dev", "-no-spawn")
        self.assertEqual(monsters, 0, log)
        self.assertIn("Spawn areas skipped by the no-spawn start switch", log)

        monsters, log = self.monsters_in_town("-no-spawn")
        self.assertGreater(monsters, 0, "without --dev the switch is ignored:\n" + log)
        self.assertNotIn("skipped by the no-spawn", log)


if __name__ == "__main__":
    _play.main()
