"""Shared by the scenario tests: start dravel as a real process, each in a data folder of its own."""

import json
import os
import pathlib
import select
import shutil
import signal
import subprocess
import tempfile
import unittest

BINARY = pathlib.Path(os.environ.get("DRAVEL_BINARY", "build/release/dravel"))
SOURCE_DIR = pathlib.Path(os.environ.get("DRAVEL_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
# The size of a virtual screen, unless a scenario asks for another.
SCREEN_SIZE = (1280, 720)


class VirtualScreen:
    """An X server of a test's own on a free display number, reached by local clients alone, up until stop(). The game
    is started on it directly, not under a wrapper, so that the exit code a test reads is the game's own."""

    def __init__(self, size=SCREEN_SIZE, seconds=60):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{size[0]}x{size[1]}x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(write,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write)
        with os.fdopen(read) as pipe:
            # The server writes its display number once it listens; a loaded machine may take a while.
            number = pipe.readline().strip() if select.select([pipe], [], [], seconds)[0] else ""
        if not number:
            self.stop()
            raise RuntimeError(f"the virtual screen did not start in {seconds} s")
        self.display = f":{number}"

    def stop(self):
        """Ends the server, by SIGTERM so that it removes its lock file and socket, at last by SIGKILL."""
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(self.process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        self.process.wait()


class WindowEnvironment(dict):
    """The environment of a run that opens a window (Scenario.window_environment())."""


class Scenario(unittest.TestCase):
    """A test case whose processes write only below its own temporary folder."""

    # Whether a window's game stands at noon (in_daylight()); a scenario that watches the game's clock run keeps it
    # running.
    DAYLIGHT = True

    def setUp(self):
        self._folder = tempfile.TemporaryDirectory(prefix="dravel-play-")
        self.folder = pathlib.Path(self._folder.name)
        self.data_dir = self.folder / "data"
        self.addCleanup(self._folder.cleanup)

    def pick_by_hand(self, data_dir=None):
        """Switches the automatic pick-up off in the data folder's preferences (the game's, or `data_dir`), for a
        scenario that picks up by hand."""
        data_dir = data_dir or self.data_dir
        data_dir.mkdir(parents=True, exist_ok=True)
        path = data_dir / "preferences.json"
        stored = json.loads(path.read_text()) if path.exists() else {}
        stored["UI_AUTO_PICK_ENABLE"] = 0
        path.write_text(json.dumps(stored))

    def environment(self, **extra):
        env = dict(os.environ)
        env["XDG_DATA_HOME"] = str(self.folder / "xdg")
        env.update(extra)
        return env

    def in_daylight(self, args):
        """`args` with a content folder whose day stands at noon. The game's day follows the machine's clock, a whole
        day in fifteen minutes, and what a window's scenario looks at must not depend on when it runs: the content
        given is pinned (a copy, never the source), or a copy of the game's content is added."""
        args = list(args)
        if not self.DAYLIGHT:
            return args
        if "--content" in args:
            at = args.index("--content") + 1
            content = pathlib.Path(args[at])
            if content.resolve() == (SOURCE_DIR / "content").resolve():
                content = content_copy(self.folder)
                args[at] = str(content)
        else:
            content = content_copy(self.folder)
            args += ["--content", str(content)]
        at_noon(content)
        return args

    def window_environment(self, **extra):
        """As environment(), for a run that opens a window: the graphics driver keeps allocations of its own until
        the process ends, which a leak check would blame on the game. run_dravel() and start_dravel() show such a
        run at noon (in_daylight())."""
        env = WindowEnvironment(self.environment(**extra))
        env["ASAN_OPTIONS"] = ":".join(part for part in (env.get("ASAN_OPTIONS", ""), "detect_leaks=0") if part)
        return env

    def virtual_screen(self, size=SCREEN_SIZE):
        """Starts a virtual screen that stops when the test ends (or before, by its stop()) and returns it."""
        screen = VirtualScreen(size)
        self.addCleanup(screen.stop)
        return screen

    def on_virtual_screen(self, env, size=SCREEN_SIZE):
        """Makes a window's run, of environment `env`, open its window on a virtual screen of its own where the
        machine has no display, as a player's desktop would give it; returns that screen (None on a display)."""
        if os.environ.get("DISPLAY") or not shutil.which("Xvfb"):
            return None
        screen = self.virtual_screen(size)
        env["DISPLAY"] = screen.display
        env["SDL_VIDEODRIVER"] = "x11"
        return screen

    def run_dravel(self, *args, timeout=60, cwd=None, env=None):
        """Runs dravel to its end and returns the completed process (text output); a run past its time fails the
        test with the end of what it had logged."""
        if isinstance(env, WindowEnvironment):
            args = self.in_daylight(args)
        try:
            return subprocess.run(
                [str(BINARY), *args],
                cwd=cwd or self.folder,
                env=env or self.environment(),
                stdin=subprocess.DEVNULL,
                capture_output=True,
                text=True,
                timeout=timeout,
            )
        except subprocess.TimeoutExpired as late:
            log = late.stderr.decode(errors="replace") if isinstance(late.stderr, bytes) else late.stderr or ""
            self.fail(f"dravel {' '.join(args)} did not end in {timeout} s; the log's end:\n{log[-4000:]}")

    def start_dravel(self, *args, cwd=None, env=None):
        """Starts dravel and returns the running process; the test ends it."""
        if isinstance(env, WindowEnvironment):
            args = self.in_daylight(args)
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


def network_setting(port):
    """A network setting whose LAN games are hosted and joined on `port` of 127.0.0.1. The host listens on the
    loopback alone and tells nobody of its game, so a guest joins it by address: nothing of a scenario's game leaves
    the machine."""
    return {"$type": "Korvane.NetworkSetting", "networkAddress": "127.0.0.1", "networkPort": port,
            "maxConnections": 4, "bindAddress": "127.0.0.1", "announceOnLan": False}


def content_copy(folder):
    """A copy of the game's content in `folder` (made once; later calls return it)."""
    content = folder / "content"
    if not content.exists():
        shutil.copytree(SOURCE_DIR / "content", content)
    return content


def at_noon(content):
    """Makes the day of `content` (a copy) stand at noon: a day so long that no scenario sees the sun move."""
    (content / "settings/test_daylight.json").write_text(json.dumps(
        {"$type": "Korvane.DefaultDayNightTimeUpdater", "secondsToOneDay": 1e9, "startHourOfDay": 12}))
    _set_instance_field(content, "dayNightTimeUpdater", "settings/test_daylight.json")


def _set_instance_field(content, field, value):
    init_file = content / "scenes/init.json"
    init = json.loads(init_file.read_text())
    for thing in init["objects"]:
        for component in thing.get("components", []):
            if component["$type"] == "Korvane.GameInstance":
                component[field] = value
    init_file.write_text(json.dumps(init, indent=2))


def content_hosting_on(folder, port):
    """A copy of the game's content in `folder` whose LAN games are hosted and joined on `port` as network_setting()
    has it: its guests join by address."""
    content = content_copy(folder)
    (content / "settings/test_network.json").write_text(json.dumps(network_setting(port)))
    _set_instance_field(content, "networkSetting", "settings/test_network.json")
    return content


def _end(process):
    if process.poll() is None:
        process.kill()
    process.communicate()


def main():
    unittest.main(verbosity=2)
