"""The small 2D game between two processes on loopback: a headless LAN host and a guest in a window, each with a
wanderer on the fenced yard. The host waits in its lobby for the guest; the guest walks up and then right by its keys and quits; the host saw its wanderer
stop where the guest's own report put it, on the x-y plane."""

import json
import re
import signal
import subprocess
import threading
import time

import _play
import _scripted

PORT = 7786  # content/settings/two_d_network.json
HOST_WAITING = re.compile(r"Waiting in the lobby for 1 guests")
HOST_ENTERED = re.compile(r"Character 'Keeper' entered map 'two_d_yard' at")
GUEST_ENTERED = re.compile(r"Character 'Rover' entered map 'two_d_yard' at")
GUEST_LEFT = re.compile(r"Character 'Rover' left at \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)")

# Both wanderers come in on the yard's one start point; the guest steps up off the host's first.
SCRIPT = """\
1.0 report start
1.2 key-down w
2.2 key-up w
2.2 key-down d
3.6 key-up d
4.8 report stopped
5.0 screenshot two_d.png
5.4 quit
"""


def content_on_loopback(folder):
    """A copy of the game's content in `folder` whose small 2D game is hosted on its own port of 127.0.0.1 alone,
    announced to nobody."""
    content = _play.content_copy(folder)
    (content / "settings/two_d_network.json").write_text(json.dumps(_play.network_setting(PORT)))
    return content


class HostLog:
    """Reads a running host's log on a thread of its own, so that its pipe never fills while the guest plays."""

    def __init__(self, process):
        self.text = ""
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self._read, args=(process,), daemon=True)
        self._thread.start()

    def _read(self, process):
        for line in process.stderr:
            with self._lock:
                self.text += line

    def wait_for(self, pattern, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            with self._lock:
                found = pattern.search(self.text)
                if found:
                    return found
            time.sleep(0.1)
        raise AssertionError(f"no '{pattern.pattern}' in the host's log within {seconds} s:\n{self.text[-4000:]}")


class TwoDPlay(_play.Scenario):
    def test_the_guests_wanderer_walks_and_the_host_sees_it_stop_at_the_same_place(self):
        content = str(content_on_loopback(self.folder))
        host = self.start_dravel("--headless", "--host", "--guests", "1", "--scene", "two_d_game", "--character",
                                 "Keeper", "--content", content, "--data-dir", str(self.folder / "host"))
        host_log = HostLog(host)
        host_log.wait_for(HOST_WAITING, 60)

        script = self.folder / "guest.txt"
        script.write_text(SCRIPT)
        env = self.window_environment(SDL_AUDIODRIVER="dummy")
        command = [str(_play.BINARY), "--join", "127.0.0.1", "--scene", "two_d_game", "--character", "Rover",
                   "--content", content, "--data-dir", str(self.folder / "guest"), "--input-script", str(script)]
        self.on_virtual_screen(env)
        guest = subprocess.run(command, cwd=self.folder, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                               text=True, timeout=180)
        log = guest.stderr
        self.assertEqual(guest.returncode, 0, log[-4000:])
        self.assertIn("The input script quits the game", log, log[-4000:])
        self.assertIsNone(_scripted.LOGGED_ERROR.search(log), log[-4000:])
        reports = {match["label"]: _scripted.Report(match) for match in _scripted.REPORT.finditer(log)}
        start, stopped = reports["start"], reports["stopped"]

        # The keys moved the wanderer right and then up, on the plane of the yard.
        self.assertGreater(stopped["y"] - start["y"], 1.5, (start, stopped))
        self.assertGreater(stopped["x"] - start["x"], 2.5, (start, stopped))
        self.assertEqual(stopped["z"], 0.0)

        host_log.wait_for(GUEST_ENTERED, 5)
        host_log.wait_for(HOST_ENTERED, 5)
        left = [float(n) for n in host_log.wait_for(GUEST_LEFT, 20).groups()]
        for axis, (guest_at, host_at) in enumerate(zip(stopped.position, left)):
            self.assertAlmostEqual(guest_at, host_at, delta=0.15, msg=f"axis {axis}: guest {stopped.position}, "
                                                                       f"host {left}")

        _scripted.ScriptedPlay.assert_picture(self, self.folder / "two_d.png", least_colours=8)
        self.assertIsNone(host.poll(), "the host ended with its guest:\n" + host_log.text[-4000:])
        host.send_signal(signal.SIGINT)
        host.wait(timeout=30)
        self.assertEqual(host.returncode, 0, host_log.text[-4000:])
        self.assertIsNone(_scripted.LOGGED_ERROR.search(host_log.text), host_log.text[-4000:])


if __name__ == "__main__":
    _play.main()
