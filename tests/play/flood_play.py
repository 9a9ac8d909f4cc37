"""While a third peer floods the LAN host's port with junk datagrams and bare hellos (thousands a second), the
small 2D game's guest still plays: it enters, its walk reaches the host, and the host sees its wanderer stop where
the guest put it. The same game is played first without the flood, and the flooded one is judged against it: the
guest joined about as soon, walked as far, and its leaving reached the host about as soon."""

import random
import re
import signal
import socket
import subprocess
import threading
import time

import _play
import _scripted
import two_d_play

PORT = two_d_play.PORT
RATE = 5000  # datagrams a second


class Flooder:
    """Sends junk and bare hello frames to the host from a socket of its own until stopped."""

    def __init__(self):
        self.sent = 0
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        chance = random.Random(7)
        hello = bytes([0xD7, 1, 3, 1, 0])
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sock:
            started = time.monotonic()
            while not self._stop.is_set():
                if chance.random() < 0.3:
                    datagram = hello
                else:
                    datagram = bytes(chance.getrandbits(8) for _ in range(chance.randint(1, 120)))
                try:
                    sock.sendto(datagram, ("127.0.0.1", PORT))
                    self.sent += 1
                except OSError:
                    pass
                ahead = self.sent / RATE - (time.monotonic() - started)
                if ahead > 0:
                    time.sleep(ahead)

    def stop(self):
        self._stop.set()
        self._thread.join()
        return self.sent


# A log line's time of day.
LOGGED_AT = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) ", re.MULTILINE)
SCRIPT_STARTS = re.compile(r"The input script starts")
SCRIPT_QUITS = re.compile(r"The input script quits the game")
# What the flooded game may take beyond the one without the flood, by generous bounds that a busy machine's load from
# one game to the next stays within: a factor of the unflooded seconds and a margin; and the least share of its walk.
LATE_FACTOR, LATE_MARGIN_S = 3.0, 5.0
LEAST_WALK_SHARE = 0.8


def logged_at(text, pattern=None):
    """Seconds into the day of the first timed log line that matches (or of the first one)."""
    for line in text.splitlines():
        if pattern is None or pattern.search(line):
            stamp = LOGGED_AT.match(line)
            if stamp:
                return int(stamp[1]) * 3600 + int(stamp[2]) * 60 + float(stamp[3])
    raise AssertionError(f"no timed line{'' if pattern is None else ' with ' + repr(pattern.pattern)} in the log")


def seconds_between(earlier, later):
    return (later - earlier) % 86400


class FloodedGame(_play.Scenario):
    """The small 2D game hosted and played by a guest, with a flood of start_flood()'s making at the host's port."""

    def start_flood(self):
        """Starts the flood; returns what check_flood() is given once the guest has played."""
        flooder = Flooder()
        self.addCleanup(flooder.stop)
        return flooder

    def check_flood(self, flooder, seconds, host_log):
        sent = flooder.stop()
        print(f"flood: {sent} datagrams in {seconds:.1f} s")
        self.assertGreater(sent, RATE, "the flood did not run")

    def play(self, name, flooded):
        """Hosts the small 2D game and plays the guest's walk in it, with the flooder at the host's port from the
        lobby on when `flooded`; checks that the guest played and the host saw it as it was, and returns the seconds
        from the guest's first log line to its character's appearing (it connects, chooses and enters) and from its
        quitting to the host's letting it go, and how far it walked."""
        content = str(two_d_play.content_on_loopback(self.folder))
        host = self.start_dravel("--headless", "--host", "--guests", "1", "--scene", "two_d_game", "--character",
                                 "Keeper", "--content", content, "--data-dir", str(self.folder / name / "host"))
        host_log = two_d_play.HostLog(host)
        host_log.wait_for(two_d_play.HOST_WAITING, 60)
        flooder = self.start_flood() if flooded else None

        script = self.folder / f"{name}.txt"
        script.write_text(two_d_play.SCRIPT.replace("5.0 screenshot two_d.png\n", ""))
        env = self.window_environment(SDL_AUDIODRIVER="dummy")
        command = [str(_play.BINARY), "--join", "127.0.0.1", "--scene", "two_d_game", "--character", "Rover",
                   "--content", content, "--data-dir", str(self.folder / name / "guest"), "--input-script", str(script)]
        self.on_virtual_screen(env)
        started = time.monotonic()
        guest = subprocess.run(command, cwd=self.folder, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                               text=True, timeout=180)
        seconds = time.monotonic() - started
        log = guest.stderr
        self.assertEqual(guest.returncode, 0, log[-4000:])
        self.assertIn("The input script quits the game", log, log[-4000:])
        self.assertIsNone(_scripted.LOGGED_ERROR.search(log), log[-4000:])
        reports = {match["label"]: _scripted.Report(match) for match in _scripted.REPORT.finditer(log)}
        start, stopped = reports["start"], reports["stopped"]
        self.assertGreater(stopped["y"] - start["y"], 1.5, (name, start, stopped))
        self.assertGreater(stopped["x"] - start["x"], 2.5, (name, start, stopped))
        self.assertIn("Keeper", stopped["others"], f"{name}: the guest does not see the host's wanderer")

        host_log.wait_for(two_d_play.GUEST_ENTERED, 5)
        left = [float(n) for n in host_log.wait_for(two_d_play.GUEST_LEFT, 20).groups()]
        if flooder:
            self.check_flood(flooder, seconds, host_log)
        for axis, (guest_at, host_at) in enumerate(zip(stopped.position, left)):
            self.assertAlmostEqual(guest_at, host_at, delta=0.15, msg=f"{name}, axis {axis}: guest "
                                                                       f"{stopped.position}, host {left}")
        self.assertIsNone(host.poll(), f"the host ended ({name}):\n" + host_log.text[-4000:])
        host.send_signal(signal.SIGINT)
        host.wait(timeout=30)
        self.assertEqual(host.returncode, 0, host_log.text[-4000:])
        self.assertIsNone(_scripted.LOGGED_ERROR.search(host_log.text), host_log.text[-4000:])
        return {
            "joining": seconds_between(logged_at(log), logged_at(log, SCRIPT_STARTS)),
            "leaving": seconds_between(logged_at(log, SCRIPT_QUITS), logged_at(host_log.text, two_d_play.GUEST_LEFT)),
            "walk": _scripted.distance(start, stopped),
        }


class FloodPlay(FloodedGame):
    def test_the_guest_plays_on_while_another_peer_floods_the_host(self):
        baseline = self.play("baseline", flooded=False)
        flooded = self.play("flooded", flooded=True)
        print("flooded against the baseline: " + ", ".join(f"{key} {flooded[key]:.2f} / {baseline[key]:.2f}"
                                                            for key in baseline))
        for key, what in (("joining", "the guest's joining"), ("leaving", "the guest's leaving reaching the host")):
            most = LATE_FACTOR * baseline[key] + LATE_MARGIN_S
            self.assertLessEqual(flooded[key], most, f"under the flood {what} took {flooded[key]:.2f} s against "
                                                     f"{baseline[key]:.2f} s without it (at most {most:.2f} s)")
        self.assertGreaterEqual(flooded["walk"], LEAST_WALK_SHARE * baseline["walk"],
                                f"under the flood the guest walked {flooded['walk']:.2f} against "
                                f"{baseline['walk']:.2f} without it")


if __name__ == "__main__":
    _play.main()
