#!/usr/bin/env python3
"""Rewrites screen files into the compact form, file by file; a file already in that form comes out the same.

    tools/compact_ui.py [--content DIR] FILE...

- Each `overrides` entry of a template instance becomes the template's parameters where it declares one for that
  object, class and field ("text": "Join"), and an entry of `set` otherwise ("Label:Engine.Text": {...}).
- A plain object whose first two components are a RectTransform and a vertical or horizontal layout group with the
  theme's four child flags becomes an instance of `ui/theme/column.json` or `ui/theme/row.json`, its fields
  parameters.
- A `ui/theme/panel.json` instance whose first child is a bare `ui/theme/title.json` instance named Title becomes a
  `ui/theme/titled_panel.json` instance with the title's text as its `title`.
- A LayoutElement of an instance that only sets sizes, beside the one on the template's root, is folded into that
  one: the layout takes the larger of two values of one priority, so each field keeps the larger.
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
SIZES = ("minWidth", "minHeight", "preferredWidth", "preferredHeight", "flexibleWidth", "flexibleHeight")
ELEMENT = "Engine.LayoutElement"
PANEL, TITLED_PANEL, TITLE = "ui/theme/panel.json", "ui/theme/titled_panel.json", "ui/theme/title.json"
# Members that an instance's parameters and settings follow, so that they read first.
HEAD = ("template", "id", "name", "tag", "layer", "active", "position", "rotation", "scale", "title")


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

    def root_fields(self, path, type_name):
        """The fields that the template gives the one `type_name` on its root, or None where it has none, several, or
        one that is not plain."""
        if not path.endswith(".json") or not os.path.exists(os.path.join(self.content, path)):
            return None
        document = self.document(path)
        own = [c for c in document.get("components", []) if c.get("$type") == type_name]
        base = document.get("template")
        if isinstance(base, str):
            fields = None if own else self.root_fields(base, type_name)
        else:
            fields = {k: v for k, v in own[0].items() if k != "$type"} if len(own) == 1 else None
        if fields is None or any(k in fields for k in ("id", "enabled", "ignoreLayout", "layoutPriority")):
            return None
        return instance_fields(document, self, type_name, fields)

    def flags(self, path):
        for component in self.document(path)["components"]:
            if component["$type"] in LAYOUTS:
                return {flag: component.get(flag) for flag in FLAGS}
        return {}


def settings_key(object_path, type_name):
    return f"{object_path}:{type_name}" if object_path else type_name


def instance_fields(record, templates, type_name, fields):
    """`fields` of the root's `type_name` after the instance's own parameters and `set`, in the order written."""
    fields = dict(fields)
    base = record.get("template")
    parameters = templates.parameters(base) if isinstance(base, str) else {}
    for key, value in record.items():
        if key == "set":
            fields.update(value.get(type_name, {}))
        elif parameters.get(key, ("", "", ""))[:2] == ("", type_name):
            fields[parameters[key][2]] = value
    return fields


def fold_layout_elements(record, templates):
    base = templates.root_fields(record["template"], ELEMENT)
    extra = [c for c in record.get("components", [])
             if c.get("$type") == ELEMENT and set(c) - {"$type"} <= set(SIZES)]
    if base is None or not extra:
        return record
    parameters = templates.parameters(record["template"])
    by_field = {target[2]: name for name, target in parameters.items() if target[:2] == ("", ELEMENT)}
    settings = record.get("set", {}).get(ELEMENT, {})
    if any(field in settings and by_field.get(field) in record for field in SIZES):
        return record
    fields = instance_fields(record, templates, ELEMENT, base)
    for element in extra:
        for field, value in element.items():
            if field == "$type" or float(value) < 0:
                continue
            current = fields.get(field)
            if current is not None and float(current) >= 0 and float(current) >= float(value):
                continue
            fields[field] = value
            if field in settings or field not in by_field:
                record.setdefault("set", {}).setdefault(ELEMENT, {})[field] = value
            else:
                record[by_field[field]] = value
    record["components"] = [c for c in record["components"] if not any(c is e for e in extra)]
    if not record["components"]:
        del record["components"]
    return record


def as_titled_panel(record, templates, own):
    children = record.get("children")
    if record.get("template") != PANEL or not children or is_file(own, templates, TITLED_PANEL):
        return record
    title = children[0]
    if not isinstance(title, dict) or title.get("template") != TITLE or title.get("name") != "Title":
        return record
    if set(title) - {"template", "name", "text"}:
        return record
    record["template"] = TITLED_PANEL
    if "text" in title:
        record["title"] = title["text"]
    record["children"] = children[1:]
    if not record["children"]:
        del record["children"]
    return record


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


def is_file(own, templates, template):
    return own is not None and os.path.abspath(own) == os.path.abspath(os.path.join(templates.content, template))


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
    if is_file(own, templates, template):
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
        record = fold_layout_elements(fold_overrides(record, templates), templates)
        record = as_titled_panel(record, templates, own)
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
