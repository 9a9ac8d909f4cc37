"""The zombie's clips: hunched, dragging its left foot, its right arm always reaching ahead."""

import math

import clip_tools as ct
from skeleton import Pose


def hunch(p, amount=1.0, look_up=1.0):
    p.turn("Spine", x=12.0 * amount)
    p.turn("Chest", x=10.0 * amount, z=-3.0 * amount)
    p.turn("UpperChest", x=10.0 * amount)
    p.turn("Neck", x=-12.0 * look_up)
    p.turn("Head", x=-14.0 * look_up, z=9.0)
    p.turn("LeftShoulder", x=8.0, z=-6.0)
    p.turn("RightShoulder", x=4.0, z=4.0)


def reach(p, lift=0.0, sway=0.0):
    """The long right arm held out ahead, the left hanging loose."""
    p.turn("RightShoulder", z=4.0, y=-10.0)
    p.turn("RightUpperArm", x=-72.0 - 10.0 * lift + 4.0 * sway, z=-6.0)
    p.turn("RightLowerArm", x=-8.0 - 4.0 * sway)
    p.turn("RightHand", x=-10.0, z=10.0)
    p.turn("LeftUpperArm", x=-18.0 - 4.0 * sway, z=6.0)
    p.turn("LeftLowerArm", x=-26.0)
    p.turn("LeftHand", z=-12.0)


def idle(t):
    p = Pose()
    sway = math.sin(2.0 * math.pi * t / 3.0)
    p.hips_offset = (0.02 * sway, -0.05, 0.0)
    p.turn("Hips", z=3.0 * sway, x=4.0)
    hunch(p)
    p.turn("Head", z=-5.0 * sway, y=10.0 * math.sin(2.0 * math.pi * t / 1.5))
    ct.stand(p, spread=0.13, left=(0.02, 0.06), right=(-0.01, -0.06))
    reach(p, 0.0, sway)
    p.turn("Jaw", x=6.0 + 6.0 * max(0.0, math.sin(2.0 * math.pi * t / 1.5)))
    return p, {"Snarl": 0.35 + 0.25 * math.sin(2.0 * math.pi * t / 3.0)}


def walk(t, period=1.6):
    p = Pose()
    phase = t / period
    lurch = math.sin(2.0 * math.pi * phase)
    ct.gait(p, phase, stride=0.4, lift=0.08, left_lift=0.02, stance=0.66, drop=0.06, bounce=0.02, lean=6.0,
            arm_swing=0.0, elbow=0.0, sway=6.0, width=0.12)
    hunch(p)
    p.turn("Chest", z=5.0 * lurch)
    p.turn("Head", z=-7.0 * lurch)
    reach(p, 0.1, lurch)
    p.turn("Jaw", x=8.0)
    return p, {"Snarl": 0.4}


def run(t, period=0.75):
    p = Pose()
    phase = t / period
    lurch = math.sin(2.0 * math.pi * phase)
    ct.gait(p, phase, stride=0.8, lift=0.2, left_lift=0.12, stance=0.42, drop=0.09, bounce=-0.02, lean=18.0,
            arm_swing=0.0, elbow=0.0, sway=8.0, width=0.12)
    hunch(p, 1.3, 1.6)
    reach(p, 0.3, lurch * 2.0)
    p.turn("LeftUpperArm", x=-40.0 * lurch)
    p.turn("Jaw", x=14.0)
    return p, {"Snarl": 0.8}


def _attack_pose(stage):
    def build():
        p = Pose()
        lean = (0.0, -0.8, 1.6, 0.4)[stage]
        p.hips_offset = (0.0, -0.06 - 0.04 * max(0.0, lean), 0.05 * lean)
        p.turn("Hips", x=4.0 + 6.0 * lean)
        hunch(p, 1.0 + 0.3 * lean, 1.0 + 0.5 * lean)
        ct.stand(p, spread=0.13, left=(0.02, 0.12 + 0.1 * max(0.0, lean)), right=(-0.01, -0.12))
        if stage == 0:
            reach(p)
        else:
            raise_ = (0.0, 1.0, 0.2, 0.6)[stage]
            p.turn("RightUpperArm", x=-80.0 - 50.0 * raise_ + 20.0 * lean, z=-10.0 - 15.0 * raise_)
            p.turn("RightLowerArm", x=-20.0 - 30.0 * raise_)
            p.turn("LeftUpperArm", x=-50.0 - 40.0 * raise_ + 25.0 * lean, z=10.0 + 15.0 * raise_)
            p.turn("LeftLowerArm", x=-30.0 - 30.0 * raise_)
            p.turn("RightHand", x=-30.0 * raise_)
            p.turn("LeftHand", x=-30.0 * raise_)
        p.turn("Jaw", x=(8.0, 16.0, 24.0, 12.0)[stage])
        return p
    return build


def attack(t):
    keys = [(0.0, _attack_pose(0)), (0.35, _attack_pose(1)), (0.55, _attack_pose(2)), (0.75, _attack_pose(3)),
            (1.1, _attack_pose(0))]
    snarl = 0.4 + 0.6 * ct.pulse(t, 0.1, 0.5, 1.0)
    return ct.keyed(t, keys), {"Snarl": snarl}


def _hurt_pose(amount):
    def build():
        p = Pose()
        p.hips_offset = (0.0, -0.05, -0.03 * amount)
        hunch(p, 1.0 - 0.8 * amount, 1.0 + amount)
        p.turn("Spine", x=-10.0 * amount, z=6.0 * amount)
        p.turn("Head", x=-16.0 * amount, y=-18.0 * amount)
        ct.stand(p, spread=0.13, left=(0.02, 0.06), right=(-0.01, -0.06))
        reach(p)
        p.turn("RightUpperArm", x=40.0 * amount, z=-25.0 * amount)
        p.turn("LeftUpperArm", x=-30.0 * amount, z=30.0 * amount)
        p.turn("Jaw", x=8.0 + 12.0 * amount)
        return p
    return build


def hurt(t):
    keys = [(0.0, _hurt_pose(0.0)), (0.1, _hurt_pose(1.0)), (0.5, _hurt_pose(0.0))]
    return ct.keyed(t, keys), {"Snarl": 0.4 + 0.6 * ct.pulse(t, 0.0, 0.1, 0.45)}


def _death_pose(stage):
    def build():
        if stage == 0:
            return idle(0.0)[0]
        p = Pose()
        if stage == 1:
            # Knees give way.
            p.hips_offset = (0.0, -0.42, 0.12)
            p.turn("Hips", x=30.0)
            hunch(p, 1.4, 0.2)
            p.turn("LeftUpperLeg", x=-75.0)
            p.turn("LeftLowerLeg", x=110.0)
            p.turn("RightUpperLeg", x=-65.0)
            p.turn("RightLowerLeg", x=105.0)
            p.turn("LeftFoot", x=40.0)
            p.turn("RightFoot", x=40.0)
            p.turn("RightUpperArm", x=-30.0, z=-10.0)
            p.turn("LeftUpperArm", x=-10.0, z=10.0)
            p.turn("Jaw", x=18.0)
            return p
        # Face down.
        p.hips_offset = (0.02, -0.82, 0.5)
        p.turn("Hips", x=86.0, y=-6.0, z=-8.0)
        p.turn("Spine", x=2.0)
        p.turn("Neck", x=-20.0)
        p.turn("Head", y=-60.0, x=-10.0)
        p.turn("LeftUpperLeg", x=-6.0, z=6.0)
        p.turn("LeftLowerLeg", x=12.0)
        p.turn("RightUpperLeg", x=-4.0, z=-4.0)
        p.turn("RightLowerLeg", x=30.0)
        p.turn("LeftFoot", x=60.0)
        p.turn("RightFoot", x=50.0)
        p.turn("RightUpperArm", x=-150.0, z=-20.0)
        p.turn("RightLowerArm", x=-10.0)
        p.turn("LeftUpperArm", x=10.0, z=20.0)
        p.turn("LeftLowerArm", x=-20.0)
        p.turn("Jaw", x=14.0)
        return p
    return build


def death(t):
    keys = [(0.0, _death_pose(0)), (0.45, _death_pose(1)), (1.15, _death_pose(2)), (1.8, _death_pose(2))]
    return ct.keyed(t, keys), {"Blink": 0.7 if t > 1.2 else 0.0, "Snarl": 0.5}


CLIPS = [("idle", 3.0, idle), ("walk", 1.6, walk), ("run", 0.75, run), ("attack", 1.1, attack),
         ("hurt", 0.5, hurt), ("death", 1.8, death)]
