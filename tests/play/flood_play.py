"""While a third peer floods the LAN host's port with junk datagrams and bare hellos (thousands a second), the
small 2D game's guest still plays: it enters, its walk reaches the host, and the host sees its wanderer stop where
the guest put it."""

import os
import random
import shutil
import signal
import socket
import subprocess
import threading
import time

import _play
import _scripted
import two_d_play

PORT = 7786  # content/settings/two_d_network.json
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


class FloodPlay(_play.Scenario):
    def test_the_guest_plays_on_while_another_peer_floods_the_host(self):
        host = self.start_dravel("--headless", "--host", "--guests", "1", "--scene", "two_d_game", "--character",
                                 "Keeper", "--data-dir", str(self.folder / "host"))
        host_log = two_d_play.HostLog(host)
        host_log.wait_for(two_d_play.HOST_WAITING, 60)
        flooder = Flooder()
        self.addCleanup(flooder.stop)

        script = self.folder / "guest.txt"
        script.write_text(two_d_play.SCRIPT.replace("5.0 screenshot two_d.png\n", ""))
        env = self.window_environment(SDL_AUDIODRIVER="dummy")
        command = [str(_play.BINARY), "--join", "127.0.0.1", "--scene", "two_d_game", "--character", "Rover",
                   "--data-dir", str(self.folder / "guest"), "--input-script", str(script)]
        if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
            env["SDL_VIDEODRIVER"] = "x11"
            command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", *command]
        started = time.monotonic()
        guest = subprocess.run(command, cwd=self.folder, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                               text=True, timeout=180)
        seconds = time.monotonic() - started
        sent = flooder.stop()
        print(f"flood: {sent} datagrams in {seconds:.1f} s")
        log = guest.stderr
        self.assertEqual(guest.returncode, 0, log[-4000:])
        self.assertIn("The input script quits the game", log, log[-4000:])
        self.assertIsNone(_scripted.LOGGED_ERROR.search(log), log[-4000:])
        self.assertGreater(sent, RATE, "the flood did not run")
        reports = {match["label"]: _scripted.Report(match) for match in _scripted.REPORT.finditer(log)}
        start, stopped = reports["start"], reports["stopped"]
        self.assertGreater(stopped["y"] - start["y"], 1.5, (start, stopped))
        self.assertGreater(stopped["x"] - start["x"], 2.5, (start, stopped))

        host_log.wait_for(two_d_play.GUEST_ENTERED, 5)
        left = [float(n) for n in host_log.wait_for(two_d_play.GUEST_LEFT, 20).groups()]
        for axis, (guest_at, host_at) in enumerate(zip(stopped.position, left)):
            self.assertAlmostEqual(guest_at, host_at, delta=0.15, msg=f"axis {axis}: guest {stopped.position}, "
                                                                       f"host {left}")
        self.assertIsNone(host.poll(), "the host ended under the flood:\n" + host_log.text[-4000:])
        host.send_signal(signal.SIGINT)
        host.wait(timeout=30)
        self.assertEqual(host.returncode, 0, host_log.text[-4000:])
        self.assertIsNone(_scripted.LOGGED_ERROR.search(host_log.text), host_log.text[-4000:])


if __name__ == "__main__":
    _play.main()
