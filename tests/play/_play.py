"""Shared by the scenario tests: start dravel as a real process, each in a data folder of its own."""

import os
import pathlib
import subprocess
import tempfile
import unittest

BINARY = pathlib.Path(os.environ.get("DRAVEL_BINARY", "build/release/dravel"))
SOURCE_DIR = pathlib.Path(os.environ.get("DRAVEL_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))


class Scenario(unittest.TestCase):
    """A test case whose processes write only below its own temporary folder."""

    def setUp(self):
        self._folder = tempfile.TemporaryDirectory(prefix="dravel-play-")
        self.folder = pathlib.Path(self._folder.name)
        self.data_dir = self.folder / "data"
        self.addCleanup(self._folder.cleanup)

    def environment(self, **extra):
        env = dict(os.environ)
        env["XDG_DATA_HOME"] = str(self.folder / "xdg")
        env.update(extra)
        return env

    def window_environment(self, **extra):
        """As environment(), for a run that opens a window: the graphics driver keeps allocations of its own until
        the process ends, which a leak check would blame on the game."""
        env = self.environment(**extra)
        env["ASAN_OPTIONS"] = ":".join(part for part in (env.get("ASAN_OPTIONS", ""), "detect_leaks=0") if part)
        return env

    def run_dravel(self, *args, timeout=60, cwd=None, env=None):
        """Runs dravel to its end and returns the completed process (text output)."""
        return subprocess.run(
            [str(BINARY), *args],
            cwd=cwd or self.folder,
            env=env or self.environment(),
            stdin=subprocess.DEVNULL,
            capture_output=True,
            text=True,
            timeout=timeout,
        )

    def start_dravel(self, *args, cwd=None, env=None):
        """Starts dravel and returns the running process; the test ends it."""
        process = subprocess.Popen(
            [str(BINARY), *args],
            cwd=cwd or self.folder,
            env=env or self.environment(),
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            text=True,
        )
        self.addCleanup(_end, process)
        return process


def _end(process):
    if process.poll() is None:
        process.kill()
    process.communicate()


def main():
    unittest.main(verbosity=2)
