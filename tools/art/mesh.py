"""Low-poly shape builder: boxes, lofts, prisms, cones, lumps, extrusions.

Shapes are closed and convex (or lofts around an axis), so each triangle is turned to face away
from its shape's centre; callers never think about winding. Colours are palette names or linear
tuples. A vertex's bone is a name, or a list of (name, weight) for blended vertices.
"""

import math
from contextlib import contextmanager

import palette
import vmath


class Tri:
    __slots__ = ("p", "colour", "bones", "tag", "material")

    def __init__(self, p, colour, bones, tag, material):
        self.p = p
        self.colour = colour
        self.bones = bones
        self.tag = tag
        self.material = material


def _colour(c):
    if isinstance(c, str):
        return tuple(round(v, 6) for v in palette.linear(c))
    return tuple(round(v, 6) for v in c)


def _influence(bone):
    if bone is None:
        return ()
    if isinstance(bone, str):
        return ((bone, 1.0),)
    return tuple((b, float(w)) for b, w in bone)


class Builder:
    def __init__(self):
        self.tris = []
        self.material_defs = {}
        self._xf = [(vmath.QID, (0.0, 0.0, 0.0), (1.0, 1.0, 1.0))]

    # --- transforms --------------------------------------------------------------------------
    def _apply(self, p):
        for q, t, s in reversed(self._xf):
            p = vmath.add(vmath.qrot(q, vmath.mul(p, s)), t)
        return p

    @contextmanager
    def at(self, t=(0, 0, 0), r=vmath.QID, s=(1, 1, 1)):
        self._xf.append((r, tuple(t), tuple(s)))
        try:
            yield self
        finally:
            self._xf.pop()

    # --- triangles ---------------------------------------------------------------------------
    def tri(self, p0, p1, p2, colour, bone=None, tag=None, material="matte", outward=None,
            bones=None):
        """Adds one triangle; with `outward` (a point inside the shape) it is turned to face away."""
        w = [self._apply(p) for p in (p0, p1, p2)]
        n = vmath.cross(vmath.sub(w[1], w[0]), vmath.sub(w[2], w[0]))
        if vmath.length(n) < 1e-10:
            return
        infl = bones if bones is not None else (bone, bone, bone)
        infl = [_influence(b) for b in infl]
        if outward is not None:
            ref = self._apply(outward)
            centre = vmath.scale(vmath.add(vmath.add(w[0], w[1]), w[2]), 1.0 / 3.0)
            if vmath.dot(n, vmath.sub(centre, ref)) < 0.0:
                w = [w[0], w[2], w[1]]
                infl = [infl[0], infl[2], infl[1]]
        self.tris.append(Tri(tuple(w), _colour(colour), tuple(infl), tag, material))

    def quad(self, a, b, c, d, colour, bone=None, tag=None, material="matte", outward=None,
             bones=None):
        bb = bones or (bone,) * 4
        self.tri(a, b, c, colour, tag=tag, material=material, outward=outward,
                 bones=(bb[0], bb[1], bb[2]))
        self.tri(a, c, d, colour, tag=tag, material=material, outward=outward,
                 bones=(bb[0], bb[2], bb[3]))

    # --- shapes ------------------------------------------------------------------------------
    def box(self, centre, size, colour, bone=None, tag=None, material="matte", rot=vmath.QID,
            taper=(1.0, 1.0)):
        """Axis box (optionally rotated); `taper` scales the top face in x and z."""
        hx, hy, hz = (s * 0.5 for s in size)
        corners = []
        for y, (tx, tz) in ((-hy, (1.0, 1.0)), (hy, taper)):
            for x, z in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                corners.append((x * hx * tx, y, z * hz * tz))
        faces = ((0, 1, 2, 3), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7))
        with self.at(centre, rot):
            for f in faces:
                self.quad(*(corners[i] for i in f), colour, bone, tag, material, outward=(0, 0, 0))

    def loft(self, rings, colours, bones, cap_start=True, cap_end=True, tag=None, material="matte",
             cap_colours=None, tags=None):
        """Joins rings of equal length; band i takes colours[i], ring i takes bones[i]."""
        centres = [vmath.scale(_sum(r), 1.0 / len(r)) for r in rings]
        n = len(rings[0])
        for i in range(len(rings) - 1):
            a, b = rings[i], rings[i + 1]
            mid = vmath.lerp(centres[i], centres[i + 1], 0.5)
            band_tag = tags[i] if tags else tag
            for k in range(n):
                k2 = (k + 1) % n
                self.quad(a[k], a[k2], b[k2], b[k], colours[i], tag=band_tag, material=material,
                          outward=mid, bones=(bones[i], bones[i], bones[i + 1], bones[i + 1]))
        caps = cap_colours or (colours[0], colours[-1])
        if cap_start:
            self._cap(rings[0], centres[0], centres[1], caps[0], bones[0], tag, material)
        if cap_end:
            self._cap(rings[-1], centres[-1], centres[-2], caps[1], bones[-1], tag, material)

    def _cap(self, ring, centre, inner, colour, bone, tag, material):
        n = len(ring)
        for k in range(n):
            self.tri(centre, ring[k], ring[(k + 1) % n], colour, bone, tag, material, outward=inner)

    def prism(self, p0, p1, r0, r1, colour, bone=None, sides=6, tag=None, material="matte",
              phase=None, caps=(True, True), bone1=None):
        """A tapered prism between two points; radii are a number or (across, depth)."""
        axis = vmath.normalize(vmath.sub(p1, p0))
        u, v = _basis(axis)
        rings = [ring(p0, u, v, r0, sides, phase), ring(p1, u, v, r1, sides, phase)]
        self.loft(rings, [colour], [bone, bone1 if bone1 is not None else bone], caps[0], caps[1],
                  tag, material)

    def cone(self, base, tip, radius, colour, bone=None, sides=6, tag=None, material="matte",
             phase=None):
        axis = vmath.normalize(vmath.sub(tip, base))
        u, v = _basis(axis)
        r = ring(base, u, v, radius, sides, phase)
        inner = vmath.lerp(base, tip, 0.3)
        for k in range(sides):
            self.tri(r[k], r[(k + 1) % sides], tip, colour, bone, tag, material, outward=inner)
        self._cap(r, base, tip, colour, bone, tag, material)

    def lump(self, centre, radii, colour, bone=None, seed=1, jitter=0.15, subdivide=False,
             tag=None, material="matte", flat_bottom=None, colours=None):
        """A faceted rock or foliage blob: an icosahedron with seeded jitter."""
        verts, faces = _icosahedron(subdivide)
        rng = Rng(seed)
        moved = []
        for v in verts:
            f = 1.0 + (rng.uniform() * 2.0 - 1.0) * jitter
            p = (v[0] * radii[0] * f, v[1] * radii[1] * f, v[2] * radii[2] * f)
            if flat_bottom is not None and p[1] < flat_bottom:
                p = (p[0], flat_bottom, p[2])
            moved.append(p)
        with self.at(centre):
            for i, (a, b, c) in enumerate(faces):
                col = colours[rng.index(len(colours))] if colours else colour
                self.tri(moved[a], moved[b], moved[c], col, bone, tag, material, outward=(0, 0, 0))

    def extrude(self, outline, depth, colour, bone=None, tag=None, material="matte",
                side_colour=None, side_colours=None):
        """Extrudes a convex outline given in (z, y) along x, centred on x = 0.

        side_colours (one per outline edge) colour the faces around; `colour` the two flat caps."""
        h = depth * 0.5
        left = [(-h, y, z) for z, y in outline]
        right = [(h, y, z) for z, y in outline]
        c = _sum(left)
        n = len(outline)
        centre = (0.0, c[1] / n, c[2] / n)
        for k in range(n):
            k2 = (k + 1) % n
            edge = side_colours[k] if side_colours else (side_colour or colour)
            self.quad(left[k], left[k2], right[k2], right[k], edge, bone, tag, material, outward=centre)
            self.tri((-h, centre[1], centre[2]), left[k], left[k2], colour, bone, tag, material,
                     outward=centre)
            self.tri((h, centre[1], centre[2]), right[k], right[k2], colour, bone, tag, material,
                     outward=centre)

    def merge(self, other):
        self.tris.extend(other.tris)
        self.material_defs.update(other.material_defs)

    def bounds(self):
        pts = [p for t in self.tris for p in t.p]
        return (tuple(min(p[i] for p in pts) for i in range(3)),
                tuple(max(p[i] for p in pts) for i in range(3)))


def ring(centre, u, v, radius, sides, phase=None):
    if phase is None:
        phase = math.pi / sides
    ru, rv = (radius, radius) if isinstance(radius, (int, float)) else radius
    out = []
    for k in range(sides):
        a = phase + 2.0 * math.pi * k / sides
        out.append(vmath.add(centre, vmath.add(vmath.scale(u, math.cos(a) * ru),
                                               vmath.scale(v, math.sin(a) * rv))))
    return out


def yring(y, radius, sides=8, cx=0.0, cz=0.0, phase=None):
    """A horizontal ring; radius (across x, depth z)."""
    return ring((cx, y, cz), (1, 0, 0), (0, 0, 1), radius, sides, phase)


def _basis(axis):
    up = (0.0, 1.0, 0.0) if abs(axis[1]) < 0.9 else (0.0, 0.0, 1.0)
    if abs(axis[1]) >= 0.9:
        # Vertical: keep x across and z as depth so radii read (across, depth).
        u = (1.0, 0.0, 0.0)
        v = vmath.normalize(vmath.cross(u, axis))
        if v[2] < 0:
            v = vmath.scale(v, -1.0)
        return u, v
    u = vmath.normalize(vmath.cross(up, axis))
    v = vmath.normalize(vmath.cross(axis, u))
    return u, v


def _sum(points):
    x = y = z = 0.0
    for p in points:
        x += p[0]
        y += p[1]
        z += p[2]
    return (x, y, z)


def _icosahedron(subdivide):
    t = (1.0 + math.sqrt(5.0)) / 2.0
    raw = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t),
           (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    verts = [vmath.normalize(v) for v in raw]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4),
             (11, 10, 2), (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8),
             (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    if subdivide:
        mids = {}

        def mid(a, b):
            key = (min(a, b), max(a, b))
            if key not in mids:
                verts.append(vmath.normalize(vmath.lerp(verts[a], verts[b], 0.5)))
                mids[key] = len(verts) - 1
            return mids[key]

        out = []
        for a, b, c in faces:
            ab, bc, ca = mid(a, b), mid(b, c), mid(c, a)
            out += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
        faces = out
    return verts, faces


class Rng:
    """A tiny seeded generator so output never depends on the Python version."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def uniform(self):
        return self.next() / 4294967296.0

    def range(self, a, b):
        return a + (b - a) * self.uniform()

    def index(self, n):
        return self.next() % n
