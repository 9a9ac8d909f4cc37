"""A headless guest that cannot join ends: with nothing at the address, with a peer there that never answers, and
with a host whose table has no room, it says why and exits with 1 within a bounded time."""

import json
import re
import signal
import socket
import time

import _peers
import _play
import two_d_play

# The client's own deadline for being let in, and what a busy machine may add to it.
MOST_SECONDS = 10 + 20
COULD_NOT_START = re.compile(r"Play could not start: the connection to 127\.0\.0\.1 ended before the game was entered "
                             r"\((?P<reason>[^)]*)\)")
LOBBY_RUNNING = re.compile(r"The lobby is running")


class JoinFailures(_play.Scenario):
    def join(self, content, name):
        started = time.monotonic()
        guest = self.run_dravel("--headless", "--join", "127.0.0.1", "--character", name, "--content", str(content),
                                "--data-dir", str(self.folder / name), timeout=MOST_SECONDS + 30)
        return guest, time.monotonic() - started

    def test_a_guest_that_cannot_join_says_why_and_exits(self):
        silent = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.addCleanup(silent.close)
        silent.bind(("127.0.0.1", 0))
        full_port = _peers.free_port()
        cases = (
            ("nothing listens", _peers.free_port(), "connection failed"),
            ("a peer that never answers", silent.getsockname()[1], "connection failed"),
            ("a full host", full_port, "connection rejected"),
        )
        host_content = _play.content_hosting_on(self.folder / "host", full_port)
        setting = json.loads((host_content / "settings/test_network.json").read_text())
        setting["maxConnections"] = 0
        (host_content / "settings/test_network.json").write_text(json.dumps(setting))
        host = self.start_dravel("--headless", "--host", "--character", "Keeper", "--content", str(host_content),
                                 "--data-dir", str(self.folder / "host_data"))
        host_log = two_d_play.HostLog(host)
        host_log.wait_for(LOBBY_RUNNING, 60)
        for case, port, reason in cases:
            with self.subTest(case=case):
                content = _play.content_hosting_on(self.folder / case.replace(" ", "_"), port)
                guest, seconds = self.join(content, "Gus")
                log = guest.stdout + guest.stderr
                self.assertEqual(guest.returncode, 1, log[-3000:])
                self.assertLess(seconds, MOST_SECONDS, log[-3000:])
                found = COULD_NOT_START.search(log)
                self.assertIsNotNone(found, log[-3000:])
                self.assertEqual(found["reason"], reason, log[-3000:])
        host.send_signal(signal.SIGINT)
        host.wait(timeout=30)
        self.assertIn("all 0 player slots are taken", host_log.text)


if __name__ == "__main__":
    _play.main()
