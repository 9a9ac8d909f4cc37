"""The shooter controls on the real game, driven through device events as a player gives them: keyboard and mouse,
then a gamepad, then fingers on the on-screen controls. The town is played without its zombies, so that none comes up to
shove the character off a measured walk. The outcome is read from the game's state reports, from the saved character
on the next start and from the screenshots."""

import json
import math
import shutil

import _play
import _scripted


# A shot takes a second of play, and its round goes 0.4 s in; a loaded machine adds up to a third of a second a frame
# before the game sees a press. Clicks are spaced, and read back, with room for that.
SHOT_EVERY = 1.8
SHOT_SEEN = 1.3


def clicks(start, count, every=SHOT_EVERY, button=0, report=None):
    """Mouse clicks spaced so that each one meets a weapon that is ready again (single fire); with `report`, a
    state report `report-N` once the shot's round is spent."""
    lines = []
    for shot in range(count):
        at = start + shot * every
        lines.append(f"{at:.2f} mouse-down {button}")
        lines.append(f"{at + 0.1:.2f} mouse-up {button}")
        if report:
            lines.append(f"{at + min(SHOT_SEEN, every - 0.3):.2f} report {report}-{shot + 1}")
    return "\n".join(lines) + "\n"


def later(script, after, by):
    """The script with every step from `after` seconds on moved `by` seconds later."""
    lines = []
    for line in script.splitlines():
        words = line.split(" ", 1)
        try:
            at = float(words[0])
        except ValueError:
            lines.append(line)
            continue
        lines.append(f"{at + by if at >= after else at:g} {words[1]}")
    return "\n".join(lines) + "\n"


def landing(at, label="landed"):
    """Reports over the next two seconds from `at`: a jump on a slow machine may take some frames more to come down,
    so the scenario reads the first report on the ground."""
    return "".join(f"{at + 0.5 * n:g} report {label}-{n + 1}\n" for n in range(LANDING_REPORTS))


LANDING_REPORTS = 4


def heading(a, b):
    return math.atan2(b["z"] - a["z"], b["x"] - a["x"])


KEYBOARD_AND_MOUSE = """
1.0 report start
1.0 screenshot third_person.png
1.2 key-down w
2.2 report walked
2.2 key-down left shift
3.2 report sprinting
3.2 key-up left shift
3.2 key-up w
# The mouse turns the camera, and forward follows it.
4.6 report turned-from
4.6 mouse-move-by 120 0
4.7 mouse-move-by 120 0
4.8 mouse-move-by 120 0
5.0 key-down w
6.0 key-up w
6.3 report turned-to
6.4 key-down c
6.6 key-up c
6.9 report crouched
7.0 key-down c
7.2 key-up c
7.5 report stood
7.6 key-down space
7.8 key-up space
8.0 report jumping
8.3 report jumping-2
""" + landing(9.8) + later(clicks(10.0, 18, report="shot") + later("""
30 report auto-reloaded
""" + clicks(30.5, 2) + later("""
32.3 report two-shots
# R right after the second shot reloads what the two took.
32.4 key-down r
32.5 key-up r
36 report reloaded
36.1 key-down q
36.3 key-up q
36.8 report other-set
36.9 key-down q
37.1 key-up q
37.6 report first-set
37.7 key-down v
37.9 key-up v
38.7 report first-person
38.7 screenshot first_person.png
38.8 key-down v
39 key-up v
39.6 report third-person-again
39.7 quit
""", 32.3, SHOT_EVERY - 1.2 + 0.9), 30, 18 * (SHOT_EVERY - 1.0)), 10.0, 1.5)

GAMEPAD = """
1 gamepad-connect 0
1 report start
1.2 gamepad-axis 0 left-y 1
2.2 report walked
2.2 gamepad-down 0 left-stick
3.2 report sprinting
3.2 gamepad-up 0 left-stick
3.2 gamepad-axis 0 left-y 0
4.6 report stopped
4.7 gamepad-down 0 east
4.8 gamepad-up 0 east
5.2 report crouched
5.3 gamepad-down 0 east
5.4 gamepad-up 0 east
5.8 report stood
5.9 gamepad-down 0 south
6 gamepad-up 0 south
6.3 report jumping
6.6 report jumping-2
""" + landing(8.2) + later("""# Aim with the left trigger, fire with the right one.
8.4 gamepad-axis 0 left-trigger 1
8.6 gamepad-axis 0 right-trigger 1
8.85 gamepad-axis 0 right-trigger 0
10.4 gamepad-axis 0 right-trigger 1
10.65 gamepad-axis 0 right-trigger 0
10.8 gamepad-axis 0 left-trigger 0
11.7 report two-shots
""" + later("""10.8 gamepad-down 0 right-shoulder
10.9 gamepad-up 0 right-shoulder
13.3 report reloaded
13.4 gamepad-down 0 north
13.5 gamepad-up 0 north
14.1 report other-set
14.2 gamepad-down 0 north
14.3 gamepad-up 0 north
14.9 report first-set
15 gamepad-down 0 right-stick
15.1 gamepad-up 0 right-stick
15.9 report first-person
16 gamepad-down 0 right-stick
16.1 gamepad-up 0 right-stick
16.9 report third-person-again
17 quit
""", 10.8, 1.1), 8.4, 1.5)

# Two fingers on the on-screen controls of a 1280x720 window (pixels from the bottom left): the left one drives the
# joystick while the right one taps the buttons. The controls sit clear of the HUD's panels. The walk and the shot
# get room to show on a loaded machine.
TOUCH = later(later("""
1.0 report start
1.0 screenshot touch_controls.png
1.2 finger-down 1 224 308
1.3 finger-move 1 224 360
1.4 finger-move 1 224 398
2.4 report walked
2.4 finger-down 2 1130 290
2.7 finger-up 2 1130 290
3.2 report fired-while-walking
3.2 finger-up 1 224 398
3.6 report released
4.6 report still
4.7 finger-down 2 1130 440
5.0 finger-up 2 1130 440
5.2 report jumping
5.5 report jumping-2
""" + landing(7.5) + later(later("""7.6 finger-down 2 960 390
7.7 finger-up 2 960 390
10.0 report reloaded
10.1 finger-down 2 790 190
10.2 finger-up 2 790 190
10.7 report crouched
10.8 finger-down 3 950 640
10.9 finger-up 3 950 640
11.7 report first-person
11.8 quit
""", 10.7, 0.6), 7.6, 1.5), 3.2, 0.6), 2.4, 0.6)


# The town's camp (x 0 to 20, z -10 to 4, and a step more for the body) is a safe area, where nobody fires; a new
# character starts there, at one of the map's spawn points. The box is the camp's safe area in the town's world scene,
# 20 x 14 m about (10, -3).
CAMP = (-0.8, 20.8, -10.8, 4.8)
WALK_SPEED = 4.5  # m/s, below what a walk reaches once under way


def camp_exit(x, z, ux, uz):
    """How far a walk from (x, z) along (ux, uz) goes before it leaves the camp; 0 outside it."""
    if not (CAMP[0] < x < CAMP[1] and CAMP[2] < z < CAMP[3]):
        return 0.0
    ways = []
    for p, u, low, high in ((x, ux, CAMP[0], CAMP[1]), (z, uz, CAMP[2], CAMP[3])):
        if u > 1e-6:
            ways.append((high - p) / u)
        elif u < -1e-6:
            ways.append((low - p) / u)
    return min(ways)


def leave_camp(made, script, touch=False, beyond=0.5):
    """The script after the shortest walk out of the camp and `beyond` seconds more, for the character as `made`
    left it (where it stands, facing away from its camera); the script unchanged when it stands outside."""
    fx, fz = made["x"] - made["cx"], made["z"] - made["cz"]
    length = math.hypot(fx, fz)
    fx, fz = fx / length, fz / length
    # Forward, back, left and right: a key, or where the joystick's finger goes.
    ways = (("w", fx, fz, 0, 90), ("s", -fx, -fz, 0, -90), ("a", -fz, fx, -90, 0), ("d", fz, -fx, 90, 0))
    # Not out by the north side: the yard there is a few steps deep (see north_of_camp), and a walk in it turns back
    # into the camp, where the script's shots would not be fired.
    def exits_north(way):
        d = camp_exit(made["x"], made["z"], way[1], way[2])
        return d > 0.0 and made["z"] + way[2] * d >= CAMP[3] - 0.01
    # Not out backwards either: the scripts walk forward next, which from there leads straight back into the camp
    # (a start at the camp's north-west spawn point would walk out west and back in before its first shot). Out
    # forwards or sideways, a walk forward keeps off the camp.
    allowed = [way for way in ways if not exits_north(way) and way[0] != "s"] or list(ways)
    key, _, _, dx, dy = best = min(allowed, key=lambda w: camp_exit(made["x"], made["z"], w[1], w[2]))
    distance = camp_exit(made["x"], made["z"], best[1], best[2])
    if distance == 0.0:
        return script
    walk = distance / WALK_SPEED + beyond
    if touch:
        steps = (f"0.2 finger-down 1 224 308\n0.3 finger-move 1 {224 + dx // 2} {308 + dy // 2}\n"
                 f"0.4 finger-move 1 {224 + dx} {308 + dy}\n{0.4 + walk:.2f} finger-up 1 {224 + dx} {308 + dy}\n")
    else:
        steps = f"0.2 key-down {key}\n{0.2 + walk:.2f} key-up {key}\n"
    return steps + later(script, 0, walk + 1.2)


def north_of_camp(made):
    """Whether the character starts in the yard between the camp and the brick house north of it. Such a start is
    outside the camp, but what lies ahead of it is close: the brick house's wall and a car wreck a few steps off,
    which a walk, a sprint or a shot runs into, and a walk away from them leads back into the camp, where no shot is
    fired. A player would go elsewhere first; a map whose spawn points all lie in the camp never starts there."""
    west, east, _, north = CAMP
    return west < made["x"] < east and north <= made["z"] < north + 6.0


# New characters made before one starts elsewhere than north of the camp.
MAKES = 6


def town_without_zombies(folder):
    """A copy of the game's content whose town spawns no monster: what is measured here is the controls, and a zombie
    that wanders up shoves the character off its walk or kills it. Everything else is the town as players meet it."""
    content = folder / "content"
    shutil.copytree(_play.SOURCE_DIR / "content", content)
    world_file = content / "scenes/test_town_world.json"
    world = json.loads(world_file.read_text())
    world["objects"] = [thing for thing in world["objects"]
                        if not any(component.get("$type") == "Korvane.MonsterSpawnArea"
                                   for component in thing.get("components", []))]
    world_file.write_text(json.dumps(world))
    return content


class ControlsPlay(_scripted.ScriptedPlay):
    def setUp(self):
        super().setUp()
        self.content = town_without_zombies(self.folder)

    def play(self, script, name="script", *options, timeout=180):
        """Plays in the town without zombies, which every state report confirms."""
        log, reports = super().play(script, name, "--content", str(self.content), *options, timeout=timeout)
        up = {label: report["monsters"] for label, report in reports.items() if report.get("monsters")}
        self.assertFalse(up, f"monsters are up in the town without zombies: {up}")
        return log, reports

    def out_of_camp(self, script, touch=False):
        """A first start makes the character where the map puts it (made anew while that is the yard north of the
        camp); the script is then played by the character as saved there, out of the camp first."""
        for made in range(MAKES):
            self.data_dir = self.folder / f"data-{made}"
            # What lies about would be picked up on the way and stop a shot with its pick-up: these are the
            # controls' own moves.
            self.pick_by_hand()
            log, r = self.play("1.0 report made\n1.2 quit\n", f"made-{made}")
            with self.explained(log):
                self.assertIn("made", r)
            if not north_of_camp(r["made"]):
                break
        return leave_camp(r["made"], script, touch)

    @staticmethod
    def landed(r):
        """The first of the landing reports that finds the character on the ground, else the last."""
        reports = [r[f"landed-{n + 1}"] for n in range(LANDING_REPORTS)]
        return next((report for report in reports if report["ground"] == "grounded"), reports[-1])

    def assert_moves_stances_and_views(self, r, capacity, before_two_shots="landed"):
        """What both devices must show: walking, sprinting faster, crouching and standing, jumping and landing,
        two shots and a reload from the bag, the other weapon set and back, first person and back."""
        start = r["start"]
        self.assertEqual(start["right"], "service_pistol")
        self.assertEqual(start["ammo"], capacity)
        self.assertEqual(start["view"], "third person")

        walked = _scripted.flat_distance(start, r["walked"])
        self.assertGreater(walked, 0.5, f"a second of walking went {walked:.2f} m")
        self.assertEqual(r["sprinting"]["stance"], "sprinting")
        sprinted = _scripted.flat_distance(r["walked"], r["sprinting"])
        self.assertGreater(sprinted, 1.25 * walked, f"a second of sprint went {sprinted:.2f} m, of walk {walked:.2f} m")

        self.assertEqual(r["crouched"]["stance"], "crouching")
        self.assertEqual(r["stood"]["stance"], "standing")
        jump = max(r["jumping"], r["jumping-2"], key=lambda report: report["y"])
        self.assertEqual(jump["ground"], "airborne")
        self.assertGreater(jump["y"], r["stood"]["y"] + 0.3)
        # A survivor jumps onto a crate or a car bonnet, never onto a roof (at a few frames a second the jump
        # starts a frame's rise higher, so a 1.2 m jump shows as up to 1.6 m here).
        self.assertLess(jump["y"], r["stood"]["y"] + 2.0, "the jump went too high")
        landed = self.landed(r)
        self.assertEqual(landed["ground"], "grounded")
        self.assertAlmostEqual(landed["y"], r["stood"]["y"], delta=0.1)

        before = landed if before_two_shots == "landed" else r[before_two_shots]
        self.assertEqual(r["two-shots"]["ammo"], before["ammo"] - 2)
        reloaded = r["reloaded"]
        self.assertEqual(reloaded["ammo"], capacity)
        lacked = capacity - r["two-shots"]["ammo"]
        self.assertEqual(reloaded["bag"], r["two-shots"]["bag"] - lacked, "a reload takes only what the weapon lacks")

        self.assertEqual((r["other-set"]["set"], r["other-set"]["right"]), (1, "none"))
        self.assertEqual((r["first-set"]["set"], r["first-set"]["right"]), (0, "service_pistol"))
        # First person looks from the eyes, third person from behind and above the shoulders.
        first = r["first-person"]
        self.assertEqual(first["view"], "first person")
        self.assertGreater(first["cy"] - first["y"], 1.2, "the first-person camera should be at eye height")
        self.assertLess(((first["cx"] - first["x"]) ** 2 + (first["cz"] - first["z"]) ** 2) ** 0.5, 0.5)
        third = r["third-person-again"]
        self.assertEqual(third["view"], "third person")
        # Behind the character, though a wall behind it may pull the camera in.
        self.assertGreater(((third["cx"] - third["x"]) ** 2 + (third["cz"] - third["z"]) ** 2) ** 0.5, 0.5)
        return reloaded

    def test_keyboard_and_mouse_walk_fire_until_empty_reload_switch_and_are_saved(self):
        log, r = self.play(self.out_of_camp(KEYBOARD_AND_MOUSE), "keyboard")
        with self.explained(log):
            self.check_keyboard_and_mouse(r)

    def check_keyboard_and_mouse(self, r):
        capacity = r["start"]["ammo"]
        self.assert_moves_stances_and_views(r, capacity, "auto-reloaded")

        # The mouse turned the camera: forward went another way.
        before = heading(r["start"], r["walked"])
        after = heading(r["turned-from"], r["turned-to"])
        turned = abs((after - before + math.pi) % (2 * math.pi) - math.pi)
        self.assertGreater(turned, math.radians(15), "moving the mouse did not turn the way forward")

        # Fire until empty: each click spends one round until none is left (the sixteenth click meets the reload
        # or, should a slow frame have eaten a click, empties the weapon), then it reloads from the bag by itself.
        spent = [r[f"shot-{n}"]["ammo"] for n in range(1, 19)]
        empty = spent.index(0) if 0 in spent else None
        if empty is None:
            # The reload after the last round may finish before the next report: the last round's report is then
            # the empty point, and the one after it is full again.
            empty = next((i - 1 for i in range(1, len(spent)) if spent[i - 1] <= 1 and spent[i] == capacity), None)
        self.assertIsNotNone(empty, f"the clicks never emptied the weapon: {spent}")
        self.assertEqual(spent[:empty + 1], sorted(spent[:empty + 1], reverse=True), "rounds only go until empty")
        self.assertLess(spent[6], capacity - 3, f"most clicks should shoot: {spent}")
        self.assertEqual(r[f"shot-{empty}"]["bag"] if empty else r["start"]["bag"], r["start"]["bag"],
                         "no round is taken before the weapon is empty")
        # The reload after the empty weapon filled it from the bag (later clicks may shoot again).
        after = [r[f"shot-{n}"] for n in range(empty + 2, 19)] + [r["auto-reloaded"]]
        self.assertTrue(any(a["ammo"] == capacity for a in after), [a["ammo"] for a in after])
        self.assertEqual(r["auto-reloaded"]["bag"], r["start"]["bag"] - capacity)

        third = self.assert_picture(self.folder / "third_person.png")
        first = self.assert_picture(self.folder / "first_person.png")
        self.assertNotEqual(third, first, "first person should show another picture than third person")

        # The next start loads the character as it was left: where it stood, with what it had.
        last = r["third-person-again"]
        again, loaded = self.play("1.0 report loaded\n1.2 quit\n", "again")
        self.assertIn("Character 'Tester' is selected", again)
        self.assertNotIn("Character 'Tester' is made", again)
        loaded = loaded["loaded"]
        self.assertEqual((loaded["ammo"], loaded["bag"]), (last["ammo"], last["bag"]))
        self.assertLess(_scripted.flat_distance(loaded, last), 0.5)

    def test_a_gamepad_walks_sprints_crouches_jumps_fires_reloads_and_switches(self):
        log, r = self.play(self.out_of_camp(GAMEPAD), "gamepad")
        with self.explained(log):
            self.assert_moves_stances_and_views(r, r["start"]["ammo"])

    def test_two_fingers_on_the_on_screen_controls_walk_fire_jump_reload_crouch_and_switch_the_view(self):
        log, r = self.play(self.out_of_camp(TOUCH, touch=True), "touch", "--touch-controls")
        with self.explained(log):
            self.check_touch(r)

    def check_touch(self, r):
        start = r["start"]
        self.assertGreater(_scripted.flat_distance(start, r["walked"]), 1.0, "the joystick walks the character")
        self.assertGreater(_scripted.flat_distance(r["walked"], r["fired-while-walking"]), 0.5,
                           "a second finger on fire does not stop the walk")
        self.assertEqual(r["fired-while-walking"]["ammo"], start["ammo"] - 1)
        # Lifting the joystick's finger stops the character.
        self.assertLess(_scripted.flat_distance(r["released"], r["still"]), 0.2)
        self.assertIn("airborne", (r["jumping"]["ground"], r["jumping-2"]["ground"]))
        self.assertEqual(self.landed(r)["ground"], "grounded")
        self.assertEqual(r["reloaded"]["ammo"], start["ammo"])
        self.assertEqual(r["reloaded"]["bag"], start["bag"] - 1)
        self.assertEqual(r["crouched"]["stance"], "crouching")
        self.assertEqual(r["first-person"]["view"], "first person")
        self.assert_picture(self.folder / "touch_controls.png")


if __name__ == "__main__":
    _scripted._play.main()
