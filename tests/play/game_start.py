"""A headless game starts its game instance, loads the game data from content/ and opens the home scene."""

import re
import resource
import selectors
import signal
import time

import _play


class GameStart(_play.Scenario):
    def test_headless_game_loads_the_data_opens_home_and_idles(self):
        process = self.start_dravel("--headless", "--data-dir", str(self.data_dir))
        started = resource.getrusage(resource.RUSAGE_CHILDREN)
        log = self.wait_for(process, "The home scene 'home' is open")
        self.assertIn("frames run at 30 a second", log)
        loaded = re.search(r"Game data loaded: (\d+) attributes, (\d+) currencies, (\d+) damage elements, (\d+) items",
                           log)
        self.assertIsNotNone(loaded, log)
        attributes, currencies, elements, items = (int(n) for n in loaded.groups())
        content = _play.SOURCE_DIR / "content" / "data"
        self.assertEqual(attributes, len(list((content / "attributes").glob("*.json"))))
        self.assertEqual(currencies, len(list((content / "currencies").glob("*.json"))))
        self.assertGreaterEqual(elements, len(list((content / "damage_elements").glob("*.json"))))
        self.assertGreater(items, 0)
        # Loading comes before the home scene, and nothing went wrong on the way.
        self.assertLess(log.index("Game data loaded"), log.index("Opening the home scene"))
        self.assertNotIn(" error ", log)

        time.sleep(1.0)
        self.assertIsNone(process.poll(), "the game ended before it was asked to")
        process.send_signal(signal.SIGINT)
        process.communicate(timeout=15)
        self.assertEqual(process.returncode, 0)
        self.assertIn("Game data loaded", (self.data_dir / "logs" / "dravel.info.log").read_text())
        used = resource.getrusage(resource.RUSAGE_CHILDREN)
        busy = (used.ru_utime - started.ru_utime) + (used.ru_stime - started.ru_stime)
        self.assertLess(busy, 3.0, "a headless game should idle at its frame rate, not spin")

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
