"""The humanoid skeleton: node names, humanoid bone ids, rest positions, and a pose solver.

Rest rotations are all identity, so a bone's rest offset is just the difference of rest
positions, and inverse bind matrices are plain translations. Clips are built as poses (local
rotations plus a hips offset) through forward kinematics and an analytic two-bone solver.
"""

import math

import vmath

# (node name, humanoid bone id, parent, rest position in metres; the model faces +Z, its left is +X)
_LEFT_SIDE = [
    ("Shoulder", 11, "UpperChest", (0.035, 1.45, -0.01)),
    ("UpperArm", 13, "Shoulder", (0.185, 1.445, -0.015)),
    ("LowerArm", 15, "UpperArm", (0.205, 1.165, -0.025)),
    ("Hand", 17, "LowerArm", (0.215, 0.915, 0.0)),
    ("UpperLeg", 1, "Hips", (0.095, 0.935, 0.0)),
    ("LowerLeg", 3, "UpperLeg", (0.095, 0.515, 0.01)),
    ("Foot", 5, "LowerLeg", (0.095, 0.085, -0.015)),
    ("Toes", 19, "Foot", (0.095, 0.02, 0.115)),
    ("Eye", 21, "Head", (0.034, 1.675, 0.088)),
]
_RIGHT_ID = {11: 12, 13: 14, 15: 16, 17: 18, 1: 2, 3: 4, 5: 6, 19: 20, 21: 22}


def _body():
    bones = [
        ("Hips", 0, None, (0.0, 0.98, 0.0)),
        ("Spine", 7, "Hips", (0.0, 1.07, -0.005)),
        ("Chest", 8, "Spine", (0.0, 1.2, -0.01)),
        ("UpperChest", 54, "Chest", (0.0, 1.33, -0.01)),
        ("Neck", 9, "UpperChest", (0.0, 1.5, -0.005)),
        ("Head", 10, "Neck", (0.0, 1.585, 0.0)),
        ("Jaw", 23, "Head", (0.0, 1.62, 0.015)),
    ]
    for side, sign in (("Left", 1.0), ("Right", -1.0)):
        for name, bid, parent, pos in _LEFT_SIDE:
            p = parent if parent in ("UpperChest", "Hips", "Head") else side + parent
            bones.append((side + name, bid if sign > 0 else _RIGHT_ID[bid], p,
                          (pos[0] * sign, pos[1], pos[2])))
    return bones


BONES = _body()
BY_NAME = {b[0]: b for b in BONES}
HUMANOID_IDS = {b[0]: b[1] for b in BONES}

# Finger bones 24..53: thumb, index, middle, ring, little; proximal, intermediate, distal; left then right.
FINGERS = ("Thumb", "Index", "Middle", "Ring", "Little")
PHALANGES = ("Proximal", "Intermediate", "Distal")


def finger_id(side, finger, phalanx):
    base = 24 if side == "Left" else 39
    return base + FINGERS.index(finger) * 3 + PHALANGES.index(phalanx)


def rest(name):
    return BY_NAME[name][3]


def offset(name):
    parent = BY_NAME[name][2]
    return vmath.sub(rest(name), rest(parent)) if parent else rest(name)


def children(name):
    return [b[0] for b in BONES if b[2] == name]


class Pose:
    """Local rotations per bone plus an offset of the hips from rest; missing bones stay at rest."""

    def __init__(self, bones=BONES):
        self.bones = bones
        self.by_name = {b[0]: b for b in bones}
        self.rot = {}
        self.hips_offset = (0.0, 0.0, 0.0)
        self.moves = {}
        self.root = bones[0][0]

    def turn(self, name, x=0.0, y=0.0, z=0.0):
        """Adds a turn in degrees (yaw, then pitch, then roll) after the bone's current rotation."""
        self.rot[name] = vmath.qnorm(vmath.qmul(self.rot.get(name, vmath.QID), vmath.qeuler(x, y, z)))

    def turn_world(self, name, q_world):
        """Applies a rotation expressed in world axes at this bone."""
        parent = self.by_name[name][2]
        pr = self.globals()[parent][0] if parent else vmath.QID
        local = self.rot.get(name, vmath.QID)
        # world = pr * local  ->  new world = q * pr * local
        self.rot[name] = vmath.qnorm(vmath.qmul(vmath.qmul(vmath.qconj(pr), q_world), vmath.qmul(pr, local)))

    def _rest(self, name):
        return self.by_name[name][3]

    def _offset(self, name):
        parent = self.by_name[name][2]
        return vmath.sub(self._rest(name), self._rest(parent)) if parent else self._rest(name)

    def globals(self):
        out = {}
        for name, _bid, parent, pos in self.bones:
            local = self.rot.get(name, vmath.QID)
            if parent is None:
                out[name] = (local, vmath.add(pos, self.hips_offset))
            else:
                pr, pp = out[parent]
                off = self.moves.get(name, self._offset(name))
                out[name] = (vmath.qmul(pr, local), vmath.add(pp, vmath.qrot(pr, off)))
        return out

    def reach(self, upper, lower, end, target, pole, end_rot=None):
        """Two-bone solve: puts `end`'s joint at `target`, bending toward `pole` (a world direction).

        end_rot, if given, is the world rotation the end bone takes.
        """
        g = self.globals()
        parent = self.by_name[upper][2]
        pr = g[parent][0]
        s = g[upper][1]
        l1 = vmath.length(self._offset(lower))
        l2 = vmath.length(self._offset(end))
        to = vmath.sub(target, s)
        d = max(1e-4, min(vmath.length(to), (l1 + l2) * 0.9995))
        axis = vmath.normalize(to)
        a = (l1 * l1 - l2 * l2 + d * d) / (2.0 * d)
        h = math.sqrt(max(0.0, l1 * l1 - a * a))
        pp = vmath.sub(pole, vmath.scale(axis, vmath.dot(pole, axis)))
        pp = vmath.normalize(pp) if vmath.length(pp) > 1e-6 else (0.0, 0.0, 1.0)
        elbow = vmath.add(s, vmath.add(vmath.scale(axis, a), vmath.scale(pp, h)))
        wrist = vmath.add(s, vmath.scale(axis, d))
        # Upper bone: swing its rest direction (under the parent) onto the elbow direction.
        cur_u = vmath.qmul(pr, self.rot.get(upper, vmath.QID))
        u_dir = vmath.qrot(cur_u, vmath.normalize(self._offset(lower)))
        gu = vmath.qmul(vmath.qfrom_to(u_dir, vmath.sub(elbow, s)), cur_u)
        self.rot[upper] = vmath.qnorm(vmath.qmul(vmath.qconj(pr), gu))
        cur_l = vmath.qmul(gu, self.rot.get(lower, vmath.QID))
        l_dir = vmath.qrot(cur_l, vmath.normalize(self._offset(end)))
        gl = vmath.qmul(vmath.qfrom_to(l_dir, vmath.sub(wrist, elbow)), cur_l)
        self.rot[lower] = vmath.qnorm(vmath.qmul(vmath.qconj(gu), gl))
        if end_rot is not None:
            self.rot[end] = vmath.qnorm(vmath.qmul(vmath.qconj(gl), end_rot))

    def copy(self):
        p = Pose(self.bones)
        p.rot = dict(self.rot)
        p.moves = dict(self.moves)
        p.hips_offset = self.hips_offset
        return p


def blend(a, b, t):
    """Blends two poses (t = 0 gives a, 1 gives b)."""
    out = Pose(a.bones)
    for name in sorted(set(a.rot) | set(b.rot)):
        out.rot[name] = vmath.qslerp(a.rot.get(name, vmath.QID), b.rot.get(name, vmath.QID), t)
    out.hips_offset = vmath.lerp(a.hips_offset, b.hips_offset, t)
    for name in sorted(set(a.moves) | set(b.moves)):
        out.moves[name] = vmath.lerp(a.moves.get(name, a._offset(name)), b.moves.get(name, b._offset(name)), t)
    return out


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3.0 - 2.0 * t)
