"""A playing offline host whose data folder is a small file system that runs out of space: the saves that no longer
fit fail with an error (and are never logged as saved) while the game plays on, every file saved before stays whole
and loads on the next start, nothing half written is taken for a save, and once there is room again the next save
lands and the log says so.

The data folder is a 2 MiB tmpfs mounted in a user and mount namespace of its own; the game runs inside it (through
nsenter) and the test reaches the files through /proc/<holder>/root. Where the machine does not let a user namespace
mount one, the test says so and skips."""

import codecs
import errno
import os
import pathlib
import re
import selectors
import shutil
import signal
import subprocess
import time

import _play

NAME = "Tester"
ENTERED = re.compile(rf"Character '{NAME}' entered map 'abandoned_town' at \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)")
REPORT = r"Report '{label}': position \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\).* bag (\d+) items"
CANNOT_WRITE = re.compile(r"error +\[SaveFiles\] Cannot write .*No space left on device")
SAVED = re.compile(r"Character Saved to: ")
LOGGED_ERROR = re.compile(r"^[\d:.]+ error ", re.MULTILINE)
# The six files of one character on one map: the character, its player storage and summon buffs, the world, the
# world's storages and the host's guilds.
SAVE_SUFFIXES = ("", "_storage", "_summon_buffs", "_world_abandoned_town", "_world_storage", "_guilds")
# Open ground west of the camp and a spot by the fire station: away from every spawn point and from each other.
FIRST_MOVE = (-5, 0, -13)
# Open ground in the camp, out of reach of any pile that the houses give (the pick-up takes what lies near).
SECOND_MOVE = (20, 0, 0)
# Seconds of play before the character moves: the first saves (on entering and the save timer's, every 2 s) have
# landed by then, and the test has filled the disk.
MOVE_AT = 8


def script(move=None):
    """Reports where the character stands and what it carries; with `move`, warps it there later and gives it two
    bandages, so that the next save has something new to write."""
    steps = ["0.5 report loaded"]
    if move:
        steps += [f"{MOVE_AT} say /warp_character {NAME} abandoned_town {move[0]} {move[1]} {move[2]}",
                  f"{MOVE_AT + 0.2} say /add_item bandage 2",
                  f"{MOVE_AT + 0.5} report moved"]
    return "\n".join(steps) + "\n"


class Game:
    """One running dravel and what it has logged so far, read straight from its pipe (no read-ahead can hide a
    line from the wait)."""

    def __init__(self, test, process):
        self.test = test
        self.process = process
        self.log = ""
        self._decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        self._selector = selectors.DefaultSelector()
        self._selector.register(process.stderr, selectors.EVENT_READ)
        test.addCleanup(self._selector.close)

    def _read(self, seconds):
        """Adds what the game logs within `seconds` to the log; false when nothing came (or the log ended)."""
        if not self._selector.select(max(seconds, 0)):
            return False
        chunk = os.read(self.process.stderr.fileno(), 1 << 16)
        self.log += self._decoder.decode(chunk, final=not chunk)
        return bool(chunk)

    def wait_for(self, pattern, seconds, since=0):
        """Reads the log until `pattern` matches what was logged from offset `since` on; returns the match."""
        pattern = re.compile(pattern) if isinstance(pattern, str) else pattern
        deadline = time.monotonic() + seconds
        while not (found := pattern.search(self.log, since)):
            if not self._read(deadline - time.monotonic()):
                ended = "the game ended" if self.process.poll() is not None else f"nothing more within {seconds} s"
                self.test.fail(f"no '{pattern.pattern}' in the log ({ended}):\n{self.log[-6000:]}")
        return found

    def drain(self):
        """Reads what the game has logged so far; returns the log's length."""
        while self._read(0):
            pass
        return len(self.log)

    def report(self, label, seconds=30.0):
        """(position, items in the bag) of the script's report `label`."""
        found = self.wait_for(REPORT.format(label=label), seconds)
        return [float(n) for n in found.groups()[:3]], int(found.group(4))

    def finish(self, seconds=30.0):
        """Reads the log to its end and returns the exit code."""
        deadline = time.monotonic() + seconds
        while self._read(deadline - time.monotonic()):
            pass
        return self.process.wait(timeout=max(deadline - time.monotonic(), 1))

    def quit(self):
        """SIGINT, as a player's quit; returns the exit code."""
        self.process.send_signal(signal.SIGINT)
        return self.finish()

    def kill(self):
        self.test.assertIsNone(self.process.poll(), "the game ended by itself:\n" + self.log[-6000:])
        self.process.send_signal(signal.SIGKILL)
        self.finish()


class FullDiskPlay(_play.Scenario):
    def setUp(self):
        super().setUp()
        if shutil.which("unshare") is None or shutil.which("nsenter") is None:
            self.skipTest("unshare and nsenter are needed to give the game a small file system of its own")
        self.data_dir.mkdir(parents=True)
        # The holder keeps the namespace, and with it the small file system, for the test's whole length.
        holder = subprocess.Popen(
            ["unshare", "-rm", "sh", "-c", 'mount -t tmpfs -o size=2m tmpfs "$1" && echo mounted && exec cat', "sh",
             str(self.data_dir)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if holder.stdout.readline().strip() != "mounted":
            _, refused = holder.communicate(timeout=30)
            self.skipTest(f"this machine does not let a user namespace mount a small file system: {refused.strip()}")
        self.addCleanup(holder.communicate, timeout=30)
        self.holder = holder
        self.disk = pathlib.Path(f"/proc/{holder.pid}/root") / self.data_dir.relative_to("/")
        try:
            disk = os.statvfs(self.disk)
        except OSError as refused:
            self.skipTest(f"this machine does not let a user namespace mount a small file system that the test can "
                          f"reach: {refused}")
        self.assertLess(disk.f_blocks * disk.f_frsize, 4 << 20, "the data folder should be the small file system")
        self.runs = 0

    def start(self, move=None):
        self.runs += 1
        path = self.folder / f"script{self.runs}.txt"
        path.write_text(script(move))
        process = subprocess.Popen(
            ["nsenter", "-t", str(self.holder.pid), "-U", "-m", "--preserve-credentials", str(_play.BINARY),
             "--headless", "--offline", "--character", NAME, "--data-dir", str(self.data_dir), "--input-script",
             str(path)],
            cwd=self.folder, env=self.environment(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE)
        self.addCleanup(_end, process)
        game = Game(self, process)
        game.wait_for(ENTERED, 90.0)
        return game

    def saves(self):
        """The save files' names and bytes."""
        return {path.name: path.read_bytes() for path in self.disk.glob("*.sav")}

    def hidden(self):
        """Files that a save writes on its way (temporary files, set members not yet in place, the set's journal)."""
        return sorted(path.name for path in self.disk.iterdir() if path.name.startswith("."))

    def settled_saves(self, seconds=10.0):
        """The save files once a whole set of the six is on the disk and no write is on its way."""
        deadline = time.monotonic() + seconds
        while True:
            saves, hidden = self.saves(), self.hidden()
            stems = _stems(saves)
            if len(stems) == 1 and not hidden:
                stem = stems.pop()
                if set(saves) == {f"{stem}{suffix}.sav" for suffix in SAVE_SUFFIXES}:
                    return saves
            if time.monotonic() > deadline:
                self.fail(f"no settled set of saves within {seconds} s: {sorted(saves)}, hidden {hidden}")
            time.sleep(0.1)

    def fill(self, room=0):
        """Writes a filler file until the device is full, then gives back `room` pages of it."""
        page = os.statvfs(self.disk).f_frsize
        with open(self.disk / "filler", "wb", buffering=0) as filler:
            try:
                while True:
                    filler.write(bytes(page))
            except OSError as full:
                self.assertEqual(full.errno, errno.ENOSPC, full)
            filler.truncate(filler.tell() - room * page)
        self.assertEqual(os.statvfs(self.disk).f_bavail, room)

    def free(self):
        (self.disk / "filler").unlink()

    def assert_loaded(self, game, where, bag, full=False):
        """The saved character loaded (nothing made anew, no error but, on a `full` disk, the saves that do not fit),
        standing at `where` with `bag` items."""
        self.assertNotIn(f"Character '{NAME}' is made", game.log, "the saved character did not load")
        self.assertIn(f"Character '{NAME}' is selected", game.log)
        position, carried = game.report("loaded")
        for axis, (was, now) in enumerate(zip(where, position)):
            self.assertAlmostEqual(was, now, delta=0.5, msg=f"axis {axis}: saved at {where}, loaded at {position}")
        self.assertEqual(carried, bag)
        errors = [line for line in game.log.splitlines() if LOGGED_ERROR.match(line)]
        if full:
            errors = [line for line in errors if not CANNOT_WRITE.search(line)]
        self.assertEqual(errors, [], game.log[-6000:])

    def assert_cannot_save(self, game, before, since):
        """The save that no longer fits is logged as an error and never as saved (from log offset `since` on), the
        game plays on and the files are as they were."""
        game.wait_for(CANNOT_WRITE, 30.0, since)
        time.sleep(2.5)  # the save timer's next round and the retry
        self.assertIsNone(game.process.poll(), "the game ended on the full disk:\n" + game.log[-6000:])
        self.assertNotRegex(game.log[since:game.drain()], SAVED)
        self.assertEqual(self.saves(), before, "a file saved before changed on the full disk")

    def wait_until_landed(self, before, seconds=10.0):
        """Waits until the files differ from `before` and no write is on its way."""
        deadline = time.monotonic() + seconds
        while self.saves() == before or self.hidden():
            self.assertLess(time.monotonic(), deadline, "the waiting save did not land once there was room")
            time.sleep(0.1)

    def test_a_full_disk_keeps_the_saves_and_the_next_save_lands_once_there_is_room(self):
        # A new character plays until its saves are on the disk, then the disk fills and the character moves.
        game = self.start(move=FIRST_MOVE)
        self.assertIn(f"Character '{NAME}' is made", game.log)
        entered, bag = game.report("loaded")
        time.sleep(3.0)  # past the save timer's first round, which writes where the character settled
        self.assertRegex(game.log[:game.drain()], SAVED)
        # Filled first: whatever is on the disk once no write is on its way is what was saved before.
        self.fill()
        first = self.settled_saves()
        time.sleep(0.5)  # a write that landed just before logs it just after
        full = game.drain()
        moved, _ = game.report("moved")
        self.assertGreater(sum((a - b) ** 2 for a, b in zip(entered, moved)) ** 0.5, 5.0)
        self.assert_cannot_save(game, first, full)
        # Quitting saves once more, which cannot fit either: the quit says so, ends with a failing exit code and
        # the files stay as they were.
        left = game.drain()
        self.assertEqual(game.quit(), 1, game.log[-6000:])
        quitting = game.log[game.log.index(f"Character '{NAME}' left", left):]
        self.assertRegex(quitting, CANNOT_WRITE)
        self.assertIn("The last save did not reach the disk before quitting", quitting)
        self.assertNotRegex(quitting, SAVED)
        self.assertEqual(self.saves(), first)
        self.assertEqual(self.hidden(), [])
        self.free()

        # The next start loads the character as it was last saved, before the disk filled; its first saves land.
        game = self.start(move=SECOND_MOVE)
        self.assert_loaded(game, entered, bag)
        time.sleep(3.0)
        # Full again while the character moves; once there is room the waiting save lands by itself, and says so.
        self.fill()
        second = self.settled_saves()
        time.sleep(0.5)
        full = game.drain()
        moved, _ = game.report("moved")
        self.assert_cannot_save(game, second, full)
        freed = game.drain()
        self.free()
        self.wait_until_landed(second)
        game.wait_for(SAVED, 10.0, freed)
        time.sleep(1.0)
        self.assertNotRegex(game.log[freed:game.drain()], LOGGED_ERROR, "a save failed once there was room")
        game.kill()

        # Killed without a quit's save: the save that landed after the disk was freed is what loads.
        game = self.start()
        self.assert_loaded(game, moved, bag + 2)
        self.assertEqual(game.quit(), 0, game.log[-6000:])
        self.assertEqual(self.hidden(), [])

    def test_a_set_of_saves_that_does_not_fit_changes_none_of_its_files_and_lands_whole_later(self):
        game = self.start()
        entered, bag = game.report("loaded")
        time.sleep(3.0)
        self.assertEqual(game.quit(), 0, game.log[-6000:])
        saved = self.settled_saves()

        # Each start on a (nearly) full disk loads the character, and its first save on entering writes all five
        # files with their last good copies as one set, then its journal: with room for none of them, for the
        # character's file alone and for the five files but not their copies and the journal, the set fails as a
        # whole.
        page = os.statvfs(self.disk).f_frsize
        pages = {name: -(-len(data) // page) for name, data in saved.items()}
        (stem,) = _stems(saved)
        character = f"{stem}.sav"  # the character's own file, without a suffix
        for room in (0, pages[character], sum(pages.values())):
            with self.subTest(room=room):
                self.fill(room)
                game = self.start()
                self.assert_loaded(game, entered, bag, full=True)
                self.assert_cannot_save(game, saved, 0)
                game.kill()
                self.assertEqual(self.saves(), saved)
                self.assertEqual(self.hidden(), [])
                self.free()

        # Started on a full disk, the set waits; once there is room it lands whole while the game plays on.
        self.fill()
        game = self.start()
        self.assert_cannot_save(game, saved, 0)
        freed = game.drain()
        self.free()
        self.wait_until_landed(saved)
        game.wait_for(SAVED, 10.0, freed)
        self.assertEqual(set(self.settled_saves()), set(saved))
        game.kill()

        game = self.start()
        self.assert_loaded(game, entered, bag)

    def test_a_new_character_on_a_full_disk_does_not_start_play_and_the_run_fails(self):
        self.fill()
        run = subprocess.run(
            ["nsenter", "-t", str(self.holder.pid), "-U", "-m", "--preserve-credentials", str(_play.BINARY),
             "--headless", "--offline", "--character", NAME, "--data-dir", str(self.data_dir)],
            cwd=self.folder, env=self.environment(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, text=True, timeout=90)
        self.assertEqual(run.returncode, 1, run.stderr[-6000:])
        self.assertRegex(run.stderr, CANNOT_WRITE)
        self.assertNotRegex(run.stderr, SAVED)
        self.assertNotIn(f"Character '{NAME}' entered", run.stderr)
        self.assertEqual(self.saves(), {})
        self.assertEqual(self.hidden(), [])


def _stems(saves):
    """The characters whose player storage is among the save files named: the stems of their files."""
    return {name[:-len("_storage.sav")] for name in saves if name.endswith("_storage.sav")
            and not name.endswith("_world_storage.sav")}


def _end(process):
    if process.poll() is None:
        process.kill()
    process.communicate()


if __name__ == "__main__":
    _play.main()
