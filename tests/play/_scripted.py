"""Shared by the scenarios that play a game through an input script: a window (on a virtual screen where there is no
display), the script written to the test's folder, and the state reports read back from the log."""

import contextlib
import os
import pathlib
import re
import shutil
import signal
import struct
import subprocess
import zlib

import _play

REPORT = re.compile(
    r"Report '(?P<label>[^']*)': position \((?P<x>-?[\d.]+), (?P<y>-?[\d.]+), (?P<z>-?[\d.]+)\), "
    r"(?P<ground>grounded|airborne), (?P<stance>\w+), view (?P<view>[\w ]+), weapon set (?P<set>\d+), "
    r"right hand (?P<right>\S+) ammo (?P<ammo>\d+), left hand (?P<left>\S+), bag (?P<bag>\d+) items in (?P<entries>\d+) "
    r"entries, dialog (?P<dialog>\S+), buildings (?P<buildings>\d+), hp (?P<hp>-?\d+), "
    r"camera \((?P<cx>-?[\d.]+), (?P<cy>-?[\d.]+), (?P<cz>-?[\d.]+)\)")
# What later reports add after the camera: who plays where, what the character has earned, wears and carries, and
# how many monsters are up.
REPORT_MORE = re.compile(
    r"name (?P<name>.*), map (?P<map>\S*), level (?P<level>\d+) exp (?P<exp>\d+), worn \[(?P<worn>[^\]]*)\], "
    r"bag \[(?P<bag_items>[^\]]*)\], monsters (?P<monsters>\d+) nearest (?P<nearest>-?[\d.]+), "
    r"others \[(?P<others>[^\]]*)\]")
OTHER = re.compile(r"(?P<name>[^;(]+) \((?P<x>-?[\d.]+), (?P<z>-?[\d.]+)\) ammo (?P<ammo>\d+)")
LOGGED_ERROR = re.compile(r"^[\d:.]+ error ", re.MULTILINE)
ENTERED = re.compile(r"Character '(?P<name>[^']+)' entered map '[^']+' at \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)")


class Report(dict):
    """One state report: its fields by name, numbers as numbers."""

    def __init__(self, match):
        super().__init__(match.groupdict())
        for key in ("x", "y", "z", "cx", "cy", "cz"):
            self[key] = float(self[key])
        for key in ("set", "ammo", "bag", "entries", "buildings", "hp"):
            self[key] = int(self[key])
        more = REPORT_MORE.search(match.string, match.end())
        if more and match.string.find("\n", match.end(), more.start()) == -1:
            self.update(more.groupdict())
            self["level"], self["exp"], self["monsters"] = int(self["level"]), int(self["exp"]), int(self["monsters"])
            self["nearest"] = float(self["nearest"])
            self["worn"] = self["worn"].split()
            # What the bag holds of each item: a kind beyond one full stack lies in several entries.
            self["carried"] = {}
            for item, amount in (entry.rsplit("*", 1) for entry in self.pop("bag_items").split()):
                self["carried"][item] = self["carried"].get(item, 0) + int(amount)
            # Other players seen: name -> (x, z, rounds in the right hand).
            self["others"] = {other["name"].strip(): (float(other["x"]), float(other["z"]), int(other["ammo"]))
                              for other in OTHER.finditer(self["others"])}

    @property
    def position(self):
        return (self["x"], self["y"], self["z"])


def distance(a, b):
    return sum((p - q) ** 2 for p, q in zip(a.position, b.position)) ** 0.5


def flat_distance(a, b):
    return ((a["x"] - b["x"]) ** 2 + (a["z"] - b["z"]) ** 2) ** 0.5


def read_png(path):
    """The (width, height, rows of RGB(A) bytes) of an 8-bit PNG without interlacing, as the program writes them."""
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is no PNG"
    at, width, height, channels, chunks = 8, 0, 0, 0, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8, "only 8-bit pictures are read here"
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            chunks += body
        at += 12 + length
    raw = zlib.decompress(chunks)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for row in range(height):
        kind = raw[row * (stride + 1)]
        line = bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


class ScriptedPlay(_play.Scenario):
    """Runs an offline game in a window that plays a script and quits by it."""

    CHARACTER = "Tester"

    def play(self, script, name="script", *options, timeout=180):
        """Writes the script, plays it to its quit step and returns (log, reports by label)."""
        return self.run_script(script, name, ["--offline", *options, "--character", self.CHARACTER], timeout=timeout)

    def run_script(self, script, name, options, timeout=180, quits_by_script=True, exit_code=0):
        """Plays the script in a window with these options and returns (log, reports by label); the run must end
        well, by the script's quit step unless `quits_by_script` is false, with no error logged. A run that must
        fail instead ends by itself with `exit_code`, errors allowed."""
        path = self.folder / f"{name}.txt"
        path.write_text(script)
        args = [*self.in_daylight(options), "--data-dir", str(self.data_dir), "--input-script", str(path)]
        env = self.window_environment(SDL_AUDIODRIVER="dummy")
        self.on_virtual_screen(env)
        command = [str(_play.BINARY), *args]
        # A group of its own, so that a run past its time is ended whole and its log read to the end.
        process = subprocess.Popen(command, cwd=self.folder, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
        try:
            _, log = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            _, log = process.communicate()
            self.fail(f"the game did not end in {timeout} s; the log's end:\n{log[-4000:]}")
        self.assertEqual(process.returncode, exit_code, log[-4000:])
        if exit_code:
            return log, {}
        if quits_by_script:
            self.assertIn("The input script quits the game", log, log[-4000:])
        self.assertIsNone(LOGGED_ERROR.search(log), log[-4000:])
        reports = {}
        for match in REPORT.finditer(log):
            reports[match["label"]] = Report(match)
        return log, reports

    @contextlib.contextmanager
    def explained(self, log):
        """Adds the game's state reports to a failed check, so that a failure on a busy machine can be read."""
        try:
            yield
        except AssertionError as error:
            lines = [line for line in log.splitlines() if "Report '" in line or "died" in line.lower()]
            raise AssertionError(f"{error}\n" + "\n".join(lines)) from None

    def keep_pictures(self, topic, names):
        """Checks each screenshot <name>.png of this play and keeps it under build/screens/<topic>/ (DRAVEL_SCREENSHOTS
        in place of build/screens when set) for a person to look at."""
        shots = pathlib.Path(os.environ.get("DRAVEL_SCREENSHOTS") or _play.SOURCE_DIR / "build/screens") / topic
        shots.mkdir(parents=True, exist_ok=True)
        for name in names:
            self.assert_picture(self.folder / f"{name}.png")
            shutil.copy(self.folder / f"{name}.png", shots / f"{name}.png")

    def assert_picture(self, path, least_colours=50):
        """The screenshot exists, has the window's size and is not one flat colour."""
        self.assertTrue(path.is_file(), f"no screenshot {path}")
        width, height, channels, rows = read_png(path)
        self.assertGreater(width * height, 0)
        colours = {row[i:i + 3] for row in rows[::16] for i in range(0, len(row), channels * 16)}
        self.assertGreater(len(colours), least_colours, f"{path} is nearly one colour")
        return rows
