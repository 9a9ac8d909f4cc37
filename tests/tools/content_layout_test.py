"""The content formatter and the screen converter, on small files made for each case."""

import json
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import compact_ui  # noqa: E402
import format_content  # noqa: E402


class FormatTest(unittest.TestCase):
    def test_short_values_share_lines_and_long_ones_break_within_the_width(self):
        short = '{"name":"A","position":[0, 4,2],"flags":{"a":true,"b":null}}'
        self.assertEqual(format_content.format_text(short),
                         '{"name": "A", "position": [0, 4, 2], "flags": {"a": true, "b": null}}\n')
        long = json.dumps({"id": "x", "list": list(range(60)), "children": [{"name": "n" * 50, "text": "t" * 60}]})
        text = format_content.format_text(long)
        self.assertTrue(all(len(line) <= format_content.WIDTH for line in text.splitlines()), text)
        self.assertEqual(json.loads(text), json.loads(long))
        self.assertEqual(format_content.format_text(text), text, "a laid-out file stays as it is")

    def test_numbers_and_texts_keep_their_written_form(self):
        text = format_content.format_text('{"color": [0.70, 1.0, 1e3, -0], "text": "caf\\u00e9 \\"q\\""}')
        self.assertEqual(text, '{"color": [0.70, 1.0, 1e3, -0], "text": "café \\"q\\""}\n')

    def test_check_names_unformatted_files_and_leaves_them(self):
        with tempfile.TemporaryDirectory() as root:
            good, bad = pathlib.Path(root, "good.json"), pathlib.Path(root, "bad.json")
            good.write_text('{"a": 1}\n')
            bad.write_text('{\n  "a": 1\n}\n')
            self.assertEqual(format_content.main(["--check", str(good), str(bad)]), 1)
            self.assertEqual(bad.read_text(), '{\n  "a": 1\n}\n')
            self.assertEqual(format_content.main([str(good), str(bad)]), 0)
            self.assertEqual(bad.read_text(), '{"a": 1}\n')


THEME = {
    "ui/theme/button.json": {
        "name": "Button", "parameters": {"text": "Label:Engine.Text.text", "onClick": "Engine.Button.onClick",
                                         "preferredHeight": "Engine.LayoutElement.preferredHeight"},
        "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"},
                       {"$type": "Engine.LayoutElement", "minWidth": 140, "preferredHeight": 48}],
        "children": [{"name": "Label", "components": [{"$type": "Engine.Text"}]}]},
    "ui/theme/button_primary.json": {"template": "ui/theme/button.json", "name": "PrimaryButton",
                                     "set": {"Engine.LayoutElement": {"minHeight": 40}}},
    "ui/theme/panel.json": {"name": "Panel", "components": [{"$type": "Engine.RectTransform"}]},
    "ui/theme/title.json": {"name": "Title", "parameters": {"text": "Engine.Text.text"},
                            "components": [{"$type": "Engine.Text"}]},
    "ui/theme/titled_panel.json": {"template": "ui/theme/panel.json", "parameters": {"title": "Title:Engine.Text.text"},
                                   "children": [{"template": "ui/theme/title.json", "name": "Title"}]},
    "ui/theme/column.json": {
        "parameters": {"sizeDelta": "Engine.RectTransform.sizeDelta", "spacing": "Engine.VerticalLayoutGroup.spacing"},
        "components": [{"$type": "Engine.RectTransform"},
                       {"$type": "Engine.VerticalLayoutGroup", "childControlWidth": True, "childControlHeight": True,
                        "childForceExpandWidth": True, "childForceExpandHeight": False}]},
    "ui/theme/row.json": {
        "components": [{"$type": "Engine.RectTransform"},
                       {"$type": "Engine.HorizontalLayoutGroup", "childControlWidth": True, "childControlHeight": True,
                        "childForceExpandWidth": False, "childForceExpandHeight": False}]},
}

FLAGS = {"childControlWidth": True, "childControlHeight": True, "childForceExpandWidth": True,
         "childForceExpandHeight": False}


def convert(document, path="screen.json"):
    """The document after the converter, and after a second run over its result."""
    with tempfile.TemporaryDirectory() as root:
        for theme_path, template in THEME.items():
            pathlib.Path(root, theme_path).parent.mkdir(parents=True, exist_ok=True)
            pathlib.Path(root, theme_path).write_text(json.dumps(template))
        screen = pathlib.Path(root, path)
        screen.write_text(json.dumps(document))
        compact_ui.main(["--content", root, str(screen)])
        once = screen.read_text()
        compact_ui.main(["--content", root, str(screen)])
        return json.loads(once), screen.read_text() == once


class CompactTest(unittest.TestCase):
    def test_overrides_become_parameters_inherited_or_own_and_settings_otherwise(self):
        converted, stable = convert({"name": "Screen", "children": [
            {"template": "ui/theme/button_primary.json", "name": "Go", "overrides": [
                {"object": "", "component": "Engine.Button", "fields": {"onClick": [], "interactable": False}},
                {"object": "Label", "component": "Engine.Text", "fields": {"text": "Go", "fontSize": 30}},
                {"object": "Label", "component": "Engine.Text", "fields": {"text": "Went"}}]}]})
        self.assertTrue(stable)
        self.assertEqual(converted["children"][0], {
            "template": "ui/theme/button_primary.json", "name": "Go", "onClick": [], "text": "Went",
            "set": {"Engine.Button": {"interactable": False}, "Label:Engine.Text": {"fontSize": 30}}})

    def test_a_layout_object_with_the_theme_flags_becomes_a_column_and_others_stay(self):
        column = {"name": "List", "components": [
            {"$type": "Engine.RectTransform", "sizeDelta": [300, 200], "pivot": [0, 1]},
            {"$type": "Engine.VerticalLayoutGroup", "spacing": 6, **FLAGS},
            {"$type": "Engine.LayoutElement", "minHeight": 48}], "children": []}
        other = json.loads(json.dumps(column))
        other["components"][1]["childForceExpandWidth"] = False
        named = json.loads(json.dumps(column))
        named["components"][1]["id"] = "group"
        converted, stable = convert({"children": [column, other, named]})
        self.assertTrue(stable)
        self.assertEqual(converted["children"][0], {
            "template": "ui/theme/column.json", "name": "List", "sizeDelta": [300, 200], "spacing": 6,
            "set": {"Engine.RectTransform": {"pivot": [0, 1]}},
            "components": [{"$type": "Engine.LayoutElement", "minHeight": 48}], "children": []})
        self.assertEqual(converted["children"][1:], [other, named])
        self.assertEqual(convert(THEME["ui/theme/column.json"], "ui/theme/column.json")[0],
                         THEME["ui/theme/column.json"], "the column is not made an instance of itself")

    def test_a_panel_whose_first_child_is_a_bare_title_takes_it_as_its_title(self):
        title = {"template": "ui/theme/title.json", "name": "Title", "text": "Notes"}
        hint = {"template": "ui/theme/title.json", "name": "Hint", "text": "Below"}
        sized = dict(title, fontSize=30)
        converted, stable = convert({"children": [
            {"template": "ui/theme/panel.json", "name": "A", "children": [title, hint]},
            {"template": "ui/theme/panel.json", "name": "B", "children": [title]},
            {"template": "ui/theme/panel.json", "name": "C", "children": [sized, hint]},
            {"template": "ui/theme/panel.json", "name": "D", "children": [hint, title]}]})
        self.assertTrue(stable)
        self.assertEqual(converted["children"], [
            {"template": "ui/theme/titled_panel.json", "name": "A", "title": "Notes", "children": [hint]},
            {"template": "ui/theme/titled_panel.json", "name": "B", "title": "Notes"},
            {"template": "ui/theme/panel.json", "name": "C", "children": [sized, hint]},
            {"template": "ui/theme/panel.json", "name": "D", "children": [hint, title]}])
        self.assertEqual(convert(THEME["ui/theme/titled_panel.json"], "ui/theme/titled_panel.json")[0],
                         THEME["ui/theme/titled_panel.json"], "the titled panel is not made an instance of itself")

    def test_a_second_layout_element_folds_into_the_templates_keeping_the_larger_values(self):
        def button(template="ui/theme/button.json", **members):
            return {"template": template, "name": "B", **members}
        cases = [
            # (instance, what it becomes)
            (button(components=[{"$type": "Engine.LayoutElement", "preferredHeight": 52}]),
             button(preferredHeight=52)),
            (button(components=[{"$type": "Engine.LayoutElement", "preferredHeight": 40, "minWidth": 100}]),
             button()),
            (button(preferredHeight=60, components=[{"$type": "Engine.LayoutElement", "preferredHeight": 52}]),
             button(preferredHeight=60)),
            (button(components=[{"$type": "Engine.LayoutElement", "flexibleWidth": 1, "minHeight": 30}]),
             button(set={"Engine.LayoutElement": {"flexibleWidth": 1, "minHeight": 30}})),
            (button("ui/theme/button_primary.json",
                    components=[{"$type": "Engine.LayoutElement", "minHeight": 30, "minWidth": 160}]),
             button("ui/theme/button_primary.json", set={"Engine.LayoutElement": {"minWidth": 160}})),
            (button(components=[{"$type": "Engine.LayoutElement", "preferredHeight": 52, "ignoreLayout": True}]),
             button(components=[{"$type": "Engine.LayoutElement", "preferredHeight": 52, "ignoreLayout": True}])),
            (button("ui/theme/column.json", components=[{"$type": "Engine.LayoutElement", "preferredHeight": 52}]),
             button("ui/theme/column.json", components=[{"$type": "Engine.LayoutElement", "preferredHeight": 52}])),
        ]
        converted, stable = convert({"children": [instance for instance, _ in cases]})
        self.assertTrue(stable)
        for (instance, expected), got in zip(cases, converted["children"]):
            self.assertEqual(got, expected, instance)


if __name__ == "__main__":
    unittest.main()
