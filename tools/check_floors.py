#!/usr/bin/env python3
"""Checks that includes under src/ point down the floors, and that headers see only the few outside
libraries that are cheap to compile. A private header, named *_impl.h, may include any library but may itself be
included only by sources. Prints one line per breach and exits 1 when there is any."""

import argparse
import pathlib
import re
import sys

# From top to bottom; a floor may include itself and what lies below it.
FLOORS = ["app", "title", "client", "services", "game", "engine"]

HEADER_SUFFIXES = {".h", ".hpp", ".hh", ".inl"}
SOURCE_SUFFIXES = HEADER_SUFFIXES | {".cpp", ".cc", ".cxx"}

# Outside headers that our headers may include.
HEADER_LIBRARIES = [re.compile(p) for p in (r"glm/.+", r"fmt/core\.h", r"tsl/ordered_map\.h")]

STANDARD_HEADERS = set(
    """
    algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
    condition_variable coroutine deque exception execution expected filesystem format forward_list fstream
    functional future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale
    map memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex
    scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept stop_token
    streambuf string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
    unordered_map unordered_set utility valarray variant vector version
    cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg cstddef
    cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
    assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h signal.h
    stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h wctype.h
    """.split()
)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def floor_of(path: pathlib.PurePosixPath):
    first = path.parts[0] if path.parts else ""
    return first if first in FLOORS else None


def breaches_in(file: pathlib.Path, src: pathlib.Path):
    relative = pathlib.PurePosixPath(file.relative_to(src).as_posix())
    own_floor = floor_of(relative)
    is_header = file.suffix in HEADER_SUFFIXES
    is_private = file.name.endswith("_impl.h")
    shown = f"src/{relative}"
    try:
        lines = file.read_text(encoding="utf-8", errors="replace").splitlines()
    except OSError as error:
        yield f"{shown}: cannot be read: {error.strerror}"
        return
    for number, line in enumerate(lines, start=1):
        match = INCLUDE.match(line)
        if not match:
            continue
        quoted, name = match.group(1) == '"', match.group(2).strip()
        target = pathlib.PurePosixPath(name)
        target_floor = floor_of(target)
        ours = target_floor is not None and (src / name).exists()
        if quoted and not ours and (file.parent / name).exists():
            resolved = (file.parent / name).resolve()
            try:
                target = pathlib.PurePosixPath(resolved.relative_to(src.resolve()).as_posix())
                target_floor, ours = floor_of(target), True
            except ValueError:
                ours = False
        if is_header and name.endswith("_impl.h"):
            yield f"{shown}:{number}: a header includes the private header {name}; only sources may"
        if ours or (target_floor is not None and quoted):
            if own_floor and target_floor and FLOORS.index(target_floor) < FLOORS.index(own_floor):
                yield (
                    f"{shown}:{number}: {own_floor} includes {name}, but {target_floor} is above {own_floor}"
                )
            continue
        if is_header and not is_private and name not in STANDARD_HEADERS and not any(p.fullmatch(name) for p in HEADER_LIBRARIES):
            yield (
                f"{shown}:{number}: header includes outside library header {name}; "
                "only glm, fmt/core.h and tsl/ordered_map.h may appear in headers"
            )


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    options = parser.parse_args(argv)
    src = options.root / "src"
    if not src.is_dir():
        print(f"check_floors: no src/ folder under {options.root}", file=sys.stderr)
        return 2
    files = sorted(p for p in src.rglob("*") if p.is_file() and p.suffix in SOURCE_SUFFIXES)
    breaches = [line for file in files for line in breaches_in(file, src)]
    for line in breaches:
        print(line)
    if breaches:
        print(f"check_floors: {len(breaches)} breaches in {len(files)} files", file=sys.stderr)
        return 1
    print(f"check_floors: {len(files)} files, no breaches")
    return 0


if __name__ == "__main__":
    sys.exit(main())
