"""Shared by the scenarios that drive the real window from outside, as a player's hands do: the game runs on a virtual
screen of its own, key and pointer events reach it through the X server (xdotool), the pointer is captured by the game
as it is in play, and what the window shows is read from screenshots of the screen (xwd). Nothing inside the program
queues these events or knows where a widget is. The game's state is read from the reports that a script of report
steps alone logs a few times a second; that script sends no input."""

import json
import math
import os
import pathlib
import re
import shutil
import signal
import struct
import subprocess
import threading
import time
import zlib

import _play
import _scripted

# Seconds between two state reports, and how long the reports go on.
REPORT_EVERY = 0.25
REPORT_FOR = 240
# What the log says once the game's first scene is up: the home or lobby scene open, or a character in its map.
OPENED = ("' is open", "entered map", "Report '")
LOOKING = re.compile(r"looking \((?P<fx>-?[\d.]+), (?P<fy>-?[\d.]+), (?P<fz>-?[\d.]+)\)")
# Where the screenshots that a scenario took are kept for a person to look at (the CI run keeps its folder).
SHOTS = pathlib.Path(os.environ.get("DRAVEL_SCREENSHOTS") or os.environ.get("DRAVEL_SCREENSHOT_DIR")
                     or _play.SOURCE_DIR / "build/screens")


class RealWindow(_scripted.ScriptedPlay):
    """One game in a real window on a virtual screen of its own, driven by X events."""

    SIZE = (1280, 720)
    # Seconds the game is left to itself once its window shows, before a hand acts: the first seconds, while it
    # still loads its art, may bring frames too slow for a tap to span two. A scenario whose steps each wait for what
    # the game shows, and try a tap again, sets none.
    SETTLE = 15
    # How long the state reports go on, in seconds of play.
    REPORT_FOR = REPORT_FOR

    def setUp(self):
        super().setUp()
        missing = [tool for tool in ("Xvfb", "xdotool", "xwd") if not shutil.which(tool)]
        if missing:
            self.fail(f"{', '.join(missing)} missing: ./play and ./test install tools/packages.txt")
        self.logs = []
        self.display = None

    def town(self, arrival, monsters=False, spots=None):
        """A copy of the game's content in which a new character arrives at `arrival` (x, z), with no zombie unless
        `monsters`; `spots` maps a spawn area's name to the (x, z) where all it spawns lies, at once."""
        content = _play.content_copy(self.folder)
        town = content / "data/maps/abandoned_town.json"
        map_info = json.loads(town.read_text())
        map_info["spawnPoints"] = [{"x": arrival[0], "y": 0, "z": arrival[1]}]
        town.write_text(json.dumps(map_info))
        world_file = content / "scenes/test_town_world.json"
        world = json.loads(world_file.read_text())
        kept = []
        for thing in world["objects"]:
            kinds = [component.get("$type") for component in thing.get("components", [])]
            if "Korvane.MonsterSpawnArea" in kinds and not monsters:
                continue
            if spots and thing["name"] in spots:
                thing["position"][0], thing["position"][2] = spots[thing["name"]]
                thing["components"][0].update(type="Radius", randomRadius=0)
            kept.append(thing)
        world["objects"] = kept
        world_file.write_text(json.dumps(world))
        return content

    def start_screen(self, size):
        """Starts a virtual screen on a free display number, reached by local clients alone."""
        self.display = self.virtual_screen(size).display

    def start_game(self, *options, size=None, offline=True, character=None, setup=()):
        """Starts the game on its own screen with these options and waits for its window to show and take the
        keyboard, the pointer in its middle. `setup` holds script lines that no hand could do, run before the
        reports (a game master's "say /warp_character ..."). Returns the process; its log lines gather in
        self.logs."""
        size = size or self.SIZE
        self.start_screen(size)
        script = self.folder / "reports.txt"
        steps = int(self.REPORT_FOR / REPORT_EVERY)
        script.write_text("".join(f"{line}\n" for line in setup) +
                          "".join(f"{(i + 1) * REPORT_EVERY:.2f} report r{i + 1}\n" for i in range(steps)))
        args = [*options]
        if offline:
            args = ["--offline", *args, "--character", character or self.CHARACTER]
        env = self.window_environment(SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11", DISPLAY=self.display)
        command = [str(_play.BINARY), *self.in_daylight(args), "--data-dir", str(self.data_dir), "--input-script", str(script)]
        self.game = subprocess.Popen(command, cwd=self.folder, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                     start_new_session=True)
        reader = threading.Thread(target=lambda: self.logs.extend(iter(self.game.stderr.readline, "")), daemon=True)
        reader.start()
        self.addCleanup(_stop, self.game, reader)
        self._size = size
        self.window = self.wait_window()
        shown = time.monotonic()
        # The window fills the screen, as a player's would at this size.
        self.xdotool("windowmove", "--sync", self.window, "0", "0")
        self.xdotool("windowsize", "--sync", self.window, str(size[0]), str(size[1]))
        self.xdotool("windowfocus", "--sync", self.window)
        self.pointer_to(size[0] // 2, size[1] // 2)
        self.wait_opened()
        time.sleep(max(0.0, shown + self.SETTLE - time.monotonic()))
        return self.game

    def wait_opened(self, seconds=15):
        """Waits until the game has opened its first scene or entered its map, as a player waits for the loading
        screen to go; after `seconds` the test goes on and finds out by what it sees."""
        end = time.monotonic() + seconds
        while time.monotonic() < end and not any(mark in self.log() for mark in OPENED):
            self.assertIsNone(self.game.poll(), "the game ended: " + self.log()[-3000:])
            time.sleep(0.1)

    def wait_window(self, seconds=60):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.assertIsNone(self.game.poll(), "the game ended before its window showed: " + self.log()[-3000:])
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Dravel$"], env=self.x_env(),
                                   capture_output=True, text=True)
            if found.stdout.split():
                return found.stdout.split()[0]
            time.sleep(0.2)
        self.fail("no window showed in a minute: " + self.log()[-3000:])

    def x_env(self):
        return dict(os.environ, DISPLAY=self.display)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.x_env(), check=True, capture_output=True, text=True,
                              timeout=30).stdout

    def pointer_to(self, x, y):
        """Moves the pointer to (x, y) pixels of the screen and waits until it is there. Where it already stands
        nothing moves: xdotool's wait for a move would then only end when it gives up, seconds later."""
        where = dict(line.split("=", 1) for line in self.xdotool("getmouselocation", "--shell").split())
        if (int(where["X"]), int(where["Y"])) != (x, y):
            self.xdotool("mousemove", "--sync", str(x), str(y))

    # What a player's hands do. Key names are X key names ("e", "Escape", "space", "w").
    def tap(self, key, hold=0.1):
        self.xdotool("keydown", key)
        time.sleep(hold)
        self.xdotool("keyup", key)

    def hold(self, key, seconds):
        self.tap(key, seconds)

    def move_to(self, x, y):
        """Moves the pointer to (x, y) pixels of the screen, or parts of it where given below 1."""
        self.pointer_to(*(self.pixel(v, s) for v, s in zip((x, y), self.screen_size())))

    def move_by(self, dx, dy):
        self.xdotool("mousemove_relative", "--", str(dx), str(dy))

    def click(self, x=None, y=None, button=1):
        if x is not None:
            self.move_to(x, y)
            time.sleep(0.15)
        self.xdotool("mousedown", str(button))
        time.sleep(0.1)
        self.xdotool("mouseup", str(button))

    def screen_size(self):
        return getattr(self, "_size", self.SIZE)

    def at(self, point):
        """Where a point of the 1280 x 720 layout lies on this screen, which keeps its shape at another size."""
        scale = self.screen_size()[0] / 1280
        return int(round(point[0] * scale)), int(round(point[1] * scale))

    def press(self, point, pause=1.0):
        """Clicks a point of the 1280 x 720 layout (at()) and gives the game `pause` seconds to answer."""
        self.click(*self.at(point))
        time.sleep(pause)

    def met(self, widget, count=1, seconds=60):
        """Waits until the game's input script has seen that widget shown and reachable (an "await" line of its
        `setup`), the count-th time."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.log().count(f"The input script's wait for '{widget}' is met") >= count:
                return
            self.assertIsNone(self.game.poll(), "the game ended: " + self.log()[-3000:])
            time.sleep(0.2)
        self.fail(f"'{widget}' did not show in {seconds} s: " + self.log()[-3000:])

    def assert_no_error_logged(self):
        self.assertEqual(re.findall(r"^[\d:.]+ error .*$", self.log(), re.M), [])

    @staticmethod
    def pixel(value, extent):
        return int(round(value * extent)) if isinstance(value, float) and value <= 1.0 else int(value)

    # What the game tells.
    def log(self):
        return "".join(self.logs)

    def reports(self):
        """Every state report so far; each also has `looking`, the camera's forward direction."""
        log = self.log()
        reports = []
        for match in _scripted.REPORT.finditer(log):
            report = _scripted.Report(match)
            looking = LOOKING.search(log, match.end(), log.find("\n", match.end()))
            report["looking"] = tuple(float(v) for v in looking.groups()) if looking else (0.0, 0.0, 0.0)
            reports.append(report)
        return reports

    def report(self, seconds=20):
        """The first state report logged after this call."""
        seen = len(self.reports())
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            reports = self.reports()
            if len(reports) > seen:
                return reports[seen]
            self.assertIsNone(self.game.poll(), "the game ended: " + self.log()[-3000:])
            time.sleep(0.05)
        self.fail("no state report in %d s: %s" % (seconds, self.log()[-3000:]))

    def wait_for_play(self, seconds=60):
        """Waits until a character plays (the first report) and returns its report."""
        end = time.monotonic() + seconds
        while time.monotonic() < end and not self.reports():
            self.assertIsNone(self.game.poll(), "the game ended: " + self.log()[-3000:])
            time.sleep(0.1)
        self.assertTrue(self.reports(), "no character played in %d s: %s" % (seconds, self.log()[-3000:]))
        return self.report()

    def wait_until(self, test, seconds=20, what="the awaited state"):
        """Reports until `test(report)` holds; returns that report."""
        end = time.monotonic() + seconds
        last = None
        while time.monotonic() < end:
            last = self.report()
            if test(last):
                return last
        self.fail(f"{what} did not come in {seconds} s; the last report: {last}")

    def aim_at(self, point, tolerance=2.0, seconds=30):
        """Turns the view with the mouse, as a hand would, until the camera looks at `point` (x, y, z) within
        `tolerance` degrees. Returns the last report."""
        return self.turn(lambda now: _angles_to(now, point), tolerance, seconds, f"onto {point}")

    def turn(self, errors, tolerance, seconds, what):
        """Moves the mouse until `errors(report)`, the (yaw, pitch) in degrees still to turn (pitch None to keep
        it), are within `tolerance`; the first move finds how far a pixel turns the view."""
        end = time.monotonic() + seconds
        per_pixel = getattr(self, "_per_pixel", None)
        now = None
        while time.monotonic() < end:
            now = self.report()
            yaw_error, pitch_error = errors(now)
            if abs(yaw_error) <= tolerance and (pitch_error is None or abs(pitch_error) <= tolerance):
                return now
            if per_pixel is None:
                self.move_by(40, 0)
                time.sleep(0.3)
                turned = self.report()
                per_pixel = ((_yaw(turned["looking"]) - _yaw(now["looking"]) + 180) % 360 - 180) / 40 or -0.3
                self._per_pixel = per_pixel
                continue
            dx = max(-400, min(400, yaw_error / per_pixel))
            dy = 0 if pitch_error is None else max(-200, min(200, -pitch_error / abs(per_pixel)))
            self.move_by(int(round(dx)), int(round(dy)))
            time.sleep(0.3)
        self.fail(f"the view did not turn {what} in {seconds} s; the last report: {now}")

    def talk_to(self, point, dialog, tries=3):
        """Turns the view onto a person of the world at `point` (x, y, z) and presses E until their `dialog` opens:
        a press that lands before the view has settled on them, on a busy machine, is a player's press too early and
        is tried again. A walk that a slow machine let run on against them is stepped back from first, as a player
        who stands pressed against someone does. Returns the report that shows the dialog."""
        last = None
        for _ in range(tries):
            now = self.report()
            if math.hypot(now["x"] - point[0], now["z"] - point[2]) < 1.2:
                self.hold("s", 0.3)
            self.aim_at(point)
            self.hold("e", 0.2)
            end = time.monotonic() + 7
            while time.monotonic() < end:
                last = self.report()
                if last["dialog"] == dialog:
                    return last
        self.fail(f"{dialog} did not open after {tries} presses of E; the last report: {last}")

    def walk_to(self, point, within=1.5, seconds=60):
        """Turns the view along the way from the character to `point` (x, z) and walks there with W held in short
        steps until the character is `within` metres of it; returns the last report."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            now = self.report()
            away = math.hypot(now["x"] - point[0], now["z"] - point[1])
            if away <= within:
                return now
            way = math.degrees(math.atan2(point[1] - now["z"], point[0] - now["x"]))
            self.turn(lambda r: ((way - _yaw(r["looking"]) + 180) % 360 - 180, None), 5.0, 30, f"to {point}")
            # About 4 m a second on foot: short steps near the end, so that a small `within` is not walked past.
            self.hold("w", min(1.0, max(0.1, away / 5)))
        self.fail(f"the character did not come within {within} m of {point} in {seconds} s")

    def words_shown(self, name, box, seconds=60):
        """The pixels of `box` (as region() takes it) in screenshot `name`, once the words of that part of the screen
        show there as bright pixels: a slow start shows the loading screen for a while first."""
        end = time.monotonic() + seconds
        while True:
            words = region(self.screenshot(name)[2], box, self.screen_size())
            # Words fill some 0.6 % of such a part at 1280 x 720 and more at smaller sizes; a loading screen none.
            if sum(min(p) > 150 for p in words) > len(words) // 200 or time.monotonic() > end:
                return words
            time.sleep(1)

    def screenshot(self, name):
        """Takes the screen as a player sees it, saves it as `name`.png in the test's folder and under SHOTS, and
        returns (width, height, rows of RGB bytes)."""
        grabbed = subprocess.run(["xwd", "-root", "-silent", "-display", self.display], capture_output=True,
                                 check=True, timeout=30).stdout
        width, height, rgb = _from_xwd(grabbed)
        path = self.folder / f"{name}.png"
        path.write_bytes(_png(width, height, rgb))
        SHOTS.mkdir(parents=True, exist_ok=True)
        shutil.copy(path, SHOTS / path.name)
        rows = [rgb[y * width * 3:(y + 1) * width * 3] for y in range(height)]
        return width, height, rows

    def quit_game(self, seconds=60):
        """Asks the game to quit, as closing the window does, and checks that it ended well with no error logged."""
        self.game.send_signal(signal.SIGTERM)
        try:
            self.game.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.fail("the game did not quit: " + self.log()[-3000:])
        time.sleep(0.2)
        log = self.log()
        self.assertEqual(self.game.returncode, 0, log[-3000:])
        errors = [line for line in log.splitlines() if _scripted.LOGGED_ERROR.match(line)]
        self.assertEqual(errors, [], "errors logged:\n" + "\n".join(errors))


def region(rows, box, screen):
    """The pixels of `box` (left, top, right, bottom as parts of the screen) as a list of (r, g, b)."""
    width, height = screen
    left, top, right, bottom = (int(v * s) for v, s in zip(box, (width, height, width, height)))
    pixels = []
    for row in rows[top:bottom]:
        pixels.extend(tuple(row[x * 3:x * 3 + 3]) for x in range(left, right))
    return pixels


def _yaw(direction):
    return math.degrees(math.atan2(direction[2], direction[0]))


def _angles_to(report, point):
    """(yaw, pitch) in degrees by which the camera of `report` must turn to look at `point`."""
    dx, dy, dz = (p - c for p, c in zip(point, (report["cx"], report["cy"], report["cz"])))
    yaw = (math.degrees(math.atan2(dz, dx)) - _yaw(report["looking"]) + 180) % 360 - 180
    pitch = math.degrees(math.atan2(dy, math.hypot(dx, dz))) - math.degrees(math.asin(max(-1, min(1, report["looking"][1]))))
    return yaw, pitch


def _from_xwd(data):
    """(width, height, RGB bytes) of a 24-bit true-colour X window dump, as Xvfb's screen gives it."""
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height, byte_order, bits_per_pixel, bytes_per_line, ncolors = (
        fields[0], fields[4], fields[5], fields[7], fields[11], fields[12], fields[19])
    masks = fields[14:17]
    assert bits_per_pixel == 32 and masks == (0xFF0000, 0xFF00, 0xFF), "a 24-bit screen in 32-bit pixels is read"
    pixels = data[header_size + 12 * ncolors:]
    packed = b"".join(pixels[y * bytes_per_line:y * bytes_per_line + width * 4] for y in range(height))
    red, green, blue = (2, 1, 0) if byte_order == 0 else (1, 2, 3)
    rgb = bytearray(width * height * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = packed[red::4], packed[green::4], packed[blue::4]
    return width, height, bytes(rgb)


def _png(width, height, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    stride = width * 3
    raw = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def _stop(process, reader=None):
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    process.wait()
    if reader:
        reader.join(5)
        process.stderr.close()
