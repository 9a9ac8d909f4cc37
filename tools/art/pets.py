"""The pets: small quadrupeds of rigid parts, each leg, the head and the tail a node of its own, with clips
that turn those nodes. The model faces +Z and stands on y = 0; node names are what the clips key."""

import math
import os

import gltf
import mesh
import vmath

# Where each part hangs from the body node (its pivot), in metres.
BODY_HEIGHT = 0.34
PIVOTS = {
    "Head": (0.0, 0.1, 0.25),
    "Tail": (0.0, 0.06, -0.22),
    "LegFrontLeft": (0.09, -0.04, 0.17),
    "LegFrontRight": (-0.09, -0.04, 0.17),
    "LegBackLeft": (0.09, -0.04, -0.17),
    "LegBackRight": (-0.09, -0.04, -0.17),
}
LEGS = ("LegFrontLeft", "LegFrontRight", "LegBackLeft", "LegBackRight")


def _body():
    b = mesh.Builder()
    b.box((0, 0, 0), (0.22, 0.18, 0.46), "fur", taper=(0.92, 0.9))
    b.box((0, 0.085, 0.02), (0.2, 0.03, 0.3), "fur_dark")
    b.box((0, 0.05, 0.2), (0.24, 0.06, 0.06), "scarf")  # a red neckerchief
    return b


def _head():
    b = mesh.Builder()
    b.box((0, 0.06, 0.05), (0.16, 0.15, 0.16), "fur")
    b.box((0, 0.03, 0.16), (0.09, 0.07, 0.1), "fur_light")
    b.box((0, 0.05, 0.215), (0.04, 0.03, 0.02), "eye")  # nose
    for side in (1, -1):
        b.box((side * 0.045, 0.1, 0.125), (0.025, 0.025, 0.01), "eye")
        b.box((side * 0.065, 0.16, 0.02), (0.04, 0.08, 0.03), "fur_dark", taper=(0.4, 0.6))
    return b


def _tail():
    b = mesh.Builder()
    b.box((0, 0.04, -0.07), (0.04, 0.04, 0.15), "fur_dark", rot=vmath.qeuler(x=-30), taper=(0.6, 0.6))
    return b


def _leg():
    b = mesh.Builder()
    b.box((0, -0.1, 0), (0.06, 0.2, 0.07), "fur", taper=(1.2, 1.1))
    b.box((0, -0.205, 0.01), (0.065, 0.03, 0.085), "fur_dark")
    return b


def _keys(duration, count, fn):
    times = [round(duration * i / count, 6) for i in range(count + 1)]
    return times, [fn(t / duration) for t in times]


def _clip(doc, nodes, name, duration, parts, count=16):
    """parts: node name -> (path, function of phase 0..1 -> value)."""
    tracks = []
    for part, (path, fn) in parts.items():
        times, values = _keys(duration, count, fn)
        tracks.append((nodes[part], path, times, values))
    doc.animation(name, tracks)


def _swing(amplitude, phase=0.0, axis="x"):
    def rot(p):
        a = amplitude * math.sin(2 * math.pi * (p + phase))
        return vmath.qeuler(**{axis: a})
    return rot


def _bob(height, amplitude, cycles=1):
    return lambda p: (0.0, height + amplitude * math.sin(2 * math.pi * p * cycles), 0.0)


def _gait(doc, nodes, name, duration, swing, bob, wag):
    parts = {
        "Body": ("translation", _bob(BODY_HEIGHT, bob, 2)),
        "Tail": ("rotation", _swing(wag, 0.0, "y")),
        "Head": ("rotation", _swing(4.0, 0.25)),
    }
    for leg, phase in zip(LEGS, (0.0, 0.5, 0.5, 0.0)):
        parts[leg] = ("rotation", _swing(swing, phase))
    _clip(doc, nodes, name, duration, parts)


def _turn(doc, nodes, name, direction):
    parts = {
        "Body": ("rotation", lambda p: vmath.qeuler(y=direction * 12.0 * math.sin(math.pi * p))),
        "Head": ("rotation", lambda p: vmath.qeuler(y=direction * 25.0 * math.sin(math.pi * p))),
        "Tail": ("rotation", _swing(20.0, 0.0, "y")),
    }
    for leg, phase in zip(LEGS, (0.0, 0.5, 0.5, 0.0)):
        parts[leg] = ("rotation", _swing(14.0, phase))
    _clip(doc, nodes, name, 1.0, parts)


def _sit(doc, nodes):
    def settle(p):
        return min(1.0, 3.0 * math.sin(math.pi * p))

    parts = {
        "Body": ("rotation", lambda p: vmath.qeuler(x=-28.0 * settle(p))),
        "Head": ("rotation", lambda p: vmath.qeuler(x=22.0 * settle(p))),
        "Tail": ("rotation", _swing(35.0, 0.0, "y")),
        "LegBackLeft": ("rotation", lambda p: vmath.qeuler(x=-60.0 * settle(p))),
        "LegBackRight": ("rotation", lambda p: vmath.qeuler(x=-60.0 * settle(p))),
        "LegFrontLeft": ("rotation", lambda p: vmath.qeuler(x=26.0 * settle(p))),
        "LegFrontRight": ("rotation", lambda p: vmath.qeuler(x=26.0 * settle(p))),
    }
    _clip(doc, nodes, "sit", 2.4, parts, count=24)


def _wag(doc, nodes):
    parts = {
        "Body": ("translation", _bob(BODY_HEIGHT, 0.04, 3)),
        "Tail": ("rotation", _swing(45.0, 0.0, "y")),
        "Head": ("rotation", lambda p: vmath.qeuler(x=-15.0 * math.sin(math.pi * p))),
    }
    _clip(doc, nodes, "wag", 1.5, parts, count=24)


def write_dog(path):
    doc = gltf.Document()
    nodes = {}
    children = []
    for part, builder in (("Head", _head()), ("Tail", _tail())) + tuple((leg, _leg()) for leg in LEGS):
        nodes[part] = doc.node(part, mesh=doc.mesh(part, builder), translation=PIVOTS[part])
        children.append(nodes[part])
    nodes["Body"] = doc.node("Body", mesh=doc.mesh("Body", _body()), translation=(0, BODY_HEIGHT, 0),
                             children=children)
    doc.root(doc.node("Dog", children=[nodes["Body"]]))
    _gait(doc, nodes, "idle", 2.0, 0.0, 0.006, 12.0)
    _gait(doc, nodes, "walk", 0.6, 24.0, 0.012, 18.0)
    _gait(doc, nodes, "run", 0.4, 38.0, 0.025, 25.0)
    _turn(doc, nodes, "turn_right", -1.0)
    _turn(doc, nodes, "turn_left", 1.0)
    _sit(doc, nodes)
    _wag(doc, nodes)
    doc.write(path)


PETS = {"pet_dog": write_dog}
CLIPS = ["idle", "walk", "run", "turn_right", "turn_left", "sit", "wag"]


def build(folder):
    for name, fn in PETS.items():
        fn(os.path.join(folder, name + ".glb"))
