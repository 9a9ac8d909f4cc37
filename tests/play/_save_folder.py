"""Shared by the scenarios that look into a data folder's saves: the save files read as the game reads them, and a
folder's interrupted set of saves finished or dropped as the game's next load does it."""

import os
import pathlib
import re
import shutil
import struct
import zlib

MARKER = b"DRVSAVE\0"
HEADER = len(MARKER) + 2 + 4
JOURNAL = ".save-commit"
JOURNAL_HEAD = "DRVCOMMIT 1"
JOURNAL_END = "end"
PENDING = ".commit"
# The last good copy of a save file, written beside it with the same bytes in the same set.
COPY = ".last"
# A host's guilds: a sealed file whose body is not an object.
GUILDS = "_guilds.sav"


class SaveObject(dict):
    """One stored object: its entries by name, and the name of its type."""

    def __init__(self, kind):
        super().__init__()
        self.kind = kind


class _Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, count):
        if self.at + count > len(self.data):
            raise ValueError("the file ends inside a value")
        part = self.data[self.at:self.at + count]
        self.at += count
        return part

    def unpack(self, form):
        return struct.unpack("<" + form, self.take(struct.calcsize("<" + form)))[0]

    def text(self):
        length = self.unpack("I")
        if length > len(self.data) - self.at:
            raise ValueError("a text longer than the file")
        return self.take(length).decode()

    def flag(self, what):
        value = self.unpack("B")
        if value > 1:
            raise ValueError(f"bad {what}")
        return value == 1

    def object(self, depth=0):
        if depth > 64:
            raise ValueError("objects nest too deep")
        if not self.flag("object marker"):
            return None
        record = SaveObject(self.text())
        for _ in range(self.unpack("I")):
            name = self.text()
            if name in record:
                raise ValueError(f"entry '{name}' repeats")
            record[name] = self.value(depth)
        return record

    def value(self, depth):
        kind = self.unpack("B")
        if kind == 1:
            return self.unpack("i")
        if kind == 2:
            return self.unpack("q")
        if kind == 3:
            return self.unpack("B")
        if kind == 4:
            return self.flag("bool")
        if kind == 5:
            return self.unpack("f")
        if kind == 6:
            return self.text() if self.flag("text marker") else None
        if kind == 7:
            return self.object(depth + 1)
        if kind == 8:
            return [self.unpack("i") for _ in range(self.unpack("I"))]
        if kind == 9:
            return {self.unpack("i"): self.unpack("i") for _ in range(self.unpack("I"))}
        if kind == 10:
            return [self.object(depth + 1) for _ in range(self.unpack("I"))]
        raise ValueError(f"unknown entry kind {kind}")


def read_save(path):
    """The root object of a save file; ValueError when the file is damaged, cut short or not a save."""
    data = pathlib.Path(path).read_bytes()
    if len(data) < HEADER + 4 or not data.startswith(MARKER):
        raise ValueError(f"{path} is no save file")
    length = struct.unpack_from("<I", data, len(MARKER) + 2)[0]
    if length != len(data) - HEADER - 4:
        raise ValueError(f"{path}: the length does not match the header")
    if struct.unpack_from("<I", data, len(data) - 4)[0] != zlib.crc32(data[:-4]):
        raise ValueError(f"{path}: the checksum does not match")
    if pathlib.Path(path).name.endswith(GUILDS):
        return SaveObject("GuildSaveData")  # the guild records' own binary form, sealed like the others
    reader = _Reader(data[HEADER:-4])
    root = reader.object()
    if root is None or reader.at != len(reader.data):
        raise ValueError(f"{path}: no object, or bytes after it")
    return root


def objects(value):
    """Every stored object within a value, the value itself first when it is one."""
    if isinstance(value, SaveObject):
        yield value
        for entry in value.values():
            yield from objects(entry)
    elif isinstance(value, list):
        for entry in value:
            yield from objects(entry)


# A file written whole beside its name before it replaces it: ".<name>.<pid>-<n>.tmp".
_WRITTEN = re.compile(r"\.(.+)\.(\d+)-\d+\.tmp")


def is_leftover(name):
    """A file that a save writes on its way and that no finished save leaves, as the next load takes it: the journal
    of a set, a file of the set waiting for it (".<name>.commit"), or a file written whole beside its name before it
    replaced it (a save file, a waiting file or the journal)."""
    if name == JOURNAL:
        return True
    if name.startswith(".") and name.endswith(PENDING) and len(name) > len(PENDING) + 1:
        return True
    written = _WRITTEN.fullmatch(name)
    if not written:
        return False
    target = written[1].removesuffix(PENDING)
    return target.removesuffix(COPY).endswith(".sav") or written[1] == JOURNAL


def journal_names(data):
    """The file names of a whole journal's bytes; empty when it is cut short, not a journal, or names anything but a
    plain file of its folder (the next load then drops it and renames nothing)."""
    lines = data.split(b"\n")
    if lines[0] != JOURNAL_HEAD.encode():
        return []
    names = []
    for line in lines[1:]:
        if line == JOURNAL_END.encode():
            return names
        if line in (b"", b".", b"..") or any(c in line for c in (b"/", b"\\", b"\0")):
            return []
        names.append(os.fsdecode(line))
    return []


def recovered(folder, into):
    """Copies a save folder as it was left to `into`, finished as the next load finishes it: a whole journal puts
    the files it names in place; without one, the files waiting for a set are dropped, as are files half-written
    beside their names. Returns whether a journal was finished."""
    shutil.copytree(folder, into)
    journal = into / JOURNAL
    names = []
    if journal.exists():
        names = journal_names(journal.read_bytes())
        journal.unlink()
    for name in names:
        waiting = into / f".{name}{PENDING}"
        if waiting.exists():
            waiting.replace(into / name)
    for path in into.iterdir():
        if is_leftover(path.name):
            path.unlink()
    return bool(names)


def set_whole_number(path, entry, value):
    """Writes `value` into the 64-bit entry of that name in a save file, resealed as the game seals it (its last good
    copy beside it too), for a state that no hand can bring about offline. Returns the number it held."""
    path = pathlib.Path(path)
    held = None
    for target in (path, path.with_name(path.name + COPY)):
        if not target.exists():
            continue
        data = bytearray(target.read_bytes())
        name = entry.encode()
        spot = bytes(data).find(struct.pack("<I", len(name)) + name + b"\x02")
        if spot < 0:
            raise ValueError(f"{target} holds no whole number '{entry}'")
        at = spot + 4 + len(name) + 1
        held = struct.unpack_from("<q", data, at)[0]
        struct.pack_into("<q", data, at, value)
        struct.pack_into("<I", data, len(data) - 4, zlib.crc32(bytes(data[:-4])))
        target.write_bytes(bytes(data))
        read_save(target)
    return held
