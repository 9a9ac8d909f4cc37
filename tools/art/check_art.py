"""Checks the art output: glb structure (chunks, views, accessor bounds, indices, skins, clips),
PNG and WAV headers, that every expected file is there, and that two builds give the same bytes.

  check_art.py OUT              check an existing output folder
  check_art.py --build TMP      build twice under TMP, compare, then check
  check_art.py --self-test TMP  damage copies of a good model and expect each fault to be caught
"""

import json
import math
import os
import shutil
import struct
import subprocess
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import pngfile  # noqa: E402
import render  # noqa: E402
import skeleton  # noqa: E402
import vmath  # noqa: E402
import weapons  # noqa: E402

COMPONENT_SIZE = {5120: 1, 5121: 1, 5122: 2, 5123: 2, 5125: 4, 5126: 4}
WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT2": 4, "MAT3": 9, "MAT4": 16}

SURVIVOR_CLIPS = ["idle", "walk", "run", "crouch", "jump", "aim", "shoot", "melee", "reload", "hurt", "death",
                  "stand_to_crouch", "crouch_to_stand", "idle_rare", "lobby", "pistol_aim", "pistol_shoot",
                  "pistol_reload"]
ZOMBIE_CLIPS = ["idle", "walk", "run", "attack", "hurt", "death"]
SETTING_SHAPES = {"Squint"}  # face blend shapes set by the player, which no clip may key
MARKERS = {"pistol": ["Muzzle", "SupportGrip"], "rifle": ["Muzzle", "SupportGrip"], "machete": ["Tip"], "street_lamp": ["Light"],
           "campfire": ["Fire"], "house_cabin": ["Door"]}


class Fault(Exception):
    pass


def expect(cond, message):
    if not cond:
        raise Fault(message)


def check_glb_bytes(data):
    """Returns the parsed JSON document after checking the container and every reference in it."""
    expect(len(data) >= 20, "file too short for a glb header")
    magic, version, total = struct.unpack_from("<III", data, 0)
    expect(magic == 0x46546C67, "bad glb magic")
    expect(version == 2, "glb version %d" % version)
    expect(total == len(data), "header length %d but file is %d bytes" % (total, len(data)))
    jlen, jtype = struct.unpack_from("<II", data, 12)
    expect(jtype == 0x4E4F534A, "first chunk is not JSON")
    expect(jlen % 4 == 0 and 20 + jlen <= len(data), "JSON chunk length %d is not aligned or runs past the end" % jlen)
    doc = json.loads(data[20:20 + jlen].decode("utf-8"))
    blob = b""
    pos = 20 + jlen
    if pos < len(data):
        expect(pos + 8 <= len(data), "truncated BIN chunk header")
        blen, btype = struct.unpack_from("<II", data, pos)
        expect(btype == 0x004E4942, "second chunk is not BIN")
        expect(blen % 4 == 0 and pos + 8 + blen == len(data), "BIN chunk length %d does not match the file" % blen)
        blob = data[pos + 8:pos + 8 + blen]
    expect(doc.get("asset", {}).get("version") == "2.0", "asset.version is not 2.0")
    buffers = doc.get("buffers", [])
    expect(len(buffers) == 1 and "uri" not in buffers[0], "expected exactly one embedded buffer")
    expect(buffers[0]["byteLength"] <= len(blob) <= buffers[0]["byteLength"] + 3,
           "buffer byteLength %d vs BIN chunk %d" % (buffers[0]["byteLength"], len(blob)))
    _check_views(doc)
    values = _check_accessors(doc, blob)
    _check_nodes(doc)
    _check_meshes(doc, values)
    _check_skins(doc, values)
    _check_animations(doc, values)
    return doc


def _check_views(doc):
    size = doc["buffers"][0]["byteLength"]
    for i, v in enumerate(doc.get("bufferViews", [])):
        expect(v.get("buffer") == 0, "bufferView %d: bad buffer" % i)
        end = v.get("byteOffset", 0) + v["byteLength"]
        expect(v["byteLength"] > 0 and end <= size, "bufferView %d: bytes %d past buffer size %d" % (i, end, size))
        stride = v.get("byteStride")
        expect(stride is None or (4 <= stride <= 252 and stride % 4 == 0), "bufferView %d: bad stride" % i)


def _check_accessors(doc, blob):
    views = doc.get("bufferViews", [])
    values = []
    for i, a in enumerate(doc.get("accessors", [])):
        comp, kind = a.get("componentType"), a.get("type")
        expect(comp in COMPONENT_SIZE and kind in WIDTH, "accessor %d: bad component or type" % i)
        expect(a.get("count", 0) > 0, "accessor %d: empty" % i)
        expect(0 <= a.get("bufferView", -1) < len(views), "accessor %d: bad bufferView" % i)
        view = views[a["bufferView"]]
        elem = COMPONENT_SIZE[comp] * WIDTH[kind]
        stride = view.get("byteStride", elem)
        off = a.get("byteOffset", 0)
        expect((view.get("byteOffset", 0) + off) % COMPONENT_SIZE[comp] == 0, "accessor %d: misaligned" % i)
        need = off + stride * (a["count"] - 1) + elem
        expect(need <= view["byteLength"], "accessor %d: needs %d bytes, view has %d" % (i, need, view["byteLength"]))
        vals = render.read_accessor(doc, blob, i)
        if comp == 5126:
            flat = [c for v in vals for c in (v if isinstance(v, tuple) else (v,))]
            expect(all(math.isfinite(c) for c in flat), "accessor %d: non-finite value" % i)
        if "min" in a or "max" in a:
            w = WIDTH[kind]
            rows = [v if isinstance(v, tuple) else (v,) for v in vals]
            lo = [min(r[k] for r in rows) for k in range(w)]
            hi = [max(r[k] for r in rows) for k in range(w)]
            expect(list(a["min"]) == lo and list(a["max"]) == hi, "accessor %d: min/max do not match its data" % i)
        values.append(vals)
    return values


def _check_nodes(doc):
    nodes = doc.get("nodes", [])
    parent = {}
    for i, n in enumerate(nodes):
        for c in n.get("children", []):
            expect(0 <= c < len(nodes), "node %d: bad child %d" % (i, c))
            expect(c not in parent, "node %d has two parents" % c)
            expect(c != i, "node %d is its own child" % i)
            parent[c] = i
        r = n.get("rotation")
        if r is not None:
            expect(abs(math.sqrt(sum(x * x for x in r)) - 1.0) < 1e-4, "node %d: rotation not unit" % i)
    for i in range(len(nodes)):
        seen = set()
        j = i
        while j in parent:
            expect(j not in seen, "node cycle through %d" % i)
            seen.add(j)
            j = parent[j]
    for scene in doc.get("scenes", []):
        for r in scene.get("nodes", []):
            expect(0 <= r < len(nodes) and r not in parent, "scene root %d is bad or has a parent" % r)


def _check_meshes(doc, values):
    nodes = doc.get("nodes", [])
    skins = doc.get("skins", [])
    joint_count = {}
    for i, n in enumerate(nodes):
        if "mesh" in n:
            expect(0 <= n["mesh"] < len(doc.get("meshes", [])), "node %d: bad mesh" % i)
            if "skin" in n:
                expect(0 <= n["skin"] < len(skins), "node %d: bad skin" % i)
                joint_count[n["mesh"]] = len(skins[n["skin"]]["joints"])
    for mi, mesh in enumerate(doc.get("meshes", [])):
        names = mesh.get("extras", {}).get("targetNames")
        for pi, prim in enumerate(mesh["primitives"]):
            where = "mesh %d primitive %d" % (mi, pi)
            attrs = prim["attributes"]
            expect("POSITION" in attrs, where + ": no POSITION")
            pos_acc = doc["accessors"][attrs["POSITION"]]
            expect("min" in pos_acc and "max" in pos_acc, where + ": POSITION has no bounds")
            n = len(values[attrs["POSITION"]])
            for key, idx in attrs.items():
                expect(len(values[idx]) == n, where + ": %s has %d items, POSITION %d" % (key, len(values[idx]), n))
            for nrm in values[attrs["NORMAL"]] if "NORMAL" in attrs else []:
                expect(abs(vmath.length(nrm) - 1.0) < 1e-3, where + ": normal is not unit length")
            if "indices" in prim:
                idx = values[prim["indices"]]
                expect(len(idx) % 3 == 0, where + ": index count not a multiple of 3")
                expect(max(idx) < n, where + ": index %d past %d vertices" % (max(idx), n))
            if "material" in prim:
                expect(0 <= prim["material"] < len(doc.get("materials", [])), where + ": bad material")
            if "JOINTS_0" in attrs:
                expect(mi in joint_count, where + ": skinned attributes on a mesh no skinned node uses")
                expect("WEIGHTS_0" in attrs, where + ": JOINTS_0 without WEIGHTS_0")
                for js, ws in zip(values[attrs["JOINTS_0"]], values[attrs["WEIGHTS_0"]]):
                    expect(abs(sum(ws) - 1.0) < 2e-3, where + ": weights sum to %.4f" % sum(ws))
                    for j, w in zip(js, ws):
                        expect(w == 0.0 or j < joint_count[mi], where + ": joint %d past the skin's joints" % j)
            targets = prim.get("targets", [])
            if targets:
                expect(len(mesh.get("weights", [])) == len(targets), where + ": weights and targets differ")
                expect(names is None or len(names) == len(targets), where + ": targetNames and targets differ")
                for t in targets:
                    expect(len(values[t["POSITION"]]) == n, where + ": morph target size differs")


def _check_skins(doc, values):
    nodes = doc.get("nodes", [])
    parent = {c: i for i, n in enumerate(nodes) for c in n.get("children", [])}
    for si, skin in enumerate(doc.get("skins", [])):
        joints = skin["joints"]
        expect(len(set(joints)) == len(joints), "skin %d: a joint appears twice" % si)
        expect(all(0 <= j < len(nodes) for j in joints), "skin %d: bad joint index" % si)
        ibms = values[skin["inverseBindMatrices"]]
        expect(len(ibms) == len(joints), "skin %d: %d inverse binds for %d joints" % (si, len(ibms), len(joints)))
        if "skeleton" in skin:
            for j in joints:
                k = j
                while k != skin["skeleton"] and k in parent:
                    k = parent[k]
                expect(k == skin["skeleton"], "skin %d: joint %d is not under the skeleton root" % (si, j))
        model = render.Model.__new__(render.Model)
        model.doc, model._cache = doc, {}
        world = model.world_matrices(model.local_pose())
        for j, ibm in zip(joints, ibms):
            m = vmath.mat_mul(world[j], list(ibm))
            ident = [1.0 if r == c else 0.0 for c in range(4) for r in range(4)]
            expect(all(abs(a - b) < 1e-4 for a, b in zip(m, ident)),
                   "skin %d: inverse bind of joint %d does not undo its rest pose" % (si, j))


def _check_animations(doc, values):
    for ai, anim in enumerate(doc.get("animations", [])):
        for ci, ch in enumerate(anim["channels"]):
            where = "animation %s channel %d" % (anim.get("name", ai), ci)
            expect(0 <= ch["sampler"] < len(anim["samplers"]), where + ": bad sampler")
            target = ch["target"]
            expect(0 <= target.get("node", -1) < len(doc["nodes"]), where + ": bad node")
            expect(target["path"] in ("translation", "rotation", "scale", "weights"), where + ": bad path")
            s = anim["samplers"][ch["sampler"]]
            acc = doc["accessors"][s["input"]]
            expect("min" in acc and "max" in acc, where + ": input has no bounds")
            times = values[s["input"]]
            expect(all(b > a for a, b in zip(times, times[1:])), where + ": key times not increasing")
            expect(times[0] >= 0.0, where + ": negative key time")
            out = values[s["output"]]
            per = 1
            if target["path"] == "weights":
                per = len(doc["meshes"][doc["nodes"][target["node"]]["mesh"]].get("weights", []))
            expect(len(out) == len(times) * per, where + ": %d outputs for %d keys" % (len(out), len(times)))
            if target["path"] == "weights":
                mesh = doc["meshes"][doc["nodes"][target["node"]]["mesh"]]
                names = mesh.get("extras", {}).get("targetNames", [])
                rest = mesh.get("weights", [])
                for k, shape in enumerate(names):
                    # A face setting the player chooses must hold its rest weight, or a clip overrides the choice.
                    if shape in SETTING_SHAPES and len(rest) == per:
                        expect(all(abs(out[i * per + k] - rest[k]) < 1e-9 for i in range(len(times))),
                               where + ": clip keys the face setting " + shape)
            if target["path"] == "rotation":
                expect(all(abs(vmath.length(q[:3]) ** 2 + q[3] ** 2 - 1.0) < 1e-3 for q in out),
                       where + ": rotation keys not unit")
                expect(all(sum(a * b for a, b in zip(p, q)) >= 0.0 for p, q in zip(out, out[1:])),
                       where + ": neighbouring rotation keys on opposite hemispheres")


def check_content(name, doc):
    names = [n.get("name") for n in doc["nodes"]]
    clips = [a.get("name") for a in doc.get("animations", [])]
    if name in ("survivor", "zombie"):
        for bone in skeleton.HUMANOID_IDS:
            expect(bone in names, "humanoid bone %s missing" % bone)
        skin_joints = {names[j] for j in doc["skins"][0]["joints"]}
        expect(set(skeleton.HUMANOID_IDS) <= skin_joints, "humanoid bones missing from the skin")
        want = SURVIVOR_CLIPS if name == "survivor" else ZOMBIE_CLIPS
        expect(clips == want, "clips %s, expected %s" % (clips, want))
        targets = doc["meshes"][0].get("extras", {}).get("targetNames", [])
        expect({"Blink", "Snarl"} | SETTING_SHAPES <= set(targets), "face blend shapes missing")
    if name == "fp_hands":
        expect(clips == ["idle", "shoot", "reload", "pistol_idle", "pistol_shoot", "pistol_reload"],
               "first-person clips %s" % clips)
    for marker in MARKERS.get(name, []):
        expect(marker in names, "marker node %s missing" % marker)


def check_model(path, name):
    with open(path, "rb") as f:
        doc = check_glb_bytes(f.read())
    check_content(name, doc)
    if name == "fp_hands":
        check_first_person_pistol(path)
    if name in ("survivor", "zombie"):
        lo, hi = _bounds(path)
        expect(1.7 < hi[1] - lo[1] < 1.9, "humanoid is %.2f m tall" % (hi[1] - lo[1]))
        expect(abs(lo[1]) < 0.02, "humanoid does not stand on the ground (lowest point %.3f)" % lo[1])
        check_poses(path, name)


def check_poses(path, name):
    """Feet stay on the ground in standing clips, and both hands stay on the rifle in the rifle clips."""
    model = render.Model(path)
    grounded = {"survivor": ["idle", "walk", "crouch", "aim", "reload", "pistol_reload"],
                "zombie": ["idle", "walk", "attack"]}
    for clip in grounded.get(name, []):
        length = model.clip_length(clip)
        for k in range(8):
            t = length * k / 8.0
            low = min(p[1] for tri in model.triangles(clip, t) for p in tri[:3])
            expect(abs(low) < 0.03, "clip %s at %.2f s: lowest point at %.3f m, not on the ground" % (clip, t, low))
    if name != "survivor":
        return
    for clip in ("aim", "shoot", "reload"):
        for t in (0.0, model.clip_length(clip) * 0.5) if clip != "reload" else (0.0,):
            right = model.node_matrix("RightHandGrip", clip, t)
            left = model.node_matrix("LeftHandGrip", clip, t)
            forend = vmath.mat_point(right, weapons.RIFLE_SUPPORT)
            gap = vmath.length(vmath.sub(vmath.mat_point(left, (0, 0, 0)), forend))
            expect(gap < 0.02, "clip %s at %.2f s: left hand %.3f m off the rifle's forend" % (clip, t, gap))
    # The pistol's reload is its own: the other hand goes to the magazine under the pistol's grip (not to a rifle's
    # forend) when the magazine comes out and goes in, and the clip starts and ends in the pistol's held-out pose.
    for t in (0.35, 1.4):
        right = model.node_matrix("RightHandGrip", "pistol_reload", t)
        left = model.node_matrix("LeftHandGrip", "pistol_reload", t)
        gap = vmath.length(vmath.sub(vmath.mat_point(left, (0, 0, 0)), vmath.mat_point(right, (0.0, -0.075, -0.03))))
        expect(gap < 0.03, "clip pistol_reload at %.2f s: left hand %.3f m from the magazine" % (t, gap))
    for t in (0.0, model.clip_length("pistol_reload")):
        for hand in ("RightHandGrip", "LeftHandGrip"):
            held = vmath.mat_point(model.node_matrix(hand, "pistol_aim", 0.0), (0, 0, 0))
            now = vmath.mat_point(model.node_matrix(hand, "pistol_reload", t), (0, 0, 0))
            gap = vmath.length(vmath.sub(now, held))
            expect(gap < 0.01, "clip pistol_reload at %.2f s: %s %.3f m from the held pistol" % (t, hand, gap))


def check_first_person_pistol(path):
    """The first-person pistol clips cup the pistol's grip with the other hand, and its reload takes the magazine
    from under the grip."""
    model = render.Model(path)
    for clip, t, point, what in (("pistol_idle", 0.0, weapons.PISTOL_SUPPORT, "cupping the grip"),
                                 ("pistol_shoot", 0.05, weapons.PISTOL_SUPPORT, "cupping the grip"),
                                 ("pistol_reload", 0.35, (0.0, -0.075, -0.03), "at the magazine"),
                                 ("pistol_reload", 1.4, (0.0, -0.075, -0.03), "seating the magazine"),
                                 ("pistol_reload", 2.4, weapons.PISTOL_SUPPORT, "cupping the grip")):
        right = model.node_matrix("RightHandGrip", clip, t)
        left = model.node_matrix("LeftHandGrip", clip, t)
        gap = vmath.length(vmath.sub(vmath.mat_point(left, (0, 0, 0)), vmath.mat_point(right, point)))
        expect(gap < 0.02, "first-person clip %s at %.2f s: left hand %.3f m from %s" % (clip, t, gap, what))


def _hits(origin, direction, tri):
    """Whether the ray from `origin` along `direction` meets the triangle in front of the origin."""
    a, b, c = tri
    e1, e2 = vmath.sub(b, a), vmath.sub(c, a)
    h = vmath.cross(direction, e2)
    det = vmath.dot(e1, h)
    if abs(det) < 1e-12:
        return False
    s = vmath.sub(origin, a)
    u = vmath.dot(s, h) / det
    q = vmath.cross(s, e1)
    v = vmath.dot(direction, q) / det
    return 0.0 <= u <= 1.0 and v >= 0.0 and u + v <= 1.0 and vmath.dot(e2, q) / det > 1e-5


def check_headlamp_over_headwear():
    """The headlamp's glass shows over every headwear, from the front and from a little above, as the character
    page's camera and a player behind the character see it: no cloth of the headwear lies between it and the eye."""
    import headwear
    glass = [p for t in headwear.headlamp().tris if t.material == "glass" for p in t.p]
    expect(glass, "the headlamp has no glass")
    for name, make in headwear.HEADWEAR.items():
        cloth = [t.p for t in make().tris]
        for pitch in (0.0, 20.0):
            eye = (0.0, math.sin(math.radians(pitch)), math.cos(math.radians(pitch)))
            hidden = [p for p in glass if any(_hits(p, eye, tri) for tri in cloth)]
            expect(not hidden, "%s hides %d of the headlamp's %d glass corners from %g degrees above" %
                   (name, len(hidden), len(glass), pitch))


def _bounds(path):
    pts = [p for t in render.Model(path).triangles() for p in t[:3]]
    return tuple(min(p[i] for p in pts) for i in range(3)), tuple(max(p[i] for p in pts) for i in range(3))


def check_icon(path):
    w, h, ctype, depth = pngfile.read_info(path)
    expect((w, h) == (64, 64) and ctype == 6 and depth == 8, "icon is %dx%d type %d depth %d" % (w, h, ctype, depth))


def check_sprite_sheet(path):
    """A sheet is an RGBA picture of whole 32 x 32 frames, as the 2D clips cut it."""
    w, h, ctype, depth = pngfile.read_info(path)
    expect(w > 0 and h > 0 and w % 32 == 0 and h % 32 == 0 and ctype == 6 and depth == 8,
           "sprite sheet is %dx%d type %d depth %d" % (w, h, ctype, depth))


def check_sound(path):
    with wave.open(path, "rb") as w:
        expect(w.getnchannels() == 1 and w.getsampwidth() == 2 and w.getframerate() == 22050,
               "sound is not 16-bit mono 22050 Hz")
        frames = w.getnframes()
        expect(frames > 0, "sound is empty")
        data = struct.unpack("<%dh" % frames, w.readframes(frames))
    peak = max(abs(v) for v in data)
    expect(peak > 3000, "sound is nearly silent")
    expect(peak < 32767, "sound clips")


def expected_files():
    import headwear
    import houses
    import icons
    import nature
    import pets
    import props
    import sounds
    import sprites_2d
    import weapons
    models = ["survivor", "zombie", "fp_hands"] + list(weapons.WEAPONS) + list(props.PROPS) + \
        list(nature.NATURE) + list(houses.HOUSES) + list(headwear.HEADWEAR) + list(headwear.ACCESSORIES) + list(pets.PETS)
    icon_names = list(icons.ITEM_VIEWS) + list(icons.MATERIALS) + list(icons.UI) + list(icons.MARKERS) + list(icons.GUILD) + \
        list(icons.OPTIONS) + \
        list(icons.HEADWEAR_ICONS) + list(icons.ACCESSORY_ICONS)
    return ([("models", m + ".glb") for m in models] + [("icons", i + ".png") for i in icon_names] +
            [("sounds", s + ".wav") for s in sounds.SOUNDS] + [("sprites", s + ".png") for s in sprites_2d.SHEETS])


def check_folder(out):
    faults = []
    try:
        check_headlamp_over_headwear()
    except Fault as e:
        faults.append("headwear: %s" % e)
    for folder, name in expected_files():
        path = os.path.join(out, folder, name)
        try:
            expect(os.path.exists(path), "missing")
            if folder == "models":
                check_model(path, name[:-4])
            elif folder == "icons":
                check_icon(path)
            elif folder == "sprites":
                check_sprite_sheet(path)
            else:
                check_sound(path)
        except (Fault, ValueError, struct.error, KeyError, IndexError, wave.Error) as e:
            faults.append("%s: %s" % (path, e))
    return faults


def _tree_bytes(root):
    out = {}
    for folder, _dirs, files in os.walk(root):
        for f in files:
            p = os.path.join(folder, f)
            with open(p, "rb") as fh:
                out[os.path.relpath(p, root)] = fh.read()
    return out


def build_twice(tmp):
    a, b = os.path.join(tmp, "a"), os.path.join(tmp, "b")
    for d in (a, b):
        shutil.rmtree(d, ignore_errors=True)
        subprocess.run([sys.executable, "-B", os.path.join(HERE, "build.py"), d], check=True)
    ta, tb = _tree_bytes(a), _tree_bytes(b)
    faults = ["%s differs between two builds" % k for k in sorted(ta) if ta.get(k) != tb.get(k)]
    faults += ["%s made by only one build" % k for k in sorted(set(ta) ^ set(tb))]
    return a, faults


def self_test(tmp):
    """Each damaged copy of a good model must be refused with its own message."""
    import gltf
    import humanoid
    import rigid
    import zombie_clips
    os.makedirs(tmp, exist_ok=True)
    rifle = os.path.join(tmp, "rifle.glb")
    builder, markers = weapons.rifle()
    rigid.write(rifle, "rifle", builder, markers)
    zombie = os.path.join(tmp, "zombie.glb")
    humanoid.write(zombie, "zombie", zombie_clips.CLIPS[:1], "Zombie")
    squinting = os.path.join(tmp, "squinting.glb")
    clip_name, duration, pose_of = zombie_clips.CLIPS[0]
    humanoid.write(squinting, "zombie", [(clip_name, duration, lambda t: (pose_of(t)[0], {"Squint": 0.4}))],
                   "Zombie")

    def load(path):
        doc, blob = render.load_glb(path)
        return doc, bytearray(blob)

    def pack(doc, blob):
        d = gltf.Document()
        d.json = doc
        d.bin = bytearray(blob)
        data = d.to_bytes()
        return data

    cases = []

    def case(label, path, edit, needle):
        doc, blob = load(path)
        edit(doc, blob)
        cases.append((label, pack(doc, blob), needle))

    case("accessor past its view", rifle,
         lambda d, b: d["accessors"][0].__setitem__("count", d["accessors"][0]["count"] + 50), "needs")
    case("bounds that lie", rifle, lambda d, b: d["accessors"][0]["max"].__setitem__(1, 9.0), "min/max")
    case("index past the vertices", rifle, lambda d, b: _poke_index(d, b), "index")
    case("view past the buffer", rifle, lambda d, b: d["bufferViews"][-1].__setitem__("byteLength", 10 ** 6),
         "past buffer")
    case("joint past the skin", zombie, lambda d, b: d["skins"][0].__setitem__("joints", d["skins"][0]["joints"][:5]),
         "past the skin")
    case("moved inverse bind", zombie, lambda d, b: d["nodes"][d["skins"][0]["joints"][3]].__setitem__(
        "translation", [0.0, 0.5, 0.0]), "inverse bind")
    case("missing humanoid bone", zombie, lambda d, b: d["nodes"][d["skins"][0]["joints"][-1]].__setitem__(
        "name", "Elbow"), "humanoid bone")
    case("times out of order", zombie, lambda d, b: _poke_times(d, b), "increasing")
    case("clip keying a face setting", squinting, lambda d, b: None, "face setting")
    failures = []
    for label, data, needle in cases:
        name = "zombie" if b"Zombie" in data[:4000] else "rifle"
        try:
            check_content(name, check_glb_bytes(data))
            failures.append("%s: not caught" % label)
        except (Fault, struct.error, IndexError) as e:
            if needle not in str(e):
                failures.append("%s: caught as '%s'" % (label, e))
    with open(rifle, "rb") as f:
        truncated = f.read()[:-100]
    try:
        check_glb_bytes(truncated)
        failures.append("truncated file: not caught")
    except Fault:
        pass
    failures += _self_test_media(tmp)
    return failures


def _self_test_media(tmp):
    import icons
    import sounds
    failures = []
    icon = os.path.join(tmp, "ui_water.png")
    icons._flat(icons.ui_water(), icon)
    with open(icon, "rb") as f:
        data = bytearray(f.read())
    data[60] ^= 0x55
    with open(icon, "wb") as f:
        f.write(data)
    try:
        check_icon(icon)
        failures.append("damaged icon: not caught")
    except (Fault, ValueError):
        pass
    sound = os.path.join(tmp, "click.wav")
    sounds.write(sound, sounds.ui_click())
    with wave.open(sound, "rb") as w:
        frames = w.readframes(w.getnframes())
    with wave.open(sound, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(44100)
        w.writeframes(frames)
    try:
        check_sound(sound)
        failures.append("wrong sample rate: not caught")
    except Fault:
        pass
    return failures


def _poke_index(doc, blob):
    acc = doc["accessors"][doc["meshes"][0]["primitives"][0]["indices"]]
    view = doc["bufferViews"][acc["bufferView"]]
    struct.pack_into("<H", blob, view["byteOffset"], 60000)
    acc["max"] = [60000]


def _poke_times(doc, blob):
    acc = doc["accessors"][doc["animations"][0]["samplers"][0]["input"]]
    view = doc["bufferViews"][acc["bufferView"]]
    struct.pack_into("<f", blob, view["byteOffset"] + 8, -1.0)
    acc["min"] = [-1.0]


def main(argv):
    if len(argv) == 3 and argv[1] == "--build":
        out, faults = build_twice(argv[2])
        faults += check_folder(out)
    elif len(argv) == 3 and argv[1] == "--self-test":
        faults = self_test(argv[2])
    elif len(argv) == 2:
        faults = check_folder(argv[1])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for f in faults:
        print(f)
    print("%d fault(s)" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
