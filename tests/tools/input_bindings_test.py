"""Each button of content/settings/input.json is checked against every other binding of the game: the other axes
there, the player's key settings and the HUD's keys. Two actions may share a button only when they never act in
the same moment: one in the menus and one in play, on foot and swimming, on foot and in a vehicle, or while placing
a building; or when they are one action under two names."""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2] / "content"

CONTEXTS = {
    "Submit": "menu", "Cancel": "menu", "CloseUI": "menu", "TabLeft": "menu", "TabRight": "menu",
    "SwimUp": "swim", "SwimDown": "swim",
    "ExitVehicle": "vehicle",
    "RotateLeft": "placing", "RotateRight": "placing",
}
# One action under two names: the button does both, on purpose.
SAME_ACTION = [{"Activate", "PickUpItem"}, {"Cancel", "CloseUI"}, {"Menu", "Cancel"}, {"Menu", "CloseUI"}]


def key(name):
    name = name.lower()
    return name[len("alpha"):] if name.startswith("alpha") else name


def bindings():
    """(button, action, file) of every binding the game reads."""
    found = []
    for axis in json.loads((ROOT / "settings/input.json").read_text())["axes"]:
        for field in ("positiveButton", "negativeButton", "altPositiveButton", "altNegativeButton"):
            if axis.get(field):
                found.append((key(axis[field]), axis["name"], "input.json"))
    settings = json.loads((ROOT / "templates/control/input_settings.json").read_text())

    def walk(value, where, hud):
        if isinstance(value, dict):
            if "keyCode" in value and ("keyName" in value or "ui" in value):
                action = value.get("keyName") or "HUD " + value["ui"].split(":")[0].lstrip("#")
                found.append((key(value["keyCode"]), action, where))
            for inner in value.values():
                walk(inner, where, hud)
        elif isinstance(value, list):
            for inner in value:
                walk(inner, where, hud)

    walk(settings, "input_settings.json", False)
    walk(json.loads((ROOT / "ui/hud/gameplay_hud.json").read_text()), "gameplay_hud.json", True)
    return found


def clash(first, second):
    if first == second or {first, second} in SAME_ACTION:
        return False
    return CONTEXTS.get(first, "play") == CONTEXTS.get(second, "play")


def main():
    everything = bindings()
    problems = []
    for button, action, where in everything:
        if where != "input.json":
            continue
        for other_button, other, other_where in everything:
            if other_button == button and clash(action, other):
                problems.append(f"{button}: {action} (input.json) and {other} ({other_where})")
    # The check itself must see the bindings it is about.
    if not any(action == "PushToTalk" for _, action, _ in everything):
        problems.append("no PushToTalk binding found")
    if not any(action == "HUD startVending" for _, action, _ in everything):
        problems.append("the HUD's keys were not found")
    for problem in sorted(set(problems)):
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
