"""Writes binary glTF 2.0 (.glb) files from mesh builders, node trees, skins and clips.

Every primitive is flat shaded: the writer gives each triangle its face normal and merges only
vertices that agree in every attribute, so output is compact and byte-for-byte deterministic.
"""

import json
import struct

import vmath

FLOAT = 5126
UBYTE = 5121
USHORT = 5123
UINT = 5125
ARRAY_BUFFER = 34962
ELEMENT_ARRAY_BUFFER = 34963

MATERIALS = {
    "matte": {"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0.0,
                                        "roughnessFactor": 0.92}},
    "metal": {"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0.65,
                                        "roughnessFactor": 0.5}},
    "glass": {"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 0.55], "metallicFactor": 0.0,
                                        "roughnessFactor": 0.2}, "alphaMode": "BLEND"},
    "water": {"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 0.78], "metallicFactor": 0.0,
                                        "roughnessFactor": 0.08}, "alphaMode": "BLEND"},
}


def glow_material(colour, strength=1.0):
    return {"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0.0,
                                     "roughnessFactor": 1.0},
            "emissiveFactor": [round(c * strength, 5) for c in colour]}


class Document:
    def __init__(self, generator="dravel art scripts"):
        self.json = {"asset": {"version": "2.0", "generator": generator}, "scene": 0,
                     "scenes": [{"nodes": []}], "nodes": [], "meshes": [], "accessors": [],
                     "bufferViews": [], "buffers": [], "materials": []}
        self.bin = bytearray()
        self._materials = {}

    # --- raw storage -------------------------------------------------------------------------
    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target is not None:
            view["target"] = target
        self.bin.extend(data)
        self.json["bufferViews"].append(view)
        return len(self.json["bufferViews"]) - 1

    def _accessor(self, data, component, count, kind, target=None, minmax=None, normalized=False):
        acc = {"bufferView": self._view(data, target), "componentType": component, "count": count,
               "type": kind}
        if normalized:
            acc["normalized"] = True
        if minmax is not None:
            acc["min"], acc["max"] = minmax
        self.json["accessors"].append(acc)
        return len(self.json["accessors"]) - 1

    def floats(self, rows, kind, target=None, bounds=False):
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[kind]
        flat = []
        for r in rows:
            if width == 1:
                flat.append(float(r))
            else:
                flat.extend(float(c) for c in r)
        data = struct.pack("<%df" % len(flat), *flat)
        minmax = None
        if bounds:
            # Bounds must match the stored single-precision values exactly.
            stored = struct.unpack("<%df" % len(flat), data)
            cols = [stored[i::width] for i in range(width)]
            minmax = ([min(c) for c in cols], [max(c) for c in cols])
        return self._accessor(data, FLOAT, len(rows), kind, target, minmax)

    def material(self, name, definition=None):
        if name in self._materials:
            return self._materials[name]
        body = dict(definition if definition is not None else MATERIALS[name])
        body["name"] = name
        self.json["materials"].append(body)
        self._materials[name] = len(self.json["materials"]) - 1
        return self._materials[name]

    # --- meshes ------------------------------------------------------------------------------
    def mesh(self, name, builder, joints=None, morphs=None):
        """Adds the builder's triangles as one primitive per material.

        joints: bone names in skin order (the builder's bone names map onto them); None = rigid.
        morphs: list of (target name, function(position, tag) -> delta or None).
        """
        morphs = morphs or []
        joint_index = {n: i for i, n in enumerate(joints)} if joints else None
        groups = {}
        for tri in builder.tris:
            groups.setdefault(tri.material, []).append(tri)
        prims = []
        for mat_name in sorted(groups):
            prims.append(self._primitive(groups[mat_name], mat_name, builder, joint_index, morphs))
        mesh = {"name": name, "primitives": prims}
        if morphs:
            mesh["weights"] = [0.0] * len(morphs)
            mesh["extras"] = {"targetNames": [m[0] for m in morphs]}
        self.json["meshes"].append(mesh)
        return len(self.json["meshes"]) - 1

    def _primitive(self, tris, mat_name, builder, joint_index, morphs):
        keys = {}
        pos, nrm, col, jnt, wgt, tags = [], [], [], [], [], []
        indices = []
        for tri in tris:
            n = vmath.face_normal(*tri.p)
            for k in range(3):
                p = tuple(round(c, 6) for c in tri.p[k])
                infl = tri.bones[k] if joint_index is not None else ()
                key = (p, n, tri.colour, infl, tri.tag)
                idx = keys.get(key)
                if idx is None:
                    idx = len(pos)
                    keys[key] = idx
                    pos.append(p)
                    nrm.append(n)
                    col.append(tri.colour)
                    tags.append(tri.tag)
                    if joint_index is not None:
                        js = [joint_index[b] for b, _ in infl] + [0] * (4 - len(infl))
                        ws = [w for _, w in infl] + [0.0] * (4 - len(infl))
                        total = sum(ws)
                        jnt.append(js)
                        wgt.append([w / total for w in ws])
                indices.append(idx)
        attrs = {"POSITION": self.floats(pos, "VEC3", ARRAY_BUFFER, bounds=True),
                 "NORMAL": self.floats(nrm, "VEC3", ARRAY_BUFFER),
                 "COLOR_0": self.floats(col, "VEC3", ARRAY_BUFFER)}
        if joint_index is not None:
            if len(joint_index) <= 256:
                data = b"".join(struct.pack("<4B", *j) for j in jnt)
                comp = UBYTE
            else:
                data = b"".join(struct.pack("<4H", *j) for j in jnt)
                comp = USHORT
            attrs["JOINTS_0"] = self._accessor(data, comp, len(jnt), "VEC4", ARRAY_BUFFER)
            attrs["WEIGHTS_0"] = self.floats(wgt, "VEC4", ARRAY_BUFFER)
        if len(pos) < 65536:
            idata = struct.pack("<%dH" % len(indices), *indices)
            icomp = USHORT
        else:
            idata = struct.pack("<%dI" % len(indices), *indices)
            icomp = UINT
        prim = {"attributes": attrs,
                "indices": self._accessor(idata, icomp, len(indices), "SCALAR", ELEMENT_ARRAY_BUFFER,
                                          ([min(indices)], [max(indices)])),
                "material": self.material(mat_name, builder.material_defs.get(mat_name)),
                "mode": 4}
        if morphs:
            targets = []
            for _, fn in morphs:
                deltas = []
                for p, tag in zip(pos, tags):
                    d = fn(p, tag)
                    deltas.append(d if d is not None else (0.0, 0.0, 0.0))
                targets.append({"POSITION": self.floats(deltas, "VEC3", ARRAY_BUFFER, bounds=True)})
            prim["targets"] = targets
        return prim

    # --- nodes, skins, clips -------------------------------------------------------------------
    def node(self, name, mesh=None, translation=None, rotation=None, scale=None, children=None,
             skin=None):
        n = {"name": name}
        if mesh is not None:
            n["mesh"] = mesh
        if skin is not None:
            n["skin"] = skin
        if translation is not None and any(abs(c) > 1e-9 for c in translation):
            n["translation"] = [round(float(c), 6) for c in translation]
        if rotation is not None and tuple(rotation) != vmath.QID:
            n["rotation"] = [round(float(c), 7) for c in rotation]
        if scale is not None and tuple(scale) != (1, 1, 1):
            n["scale"] = [round(float(c), 6) for c in scale]
        if children:
            n["children"] = list(children)
        self.json["nodes"].append(n)
        return len(self.json["nodes"]) - 1

    def add_child(self, parent, child):
        self.json["nodes"][parent].setdefault("children", []).append(child)

    def root(self, node):
        self.json["scenes"][0]["nodes"].append(node)

    def skin(self, name, joint_nodes, inverse_binds, skeleton):
        acc = self.floats(inverse_binds, "MAT4")
        self.json.setdefault("skins", []).append(
            {"name": name, "joints": list(joint_nodes), "inverseBindMatrices": acc, "skeleton": skeleton})
        return len(self.json["skins"]) - 1

    def animation(self, name, tracks):
        """tracks: list of (node, path, times, values); values are tuples (VEC3/VEC4) per key."""
        samplers, channels = [], []
        time_cache = {}
        for node, path, times, values in tracks:
            tkey = tuple(times)
            if tkey not in time_cache:
                time_cache[tkey] = self.floats(times, "SCALAR", bounds=True)
            kind = "VEC4" if path == "rotation" else ("SCALAR" if path == "weights" else "VEC3")
            if path == "weights":
                flat = [w for row in values for w in row]
                out = self.floats(flat, "SCALAR")
            elif path == "rotation":
                out = self.floats(_same_hemisphere(values), kind)
            else:
                out = self.floats(values, kind)
            samplers.append({"input": time_cache[tkey], "output": out, "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
        self.json.setdefault("animations", []).append(
            {"name": name, "samplers": samplers, "channels": channels})

    # --- output ------------------------------------------------------------------------------
    def to_bytes(self):
        while len(self.bin) % 4:
            self.bin.append(0)
        doc = dict(self.json)
        doc["buffers"] = [{"byteLength": len(self.bin)}]
        for key in ("materials", "meshes", "accessors", "bufferViews"):
            if not doc[key]:
                del doc[key]
        text = json.dumps(doc, separators=(",", ":"), sort_keys=False).encode("utf-8")
        while len(text) % 4:
            text += b" "
        total = 12 + 8 + len(text) + 8 + len(self.bin)
        out = bytearray(struct.pack("<III", 0x46546C67, 2, total))
        out += struct.pack("<II", len(text), 0x4E4F534A) + text
        out += struct.pack("<II", len(self.bin), 0x004E4942) + self.bin
        return bytes(out)

    def write(self, path):
        with open(path, "wb") as f:
            f.write(self.to_bytes())


def _same_hemisphere(quats):
    """q and -q are one rotation; keep neighbours on one side so linear blending takes the short way."""
    out = []
    prev = None
    for q in quats:
        if prev is not None and sum(a * b for a, b in zip(prev, q)) < 0.0:
            q = tuple(-c for c in q)
        out.append(tuple(q))
        prev = q
    return out
