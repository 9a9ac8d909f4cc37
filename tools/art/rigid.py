"""Writes an unskinned model: one mesh under a named root, plus named marker nodes."""

import gltf


def write(path, name, builder, markers=(), parts=()):
    """markers: (node name, translation[, rotation]); parts: (node name, builder, translation[, rotation])
    meshes kept as their own child nodes so code can move them (a door)."""
    doc = gltf.Document()
    children = [doc.node(name + "Mesh", mesh=doc.mesh(name, builder))]
    for part in parts:
        part_name, mesh, at = part[:3]
        rot = part[3] if len(part) > 3 else None
        children.append(doc.node(part_name, mesh=doc.mesh(part_name, mesh), translation=at, rotation=rot))
    for marker in markers:
        rot = marker[2] if len(marker) > 2 else None
        children.append(doc.node(marker[0], translation=marker[1], rotation=rot))
    doc.root(doc.node(name, children=children))
    doc.write(path)
