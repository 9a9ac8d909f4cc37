"""A town whose zombie model is cut short and whose wind loop is a sound the game does not read still loads: the
zombies stand as the model's stand-in and come for the player, the loop is silent, each file is named once, and the
character is saved where it stood rather than under the map."""

import re
import selectors
import signal
import struct
import time

import _play

ENTERED = re.compile(r"Character 'Tester' entered map 'abandoned_town' at \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)")
MONSTERS = re.compile(r"spawn areas placed their entities, (\d+) monsters among them")


def wav(format_tag, bits, data, rate=8000):
    """A mono WAV file of the given format tag (1 integer PCM, 3 floating point, 7 mu-law)."""
    fmt = struct.pack("<HHIIHH", format_tag, 1, rate, rate * bits // 8, bits // 8, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


class RefusedArtPlay(_play.Scenario):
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

    def play(self, content):
        process = self.start_dravel("--headless", "--offline", "--character", "Tester", "--data-dir",
                                    str(self.data_dir), "--content", str(content))
        log = self.wait_for(process, ENTERED, 60.0)
        if not MONSTERS.search(log):
            log += self.wait_for(process, MONSTERS, 20.0)
        time.sleep(2.0)
        process.send_signal(signal.SIGINT)
        _, rest = process.communicate(timeout=30)
        log += rest
        self.assertEqual(process.returncode, 0, log)
        return log

    def test_a_cut_model_and_an_unread_sound_stand_in_and_the_town_plays(self):
        content = _play.content_copy(self.folder)
        art = (_play.BINARY.resolve().parent / "art" / "models" / "zombie.glb").read_bytes()
        (content / "models").mkdir(exist_ok=True)
        (content / "models" / "zombie.glb").write_bytes(art[: len(art) * 2 // 3])
        (content / "sounds").mkdir(exist_ok=True)
        (content / "sounds" / "ambient_wind_loop.wav").write_bytes(wav(7, 8, bytes(8000)))
        # A floating-point loop, as players' tools write them, is read.
        (content / "sounds" / "campfire_loop.wav").write_bytes(wav(3, 32, struct.pack("<4000f", *([0.25] * 4000))))

        log = self.play(content)
        self.assertGreater(int(MONSTERS.search(log).group(1)), 0, "the town's zombies spawn:\n" + log)
        self.assertGreater(float(ENTERED.search(log).group(2)), -5.0, "the character stands on the map:\n" + log)
        stand_ins = [line for line in log.splitlines() if "[assets]" in line and "stand-in" in line]
        self.assertEqual(len([line for line in stand_ins if "models/zombie.glb" in line]), 1, log)
        self.assertEqual(len([line for line in stand_ins if "ambient_wind_loop.wav" in line]), 1, log)
        self.assertFalse([line for line in stand_ins if "campfire_loop.wav" in line], log)
        for line in log.splitlines():
            if " error " in line:
                self.assertTrue("zombie.glb" in line or "ambient_wind_loop.wav" in line, line)
        self.assertNotIn("could not be loaded", log)

        # Where it was saved it is found again: on the map.
        again = self.play(content)
        self.assertNotIn("Character 'Tester' is made", again)
        self.assertGreater(float(ENTERED.search(again).group(2)), -5.0, again)


if __name__ == "__main__":
    _play.main()
