"""First-person arms (elbow to fingertips) seen from the camera, holding the rifle or the pistol.

The root sits at the camera; +Z is where the camera looks, +Y up. Bones use the humanoid names
(lower arms, hands, fingers), and each hand has a HandGrip node like the full body, so the same
weapon model attaches the same way. Clips: idle, shoot, reload with the rifle; pistol_idle, pistol_shoot,
pistol_reload with the pistol.
"""

import math

import clip_tools as ct
import gltf
import skeleton
import vmath
from mesh import Builder, yring
from skeleton import Pose, smooth
from weapons import PISTOL_SUPPORT, RIFLE_SUPPORT

ELBOW = (0.205, 1.165, -0.025)
WRIST = (0.215, 0.915, 0.0)
FINGER_X = {"Index": 0.03, "Middle": 0.01, "Ring": -0.01, "Little": -0.028}
FINGER_LEN = {"Index": (0.04, 0.025, 0.02), "Middle": (0.045, 0.028, 0.021), "Ring": (0.042, 0.026, 0.02),
              "Little": (0.032, 0.02, 0.017)}


def _bones():
    bones = [("FirstPersonRoot", None, None, (0.0, 0.0, 0.0))]
    for side, sign in (("Left", 1.0), ("Right", -1.0)):
        elbow = (ELBOW[0] * sign, ELBOW[1], ELBOW[2])
        wrist = (WRIST[0] * sign, WRIST[1], WRIST[2])
        bones.append((side + "LowerArm", 15 if sign > 0 else 16, "FirstPersonRoot", elbow))
        bones.append((side + "Hand", 17 if sign > 0 else 18, side + "LowerArm", wrist))
        for finger in ("Index", "Middle", "Ring", "Little"):
            y = wrist[1] - 0.085
            parent = side + "Hand"
            for k, phalanx in enumerate(skeleton.PHALANGES):
                name = side + finger + phalanx
                bones.append((name, skeleton.finger_id(side, finger, phalanx), parent,
                              (wrist[0] - 0.002 * sign, y, FINGER_X[finger])))
                y -= FINGER_LEN[finger][k]
                parent = name
        tx, parent = wrist[0] - 0.012 * sign, side + "Hand"
        for k, (dy, dz) in enumerate(((-0.025, 0.03), (-0.03, 0.018), (-0.025, 0.01))):
            name = side + "Thumb" + skeleton.PHALANGES[k]
            prev = bones[-1][3] if k else (tx, wrist[1], 0.02)
            bones.append((name, skeleton.finger_id(side, "Thumb", skeleton.PHALANGES[k]), parent,
                          (tx - 0.004 * sign * k, prev[1] + dy, prev[2] + dz)))
            parent = name
    return bones


BONES = _bones()
REST = {b[0]: b[3] for b in BONES}


def _mesh():
    b = Builder()
    for side, sign in (("Left", 1.0), ("Right", -1.0)):
        x = ELBOW[0] * sign
        low, hand = side + "LowerArm", side + "Hand"
        rings = [yring(1.22, (0.05, 0.05), cx=x, cz=-0.025),
                 yring(1.05, (0.046, 0.047), cx=x + 0.004 * sign, cz=-0.012),
                 yring(0.975, (0.041, 0.042), cx=x + 0.007 * sign, cz=-0.004),
                 yring(0.955, (0.031, 0.032), cx=0.213 * sign), yring(0.915, (0.028, 0.03), cx=0.215 * sign)]
        b.loft(rings, ["jacket", "jacket_dark", "skin", "skin"], [low, low, low, low, ((hand, 0.5), (low, 0.5))])
        hx = WRIST[0] * sign
        b.loft([yring(0.93, (0.022, 0.036), cx=hx, cz=0.002), yring(0.875, (0.025, 0.045), cx=hx, cz=0.004),
                yring(0.835, (0.022, 0.044), cx=hx - 0.002 * sign, cz=0.0)],
               ["leather_dark", "leather_dark"], [hand, hand, hand])
        for finger in ("Index", "Middle", "Ring", "Little"):
            for k, phalanx in enumerate(skeleton.PHALANGES):
                name = side + finger + phalanx
                top = REST[name]
                length = FINGER_LEN[finger][k]
                r = (0.009, 0.0085) if k < 2 else (0.008, 0.0075)
                colour = "leather_dark" if k == 0 else "skin"
                b.prism((top[0], top[1] + 0.004, top[2]), (top[0], top[1] - length, top[2]), r, r, colour, name,
                        sides=6)
        for k, phalanx in enumerate(skeleton.PHALANGES):
            name = side + "Thumb" + phalanx
            top = REST[name]
            nxt = REST[side + "Thumb" + skeleton.PHALANGES[k + 1]] if k < 2 else \
                vmath.add(top, (0.0, -0.02, 0.008))
            b.prism(top, nxt, 0.011 if k == 0 else 0.009, 0.009, "skin" if k else "leather_dark", name, sides=6)
    return b


GRIP = (-0.14, -0.19, 0.34)
FOREARM_DIR = {"Right": (0.32, 0.42, 1.0), "Left": (-0.42, 0.5, 1.0)}
# The pistol is held out nearer the middle, both forearms reaching in toward it.
PISTOL_GRIP = (-0.1, -0.17, 0.45)
PISTOL_FOREARM_DIR = {"Right": (0.3, 1.1, 1.0), "Left": (-0.5, 1.1, 1.0)}


def _place_hand(p, side, grip_point, hand_rot, wrist_bend=0.0, forearm_dirs=FOREARM_DIR):
    sign = 1.0 if side == "Left" else -1.0
    offset = (ct.GRIP[0] * sign, ct.GRIP[1], ct.GRIP[2])
    wrist = vmath.sub(grip_point, vmath.qrot(hand_rot, offset))
    rest_dir = vmath.normalize(vmath.sub(REST[side + "Hand"], REST[side + "LowerArm"]))
    d = vmath.normalize(forearm_dirs[side])
    d = vmath.normalize(vmath.add(d, (0.0, wrist_bend, 0.0)))
    forearm = vmath.qmul(vmath.qfrom_to(rest_dir, d), vmath.qfrom_to((0, 0, 1), vmath.qrot(hand_rot, (0, 0, 1))))
    forearm = vmath.qmul(vmath.qfrom_to(vmath.qrot(forearm, rest_dir), d), forearm)
    length = vmath.length(vmath.sub(REST[side + "Hand"], REST[side + "LowerArm"]))
    elbow = vmath.sub(wrist, vmath.scale(d, length))
    p.rot[side + "LowerArm"] = vmath.qnorm(forearm)
    p.moves[side + "LowerArm"] = elbow
    p.rot[side + "Hand"] = vmath.qnorm(vmath.qmul(vmath.qconj(forearm), hand_rot))


def _curl(p, side, amount, thumb=1.0, index=None):
    sign = 1.0 if side == "Left" else -1.0
    for finger in ("Index", "Middle", "Ring", "Little"):
        a = amount if (finger != "Index" or index is None) else index
        for k, phalanx in enumerate(skeleton.PHALANGES):
            p.turn(side + finger + phalanx, z=-sign * a * (55.0, 60.0, 40.0)[k])
    for k, phalanx in enumerate(skeleton.PHALANGES):
        p.turn(side + "Thumb" + phalanx, z=-sign * thumb * (25.0, 20.0, 15.0)[k], x=-10.0 * thumb)


def _support_rot(hand):
    return vmath.qmul(hand, vmath.qmul(vmath.qeuler(y=-25.0), vmath.qeuler(z=-80.0)))


def _hold(t_sway, kick=0.0):
    p = Pose(BONES)
    grip = (GRIP[0] + 0.004 * math.sin(t_sway), GRIP[1] + 0.006 * math.sin(2 * t_sway) + 0.015 * kick,
            GRIP[2] - 0.06 * kick)
    hand = ct.aim_rot((0.0, 0.15 * kick, 1.0))
    _place_hand(p, "Right", grip, hand)
    _place_hand(p, "Left", vmath.add(grip, vmath.qrot(hand, RIFLE_SUPPORT)), _support_rot(hand))
    _curl(p, "Right", 1.0, index=0.5 + 0.4 * kick)
    _curl(p, "Left", 0.8, 0.6)
    return p


def idle(t):
    return _hold(2.0 * math.pi * t / 3.0)


def shoot(t):
    return _hold(0.0, ct.pulse(t, 0.0, 0.035, 0.25))


def reload(t):
    p = Pose(BONES)
    low = ct.pulse(t, 0.0, 0.35, 2.1)
    grip = vmath.lerp(GRIP, (GRIP[0] + 0.06, GRIP[1] - 0.05, GRIP[2] - 0.02), low)
    hand = ct.aim_rot(vmath.lerp((0.0, 0.0, 1.0), (0.3, 0.15, 1.0), low), 35.0 * low)
    fore = vmath.add(grip, vmath.qrot(hand, RIFLE_SUPPORT))
    mag = vmath.add(grip, vmath.qrot(hand, (0.0, -0.12, 0.12)))
    away = (0.25, -0.55, 0.15)
    handle = vmath.add(grip, vmath.qrot(hand, (0.05, 0.07, 0.06)))
    keys = [(0.0, fore), (0.35, mag), (0.55, mag), (0.85, away), (1.05, away), (1.35, mag),
            (1.5, vmath.add(mag, (0.0, 0.03, 0.0))), (1.75, handle), (1.85, vmath.add(handle, (0.0, 0.0, -0.06))),
            (2.1, fore), (2.4, fore)]
    target = keys[-1][1]
    for (t0, a), (t1, b) in zip(keys, keys[1:]):
        if t <= t1:
            target = vmath.lerp(a, b, smooth((t - t0) / (t1 - t0)))
            break
    _place_hand(p, "Right", grip, hand)
    _place_hand(p, "Left", target, _support_rot(hand), wrist_bend=-0.3 * ct.pulse(t, 0.5, 0.95, 1.35))
    _curl(p, "Right", 1.0, index=0.5)
    _curl(p, "Left", 0.9 - 0.5 * ct.pulse(t, 1.65, 1.75, 1.9), 0.7)
    return p


def _pistol_hold(t_sway, kick=0.0):
    p = Pose(BONES)
    grip = (PISTOL_GRIP[0] + 0.004 * math.sin(t_sway), PISTOL_GRIP[1] + 0.006 * math.sin(2 * t_sway) + 0.03 * kick,
            PISTOL_GRIP[2] - 0.05 * kick)
    hand = ct.aim_rot((0.0, 0.35 * kick, 1.0))
    _place_hand(p, "Right", grip, hand, forearm_dirs=PISTOL_FOREARM_DIR)
    _place_hand(p, "Left", vmath.add(grip, vmath.qrot(hand, PISTOL_SUPPORT)), _support_rot(hand),
                forearm_dirs=PISTOL_FOREARM_DIR)
    _curl(p, "Right", 1.0, index=0.5 + 0.4 * kick)
    _curl(p, "Left", 0.9, 0.6)
    return p


def pistol_idle(t):
    return _pistol_hold(2.0 * math.pi * t / 3.0)


def pistol_shoot(t):
    return _pistol_hold(0.0, ct.pulse(t, 0.0, 0.035, 0.25))


def pistol_reload(t):
    """The pistol comes in with its muzzle tipped up; the other hand drops the magazine out of the grip, takes one
    from below, seats it and racks the slide (magazine out at ~0.6 s and in at ~1.4 s, as in the rifle's reload)."""
    p = Pose(BONES)
    near = smooth(min(1.0, t / 0.35)) if t < 1.9 else 1.0 - smooth(min(1.0, (t - 1.9) / 0.4))
    grip = vmath.lerp(PISTOL_GRIP, (PISTOL_GRIP[0] + 0.02, PISTOL_GRIP[1] - 0.02, PISTOL_GRIP[2] - 0.08), near)
    hand = ct.aim_rot(vmath.lerp((0.0, 0.0, 1.0), (0.2, 0.35, 1.0), near), 20.0 * near)
    cup = vmath.add(grip, vmath.qrot(hand, PISTOL_SUPPORT))
    well = vmath.add(grip, vmath.qrot(hand, (0.0, -0.075, -0.03)))
    dropped = vmath.add(well, (0.0, -0.1, 0.0))
    away = (0.2, -0.5, 0.2)
    slide = vmath.add(grip, vmath.qrot(hand, (0.0, 0.1, -0.02)))
    racked = vmath.add(grip, vmath.qrot(hand, (0.0, 0.1, -0.08)))
    keys = [(0.0, cup), (0.35, well), (0.6, dropped), (0.85, away), (1.05, away), (1.3, dropped), (1.4, well),
            (1.6, slide), (1.8, racked), (2.05, cup), (2.4, cup)]
    target = keys[-1][1]
    for (t0, a), (t1, b) in zip(keys, keys[1:]):
        if t <= t1:
            target = vmath.lerp(a, b, smooth((t - t0) / (t1 - t0)))
            break
    _place_hand(p, "Right", grip, hand, forearm_dirs=PISTOL_FOREARM_DIR)
    _place_hand(p, "Left", target, _support_rot(hand), wrist_bend=-0.3 * ct.pulse(t, 0.5, 0.95, 1.35),
                forearm_dirs=PISTOL_FOREARM_DIR)
    _curl(p, "Right", 1.0, index=0.5)
    _curl(p, "Left", 0.9 - 0.5 * ct.pulse(t, 1.55, 1.7, 1.85), 0.7)
    return p


CLIPS = [("idle", 3.0, idle), ("shoot", 0.25, shoot), ("reload", 2.4, reload), ("pistol_idle", 3.0, pistol_idle),
         ("pistol_shoot", 0.25, pistol_shoot), ("pistol_reload", 2.4, pistol_reload)]


def write(path):
    doc = gltf.Document()
    builder = _mesh()
    joints = [b[0] for b in BONES[1:]]
    mesh = doc.mesh("FirstPersonArms", builder, joints)
    node_of = {}
    for name, _bid, parent, pos in BONES:
        off = vmath.sub(pos, REST[parent]) if parent else pos
        node_of[name] = doc.node(name, translation=off)
    for name, _bid, parent, _pos in BONES:
        if parent:
            doc.add_child(node_of[parent], node_of[name])
    for side, sign in (("Left", 1.0), ("Right", -1.0)):
        doc.add_child(node_of[side + "Hand"], doc.node(side + "HandGrip", translation=(0.0, ct.GRIP[1], ct.GRIP[2])))
    ibms = [vmath.mat_translation(vmath.scale(REST[j], -1.0)) for j in joints]
    skin = doc.skin("FirstPersonSkin", [node_of[j] for j in joints], ibms, node_of["FirstPersonRoot"])
    body = doc.node("FirstPersonArms", mesh=mesh, skin=skin)
    doc.root(doc.node("FirstPersonHands", children=[body, node_of["FirstPersonRoot"]]))
    for name, duration, fn in CLIPS:
        n = max(1, int(round(duration * 30)))
        times = [round(duration * i / n, 6) for i in range(n + 1)]
        poses = [fn(t) for t in times]
        tracks = []
        for side in ("Left", "Right"):
            bone = side + "LowerArm"
            tracks.append((node_of[bone], "translation", times, [p.moves.get(bone, REST[bone]) for p in poses]))
        for j in joints:
            tracks.append((node_of[j], "rotation", times, [p.rot.get(j, vmath.QID) for p in poses]))
        doc.animation(name, tracks)
    doc.write(path)
