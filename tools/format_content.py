#!/usr/bin/env python3
"""Lays out content JSON files the one way: two-space indents, and any array or object that fits on its line within
120 columns kept on that line; a longer list of plain values fills its lines. Numbers keep their written form.

    tools/format_content.py FILE...          rewrites the files that are not laid out so
    tools/format_content.py --check FILE...  names them and fails instead
"""

import json
import sys

WIDTH = 120
INDENT = "  "


class Number(str):
    """A number as written in the file, so that 0.70 stays 0.70."""


def load(text):
    return json.loads(text, object_pairs_hook=list_pairs, parse_float=Number, parse_int=Number,
                      parse_constant=Number)


class Pairs(list):
    """An object's members in file order (a repeated key is kept, for the loader to refuse)."""


def list_pairs(pairs):
    return Pairs(pairs)


def scalar(value):
    if isinstance(value, Number):
        return str(value)
    if value is True:
        return "true"
    if value is False:
        return "false"
    if value is None:
        return "null"
    return json.dumps(value, ensure_ascii=False)


def is_scalar(value):
    return not isinstance(value, (list, dict))  # Pairs is a list


def members(value):
    return value.items() if isinstance(value, dict) else value


def inline(value):
    if isinstance(value, (Pairs, dict)):
        return "{" + ", ".join(f"{scalar(key)}: {inline(item)}" for key, item in members(value)) + "}"
    if isinstance(value, list):
        return "[" + ", ".join(inline(item) for item in value) + "]"
    return scalar(value)


def lay_out(value, depth, lead, tail):
    """The text of `value` that starts after `lead` characters of its first line and is followed by `tail`."""
    flat = inline(value)
    if is_scalar(value) or not members(value) or lead + len(flat) + len(tail) <= WIDTH:
        return flat
    inner = INDENT * (depth + 1)
    lines = []
    if isinstance(value, (Pairs, dict)):
        return lay_out_object(value, depth, lead, tail)
    if all(is_scalar(item) for item in value):
        line = inner
        for index, item in enumerate(value):
            text = scalar(item) + ("," if index + 1 < len(value) else "")
            if line.strip() and len(line) + 1 + len(text) > WIDTH:
                lines.append(line)
                line = inner
            line += (" " if line.strip() else "") + text
        lines.append(line)
    else:
        for index, item in enumerate(value):
            comma = "," if index + 1 < len(value) else ""
            lines.append(inner + lay_out(item, depth + 1, len(inner), comma) + comma)
    return "[\n" + "\n".join(lines) + "\n" + INDENT * depth + "]"


def lay_out_object(value, depth, lead, tail):
    """An object that does not fit its line: it opens with its first members on that line, members that fit share
    lines below it, one indent deeper, and it closes on its last line."""
    inner = INDENT * (depth + 1)
    items = list(members(value))
    lines = []
    line, start = "{", lead  # the line being filled, and the column it starts at
    for index, (key, item) in enumerate(items):
        end = "}" if index + 1 == len(items) else ","
        reserve = len(end) + (len(tail) if end == "}" else 0)
        member = f"{scalar(key)}: {inline(item)}"
        fresh = line in ("{", inner)
        gap = "" if fresh else " "
        if start + len(line) + len(gap) + len(member) + reserve <= WIDTH:
            line += gap + member + end
            continue
        if not fresh:
            lines.append(line)
            line, start = inner, 0
            if len(line) + len(member) + reserve <= WIDTH:
                line += member + end
                continue
        head = f"{scalar(key)}: "
        body = lay_out(item, depth + 1, start + len(line) + len(head), end + (tail if end == "}" else ""))
        lines.append(line + head + body + end)
        line, start = inner, 0
    if line not in ("{", inner):
        lines.append(line)
    return "\n".join(lines)


def format_text(text):
    return lay_out(load(text), 0, 0, "") + "\n"


def main(arguments):
    check = "--check" in arguments
    files = [argument for argument in arguments if argument != "--check"]
    unformatted = []
    for path in files:
        with open(path, encoding="utf-8") as stream:
            text = stream.read()
        try:
            formatted = format_text(text)
        except json.JSONDecodeError as error:
            print(f"{path}: {error}", file=sys.stderr)
            return 2
        if formatted == text:
            continue
        unformatted.append(path)
        if not check:
            with open(path + ".tmp", "w", encoding="utf-8") as stream:
                stream.write(formatted)
            import os

            os.replace(path + ".tmp", path)
    if check and unformatted:
        for path in unformatted:
            print(f"{path}: not laid out by tools/format_content.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
