"""Writes the rigged, skinned humanoid (.glb) in its survivor and zombie variants, with clips."""

import gltf
import humanoid_mesh
import skeleton
import vmath

FPS = 30
GRIP_OFFSET = (0.0, -0.07, 0.012)
MORPHS = ("Blink", "Snarl", "Squint")  # the face blend shapes, in the mesh's target order


def _face_morphs():
    def blink(p, tag):
        if tag == "eye":
            return (0.0, (1.675 - p[1]) * 0.92, 0.0)
        if tag == "brow":
            return (0.0, -0.006, 0.0)
        return None

    def snarl(p, tag):
        if tag == "mouth":
            return ((p[0]) * 0.35, (p[1] - 1.617) * 3.0 - 0.002, 0.0)
        if tag == "nose":
            return (0.0, 0.005 if p[1] < 1.648 else 0.0, 0.0)
        if tag == "brow":
            return (-p[0] * 0.12, -0.007 if abs(p[0]) < 0.036 else -0.002, 0.0)
        return None

    def squint(p, tag):
        # Narrowed eyes under lowered, drawn-in brows: a face setting that no clip keys, so it holds while they play.
        if tag == "eye":
            return (0.0, (1.675 - p[1]) * 0.8, 0.0)
        if tag == "brow":
            return (-p[0] * 0.08, -0.009, 0.0)
        return None

    return [("Blink", blink), ("Snarl", snarl), ("Squint", squint)]


def sample_clip(duration, fn):
    n = max(1, int(round(duration * FPS)))
    times = [round(duration * i / n, 6) for i in range(n + 1)]
    return times, [fn(t) for t in times]


def write(path, variant, clips, name):
    """clips: list of (name, duration, function(t) -> (Pose, {morph: weight} or None))."""
    doc = gltf.Document()
    builder = humanoid_mesh.build(variant)
    joints = [b[0] for b in skeleton.BONES]
    mesh = doc.mesh(name + "Body", builder, joints, _face_morphs())
    node_of = {}
    for bone, _bid, _parent, _pos in skeleton.BONES:
        node_of[bone] = doc.node(bone, translation=skeleton.offset(bone))
    for bone, _bid, parent, _pos in skeleton.BONES:
        if parent:
            doc.add_child(node_of[parent], node_of[bone])
    for side, sign in (("Left", 1.0), ("Right", -1.0)):
        grip = doc.node(side + "HandGrip", translation=(GRIP_OFFSET[0] * sign, GRIP_OFFSET[1], GRIP_OFFSET[2]))
        doc.add_child(node_of[side + "Hand"], grip)
    ibms = [vmath.mat_translation(vmath.scale(skeleton.rest(j), -1.0)) for j in joints]
    skin = doc.skin(name + "Skin", [node_of[j] for j in joints], ibms, node_of["Hips"])
    body = doc.node(name + "Body", mesh=mesh, skin=skin)
    root = doc.node(name, children=[body, node_of["Hips"]])
    doc.root(root)
    for clip_name, duration, fn in clips:
        times, frames = sample_clip(duration, fn)
        tracks = []
        poses = [f[0] for f in frames]
        tracks.append((node_of["Hips"], "translation", times,
                       [vmath.add(skeleton.offset("Hips"), p.hips_offset) for p in poses]))
        for j in joints:
            tracks.append((node_of[j], "rotation", times, [p.rot.get(j, vmath.QID) for p in poses]))
        if any(f[1] for f in frames):
            tracks.append((body, "weights", times,
                           [tuple((f[1] or {}).get(m, 0.0) for m in MORPHS) for f in frames]))
        doc.animation(clip_name, tracks)
    doc.write(path)
