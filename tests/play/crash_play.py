"""A playing offline host killed with SIGKILL while a stack of scrap moves again and again between the bag and a
storage (a storage box built in the town, or the player's lockers at the camp) by drags in the storage screen, with a
map change to the outskirts and back after the first moves: a quarter of the kills at random moments, a quarter just
after the save timer (every 2 s) has handed the character to the writer, a quarter inside the write of a set of save
files, the moment its journal, or its first file waiting for the journal, appears in the folder (watched by
inotify), and a quarter the same way inside the set that the map change writes.
After each kill the save folder, finished as the next load finishes it, holds files that all read whole and that
together hold exactly the scrap there was, neither lost nor doubled, the bag and each storage as they stood together
at one moment of the run (where it began, or one move further); the next start loads that same character (no
error, nothing made anew), where it stood (a start enters the town: one saved on the outskirts comes in at the
town's entry point), with the same scrap in the bag and the storages as the files; and once it has loaded no
half-written file of the kill is left. A new character takes over every 20 kills, before the old one starves.
DRAVEL_CRASH_KILLS sets the count (one of each way by default; the full run is 200), DRAVEL_CRASH_SEED the random
moments; a summary line ends the run."""

import collections
import ctypes
import os
import pathlib
import random
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import threading
import time

import _play
import _save_folder
import _scripted
import _survival
import storage_play

NAME = _scripted.ScriptedPlay.CHARACTER
KILLS = int(os.environ.get("DRAVEL_CRASH_KILLS", "4"))
SEED = int(os.environ.get("DRAVEL_CRASH_SEED", "2026"))
# Kills that one character lives through: its food and water run out after some 17 minutes of play (a kill's run
# takes 20 to 30 s, more under load), and it starves soon after.
ROUND = 20
SCRAP = "scrap_metal"
# The scrap that the first run gives, and how much of it each storage gets then: the bag keeps the rest.
GIVEN, STORED = 20, 5
# A drag moves this many each way; the moves repeat this many times before the script would quit.
MOVED, CYCLES = 2, 4
# Seconds after the storage screen opens within which a kill at a random moment comes: the first cycle, the map
# change away and most of the way back.
MOVING = 16.0
SAVING = re.compile(r"Character Saving to: ")
MOVE_REPORT = re.compile(r"Report '(?:in|out)\d+'")
# The map that every start enters, and the one that the moving runs change to after their first cycle and back.
START_MAP, AWAY = "abandoned_town", "town_outskirts"
WARPING = re.compile(r"Report 'warping'")
# The ways a kill comes, by turns.
MODES = ("random", "after save", "in a set", "at a warp")
# What a kill inside a set waits for, by turns: the set's journal, written once all its files wait beside their names
# (the kill then falls between the journal and the renames), or the first of those waiting files (the kill falls
# before the journal).
SET_MARKS = {"journal": re.compile(re.escape(_save_folder.JOURNAL)), "waiting file": re.compile(r"\..+\.sav\.commit")}
# Seconds within which a set's file appears once the moves have begun: a move changes the bag and a storage, which
# the save timer's next round writes as one set.
SET_WAIT = 30.0


def open_the_box(label):
    """Back at the box's building site (from another map too), up to the box and E on it, until its storage screen
    is open."""
    return [
        "1.2 " + _survival.warp_to(NAME, "abandoned_town", *storage_play.BUILDING_SITE),
        "1.7 await character",
        *_survival.open_the_storage_ahead(),
        f"0.5 report {label}",
        "0.8 await Storage/Header/Close",
    ]


def open_the_lockers(label):
    """Up to Marta (from another map too), her lockers asked for and opened beside the bag."""
    return [
        "1.2 " + _survival.warp_to(NAME, "abandoned_town", *storage_play.BY_MARTA),
        "1.7 await character",
        "1.0 aim npc",
        "0.5 key-down e",
        "0.8 key-up e",
        "0 await Can I leave some things with you?",
        "0.8 click Can I leave some things with you?",
        "0 await Open Storage",
        "0.8 click Open Storage",
        "0 await Storage/Header/Close",
        f"0.5 report {label}",
        "0.8 await Storage/Header/Close",
    ]


def move(start, end, count, label):
    """Part of a stack dragged from one screen point to another, the amount confirmed, then a settled screen."""
    return [storage_play.drag(start, end), storage_play.amount(count), f"2.0 report {label}",
            "2.2 await Storage/Header/Close"]


def first_run():
    """The scrap, the box built and some of the scrap in it, some in the lockers; a quit that saves it all."""
    return "\n".join([
        "1.0 report entered",
        "1.2 " + _survival.warp_to(NAME, "abandoned_town", *storage_play.BUILDING_SITE),
        "2.0 say /add_item storage_box 1",
        f"2.2 say /add_item {SCRAP} {GIVEN}",
        "2.4 tap r",
        "3.0 report kit",
        "3.2 click Assign",
        *_survival.build_storage_box_and_open_it(),
        "0.8 await Storage/Header/Close",
        *move(storage_play.SCRAP_FIRST, storage_play.INTO_STORAGE, STORED, "boxed"),
        "0.4 click Storage/Header/Close",
        "0.9 tap i",
        *open_the_lockers("lockers"),
        *move(storage_play.SCRAP_FIRST, storage_play.INTO_STORAGE, STORED, "banked"),
        "0.4 click Storage/Header/Close",
        "1.4 report last",
        "1.7 quit",
    ]) + "\n"


def moving_run(place, out_first):
    """The storage at `place` opened, and scrap moved into it and back out again and again; first out of it when
    `out_first`, so that a kill between the two moves of a cycle does not drain the bag or the storage run by run.
    After the first cycle the storage is closed, the map changed to the outskirts and back, and the storage opened
    again: the map change saves the bag and the storages as they stand."""
    opening = open_the_box if place == "box" else open_the_lockers
    lines = ["1.0 report entered", *opening("open")]
    into = (storage_play.SCRAP_FIRST, storage_play.INTO_STORAGE)
    out = (storage_play.STORED_FIRST, storage_play.INTO_BAG)
    for cycle in range(CYCLES):
        if cycle == 1:
            # The report comes once the save timer has written the moves (it runs every 2 s), just before the map
            # change: the first set written after it is the map change's. The wait for the character begins once the
            # old one has gone with the scene.
            lines += ["0.4 click Storage/Header/Close", "2.7 report warping", f"3.7 say /warp {AWAY}",
                      "4.2 await character", "1.0 report away", *opening("back")]
        for way, (start, end) in (("out", out), ("in", into)) if out_first else (("in", into), ("out", out)):
            lines += move(start, end, MOVED, f"{way}{cycle}")
    return "\n".join([*lines, "0.5 quit"]) + "\n"


def scrap_in(root, data_id):
    """The amount of the item held in a save file's records of items, wherever they are."""
    return sum(record.get("amount", 0) for record in _save_folder.objects(root)
               if record.kind.endswith("CharacterItem") and record.get("dataId") == data_id)


def modified(path):
    """When the file was last written; a file that the running game has renamed or removed since it was listed counts
    as new."""
    try:
        return path.stat().st_mtime
    except FileNotFoundError:
        return float("inf")


def _ended(pid):
    """Whether the process has no thread left running (gone, or a zombie waiting to be reaped)."""
    try:
        stat = pathlib.Path(f"/proc/{pid}/stat").read_text()
    except OSError:
        return True
    return stat[stat.rindex(")") + 2] in "ZX"


class FolderWatch:
    """The names that appear in a folder (made in it, or renamed into it) as they come, by inotify."""

    _IN_MOVED_TO, _IN_CREATE, _IN_NONBLOCK, _IN_CLOEXEC = 0x80, 0x100, 0o4000, 0o2000000
    _EVENT = struct.Struct("iIII")

    def __init__(self, folder):
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(self._IN_NONBLOCK | self._IN_CLOEXEC)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1 failed")
        if libc.inotify_add_watch(self.fd, os.fsencode(folder), self._IN_MOVED_TO | self._IN_CREATE) < 0:
            error = ctypes.get_errno()
            os.close(self.fd)
            raise OSError(error, f"cannot watch {folder}")

    def drain(self):
        """Forgets the names that have appeared so far."""
        while select.select([self.fd], [], [], 0)[0]:
            try:
                os.read(self.fd, 1 << 16)
            except BlockingIOError:
                break

    def kill_when(self, pattern, pid, seconds):
        """SIGKILL to `pid` the moment a name that matches `pattern` wholly appears; returns the name, or None when
        none came within the time."""
        deadline = time.monotonic() + seconds
        while (left := deadline - time.monotonic()) > 0:
            if not select.select([self.fd], [], [], left)[0]:
                continue
            try:
                data = os.read(self.fd, 1 << 16)
            except BlockingIOError:
                continue
            at = 0
            while at + self._EVENT.size <= len(data):
                length = self._EVENT.unpack_from(data, at)[3]
                start = at + self._EVENT.size
                name = os.fsdecode(data[start:start + length].rstrip(b"\0"))
                at = start + length
                if pattern.fullmatch(name):
                    os.kill(pid, signal.SIGKILL)
                    return name
        return None

    def close(self):
        os.close(self.fd)


class Running:
    """A windowed game playing a script, its log read as it comes, on `screen` (stopped with the run) when given."""

    def __init__(self, command, env, cwd, screen=None):
        self.screen = screen
        self.process = subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True, errors="replace", start_new_session=True)
        self.lines = []
        self.times = []
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self.process.stderr:
            self.times.append(time.monotonic())
            self.lines.append(line)

    @property
    def log(self):
        return "".join(self.lines)

    def wait_for(self, pattern, seconds, after=0):
        """The index of the first line from `after` on that matches, once it has come; None past the time or when
        the game has ended."""
        deadline = time.monotonic() + seconds
        at = after
        while time.monotonic() < deadline:
            while at < len(self.lines):
                if pattern.search(self.lines[at]):
                    return at
                at += 1
            if not self._reader.is_alive() and at >= len(self.lines):
                return None
            time.sleep(0.005)
        return None

    def game_pid(self):
        """The game's process while it has not ended."""
        return self.process.pid if self.process.poll() is None else None

    def kill(self):
        """SIGKILL to the game; returns whether the game was still there to be killed."""
        pid = self.game_pid()
        if pid is not None:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pid = None
        self.end(pid)
        return pid is not None

    def end(self, pid=None):
        """Kills what is left of the run and waits until the game's threads (of `pid`, when the game was killed
        already) are all gone, so that no write of theirs can still change the folder."""
        pid = pid or self.game_pid()
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        deadline = time.monotonic() + 10
        while pid is not None and not _ended(pid) and time.monotonic() < deadline:
            time.sleep(0.002)
        self._reader.join(timeout=10)
        self.process.stderr.close()
        if self.screen:
            self.screen.stop()


class CrashPlay(_survival.SurvivalPlay):
    def launch(self, script, name):
        path = self.folder / f"{name}.txt"
        path.write_text(script)
        # Without the town's zombies, which would wear the character down over the many runs and kill it at last.
        command = [str(_play.BINARY), "--offline", "--dev", "-no-spawn", "--character", NAME, "--data-dir",
                   str(self.data_dir), "--input-script", str(path)]
        env = self.window_environment(SDL_AUDIODRIVER="dummy")
        running = Running(command, env, self.folder, self.on_virtual_screen(env))
        self.addCleanup(running.end)
        return running

    def saved_state(self, folder, data_id):
        """Every save file of a folder read whole: the scrap in the character's file and in the storage files, where
        the character stands, the scrap in each kind of storage (1 the player's, 3 a building's), and the map the
        character is on."""
        carried, stored, position, kinds, map_name = None, 0, None, collections.Counter(), None
        for path in sorted(folder.glob("*.sav")):
            root = _save_folder.read_save(path)
            if root.kind.endswith("PlayerCharacterData"):
                carried = scrap_in(root, data_id)
                at = root.get("currentPosition")
                position = (at["x"], at["z"]) if at else None
                map_name = root.get("currentMapName")
            elif root.kind.endswith("StorageSaveData"):
                stored += scrap_in(root, data_id)
                for entry in _save_folder.objects(root):
                    if entry.kind.endswith("StorageCharacterItem") and entry.get("dataId") == data_id:
                        kinds[entry["storageType"]] += entry["amount"]
        return carried, stored, position, kinds, map_name

    def begin(self, round_):
        """A new character in a data folder of its own, given the scrap and storing some of it as the first run does;
        returns the scrap's data id and the state its files hold."""
        if round_:
            self.data_dir = self.folder / f"data{round_}"
        log, reports, around = self.play_all(first_run(), f"first{round_ or ''}")
        with self.explained(log):
            self.assertEqual(reports["last"]["carried"][SCRAP], GIVEN - 2 * STORED)
            storages = around["last"]["storages"]
            self.assertEqual(sorted(items.get(SCRAP, 0) for items in storages.values() if items.get(SCRAP)),
                             [STORED, STORED], storages)
        data_ids = {record["dataId"] for path in self.data_dir.glob("*_storage.sav")
                    for record in _save_folder.objects(_save_folder.read_save(path))
                    if record.kind.endswith("StorageCharacterItem") and record["amount"] > 0}
        self.assertEqual(len(data_ids), 1, f"the storages hold the scrap alone: {data_ids}")
        data_id = data_ids.pop()
        saved = self.saved_state(self.data_dir, data_id)
        self.assertEqual(saved[:2], (GIVEN - 2 * STORED, 2 * STORED))
        return data_id, saved

    def test_killed_while_items_move_the_saves_hold_every_item_once(self):
        chance = random.Random(SEED)
        data_id, saved = self.begin(0)
        counts = collections.Counter()
        started = time.monotonic()
        # One start more than kills for each character: its last start only loads what its last kill left.
        starts = []
        for kill in range(KILLS):
            if kill and kill % ROUND == 0:
                starts.append((kill, True))
            starts.append((kill, False))
        starts.append((KILLS, True))
        read = True
        for kill, last in starts:
            if kill and kill % ROUND == 0 and not last:
                # The character would go hungry and thirsty soon: a new one carries on.
                data_id, saved = self.begin(kill // ROUND)
                counts["new characters"] += 1
            elif not read:
                # The kill before failed before its files were read: the next start is held against what they hold
                # now, not against what the kill before that left.
                again = self.folder / f"again{kill}"
                _save_folder.recovered(self.data_dir, again)
                saved = self.saved_state(again, data_id)
                shutil.rmtree(again)
            read = False
            # The places' turns shift by one each round of the ways, so that every way of killing meets both storages.
            place = ("box", "lockers")[(kill + kill // len(MODES)) % 2]
            mode = MODES[kill % len(MODES)]
            mark = tuple(SET_MARKS)[kill // len(MODES) % len(SET_MARKS)]
            with self.subTest(kill=kill, place=place, mode="load only" if last else mode):
                launched = time.time()
                # The kinds of storage in the files: 1 the player's lockers, 3 a building's (the box).
                moving, other = (3, 1) if place == "box" else (1, 3)
                out_first = saved[3][moving] > STORED
                # The states that the run goes through: where it starts, and one move further (the moves go back and
                # forth, out of the storage first when `out_first`).
                began = (saved[0], saved[3][moving], saved[3][other])
                step = MOVED if out_first else -MOVED
                run_states = {began, (began[0] + step, began[1] - step, began[2])}
                running = self.launch(moving_run(place, out_first=out_first), f"kill{kill}")
                try:
                    entered = running.wait_for(re.compile(r"Surroundings 'entered'"), 120)
                    log = running.log
                    with self.explained(log):
                        self.assertIsNotNone(entered, f"no first report:\n{log[-4000:]}")
                        self.assertNotIn(f"Character '{NAME}' is made", log, "the saved character did not load")
                        self.assertIn(f"Character '{NAME}' is selected", log)
                        report = _scripted.Report(_scripted.REPORT.search(log))
                        seen = _survival.surroundings(log)["entered"]
                        loaded = (report["carried"].get(SCRAP, 0),
                                  sum(items.get(SCRAP, 0) for items in seen["storages"].values()))
                        self.assertFalse(seen["piles"].get(SCRAP), "no scrap lies on the ground")
                        counts["loaded"] += 1
                        # The checks of what loaded fail on their own: the kill still comes.
                        with self.subTest(check="as the files"):
                            carried, stored, position, _, map_name = saved
                            self.assertEqual(loaded, (carried, stored), "the game loaded what the files hold")
                            # A start enters the first map, the town: a character saved on the outskirts (killed
                            # after the map change's save) comes in at the town's entry point instead.
                            self.assertEqual(report["map"], START_MAP)
                            if map_name == START_MAP:
                                self.assertLess(((report["x"] - position[0]) ** 2 + (report["z"] - position[1]) ** 2)
                                                ** 0.5, 0.5, "back where it stood")
                            else:
                                self.assertEqual(map_name, AWAY)
                                counts["saved on the outskirts, entered the town"] += 1
                            counts["loaded as the files"] += 1
                        with self.subTest(check="nothing left"):
                            # A kill's files left behind are older than this start; a save of this run may be on
                            # its way, with files of its own.
                            left = [path.name for path in self.data_dir.iterdir()
                                    if _save_folder.is_leftover(path.name) and modified(path) < launched]
                            self.assertEqual(left, [], "half-written files left after the load")
                            counts["nothing left"] += 1
                        if last:
                            # The last start is not killed: what it logged up to here is checked as the others' whole
                            # runs are.
                            self.assertIsNone(_scripted.LOGGED_ERROR.search(running.log), running.log[-4000:])
                            continue
                        opened = running.wait_for(re.compile(r"Report 'open'"), 90, entered)
                        self.assertIsNotNone(opened, f"the storage did not open:\n{running.log[-4000:]}")
                        if mode in ("in a set", "at a warp"):
                            pid = running.game_pid()
                            self.assertIsNotNone(pid, f"the game ended before its kill:\n{running.log[-4000:]}")
                            watch = FolderWatch(self.data_dir)
                            try:
                                if mode == "at a warp":
                                    # What the folder saw up to the report just before the map change is forgotten:
                                    # the moves' own set was written by the save timer by then.
                                    warping = running.wait_for(WARPING, 90, opened)
                                    self.assertIsNotNone(warping, f"the map did not change:\n{running.log[-4000:]}")
                                    watch.drain()
                                appeared = watch.kill_when(SET_MARKS[mark], pid, SET_WAIT)
                            finally:
                                watch.close()
                            self.assertIsNotNone(appeared, f"no set's {mark} appeared while the scrap moved")
                            counts[f"killed at {'the map change' if mode == 'at a warp' else 'a set'}'s {mark}"] += 1
                        elif mode == "after save":
                            line = running.wait_for(SAVING, 15, opened)
                            self.assertIsNotNone(line, "no save came while the scrap moved")
                            time.sleep(chance.uniform(0.0, 0.03))
                        else:
                            time.sleep(chance.uniform(0.0, MOVING))
                        moves = len(MOVE_REPORT.findall(running.log))
                        if mode in ("in a set", "at a warp"):
                            running.end(pid)  # its kill has come
                        else:
                            self.assertTrue(running.kill(), f"the game ended before its kill:\n{running.log[-4000:]}")
                        self.assertIsNone(_scripted.LOGGED_ERROR.search(running.log), running.log[-4000:])
                        counts["moves seen"] += max(moves, 0)
                finally:
                    running.end()
                if last:
                    continue
                after = self.folder / f"after{kill}"
                left = [path.name for path in self.data_dir.iterdir() if _save_folder.is_leftover(path.name)]
                journal = _save_folder.JOURNAL in left
                waiting = any(name.endswith(".commit") for name in left)
                counts["journal left"] += journal
                counts["waiting files left without a journal"] += waiting and not journal
                counts["half-written left"] += any(name.endswith(".tmp") for name in left)
                if mode in ("in a set", "at a warp"):
                    # Where the kill fell: after the journal and before its renames were done, between the set's
                    # first file and its journal, or after the set had been put in place.
                    counts[mode + ": " + ("inside the journal's renames" if journal else
                                          "before the journal" if waiting else "after the set")] += 1
                if _save_folder.recovered(self.data_dir, after):
                    counts["journal finished"] += 1
                saved = self.saved_state(after, data_id)
                read = True
                carried, stored = saved[:2]
                if mode == "at a warp":
                    counts["at a warp: " + ("its save in place" if saved[4] == AWAY else "the files of before")] += 1
                shutil.rmtree(after)
                counts["files read"] += 1
                self.assertEqual(carried + stored, GIVEN, f"bag {carried}, storages {stored}")
                counts["scrap whole"] += 1
                # Not only the sum: the bag and each storage hold what they held together at one moment of the run.
                held = (carried, saved[3][moving], saved[3][other])
                self.assertIn(held, run_states, f"the files hold (bag, {place}, the other storage) {held}, a state "
                                                f"the run never went through: {sorted(run_states)}")
                counts["a state of the run"] += 1
        summary = ", ".join(f"{name} {count}" for name, count in sorted(counts.items()))
        print(f"\n{KILLS} kills (seed {SEED}) in {time.monotonic() - started:.0f} s: {summary}", file=sys.stderr)


if __name__ == "__main__":
    _play.main()
