"""Shared by the scenarios that play several windows at once (a LAN host and its guests): each window plays its own
input script into its own data folder, and its log lines are read while it runs."""

import os
import pathlib
import shutil
import signal
import subprocess
import threading
import time

import _play
import _scripted

# The seconds a window that ends by its script is given to end.
WINDOW_SECONDS = 180


class WindowedPeers(_scripted.ScriptedPlay):
    """Scripted windows played side by side, each with its own log lines and data folder."""

    def start_window(self, name, script, options, display, data=None):
        path = self.folder / f"{name}.txt"
        path.write_text(script)
        env = self.window_environment(SDL_AUDIODRIVER="dummy")
        command = [str(_play.BINARY), *self.in_daylight(options), "--data-dir", str(self.folder / f"{data or name}-data"), "--input-script",
                   str(path)]
        if display:
            env["DISPLAY"] = display
            env["SDL_VIDEODRIVER"] = "x11"
        else:
            self.on_virtual_screen(env)
        process = subprocess.Popen(command, cwd=self.folder, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                   start_new_session=True)
        lines = []
        self.logs[name] = lines
        reader = threading.Thread(target=lambda: lines.extend(iter(process.stderr.readline, "")), daemon=True)
        reader.start()
        process.reader = reader
        self.addCleanup(self.end_window, process, reader)
        return process, lines

    def made_report(self, name, script, options, display, data):
        """Plays a script that ends in the MADE steps to its quit and returns where the character was made."""
        process, lines = self.start_window(name, script, options, display, data)
        self.wait_window(process, lines, name)
        log = "".join(lines)
        with self.explained(log):
            self.assertEqual(process.returncode, 0, self.failure_text(log))
            self.assert_no_logged_error(log, name)
            made = self.reports(lines).get("made")
            self.assertIsNotNone(made, self.failure_text(log))
        return made

    def wait_window(self, process, lines, name, seconds=WINDOW_SECONDS):
        """Waits for the window to end; one that has not ended in time fails the test with its log's end (ended, so
        that the log is whole, and kept with the screenshots)."""
        try:
            process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.kill_window(process)
            process.reader.join(5)
            self.fail(f"{name} did not end in {seconds} s; " + self.failure_text("".join(lines)))

    def close_window(self, process, lines, name, seconds=60):
        """Once the other side is done with it: closes a window that its script keeps open a while longer for a slow
        peer, as a player closes it (it quits), and waits for it to end."""
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
        self.wait_window(process, lines, name, seconds)

    @staticmethod
    def end_window(process, reader):
        if process.poll() is None:
            WindowedPeers.kill_window(process)
        process.wait()
        reader.join(5)

    @staticmethod
    def kill_window(process):
        """Kills the game of a window at once, with whatever it started."""
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()

    @staticmethod
    def reports(lines):
        return {match["label"]: _scripted.Report(match) for match in _scripted.REPORT.finditer("".join(lines))}

    @staticmethod
    def wait_for(lines, text, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if any(text in line for line in lines):
                return True
            time.sleep(0.25)
        return False

    @staticmethod
    def failure_text(log, tail=3000):
        """The log's error lines in full, then its last part: a failed run names what went wrong, however early."""
        errors = [line for line in log.splitlines() if _scripted.LOGGED_ERROR.match(line)]
        return "errors logged:\n" + "\n".join(errors) + "\n... the log's end:\n" + log[-tail:]

    def assert_no_logged_error(self, log, who):
        errors = [line for line in log.splitlines() if _scripted.LOGGED_ERROR.match(line)]
        self.assertEqual(errors, [], f"{who} logged {len(errors)} error(s):\n" + "\n".join(errors))

    def keep_shots(self):
        shots = os.environ.get("DRAVEL_SCREENSHOTS", "")
        if shots:
            pathlib.Path(shots).mkdir(parents=True, exist_ok=True)
            for shot in self.folder.glob("*.png"):
                shutil.copy(shot, pathlib.Path(shots) / shot.name)
            for name, lines in self.logs.items():
                (pathlib.Path(shots) / f"{name}.log").write_text("".join(lines))

