"""Building blocks for humanoid clips: gait with planted feet, keyed pose blends, weapon holds."""

import math

import vmath
from skeleton import blend, smooth

ANKLE_Y = 0.085
GRIP = (0.0, -0.07, 0.012)


def foot_path(u, stance, stride, lift):
    """Ankle (z, y-lift, v) along a looping step: on the ground, then swinging forward."""
    u %= 1.0
    if u < stance:
        return stride * 0.5 - stride * (u / stance), 0.0, -1.0
    v = (u - stance) / (1.0 - stance)
    return -stride * 0.5 + stride * smooth(v), lift * math.sin(math.pi * v), v


def heel_raise(pitch):
    """How far the ankle must rise when the foot tips toes-down by `pitch` degrees, so that the
    ball of the foot (where the toes bend) stays on the ground."""
    if pitch <= 0.0:
        return 0.0
    a = math.radians(pitch)
    return 0.065 * math.cos(a) + 0.13 * math.sin(a) - 0.065


def plant_leg(p, side, target, pitch=0.0, yaw=0.0):
    """Puts the ankle at `target` (raised by heel_raise for a tipped foot), knee toward the front."""
    sign = 1.0 if side == "Left" else -1.0
    target = (target[0], target[1] + heel_raise(pitch), target[2])
    pole = vmath.normalize((0.08 * sign, 0.0, 1.0))
    gh = p.globals()["Hips"][0]
    pole = vmath.qrot(gh, pole) if yaw == 0.0 else vmath.qrot(vmath.qeuler(y=yaw), pole)
    foot_rot = vmath.qeuler(y=yaw, x=pitch)
    p.reach(side + "UpperLeg", side + "LowerLeg", side + "Foot", target, pole, foot_rot)
    if pitch > 0.0:
        p.turn(side + "Toes", x=-pitch * 0.9)


def gait(p, phase, stride=0.56, lift=0.09, stance=0.6, drop=0.03, bounce=0.014, lean=4.0,
         arm_swing=22.0, elbow=18.0, width=0.1, left_lift=None, sway=3.0):
    """Walks or runs in place; left foot leads at phase 0. Returns the two foot phases' v values."""
    hips_y = -drop + bounce * math.cos(2.0 * math.pi * (2.0 * phase - stance))
    p.hips_offset = (0.0, hips_y, 0.0)
    twist = math.sin(2.0 * math.pi * phase)
    p.turn("Hips", y=-sway * twist, z=sway * 0.6 * math.cos(2.0 * math.pi * (2 * phase)))
    p.turn("Spine", x=lean * 0.5, y=sway * twist * 0.6)
    p.turn("Chest", x=lean * 0.5, y=sway * twist * 0.6)
    feet = {}
    for side, sign, offset in (("Left", 1.0, 0.0), ("Right", -1.0, 0.5)):
        z, y, v = foot_path(phase + offset, stance, stride, lift if (side == "Right" or left_lift is None)
                            else left_lift)
        u = (phase + offset) % 1.0
        pitch = 0.0
        if v < 0.0 and u > stance * 0.7:
            pitch = 22.0 * (u - stance * 0.7) / (stance * 0.3)
        elif v >= 0.0:
            pitch = 22.0 * (1.0 - v) ** 2 - 12.0 * math.sin(math.pi * v) * v
        plant_leg(p, side, (width * sign, ANKLE_Y + y, z), pitch)
        feet[side] = z / (stride * 0.5)
    for side, sign, other in (("Left", 1.0, "Right"), ("Right", -1.0, "Left")):
        swing = arm_swing * feet[other]
        p.turn(side + "UpperArm", x=-swing, z=4.0 * sign)
        p.turn(side + "LowerArm", x=-(elbow + max(0.0, swing) * 0.6))
    return feet


def stand(p, spread=0.1, drop=0.0, left=(0.0, 0.0), right=(0.0, 0.0), yaw=0.0):
    """Both feet planted: left/right are (x shift, z shift) of each ankle."""
    p.hips_offset = vmath.add(p.hips_offset, (0.0, -drop, 0.0))
    plant_leg(p, "Left", (spread + left[0], ANKLE_Y, left[1]), yaw=yaw)
    plant_leg(p, "Right", (-spread + right[0], ANKLE_Y, right[1]), yaw=yaw)


def hold_hand(p, side, grip_point, hand_rot, pole):
    """Puts the hand's grip point (where a weapon's origin sits) at `grip_point`."""
    sign = 1.0 if side == "Left" else -1.0
    offset = (GRIP[0] * sign, GRIP[1], GRIP[2])
    wrist = vmath.sub(grip_point, vmath.qrot(hand_rot, offset))
    p.reach(side + "UpperArm", side + "LowerArm", side + "Hand", wrist, pole, hand_rot)


def aim_rot(direction, roll=0.0):
    """Hand rotation whose +Z (a weapon's forward) points along `direction`."""
    d = vmath.normalize(direction)
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = -math.degrees(math.asin(max(-1.0, min(1.0, d[1]))))
    return vmath.qeuler(y=yaw, x=pitch, z=roll)


def keyed(t, keys):
    """Blends between keyed poses: keys is a list of (time, pose builder) in time order."""
    if t <= keys[0][0]:
        return keys[0][1]()
    for (t0, f0), (t1, f1) in zip(keys, keys[1:]):
        if t <= t1:
            return blend(f0(), f1(), smooth((t - t0) / (t1 - t0)))
    return keys[-1][1]()


def pulse(t, start, peak, end):
    """0 before start, rises to 1 at peak, falls to 0 at end."""
    if t <= start or t >= end:
        return 0.0
    if t < peak:
        return smooth((t - start) / (peak - start))
    return 1.0 - smooth((t - peak) / (end - peak))


def eye_world(p, side="Right"):
    return p.globals()[side + "Eye"][1]

