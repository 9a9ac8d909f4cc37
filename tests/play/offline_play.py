"""An offline game makes the named character, enters the town with it, saves it on SIGINT and loads it next time."""

import selectors
import signal
import time

import _play


class OfflinePlay(_play.Scenario):
    def play_until_entered(self):
        process = self.start_dravel("--headless", "--offline", "--character", "Tester", "--data-dir",
                                    str(self.data_dir))
        log = self.wait_for(process, "Entering the game on map 'abandoned_town'")
        log += self.wait_for(process, "Spawning entities", seconds=30.0)
        time.sleep(1.0)
        self.assertIsNone(process.poll(), "the game ended before it was asked to")
        process.send_signal(signal.SIGINT)
        _, rest = process.communicate(timeout=20)
        log += rest
        self.assertEqual(process.returncode, 0, log)
        self.assertNotIn(" error ", log)
        return log

    def test_a_new_character_enters_the_town_is_saved_and_is_loaded_next_time(self):
        first = self.play_until_entered()
        self.assertIn("Character 'Tester' is made", first)
        saves = list(self.data_dir.glob("*.sav"))
        self.assertEqual(len(saves), 1, first)

        second = self.play_until_entered()
        self.assertNotIn("Character 'Tester' is made", second)
        self.assertIn("Character 'Tester' is selected", second)
        self.assertEqual([path.name for path in self.data_dir.glob("*.sav")], [saves[0].name])

    def wait_for(self, process, line, seconds=20.0):
        """Reads the game's console log until `line` appears; returns what was read."""
        deadline = time.monotonic() + seconds
        text = ""
        with selectors.DefaultSelector() as selector:
            selector.register(process.stderr, selectors.EVENT_READ)
            while line not in text:
                left = deadline - time.monotonic()
                if left <= 0 or not selector.select(left):
                    self.fail(f"no '{line}' in the log within {seconds} s:\n{text}")
                read = process.stderr.readline()
                if not read:
                    self.fail(f"the game ended before '{line}':\n{text}")
                text += read
        return text


if __name__ == "__main__":
    _play.main()
