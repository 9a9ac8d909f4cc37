"""Save files damaged or deleted between two games. A first run builds a storage box in the town and shares 20 scrap
between the bag (10), the box (5) and Marta's lockers (5), as the crash scenario's first run does. Then each save
file in turn (the character, its lockers, the world's storages, the town's buildings, the host's guilds) is cut
short, has a bit flipped, is emptied, is replaced by another save file or is deleted, and the game starts again: it
must load the same character (not make one anew) with the 20 scrap where they were and the box standing, log no
error, keep the damaged file aside and put the file back whole. Without a good copy beside it, a character file that
cannot be read makes the start fail with its name and no new character; a world that cannot be read stops the game
with a message instead of hanging; lockers deleted with their copy, which the character file says were saved, refuse
the character; each leaves the files as they were. DRAVEL_DAMAGE_ALL=1 runs every damage on every file (CI runs one
on each, by turns)."""

import os
import shutil

import _play
import _save_folder
import _survival
import crash_play

SCRAP = crash_play.SCRAP
ENTER_AND_QUIT = "1.0 report entered\n1.7 quit\n"


def truncated(data, other):
    return data[:len(data) // 2]


def bit_flipped(data, other):
    return data[:len(data) // 2] + bytes([data[len(data) // 2] ^ 0x10]) + data[len(data) // 2 + 1:]


def emptied(data, other):
    return b""


def replaced(data, other):
    return other


DAMAGES = {"truncated": truncated, "bit flipped": bit_flipped, "emptied": emptied, "replaced": replaced,
           "deleted": None}


def kind_of(name):
    """Which of the character's files a save file name is."""
    for suffix, kind in (("_world_storage.sav", "world storages"), ("_storage.sav", "lockers"),
                         ("_world_abandoned_town.sav", "town buildings"), ("_summon_buffs.sav", "summon buffs"),
                         (_save_folder.GUILDS, "guilds")):
        if name.endswith(suffix):
            return kind
    return "character"


class DamagedSavesPlay(_survival.SurvivalPlay):
    # The crash scenario's first run and its reading of the files, without its own test.
    launch = crash_play.CrashPlay.launch
    saved_state = crash_play.CrashPlay.saved_state
    begin = crash_play.CrashPlay.begin

    def first_game(self):
        """The first run's folder and what the next start must find: the files by kind, and the buildings."""
        _, saved = self.begin(0)
        files = {kind_of(path.name): path.name for path in self.data_dir.glob("*.sav")}
        for kind in ("character", "lockers", "world storages", "town buildings", "guilds"):
            self.assertIn(kind, files, sorted(files))
        self.assertEqual(len(files), len(list(self.data_dir.glob("*.sav"))), "one file of each kind")
        self.pristine = self.folder / "pristine"
        shutil.copytree(self.data_dir, self.pristine)
        _, reports, _ = self.play_all(ENTER_AND_QUIT, "baseline")
        self.restore()
        return files, reports["entered"]["buildings"]

    def restore(self):
        shutil.rmtree(self.data_dir)
        shutil.copytree(self.pristine, self.data_dir)

    def damage(self, name, how, other, copy_too=False):
        """Damages one file (and its last good copy with it); gives the bytes it is left with."""
        targets = [self.data_dir / name] + ([self.data_dir / (name + _save_folder.COPY)] if copy_too else [])
        left = None
        for path in targets:
            if DAMAGES[how] is None:
                path.unlink()
            else:
                left = DAMAGES[how](path.read_bytes(), (self.data_dir / other).read_bytes())
                path.write_bytes(left)
        return left

    def assert_loaded_whole(self, buildings, label):
        log, reports, around = self.play_all(ENTER_AND_QUIT, label)
        with self.explained(log):
            self.assertNotIn(f"Character '{crash_play.NAME}' is made", log)
            self.assertIn(f"Character '{crash_play.NAME}' is selected", log)
            self.assertEqual(reports["entered"]["carried"].get(SCRAP, 0), 10, "the bag")
            self.assertEqual(sorted(items.get(SCRAP, 0) for items in around["entered"]["storages"].values()
                                    if items.get(SCRAP)), [5, 5], "the box and the lockers")
            self.assertEqual(reports["entered"]["buildings"], buildings, "the box stands")
        return log

    def test_each_save_file_damaged_or_deleted_loads_its_copy_and_nothing_is_lost_or_doubled(self):
        files, buildings = self.first_game()
        every = os.environ.get("DRAVEL_DAMAGE_ALL") == "1"
        ways = list(DAMAGES)
        for turn, kind in enumerate(("character", "lockers", "world storages", "town buildings", "guilds")):
            name = files[kind]
            other = files["lockers" if kind == "character" else "character"]
            for how in ways if every else [ways[turn % len(ways)]]:
                with self.subTest(file=kind, damage=how):
                    self.restore()
                    damaged = self.damage(name, how, other)
                    log = self.assert_loaded_whole(buildings, f"{kind} {how}".replace(" ", "_"))
                    self.assertIn("loaded its last good copy", log)
                    self.assertEqual(_save_folder.read_save(self.data_dir / name).kind,
                                     _save_folder.read_save(self.pristine / name).kind, "the file is whole again")
                    if damaged is not None:
                        self.assertEqual((self.data_dir / (name + ".damaged")).read_bytes(), damaged, "kept aside")
        # The deleted lockers run also showed that the file comes back: with the last case the whole folder is
        # checked once more, after a second start, for the scrap held once.
        self.restore()
        self.damage(files["world storages"], "bit flipped", files["character"])
        self.assert_loaded_whole(buildings, "again_first")
        self.assert_loaded_whole(buildings, "again_second")

    def test_without_a_good_copy_nothing_is_made_played_or_written_in_its_place(self):
        files, _ = self.first_game()
        cases = (
            ("character", "truncated", "no character is made in its place"),
            ("world storages", "bit flipped", "The saved world of map 'abandoned_town' cannot be loaded"),
            ("lockers", "deleted", "the host refused the character"),
        )
        for kind, how, told in cases:
            with self.subTest(file=kind, damage=how):
                self.restore()
                name = files[kind]
                self.damage(name, how, files["lockers" if kind == "character" else "character"], copy_too=True)
                before = {path.name: path.read_bytes() for path in self.data_dir.iterdir() if path.is_file()}
                log, _ = self.run_script(ENTER_AND_QUIT, kind.replace(" ", "_") + "_lost",
                                         ["--offline", "--character", crash_play.NAME], timeout=120, exit_code=1)
                with self.explained(log):
                    self.assertIn(told, log)
                    self.assertNotIn(f"Character '{crash_play.NAME}' is made", log)
                    after = {path.name: path.read_bytes() for path in self.data_dir.iterdir() if path.is_file()}
                    for file in (name, name + _save_folder.COPY):
                        self.assertEqual(after.get(file), before.get(file), f"{file} is left as it was")
                    self.assertEqual(sorted(path for path in after if path.endswith(".sav")),
                                     sorted(path for path in before if path.endswith(".sav")), "no file is made")


if __name__ == "__main__":
    _play.main()
