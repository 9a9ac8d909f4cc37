"""Voice between real processes on the loopback: the relay (`dravel --voice-relay`) and two voice clients of it, each
speaking the synthetic signal and listening through OpenAL's loopback device. One hears the other within 5 units and
not at 20; in one party at any distance, and no longer once one leaves it; push-to-talk sends nothing until its key is
held. Prints the delay from the first frame sent to the first heard, and the bytes a second of one speaker. Then voice
in play: three players of an online game map (real `dravel` clients of a map server, against the stand-ins) join the
map channel's room of a relay that read its configuration from an address; while one holds push-to-talk, the player
2 units away hears it and the one 20 units away does not, and nobody hears anything before or after. No error may be
logged by any process."""

import functools
import http.server
import json
import math
import os
import pathlib
import re
import statistics
import subprocess
import threading
import time

import _online
from _online import GAME_MAP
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


class VoiceScenario(_online.OnlineScenario):

    def start_relay(self, served=False):
        """The relay on a free port of 127.0.0.1, configured by a file, or when `served` by the same file fetched from
        a loopback web server."""
        port = _peers.free_port()
        config = self.folder / "relay.json"
        config.write_text(json.dumps({"networkPort": port, "maxConnections": 16, "bindAddress": "127.0.0.1"}))
        where = str(config)
        if served:
            handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=str(self.folder))
            web = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
            threading.Thread(target=web.serve_forever, daemon=True).start()
            self.addCleanup(web.server_close)
            self.addCleanup(web.shutdown)
            where = f"http://127.0.0.1:{web.server_address[1]}/relay.json"
        self.relay_log = self.folder / "relay.log"
        log = open(self.relay_log, "w")
        self.addCleanup(log.close)
        relay = subprocess.Popen([str(_play.BINARY), f"--voice-relay={where}", "--data-dir", str(self.folder / "relay")],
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


    def test_players_in_an_online_map_hear_the_one_near_them_while_it_holds_push_to_talk(self):
        relay_port = self.start_relay(served=True)
        relay_text = self.relay_log.read_text()
        self.assertIn("Loading file from: http://127.0.0.1:", relay_text)
        self.assertIn(f"Network Port set to {relay_port}", relay_text)

        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        # The client configuration names the relay; the room is the game map's channel.
        (content / "clientConfig.json").write_text(json.dumps(
            {"userApiUrl": url, "voiceChatServerAddress": "127.0.0.1", "voiceChatServerPort": relay_port}))
        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        game = self.map_server("game", content, url, 1, game_port, "-channelId", "game-1", "-mapName", GAME_MAP)
        for server in (lobby, game):
            self.assertIsNotNone(server.wait_for(r"map server '.*' is listening on port", 60), server.text())

        # Users are numbered as they sign in: each client waits for the one before. The speaker stands at the map's
        # start, one listener 2 units from it, the other 20.
        players = [("near", (14, 0, -3)), ("far", (12, 0, -24)), ("speaker", (12, 0, -4))]
        listening = "".join(f"{i * 0.5:.1f} report {{name}}-{i}\n" for i in range(240))
        # The speaker's key goes down once every member is in the room, and up four seconds later.
        speaking = ("".join(f"{i * 0.5:.1f} report speaker-{i}\n" for i in range(24)) + "12 report speaker-before\n"
                    "12 key-down y\n16 report speaker-held\n16 key-up y\n19 report speaker-after\n"
                    + "".join(f"{20 + i * 0.5:.1f} report speaker-late-{i}\n" for i in range(40)))
        clients = {}
        for number, (name, (x, y, z)) in enumerate(players, start=1):
            self.seed_character(service, f"{name}-1", f"u{number}", name.title(), CurrentMapName=GAME_MAP,
                                CurrentChannel="game-1", CurrentPosition={"x": x, "y": y, "z": z})
            script = self.folder / f"{name}.txt"
            script.write_text(speaking if name == "speaker" else listening.format(name=name))
            client = self.client(content, name, "--character", name.title(), "-characterId", f"{name}-1",
                                 "--input-script", str(script))
            self.assertIsNotNone(client.wait_for(rf"Signed in as user u{number}$", 60), client.text())
            self.assertIsNotNone(client.wait_for(rf"In the game on map server 127\.0\.0\.1:{game_port}", 60),
                                 client.text())
            clients[name] = client
        for name in ("near", "far"):
            self.assertIsNotNone(clients[name].wait_for(r"Voice '[^']+': joined yes, members 3,", 30),
                                 clients[name].text())
        speaker = clients["speaker"]
        self.assertIsNotNone(speaker.wait_for(r"Voice 'speaker-late-6'", 60), speaker.text())
        time.sleep(1)

        def voice(client, label):
            line = client.wait_for(rf"Voice '{label}': ", 0)
            self.assertIsNotNone(line, client.text())
            found = re.search(r"joined (\w+), members (\d+), sent (\d+), received (\d+), played (\d+)", line)
            return {"joined": found[1] == "yes", "members": int(found[2]), "sent": int(found[3]),
                    "received": int(found[4]), "played": int(found[5])}

        def position(client, label):
            line = client.wait_for(rf"Report '{label}': position", 0)
            self.assertIsNotNone(line, client.text())
            return [float(v) for v in re.search(r"position \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)", line).groups()]

        before, held, after = (voice(speaker, f"speaker-{when}") for when in ("before", "held", "after"))
        late = voice(speaker, "speaker-late-6")
        self.assertTrue(before["joined"] and before["members"] == 3, before)
        # Nothing goes out before the key is held, and nothing once it is up again.
        self.assertEqual(before["sent"], 0)
        self.assertGreater(held["sent"], 100)
        self.assertLessEqual(after["sent"] - held["sent"], 3)
        self.assertEqual(late["sent"], after["sent"])

        at = position(speaker, "speaker-before")
        near_at, far_at = position(clients["near"], "near-0"), position(clients["far"], "far-0")
        self.assertLess(math.dist(at, near_at), 5)
        self.assertGreater(math.dist(at, far_at), 15)
        near, far = (voice(clients[name], re.findall(rf"Voice '({name}-\d+)'", clients[name].text())[-1])
                     for name in ("near", "far"))
        print(f"the speaker sent {late['sent']} frames; near received {near['received']} and played "
              f"{near['played']}, far received {far['received']}")
        # The near player hears (almost) every frame, and plays them on the speaker's member object.
        self.assertGreater(near["received"], late["sent"] * 0.9)
        self.assertGreater(near["played"], 50)
        self.assertEqual(far["received"], 0)
        self.assertEqual(voice(speaker, "speaker-late-6")["received"], 0)

        # The sound library's own complaints of a machine without a sound card are not the game's.
        for name, client in clients.items():
            errors = re.findall(r"^[\d:.]+ error .*$", client.text(), re.MULTILINE)
            self.assertEqual(errors, [], name)
        self.assertNotIn(" error ", self.relay_log.read_text(errors="replace").lower())

if __name__ == "__main__":
    _play.main()
