#!/usr/bin/env python3
"""Rewrites screen files into the compact form, file by file; a file already in that form comes out the same.

    tools/compact_ui.py [--content DIR] FILE...

- Each `overrides` entry of a template instance becomes the template's parameters where it declares one for that
  object, class and field ("text": "Join"), and an entry of `set` otherwise ("Label:Engine.Text": {...}).
- A plain object whose first two components are a RectTransform and a vertical or horizontal layout group with the
  theme's four child flags becomes an instance of `ui/theme/column.json` or `ui/theme/row.json`, its fields
  parameters.
The result is laid out by tools/format_content.py.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import format_content  # noqa: E402

FLAGS = ("childControlWidth", "childControlHeight", "childForceExpandWidth", "childForceExpandHeight")
LAYOUTS = {
    "Engine.VerticalLayoutGroup": "ui/theme/column.json",
    "Engine.HorizontalLayoutGroup": "ui/theme/row.json",
}
# Members that an instance's parameters and settings follow, so that they read first.
HEAD = ("template", "id", "name", "tag", "layer", "active", "position", "rotation", "scale")


def read(path):
    with open(path, encoding="utf-8") as stream:
        return json.loads(stream.read(), parse_float=format_content.Number, parse_int=format_content.Number)


class Templates:
    def __init__(self, content):
        self.content = content
        self.known = {}

    def document(self, path):
        return read(os.path.join(self.content, path))

    def parameters(self, path):
        """Name to (object, class, field), with those the template inherits."""
        if path in self.known:
            return self.known[path]
        self.known[path] = {}
        found = {}
        if path.endswith(".json") and os.path.exists(os.path.join(self.content, path)):
            document = self.document(path)
            base = document.get("template")
            if isinstance(base, str):
                found.update(self.parameters(base))
            for name, target in document.get("parameters", {}).items():
                rest, field = target.rsplit(".", 1)
                object_path, _, type_name = rest.rpartition(":")
                found[name] = (object_path, type_name, field)
        self.known[path] = found
        return found

    def flags(self, path):
        for component in self.document(path)["components"]:
            if component["$type"] in LAYOUTS:
                return {flag: component.get(flag) for flag in FLAGS}
        return {}


def settings_key(object_path, type_name):
    return f"{object_path}:{type_name}" if object_path else type_name


def reorder(record):
    ordered = {key: record[key] for key in HEAD if key in record}
    for key, value in record.items():
        if key not in ordered and key not in ("components", "children"):
            ordered[key] = value
    for key in ("components", "children"):
        if key in record:
            ordered[key] = record[key]
    return ordered


def fold_overrides(record, templates):
    overrides = record.pop("overrides", None)
    if not overrides:
        return record
    parameters = templates.parameters(record["template"])
    by_target = {target: name for name, target in parameters.items()}
    settings = record.pop("set", {})
    for override in overrides:
        object_path, type_name = override.get("object", ""), override["component"]
        for field, value in override["fields"].items():
            name = by_target.get((object_path, type_name, field))
            if name is not None:
                record[name] = value
            else:
                settings.setdefault(settings_key(object_path, type_name), {})[field] = value
    if settings:
        record["set"] = settings
    return record


def as_layout(record, templates, own):
    """The plain object as an instance of the theme's column or row, or None where it is not one (or is the file of
    that column or row itself, `own`)."""
    components = record.get("components", [])
    if "template" in record or len(components) < 2:
        return None
    rect, group = components[0], components[1]
    if rect.get("$type") != "Engine.RectTransform" or group.get("$type") not in LAYOUTS:
        return None
    if any(key in part for part in (rect, group) for key in ("id", "enabled")):
        return None
    template = LAYOUTS[group["$type"]]
    if own is not None and os.path.abspath(own) == os.path.abspath(os.path.join(templates.content, template)):
        return None
    if any(group.get(flag) != wanted for flag, wanted in templates.flags(template).items()):
        return None
    parameters = templates.parameters(template)
    by_target = {(target[1], target[2]): name for name, target in parameters.items()}
    instance = {"template": template}
    settings = {}
    for part in (rect, group):
        for field, value in part.items():
            if field == "$type" or field in FLAGS:
                continue
            name = by_target.get((part["$type"], field))
            if name is not None:
                instance[name] = value
            else:
                settings.setdefault(part["$type"], {})[field] = value
    for key, value in record.items():
        if key != "components":
            instance[key] = value
    if settings:
        instance["set"] = settings
    if components[2:]:
        instance["components"] = components[2:]
    return instance


def compact(record, templates, own=None):
    if not isinstance(record, dict):
        return record
    record = as_layout(record, templates, own) or record
    if isinstance(record.get("template"), str):
        record = fold_overrides(record, templates)
    if isinstance(record.get("children"), list):
        record["children"] = [compact(child, templates) for child in record["children"]]
    return reorder(record)


def main(arguments):
    content = "content"
    if arguments[:1] == ["--content"]:
        content, arguments = arguments[1], arguments[2:]
    templates = Templates(content)
    for path in arguments:
        document = read(path)
        if "objects" in document:
            document["objects"] = [compact(item, templates) for item in document["objects"]]
        else:
            document = compact(document, templates, path)
        text = format_content.lay_out(document, 0, 0, "") + "\n"
        with open(path + ".tmp", "w", encoding="utf-8") as stream:
            stream.write(text)
        os.replace(path + ".tmp", path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
