"""An offline game makes the named character, enters the town with it among the zombies, saves it on SIGINT and
loads it, where it stood, the next time."""

import os
import re
import selectors
import signal
import time

import _play

ENTERED = re.compile(r"Character 'Tester' entered map 'abandoned_town' at \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)")
MONSTERS = re.compile(r"spawn areas placed their entities, (\d+) monsters among them")
PLAY_SECONDS = 4.0


def _cpu_seconds(pid):
    """The processor time, user and system, that the running process has used so far (its loading included)."""
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class OfflinePlay(_play.Scenario):
    def play_until_entered(self):
        """Runs the game into the town, lets it play a few seconds, stops it with SIGINT; returns the whole log."""
        process = self.start_dravel("--headless", "--offline", "--character", "Tester", "--data-dir",
                                    str(self.data_dir))
        log = self.wait_for(process, ENTERED, seconds=60.0)
        if not MONSTERS.search(log):
            log += self.wait_for(process, MONSTERS, seconds=20.0)
        monsters = int(MONSTERS.search(log).group(1))
        self.assertGreater(monsters, 0, "the town's zombies should have spawned:\n" + log)

        started = _cpu_seconds(process.pid)
        time.sleep(PLAY_SECONDS)
        self.assertIsNone(process.poll(), "the game ended before it was asked to:\n" + log)
        used = _cpu_seconds(process.pid)
        process.send_signal(signal.SIGINT)
        _, rest = process.communicate(timeout=30)
        log += rest
        self.assertEqual(process.returncode, 0, log)
        self.assertNotIn(" error ", log)
        # Every character stands on a movement of its own; without one it cannot walk.
        self.assertNotIn("Did not setup entity movement component", log)
        # The host's own client reports ready once per scene; a second report is dropped by its own server.
        self.assertNotIn("not valid in its stage", log)
        # The loop sleeps out what is left of each frame: a game that cannot keep its rate runs a core flat out.
        busy = used - started
        self.assertLess(busy, 0.8 * PLAY_SECONDS, "the game did not keep its frame rate among the zombies")
        return log

    def test_a_new_character_enters_the_town_is_saved_and_is_loaded_where_it_stood(self):
        first = self.play_until_entered()
        self.assertIn("Character 'Tester' is made", first)
        saves = sorted(path.name for path in self.data_dir.glob("*.sav"))
        self.assertTrue(saves, "quitting should have saved the character:\n" + first)
        self.assertFalse(list(self.data_dir.glob("*.tmp*")), "a save left its temporary file behind")

        second = self.play_until_entered()
        self.assertNotIn("Character 'Tester' is made", second)
        self.assertIn("Character 'Tester' is selected", second)
        self.assertEqual(sorted(path.name for path in self.data_dir.glob("*.sav")), saves)
        # A newcomer is put at one of the town's spawn points; a returning character stands where it was saved.
        # It does not walk here, so where it entered the first time is where it was saved, less what it settled.
        before = [float(n) for n in ENTERED.search(first).groups()]
        after = [float(n) for n in ENTERED.search(second).groups()]
        for axis, (was, now) in enumerate(zip(before, after)):
            self.assertAlmostEqual(was, now, delta=0.5, msg=f"axis {axis}: {before} then {after}")

    def wait_for(self, process, pattern, seconds=20.0):
        """Reads the game's console log until `pattern` matches; returns what was read."""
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


if __name__ == "__main__":
    _play.main()
