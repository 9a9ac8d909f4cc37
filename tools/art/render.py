"""A small software rasteriser for our .glb files: skinning, blend shapes, clips, flat shading.

Used by preview.py to look at models and poses, and by icons.py to draw item icons from the
very models the game loads, so icons and models never drift apart.
"""

import json
import math
import struct

import palette
import vmath

_COMPONENT = {5120: ("b", 1), 5121: ("B", 1), 5122: ("h", 2), 5123: ("H", 2), 5125: ("I", 4),
              5126: ("f", 4)}
_WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}


def load_glb(path):
    with open(path, "rb") as f:
        return parse_glb(f.read(), path)


def parse_glb(data, path):
    magic, _version, _total = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67:
        raise ValueError("%s: not a glb file" % path)
    jlen, _ = struct.unpack_from("<II", data, 12)
    doc = json.loads(data[20:20 + jlen].decode("utf-8"))
    pos = 20 + jlen
    blob = b""
    if pos < len(data):
        blen, _ = struct.unpack_from("<II", data, pos)
        blob = data[pos + 8:pos + 8 + blen]
    return doc, blob


def read_accessor(doc, blob, index):
    acc = doc["accessors"][index]
    view = doc["bufferViews"][acc["bufferView"]]
    fmt, size = _COMPONENT[acc["componentType"]]
    width = _WIDTH[acc["type"]]
    stride = view.get("byteStride", size * width)
    base = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    out = []
    for i in range(acc["count"]):
        vals = struct.unpack_from("<%d%s" % (width, fmt), blob, base + i * stride)
        if acc.get("normalized"):
            scale = float((1 << (8 * size)) - 1)
            vals = tuple(v / scale for v in vals)
        out.append(vals if width > 1 else vals[0])
    return out


class Model:
    def __init__(self, path, data=None):
        self.path = path
        self.doc, self.blob = load_glb(path) if data is None else parse_glb(data, path)
        self._cache = {}

    def acc(self, index):
        if index not in self._cache:
            self._cache[index] = read_accessor(self.doc, self.blob, index)
        return self._cache[index]

    def clip_names(self):
        return [a.get("name", "") for a in self.doc.get("animations", [])]

    def clip_length(self, name):
        anim = self._animation(name)
        return max(self.acc(s["input"])[-1] for s in anim["samplers"]) if anim else 0.0

    def _animation(self, name):
        for a in self.doc.get("animations", []):
            if a.get("name") == name:
                return a
        return None

    def local_pose(self, clip=None, time=0.0):
        locals_ = []
        for n in self.doc["nodes"]:
            locals_.append([tuple(n.get("translation", (0, 0, 0))), tuple(n.get("rotation", vmath.QID)),
                            tuple(n.get("scale", (1, 1, 1))), None])
        anim = self._animation(clip) if clip else None
        if anim:
            for ch in anim["channels"]:
                s = anim["samplers"][ch["sampler"]]
                times = self.acc(s["input"])
                values = self.acc(s["output"])
                path = ch["target"]["path"]
                node = ch["target"]["node"]
                if path == "weights":
                    count = len(values) // len(times)
                    rows = [tuple(values[i * count:(i + 1) * count]) for i in range(len(times))]
                    locals_[node][3] = _sample(times, rows, time, False)
                    continue
                slot = {"translation": 0, "rotation": 1, "scale": 2}[path]
                locals_[node][slot] = _sample(times, values, time, path == "rotation")
        return locals_

    def world_matrices(self, locals_):
        nodes = self.doc["nodes"]
        parent = {}
        for i, n in enumerate(nodes):
            for c in n.get("children", []):
                parent[c] = i
        world = [None] * len(nodes)

        def get(i):
            if world[i] is None:
                t, r, s, _ = locals_[i]
                m = vmath.mat_trs(t, vmath.qnorm(r), s)
                world[i] = vmath.mat_mul(get(parent[i]), m) if i in parent else m
            return world[i]

        for i in range(len(nodes)):
            get(i)
        return world

    def node_matrix(self, name, clip=None, time=0.0):
        world = self.world_matrices(self.local_pose(clip, time))
        for i, n in enumerate(self.doc["nodes"]):
            if n.get("name") == name:
                return world[i]
        raise KeyError("%s: no node named %s" % (self.path, name))

    def triangles(self, clip=None, time=0.0, morph=None, hidden=()):
        """World-space triangles: (p0, p1, p2, linear colour, emissive)."""
        locals_ = self.local_pose(clip, time)
        world = self.world_matrices(locals_)
        out = []
        for ni, node in enumerate(self.doc["nodes"]):
            if "mesh" not in node or node.get("name") in hidden:
                continue
            mesh = self.doc["meshes"][node["mesh"]]
            weights = list(locals_[ni][3] or mesh.get("weights", []))
            names = mesh.get("extras", {}).get("targetNames", [])
            for k, v in (morph or {}).items():
                if k in names:
                    weights[names.index(k)] = v
            joint_mats = None
            if "skin" in node:
                skin = self.doc["skins"][node["skin"]]
                ibms = self.acc(skin["inverseBindMatrices"])
                joint_mats = [vmath.mat_mul(world[j], list(ibms[k])) for k, j in enumerate(skin["joints"])]
            for prim in mesh["primitives"]:
                out.extend(self._primitive(prim, world[ni], joint_mats, weights))
        return out

    def _primitive(self, prim, matrix, joint_mats, weights):
        attrs = prim["attributes"]
        pos = list(self.acc(attrs["POSITION"]))
        for w, target in zip(weights, prim.get("targets", [])):
            if w:
                d = self.acc(target["POSITION"])
                pos = [(p[0] + w * q[0], p[1] + w * q[1], p[2] + w * q[2]) for p, q in zip(pos, d)]
        if joint_mats is not None and "JOINTS_0" in attrs:
            joints = self.acc(attrs["JOINTS_0"])
            wts = self.acc(attrs["WEIGHTS_0"])
            moved = []
            for p, js, ws in zip(pos, joints, wts):
                acc = (0.0, 0.0, 0.0)
                for j, w in zip(js, ws):
                    if w > 0.0:
                        acc = vmath.add(acc, vmath.scale(vmath.mat_point(joint_mats[j], p), w))
                moved.append(acc)
            pos = moved
        else:
            pos = [vmath.mat_point(matrix, p) for p in pos]
        cols = self.acc(attrs["COLOR_0"]) if "COLOR_0" in attrs else [(1, 1, 1)] * len(pos)
        mat = self.doc["materials"][prim["material"]] if "material" in prim else {}
        base = mat.get("pbrMetallicRoughness", {}).get("baseColorFactor", [1, 1, 1, 1])
        emissive = tuple(mat.get("emissiveFactor", (0, 0, 0)))
        idx = self.acc(prim["indices"]) if "indices" in prim else list(range(len(pos)))
        tris = []
        for i in range(0, len(idx), 3):
            a, b, c = idx[i], idx[i + 1], idx[i + 2]
            col = tuple((cols[a][k] + cols[b][k] + cols[c][k]) / 3.0 * base[k] for k in range(3))
            tris.append((pos[a], pos[b], pos[c], col, emissive))
        return tris


def _sample(times, values, t, is_rotation):
    if t <= times[0]:
        return values[0]
    if t >= times[-1]:
        return values[-1]
    lo, hi = 0, len(times) - 1
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if times[mid] <= t:
            lo = mid
        else:
            hi = mid
    f = (t - times[lo]) / (times[hi] - times[lo])
    if is_rotation:
        return vmath.qslerp(values[lo], values[hi], f)
    return tuple(a + (b - a) * f for a, b in zip(values[lo], values[hi]))


def view_rotation(yaw, pitch, roll=0.0):
    """Camera that looks at the origin from azimuth `yaw` (0 = from +Z) raised by `pitch` degrees;
    `roll` turns the picture (positive = counter-clockwise)."""
    q = vmath.qmul(vmath.qaxis((1, 0, 0), pitch), vmath.qaxis((0, 1, 0), -yaw))
    return vmath.qmul(vmath.qaxis((0, 0, 1), roll), q)


class Canvas:
    def __init__(self, width, height, background=(0.0, 0.0, 0.0, 0.0)):
        self.w = width
        self.h = height
        self.color = [background] * (width * height)
        self.depth = [-1e30] * (width * height)

    def draw(self, tris, view_q, centre, scale, light=(0.45, 0.75, 0.5), ambient=0.38,
             backface=(1.0, 0.0, 1.0), perspective=False):
        """Orthographic: world point p lands at pixel ((R(p - centre)).xy * scale + size / 2).
        Perspective: the camera sits at `centre` and `scale` is the focal length in pixels."""
        light = vmath.normalize(light)
        w, h = self.w, self.h
        for p0, p1, p2, col, emissive in tris:
            n = vmath.face_normal(p0, p1, p2)
            if n == (0.0, 0.0, 0.0):
                continue
            vs = []
            for p in (p0, p1, p2):
                q = vmath.qrot(view_q, vmath.sub(p, centre))
                if perspective:
                    if q[2] > -0.02:
                        break
                    f = scale / -q[2]
                    vs.append((q[0] * f + w * 0.5, h * 0.5 - q[1] * f, q[2]))
                else:
                    vs.append((q[0] * scale + w * 0.5, h * 0.5 - q[1] * scale, q[2]))
            if len(vs) < 3:
                continue
            if perspective:
                facing = vmath.dot(n, vmath.sub(centre, p0)) > 0.0
            else:
                facing = vmath.qrot(view_q, n)[2] > 0.0
            if not facing:
                if backface is None:
                    continue
                shaded = backface
            else:
                lit = ambient + (1.0 - ambient) * max(0.0, vmath.dot(n, light))
                lit += 0.12 * max(0.0, n[1])
                shaded = tuple(min(1.0, c * lit + e) for c, e in zip(col, emissive))
            self._raster(vs, shaded + (1.0,))

    def _raster(self, vs, colour):
        (x0, y0, z0), (x1, y1, z1), (x2, y2, z2) = vs
        area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
        if abs(area) < 1e-9:
            return
        minx = max(0, int(math.floor(min(x0, x1, x2))))
        maxx = min(self.w - 1, int(math.ceil(max(x0, x1, x2))))
        miny = max(0, int(math.floor(min(y0, y1, y2))))
        maxy = min(self.h - 1, int(math.ceil(max(y0, y1, y2))))
        inv = 1.0 / area
        color, depth, w = self.color, self.depth, self.w
        for py in range(miny, maxy + 1):
            cy = py + 0.5
            for px in range(minx, maxx + 1):
                cx = px + 0.5
                w0 = ((x1 - cx) * (y2 - cy) - (x2 - cx) * (y1 - cy)) * inv
                w1 = ((x2 - cx) * (y0 - cy) - (x0 - cx) * (y2 - cy)) * inv
                w2 = 1.0 - w0 - w1
                if w0 < 0.0 or w1 < 0.0 or w2 < 0.0:
                    continue
                z = w0 * z0 + w1 * z1 + w2 * z2
                i = py * w + px
                if z > depth[i]:
                    depth[i] = z
                    color[i] = colour

    def line_y(self, y_pixel, colour):
        if 0 <= y_pixel < self.h:
            for x in range(self.w):
                if self.depth[y_pixel * self.w + x] < -1e29:
                    self.color[y_pixel * self.w + x] = colour

    def downsample(self, factor):
        out = Canvas(self.w // factor, self.h // factor)
        n = factor * factor
        for y in range(out.h):
            for x in range(out.w):
                r = g = b = a = 0.0
                for dy in range(factor):
                    row = (y * factor + dy) * self.w + x * factor
                    for dx in range(factor):
                        c = self.color[row + dx]
                        r += c[0] * c[3]
                        g += c[1] * c[3]
                        b += c[2] * c[3]
                        a += c[3]
                if a > 0:
                    out.color[y * out.w + x] = (r / a, g / a, b / a, a / n)
                    out.depth[y * out.w + x] = 0.0
        return out

    def rows(self):
        """sRGB byte rows for pngfile.write."""
        out = []
        for y in range(self.h):
            row = []
            for x in range(self.w):
                c = self.color[y * self.w + x]
                row.append((palette.to_srgb_byte(c[0]), palette.to_srgb_byte(c[1]),
                            palette.to_srgb_byte(c[2]), int(max(0.0, min(1.0, c[3])) * 255 + 0.5)))
            out.append(row)
        return out


def fit(tris_list, view_q, width, height, margin=0.08):
    """Centre and scale that fit every triangle of every frame into the view."""
    xs, ys = [], []
    for tris in tris_list:
        for t in tris:
            for p in t[:3]:
                q = vmath.qrot(view_q, p)
                xs.append(q[0])
                ys.append(q[1])
    cx, cy = (min(xs) + max(xs)) * 0.5, (min(ys) + max(ys)) * 0.5
    span = max((max(xs) - min(xs)) / width, (max(ys) - min(ys)) / height, 1e-6)
    centre = vmath.qrot(vmath.qconj(view_q), (cx, cy, 0.0))
    return centre, (1.0 - 2 * margin) / span
