"""Renders a .glb to a PNG for a look by eye.

  preview.py MODEL.glb OUT.png [--clip NAME] [--time T | --frames N] [--views front,side,...]
             [--size PX] [--morph Blink=1,Snarl=0.5]

Views are front, back, left, right, top, three (a raised three-quarter view); with --eye the view is
a perspective one from that point. Rows are views, columns are frames. Back faces are drawn magenta
so that inside-out triangles stand out.
"""

import argparse

import pngfile
import render
import vmath

VIEWS = {"front": (0, 0), "back": (180, 0), "left": (90, 0), "right": (-90, 0), "top": (0, 89),
         "three": (35, 20)}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("model")
    ap.add_argument("out")
    ap.add_argument("--clip")
    ap.add_argument("--time", type=float, default=0.0)
    ap.add_argument("--frames", type=int, default=1)
    ap.add_argument("--views", default="front,left,three")
    ap.add_argument("--size", type=int, default=240)
    ap.add_argument("--morph", default="")
    ap.add_argument("--eye", help="perspective from this point x,y,z (looking along the view), 60 degree lens")
    ap.add_argument("--attach", action="append", default=[], help="OTHER.glb@NODE: draw a model at a node")
    ap.add_argument("--box", help="fit this world box instead: x0,y0,z0,x1,y1,z1")
    args = ap.parse_args()

    model = render.Model(args.model)
    morph = {}
    for item in filter(None, args.morph.split(",")):
        k, v = item.split("=")
        morph[k] = float(v)
    if args.frames > 1 and args.clip:
        length = model.clip_length(args.clip)
        times = [length * i / (args.frames - 1) for i in range(args.frames)]
    else:
        times = [args.time]
    frames = [model.triangles(args.clip, t, morph) for t in times]
    for item in args.attach:
        path, node = item.split("@")
        other = render.Model(path).triangles()
        for tris, t in zip(frames, times):
            m = model.node_matrix(node, args.clip, t)
            tris.extend(tuple(vmath.mat_point(m, p) for p in tri[:3]) + tri[3:] for tri in other)
    views = args.views.split(",")
    size = args.size
    across = len(times) == 1
    cols, rows_n = (len(views), 1) if across else (len(times), len(views))
    sheet = [[(40, 40, 44, 255)] * (size * cols) for _ in range(size * rows_n)]
    for vi, name in enumerate(views):
        q = render.view_rotation(*VIEWS[name])
        if args.eye:
            centre = tuple(float(c) for c in args.eye.split(","))
            scale = size / (2.0 * 0.57735)
        elif args.box:
            v = [float(c) for c in args.box.split(",")]
            pts = [(x, y, z) for x in (v[0], v[3]) for y in (v[1], v[4]) for z in (v[2], v[5])]
            centre, scale = render.fit([[tuple(pts[i:i + 3]) for i in range(0, 6, 3)] + [tuple(pts[5:8])]],
                                       q, size, size, margin=0.0)
        else:
            centre, scale = render.fit(frames, q, size, size)
        for fi, tris in enumerate(frames):
            canvas = render.Canvas(size * 2, size * 2, (0.05, 0.05, 0.06, 1.0))
            canvas.draw(tris, q, centre, scale * 2, perspective=bool(args.eye))
            if not args.eye:
                ground = vmath.qrot(q, vmath.sub((0, 0, 0), centre))
                canvas.line_y(int(size - ground[1] * scale * 2), (0.2, 0.18, 0.12, 1.0))
            small = canvas.downsample(2)
            rows = small.rows()
            col, row = (vi, 0) if across else (fi, vi)
            for y in range(size):
                sheet[row * size + y][col * size:(col + 1) * size] = rows[y]
    pngfile.write(args.out, size * cols, size * rows_n, sheet)
    print("%s: %d triangles, clips: %s" % (args.model, len(frames[0]), ", ".join(model.clip_names())))


if __name__ == "__main__":
    main()
