#!/usr/bin/env python3
"""Writes the manifest of a remote catalog for a content folder.

The manifest lists every file under the folder with its size and SHA-256 digest; served with the files beside it by
any static web server, it is what the game's --catalog address points at:

    tools/make_catalog.py content/ --out site/catalog.json   # then copy content/ to site/
    tools/make_catalog.py site/                             # writes site/catalog.json
"""

import argparse
import hashlib
import json
import os
import sys
import tempfile

FORMAT = 1


def is_plain_relative(key):
    if not key or key.startswith("/") or "\\" in key or ":" in key:
        return False
    if any(ord(c) < 0x20 or ord(c) == 0x7F for c in key):
        return False
    return all(part not in ("", ".", "..") for part in key.split("/"))


def collect(folder, skip):
    files = []
    for root, dirs, names in os.walk(folder):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(root, name)
            if os.path.abspath(path) in skip or name.startswith("."):
                continue
            key = os.path.relpath(path, folder).replace(os.sep, "/")
            if not is_plain_relative(key):
                sys.exit(f"make_catalog: '{key}' cannot be served as a catalog file")
            digest = hashlib.sha256()
            size = 0
            with open(path, "rb") as stream:
                for block in iter(lambda: stream.read(1 << 16), b""):
                    digest.update(block)
                    size += len(block)
            files.append({"key": key, "size": size, "sha256": digest.hexdigest()})
    return files


def write_atomically(path, text):
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=folder, prefix=".catalog-")
    try:
        with os.fdopen(handle, "w", encoding="utf-8") as stream:
            stream.write(text)
            stream.flush()
            os.fsync(stream.fileno())
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", help="the content folder whose files the catalog serves")
    parser.add_argument("--out", help="where the manifest goes (default: catalog.json in the folder)")
    args = parser.parse_args(argv)
    if not os.path.isdir(args.folder):
        sys.exit(f"make_catalog: '{args.folder}' is no folder")
    out = args.out or os.path.join(args.folder, "catalog.json")
    manifest = {"format": FORMAT, "files": collect(args.folder, {os.path.abspath(out)})}
    write_atomically(out, json.dumps(manifest, indent=1) + "\n")
    print(f"{out}: {len(manifest['files'])} files")


if __name__ == "__main__":
    main()
