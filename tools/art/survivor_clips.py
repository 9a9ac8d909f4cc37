"""The survivor's clips. Locomotion is in place; the rifle poses place the right hand's grip
point where the rifle's grip sits and the left hand on the rifle's SupportGrip.
"""

import math

import clip_tools as ct
import vmath
from skeleton import Pose, smooth
from weapons import PISTOL_SUPPORT, RIFLE_SUPPORT


def idle(t):
    p = Pose()
    breath = math.sin(2.0 * math.pi * t / 3.0)
    shift = math.sin(2.0 * math.pi * t / 6.0)
    p.hips_offset = (0.012 * shift, -0.01, 0.0)
    p.turn("Hips", z=1.5 * shift)
    p.turn("Spine", x=1.0 + 0.8 * breath, z=-1.2 * shift)
    p.turn("Chest", x=-1.2 * breath)
    p.turn("Head", x=3.0, y=6.0 * math.sin(2.0 * math.pi * t / 6.0 + 1.0))
    ct.stand(p, spread=0.11, left=(0.02, 0.03), right=(-0.015, -0.02), yaw=0.0)
    for side, sign in (("Left", 1.0), ("Right", -1.0)):
        p.turn(side + "Shoulder", z=-1.0 * breath * sign)
        p.turn(side + "UpperArm", x=3.0 + 1.5 * breath, z=5.0 * sign)
        p.turn(side + "LowerArm", x=-14.0)
        p.turn(side + "Hand", z=-4.0 * sign)
    blink = ct.pulse(t, 1.35, 1.42, 1.52) + ct.pulse(t, 4.3, 4.37, 4.47)
    return p, {"Blink": blink}


def walk(t, period=1.0):
    p = Pose()
    ct.gait(p, t / period, stride=0.7, lift=0.09, stance=0.6, drop=0.05, bounce=0.014, lean=4.0,
            arm_swing=24.0, elbow=16.0)
    p.turn("Head", x=-2.0)
    return p, None


def run(t, period=0.7):
    p = Pose()
    ct.gait(p, t / period, stride=0.96, lift=0.22, stance=0.38, drop=0.07, bounce=-0.025, lean=14.0,
            arm_swing=42.0, elbow=80.0, sway=5.0)
    p.turn("Head", x=-10.0)
    return p, None


def crouch(t):
    p = Pose()
    breath = math.sin(2.0 * math.pi * t / 2.5)
    p.hips_offset = (0.0, -0.38, -0.05)
    p.turn("Hips", x=22.0)
    p.turn("Spine", x=8.0 + breath)
    p.turn("Chest", x=6.0 - breath)
    p.turn("Neck", x=-14.0)
    p.turn("Head", x=-12.0)
    ct.plant_leg(p, "Left", (0.12, ct.ANKLE_Y, 0.16))
    ct.plant_leg(p, "Right", (-0.13, ct.ANKLE_Y, -0.16), pitch=45.0)
    for side, sign in (("Left", 1.0), ("Right", -1.0)):
        p.turn(side + "UpperArm", x=-28.0, z=8.0 * sign)
        p.turn(side + "LowerArm", x=-40.0)
    return p, None


def _crouch_low(depth, arms_up=0.0):
    def build():
        p = Pose()
        p.hips_offset = (0.0, -depth, -depth * 0.2)
        p.turn("Hips", x=depth * 60.0)
        p.turn("Spine", x=depth * 20.0)
        p.turn("Neck", x=-depth * 40.0)
        p.turn("Head", x=-depth * 30.0)
        ct.stand(p, spread=0.12)
        for side, sign in (("Left", 1.0), ("Right", -1.0)):
            p.turn(side + "UpperArm", x=30.0 * (1 - arms_up) - 130.0 * arms_up, z=10.0 * sign)
            p.turn(side + "LowerArm", x=-25.0)
        return p
    return build


def _airborne():
    p = Pose()
    p.hips_offset = (0.0, 0.02, 0.0)
    p.turn("Spine", x=6.0)
    p.turn("Head", x=-6.0)
    ct.plant_leg(p, "Left", (0.11, 0.42, 0.16), pitch=-10.0)
    ct.plant_leg(p, "Right", (-0.11, 0.3, -0.08), pitch=25.0)
    for side, sign in (("Left", 1.0), ("Right", -1.0)):
        p.turn(side + "UpperArm", x=-70.0, z=25.0 * sign)
        p.turn(side + "LowerArm", x=-30.0)
    return p


def _standing():
    p = Pose()
    ct.stand(p, spread=0.11)
    for side, sign in (("Left", 1.0), ("Right", -1.0)):
        p.turn(side + "UpperArm", z=5.0 * sign)
        p.turn(side + "LowerArm", x=-14.0)
    return p


def jump(t):
    keys = [(0.0, _standing), (0.15, _crouch_low(0.16)), (0.27, _crouch_low(-0.02, 0.8)), (0.42, _airborne),
            (0.62, _airborne), (0.72, _crouch_low(0.2, 0.3)), (0.95, _standing)]
    return ct.keyed(t, keys), None


def rifle_pose(p, grip, direction=(0.0, 0.0, 1.0), roll=0.0, support=True, left_target=None,
               left_rot=None):
    hand = ct.aim_rot(direction, roll)
    ct.hold_hand(p, "Right", grip, hand, (-0.7, -0.7, -0.2))
    if left_target is not None:
        ct.hold_hand(p, "Left", left_target, left_rot or vmath.qeuler(z=-90.0), (0.5, -1.0, 0.0))
    elif support:
        fore = vmath.add(grip, vmath.qrot(hand, RIFLE_SUPPORT))
        left = vmath.qmul(hand, vmath.qmul(vmath.qeuler(y=-25.0), vmath.qeuler(z=-80.0)))
        ct.hold_hand(p, "Left", fore, left, (0.6, -1.0, -0.1))


def _aim_body(p, sway=0.0):
    p.hips_offset = (0.0, -0.03, 0.0)
    p.turn("Hips", y=-18.0)
    p.turn("Spine", y=-4.0, x=3.0)
    p.turn("Chest", y=-6.0, x=2.0)
    p.turn("UpperChest", y=-4.0)
    p.turn("Neck", y=14.0, x=4.0)
    p.turn("Head", y=16.0 + sway, x=4.0, z=-6.0)
    ct.plant_leg(p, "Left", (0.13, ct.ANKLE_Y, 0.14), yaw=-10.0)
    ct.plant_leg(p, "Right", (-0.12, ct.ANKLE_Y, -0.14), yaw=-35.0)


def _aim_grip(p):
    eye = ct.eye_world(p)
    return (eye[0] + 0.005, eye[1] - 0.1, eye[2] + 0.17)


def aim(t):
    p = Pose()
    sway = math.sin(2.0 * math.pi * t / 2.0)
    _aim_body(p, sway * 0.5)
    g = _aim_grip(p)
    g = (g[0] + 0.003 * sway, g[1] + 0.004 * math.sin(2.0 * math.pi * t), g[2])
    rifle_pose(p, g, (0.004 * sway, 0.0, 1.0))
    return p, None


def shoot(t):
    p = Pose()
    _aim_body(p)
    kick = ct.pulse(t, 0.0, 0.04, 0.3)
    p.turn("UpperChest", x=-3.0 * kick)
    p.turn("Head", x=-2.0 * kick)
    g = _aim_grip(p)
    g = (g[0], g[1] + 0.012 * kick, g[2] - 0.05 * kick)
    rifle_pose(p, g, (0.0, 0.12 * kick, 1.0))
    return p, {"Blink": 0.6 * kick}


def reload(t):
    p = Pose()
    _aim_body(p)
    p.turn("Head", x=14.0 * ct.pulse(t, 0.0, 0.3, 2.1))
    low = ct.pulse(t, 0.0, 0.35, 2.1)
    g = _aim_grip(p)
    g = vmath.lerp(g, (g[0] + 0.05, g[1] - 0.16, g[2] - 0.04), low)
    direction = vmath.lerp((0.0, 0.0, 1.0), (0.25, -0.3, 1.0), low)
    roll = 28.0 * low
    hand = ct.aim_rot(direction, roll)
    mag = vmath.add(g, vmath.qrot(hand, (0.0, -0.12, 0.12)))
    side_handle = vmath.add(g, vmath.qrot(hand, (0.05, 0.07, 0.06)))
    fore = vmath.add(g, vmath.qrot(hand, RIFLE_SUPPORT))
    pouch = (0.16, 0.99, 0.12)
    keys = [(0.0, fore), (0.35, mag), (0.55, mag), (0.85, pouch), (1.05, pouch), (1.35, mag),
            (1.5, vmath.add(mag, (0.0, 0.03, 0.0))), (1.75, side_handle),
            (1.85, vmath.add(side_handle, (0.0, 0.0, -0.06))),
            (2.1, fore), (2.4, fore)]
    target = keys[-1][1]
    for (t0, a), (t1, b) in zip(keys, keys[1:]):
        if t <= t1:
            target = vmath.lerp(a, b, smooth((t - t0) / (t1 - t0)))
            break
    left_rot = vmath.qmul(hand, vmath.qmul(vmath.qeuler(y=-25.0), vmath.qeuler(z=-80.0)))
    rifle_pose(p, g, direction, roll, left_target=target, left_rot=left_rot)
    return p, None


def _pistol_grip(p):
    """Both arms out, the sights at eye height a forearm's length ahead."""
    eye = ct.eye_world(p)
    return (eye[0] + 0.005, eye[1] - 0.06, eye[2] + 0.42)


def pistol_pose(p, grip, direction=(0.0, 0.0, 1.0)):
    hand = ct.aim_rot(direction, 0.0)
    ct.hold_hand(p, "Right", grip, hand, (-0.7, -0.7, -0.2))
    cup = vmath.add(grip, vmath.qrot(hand, PISTOL_SUPPORT))
    left = vmath.qmul(hand, vmath.qmul(vmath.qeuler(y=-25.0), vmath.qeuler(z=-80.0)))
    ct.hold_hand(p, "Left", cup, left, (0.6, -1.0, -0.1))


def pistol_aim(t):
    p = Pose()
    sway = math.sin(2.0 * math.pi * t / 2.0)
    _aim_body(p, sway * 0.5)
    g = _pistol_grip(p)
    g = (g[0] + 0.003 * sway, g[1] + 0.004 * math.sin(2.0 * math.pi * t), g[2])
    pistol_pose(p, g, (0.004 * sway, 0.0, 1.0))
    return p, None


def pistol_shoot(t):
    p = Pose()
    _aim_body(p)
    kick = ct.pulse(t, 0.0, 0.04, 0.3)
    p.turn("Head", x=-2.0 * kick)
    g = _pistol_grip(p)
    g = (g[0], g[1] + 0.03 * kick, g[2] - 0.06 * kick)
    pistol_pose(p, g, (0.0, 0.35 * kick, 1.0))
    return p, {"Blink": 0.6 * kick}


def pistol_reload(t):
    """The pistol comes in close with its muzzle tipped up; the other hand drops the magazine out of the grip,
    fetches one from the belt, seats it and racks the slide, then cups the grip again. The magazine leaves at
    ~0.6 s and is in at ~1.4 s, the times of the rifle's reload, so both share the reload state's timing."""
    p = Pose()
    _aim_body(p)
    p.turn("Head", x=12.0 * ct.pulse(t, 0.0, 0.3, 2.1))
    near = smooth(min(1.0, t / 0.35)) if t < 1.9 else 1.0 - smooth(min(1.0, (t - 1.9) / 0.4))
    held = _pistol_grip(p)
    g = vmath.lerp(held, (held[0] + 0.04, held[1] - 0.14, held[2] - 0.2), near)
    direction = vmath.lerp((0.0, 0.0, 1.0), (0.2, 0.35, 1.0), near)
    hand = ct.aim_rot(direction, 20.0 * near)
    cup = vmath.add(g, vmath.qrot(hand, PISTOL_SUPPORT))
    well = vmath.add(g, vmath.qrot(hand, (0.0, -0.075, -0.03)))
    dropped = vmath.add(well, (0.0, -0.1, 0.0))
    slide = vmath.add(g, vmath.qrot(hand, (0.0, 0.1, -0.02)))
    racked = vmath.add(g, vmath.qrot(hand, (0.0, 0.1, -0.08)))
    pouch = (0.16, 0.99, 0.12)
    keys = [(0.0, cup), (0.35, well), (0.6, dropped), (0.85, pouch), (1.05, pouch), (1.3, dropped), (1.4, well),
            (1.6, slide), (1.8, racked), (2.05, cup), (2.4, cup)]
    target = keys[-1][1]
    for (t0, a), (t1, b) in zip(keys, keys[1:]):
        if t <= t1:
            target = vmath.lerp(a, b, smooth((t - t0) / (t1 - t0)))
            break
    ct.hold_hand(p, "Right", g, hand, (-0.7, -0.7, -0.2))
    left = vmath.qmul(hand, vmath.qmul(vmath.qeuler(y=-25.0), vmath.qeuler(z=-80.0)))
    ct.hold_hand(p, "Left", target, left, (0.6, -1.0, -0.1))
    return p, None


def _swing(arm_target, blade, twist, lean):
    def build():
        p = Pose()
        p.hips_offset = (0.0, -0.05, 0.0)
        p.turn("Hips", y=twist * 0.4)
        p.turn("Spine", y=twist * 0.3, x=lean * 0.5)
        p.turn("Chest", y=twist * 0.3, x=lean * 0.5)
        p.turn("Head", y=-twist * 0.6)
        ct.plant_leg(p, "Left", (0.14, ct.ANKLE_Y, 0.16), yaw=-5.0)
        ct.plant_leg(p, "Right", (-0.12, ct.ANKLE_Y, -0.14), yaw=-25.0)
        ct.hold_hand(p, "Right", arm_target, ct.aim_rot(blade), (-0.6, -0.8, -0.3))
        p.turn("LeftUpperArm", x=-40.0 - twist * 0.3, z=20.0)
        p.turn("LeftLowerArm", x=-60.0)
        return p
    return build


def melee(t):
    ready = _swing((-0.22, 1.1, 0.3), (0.0, 0.5, 1.0), 0.0, 4.0)
    wind = _swing((-0.3, 1.62, -0.08), (0.3, 0.9, -0.6), -40.0, -4.0)
    strike = _swing((0.0, 1.25, 0.55), (0.4, 0.1, 1.0), 10.0, 14.0)
    follow = _swing((0.26, 0.95, 0.32), (0.9, -0.5, 0.3), 38.0, 18.0)
    keys = [(0.0, ready), (0.3, wind), (0.42, strike), (0.52, follow), (0.9, ready)]
    return ct.keyed(t, keys), None


def _hurt_pose(amount):
    def build():
        p = _standing()
        p.turn("Spine", x=-8.0 * amount, z=4.0 * amount)
        p.turn("Chest", x=-10.0 * amount)
        p.turn("Neck", x=-10.0 * amount)
        p.turn("Head", x=-14.0 * amount, y=10.0 * amount)
        p.turn("LeftUpperArm", x=-30.0 * amount, z=20.0 * amount)
        p.turn("RightUpperArm", x=-20.0 * amount, z=-30.0 * amount)
        p.turn("LeftLowerArm", x=-30.0 * amount)
        return p
    return build


def hurt(t):
    p = ct.keyed(t, [(0.0, _hurt_pose(0.0)), (0.08, _hurt_pose(1.0)), (0.45, _hurt_pose(0.0))])
    return p, {"Blink": ct.pulse(t, 0.0, 0.06, 0.3), "Snarl": 0.8 * ct.pulse(t, 0.0, 0.08, 0.4)}


def _death_pose(stage):
    def build():
        p = Pose()
        if stage == 0:
            return _standing()
        if stage == 1:
            p.hips_offset = (0.0, -0.3, 0.06)
            p.turn("Hips", x=18.0)
            p.turn("Spine", x=18.0)
            p.turn("Head", x=25.0)
            ct.stand(p, spread=0.12, left=(0.02, 0.1), right=(0.0, -0.05))
            p.turn("LeftUpperArm", x=-20.0, z=15.0)
            p.turn("RightUpperArm", x=-35.0, z=-10.0)
            p.turn("LeftLowerArm", x=-30.0)
            p.turn("RightLowerArm", x=-40.0)
            return p
        if stage == 2:
            p.hips_offset = (0.0, -0.42, -0.25)
            p.turn("Hips", x=-45.0, z=4.0)
            p.turn("Spine", x=-8.0)
            p.turn("Head", x=-20.0)
            p.turn("LeftUpperLeg", x=-60.0)
            p.turn("LeftLowerLeg", x=55.0)
            p.turn("RightUpperLeg", x=-35.0)
            p.turn("RightLowerLeg", x=40.0)
            p.turn("LeftUpperArm", x=-60.0, z=45.0)
            p.turn("RightUpperArm", x=-50.0, z=-55.0)
            return p
        p.hips_offset = (0.0, -0.8, -0.55)
        p.turn("Hips", x=-86.0, y=8.0, z=12.0)
        p.turn("Spine", x=-4.0)
        p.turn("Head", y=40.0, x=-8.0)
        p.turn("LeftUpperLeg", x=-8.0, z=8.0)
        p.turn("LeftLowerLeg", x=18.0)
        p.turn("RightUpperLeg", x=-28.0, z=-6.0)
        p.turn("RightLowerLeg", x=40.0)
        p.turn("LeftUpperArm", x=14.0, z=70.0)
        p.turn("RightUpperArm", x=12.0, z=-50.0)
        p.turn("LeftLowerArm", x=-20.0)
        p.turn("RightLowerArm", x=-35.0)
        p.turn("LeftFoot", x=30.0, y=10.0)
        p.turn("RightFoot", x=20.0, y=-15.0)
        return p
    return build


def death(t):
    keys = [(0.0, _death_pose(0)), (0.35, _death_pose(1)), (0.8, _death_pose(2)), (1.15, _death_pose(3)),
            (1.6, _death_pose(3))]
    return ct.keyed(t, keys), {"Blink": smooth((t - 1.0) / 0.4) if t > 1.0 else 0.0}


def _crouched():
    return crouch(0.0)[0]


def stand_to_crouch(t):
    return ct.keyed(t, [(0.0, _standing), (0.5, _crouched)]), None


def crouch_to_stand(t):
    return ct.keyed(t, [(0.0, _crouched), (0.5, _standing)]), None


def _stretch():
    p = Pose()
    p.hips_offset = (0.0, 0.01, 0.0)
    ct.stand(p, spread=0.13)
    p.turn("Spine", x=-6.0)
    p.turn("Chest", x=-8.0)
    p.turn("Head", x=-18.0)
    for side, sign in (("Left", 1.0), ("Right", -1.0)):
        p.turn(side + "UpperArm", x=-160.0, z=15.0 * sign)
        p.turn(side + "LowerArm", x=-20.0)
    return p


def _look_around():
    p = Pose()
    ct.stand(p, spread=0.13)
    p.turn("Chest", y=10.0)
    p.turn("Head", y=35.0, x=4.0)
    for side, sign in (("Left", 1.0), ("Right", -1.0)):
        p.turn(side + "UpperArm", x=10.0, z=32.0 * sign)
        p.turn(side + "LowerArm", x=-85.0)
    return p


def idle_rare(t):
    keys = [(0.0, _standing), (1.1, _stretch), (1.7, _stretch), (2.6, _look_around), (3.3, _look_around),
            (4.0, _standing)]
    return ct.keyed(t, keys), {"Blink": ct.pulse(t, 1.2, 1.3, 1.45)}


def lobby(t):
    p, morphs = idle(t * 2.0)
    sway = math.sin(2.0 * math.pi * t / 3.0)
    p.turn("RightUpperArm", x=-35.0, z=-12.0 + 2.0 * sway)
    p.turn("RightLowerArm", x=-60.0)
    p.turn("Head", y=-8.0)
    return p, morphs


CLIPS = [("idle", 6.0, idle), ("walk", 1.0, walk), ("run", 0.7, run), ("crouch", 2.5, crouch),
         ("jump", 0.95, jump), ("aim", 2.0, aim), ("shoot", 0.3, shoot), ("melee", 0.9, melee),
         ("reload", 2.4, reload), ("hurt", 0.45, hurt), ("death", 1.6, death),
         ("stand_to_crouch", 0.5, stand_to_crouch), ("crouch_to_stand", 0.5, crouch_to_stand),
         ("idle_rare", 4.0, idle_rare), ("lobby", 3.0, lobby), ("pistol_aim", 2.0, pistol_aim),
         ("pistol_shoot", 0.3, pistol_shoot), ("pistol_reload", 2.4, pistol_reload)]
