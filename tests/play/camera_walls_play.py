"""The camera indoors, driven by a player's hands on the real window: in the cabin by the camp, the third-person
camera stays inside the room while the character walks into a wall beside it or behind it and while the view looks
steeply down, and the first-person camera stays inside while the character walks into a wall ahead, with the held
pistol still drawn."""

import time

import _real_x

# The cabin's door is on its south side; its room spans these x and z (the inner faces of its walls), under a
# ceiling at 2.8 m.
DOOR_OUTSIDE, DOOR_INSIDE, MIDDLE = (-3.1, 5.6), (-3.1, 7.8), (-2.5, 9.0)
ROOM = (-4.93, -0.07, 7.07, 10.93)
CEILING = 2.8


class CameraWallsPlay(_real_x.RealWindow):
    def assert_inside(self, report, what):
        left, right, near, far = ROOM
        camera = (report["cx"], report["cy"], report["cz"])
        self.assertTrue(left < camera[0] < right and near < camera[2] < far and camera[1] < CEILING,
                        f"{what}: the camera at {camera} is outside the room (the character at "
                        f"({report['x']}, {report['z']}))")

    def face(self, yaw, pitch=None):
        """Turns the view to `yaw` degrees (0 along +x, 90 along +z) and, when given, `pitch` degrees up."""
        def errors(report):
            looking = report["looking"]
            error_yaw = (yaw - _real_x._yaw(looking) + 180) % 360 - 180
            if pitch is None:
                return error_yaw, None
            return error_yaw, pitch - _real_x.math.degrees(_real_x.math.asin(max(-1, min(1, looking[1]))))
        return self.turn(errors, 4, 20, f"to {yaw}")

    def test_the_camera_stays_inside_the_cabin(self):
        self.start_game("--content", str(self.town(DOOR_OUTSIDE)))
        self.wait_until(lambda r: abs(r["z"] - DOOR_OUTSIDE[1]) < 0.1, 30, "the arrival")
        for point in (DOOR_INSIDE, MIDDLE):
            self.walk_to(point, within=0.5)
        # Looking north, the character steps right until the east wall stops it: the camera looks over its right
        # shoulder, which is against the wall.
        self.face(90, 0)
        self.hold("d", 1.6)
        time.sleep(0.4)
        self.assert_inside(self.report(), "shoulder against the east wall")
        self.screenshot("camera_walls_east")
        # Looking east, it backs into the west wall: the camera would stand behind the wall.
        self.face(0, 0)
        self.hold("s", 3.0)
        time.sleep(0.4)
        self.assert_inside(self.report(), "back to the west wall")
        self.screenshot("camera_walls_west")
        # Looking steeply down, the camera rises behind the character to the ceiling and no further.
        self.face(0, -60)
        time.sleep(0.4)
        self.assert_inside(self.report(), "looking down")
        self.screenshot("camera_walls_down")
        # In first person the character walks into the north wall.
        self.tap("v")
        time.sleep(0.6)
        self.face(90, 0)
        self.hold("w", 2.0)
        time.sleep(0.4)
        walked = self.report()
        self.assertEqual(walked["view"], "first person")
        self.assert_inside(walked, "first person against the north wall")
        shot = self.screenshot("camera_walls_first_person")
        # The hands and the pistol stay drawn though the wall stands closer than the muzzle: below and right of the
        # crosshair, well apart from the wall's colour above it.
        screen = shot[:2]
        wall = sorted(_real_x.region(shot[2], (0.44, 0.3, 0.56, 0.4), screen))[200]
        held = _real_x.region(shot[2], (0.52, 0.66, 0.72, 0.8), screen)
        apart = sum(1 for pixel in held if max(abs(a - b) for a, b in zip(pixel, wall)) > 50)
        self.assertGreater(apart, len(held) // 10, f"the held pistol is hidden by the wall (wall {wall})")
        self.quit_game()


if __name__ == "__main__":
    _real_x._play.main()
