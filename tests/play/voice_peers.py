"""Voice between real processes on the loopback: the relay (`dravel --voice-relay`) and two voice clients of it, each
speaking the synthetic signal and listening through OpenAL's loopback device. One hears the other within 5 units and
not at 20; in one party at any distance, and no longer once one leaves it; push-to-talk sends nothing until its key is
held. Prints the delay from the first frame sent to the first heard, and the bytes a second of one speaker. No error
may be logged by any of the three."""

import json
import os
import pathlib
import statistics
import subprocess
import time

import _peers
import _play

VOICE_PEER = pathlib.Path(os.environ.get("DRAVEL_VOICE_PEER", "build/release/dravel_voice_peer"))
# The content binds PushToTalk to this key.
PUSH_TO_TALK_KEY = "y"
HEARD = 0.01


class VoicePeer(_peers.Peer):
    """One voice client of the relay on 127.0.0.1:`port`, as voice player `name`."""

    def __init__(self, scenario, name, port):  # pylint: disable=super-init-not-called
        self.name = name
        self.stderr_path = scenario.folder / f"{name}.log"
        self._stderr = open(self.stderr_path, "w")
        self.transcript = []
        self.process = subprocess.Popen(
            [str(VOICE_PEER), "--relay", str(port), "--name", name, "--content", str(_play.SOURCE_DIR / "content")],
            cwd=scenario.folder, env=scenario.environment(), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=self._stderr, text=True, bufsize=1)
        self.lines = []
        self._queue = _peers.queue.Queue()
        self._reader = _peers.threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        scenario.addCleanup(self.end)

    def received_over(self, seconds):
        """Frames received and the loudest sample heard while `seconds` pass."""
        before = self.report()
        time.sleep(seconds)
        after = self.report()
        return after["received"] - before["received"], after["loudest"]


class VoiceScenario(_play.Scenario):

    def start_relay(self):
        port = _peers.free_port()
        config = self.folder / "relay.json"
        config.write_text(json.dumps({"networkPort": port, "maxConnections": 16, "bindAddress": "127.0.0.1"}))
        self.relay_log = self.folder / "relay.log"
        log = open(self.relay_log, "w")
        self.addCleanup(log.close)
        relay = subprocess.Popen([str(_play.BINARY), f"--voice-relay={config}", "--data-dir", str(self.folder / "relay")],
                                 cwd=self.folder, env=self.environment(), stdin=subprocess.DEVNULL, stdout=log,
                                 stderr=subprocess.STDOUT)
        self.addCleanup(_play._end, relay)
        deadline = time.monotonic() + 30
        while "Voice Relay Server Started" not in self.relay_log.read_text(errors="replace"):
            self.assertIsNone(relay.poll(), self.relay_log.read_text(errors="replace"))
            self.assertLess(time.monotonic(), deadline, "the relay did not start")
            time.sleep(0.1)
        return port

    def settle(self):
        """Long enough for a pose or payload to reach the relay, its next member list the others, and the last voice
        frames sent before to drain from the listener's buffer."""
        time.sleep(1.0)

    def test_voice_follows_distance_party_and_push_to_talk(self):
        port = self.start_relay()
        ann, bo = VoicePeer(self, "ann", port), VoicePeer(self, "bo", port)
        # What a client sends before the relay has let it in does not go out.
        for peer in (ann, bo):
            self.assertTrue(peer.watch(lambda r: r["entered"], timeout=30)["entered"], peer.name)
        self.assertTrue(ann.ask("join channel 0 0 0 0"))
        self.assertTrue(bo.ask("join channel 4 0 0 0"))
        for peer in (ann, bo):
            seen = peer.watch(lambda r: r["joined"] and r["tracked"] == 2, timeout=30)
            self.assertTrue(seen["joined"] and seen["tracked"] == 2, seen)

        # Within 5 units each hears the other.
        before = ann.report()
        for peer in (bo, ann):
            frames, loudest = peer.received_over(2)
            self.assertGreater(frames, 50, peer.name)
            self.assertGreater(loudest, HEARD, peer.name)
        after = ann.report()
        bytes_a_second = (after["bytes"] - before["bytes"]) / (after["now"] - before["now"]) * 1000
        print(f"bytes a second of one speaker to one listener: {bytes_a_second:.0f}")
        self.assertLess(bytes_a_second, 4000)

        # At 20 neither does.
        bo.ask("move 20 0 0")
        self.settle()
        for peer in (bo, ann):
            self.assertEqual(peer.received_over(1.5), (0, 0.0), peer.name)

        # In one party, at any distance.
        ann.ask("party 7")
        bo.ask("party 7")
        self.settle()
        for peer in (bo, ann):
            frames, loudest = peer.received_over(1.5)
            self.assertGreater(frames, 30, peer.name)
            self.assertGreater(loudest, HEARD, peer.name)

        # Once one leaves the party, no longer.
        bo.ask("party 0")
        self.settle()
        for peer in (bo, ann):
            self.assertEqual(peer.received_over(1.5), (0, 0.0), peer.name)

        # Push-to-talk: nothing until the key is held, and the delay from the first frame sent to the first heard.
        bo.ask("move 4 0 0")
        ann.ask("mode ptt")
        self.settle()
        self.assertEqual(bo.received_over(1.5), (0, 0.0))
        delays, from_press = [], []
        for _ in range(5):
            bo.ask("mark")
            ann.ask("mark")
            pressed = ann.report()["now"]
            ann.ask(f"key down {PUSH_TO_TALK_KEY}")
            heard = bo.watch(lambda r: r["heardAfterMark"] is not None, timeout=5, interval=0.05)
            said = ann.report()
            self.assertIsNotNone(heard["heardAfterMark"], "the held key sent no voice that was heard")
            delays.append(heard["heardAfterMark"] - said["sentAfterMark"])
            from_press.append(heard["heardAfterMark"] - pressed)
            ann.ask(f"key up {PUSH_TO_TALK_KEY}")
            self.settle()
            self.assertEqual(bo.received_over(0.5), (0, 0.0))
        print(f"first frame sent to first heard: median {statistics.median(delays):.0f} ms, "
              f"worst {max(delays):.0f} ms ({', '.join(f'{d:.0f}' for d in delays)})")
        print(f"key press to first heard: median {statistics.median(from_press):.0f} ms")
        self.assertLess(statistics.median(delays), 150)

        for peer in (ann, bo):
            self.assertNotIn(" error ", peer.log().lower(), peer.name)
        self.assertNotIn(" error ", self.relay_log.read_text(errors="replace").lower())


if __name__ == "__main__":
    _play.main()
