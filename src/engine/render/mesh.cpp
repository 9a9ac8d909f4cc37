/*
 * Stores a mesh's vertex arrays, sub-mesh index lists and blend shapes, and builds a few basic
 * shapes from code. Positions come first: setting them recomputes the bounds, and the triangle and
 * blend shape methods check their input against the position count. Edits to the geometry end in
 * Touch(), which raises the version that tells the renderer to upload again. Deform works on the
 * caller's vectors and leaves the stored mesh and its version alone. The shape functions collect
 * plain arrays and pass them through one shared builder.
 */
#include "engine/render/mesh.h"

#include <atomic>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace mesh_ids {

// Ids start at 1 and go up by one per mesh. The counter is atomic, so meshes made on different
// threads still get different ids.
std::uint64_t Next()
{
    static std::atomic<std::uint64_t> counter{1};
    return counter++;
}

}  // namespace mesh_ids

// One empty sub-mesh exists from the start, so Triangles(0) works on a new mesh.
Mesh::Mesh() : _id(mesh_ids::Next()), _subMeshes(1) {}

// The copy takes a fresh id from the constructor, and its version starts again at 1 because
// versions only have meaning together with an id.
std::shared_ptr<Mesh> Mesh::Clone() const
{
    auto copy = std::make_shared<Mesh>();
    const std::uint64_t id = copy->_id;
    copy->_name = _name;
    copy->_positions = _positions;
    copy->_normals = _normals;
    copy->_uvs = _uvs;
    copy->_colors = _colors;
    copy->_joints = _joints;
    copy->_weights = _weights;
    copy->_bindPoses = _bindPoses;
    copy->_subMeshes = _subMeshes;
    copy->_blendShapes = _blendShapes;
    copy->_bounds = _bounds;
    copy->_id = id;
    return copy;
}

// Only the bounds follow the new positions. Normals, uvs, colours, weights and triangles stay as
// they were, so a change of vertex count means setting those again too.
void Mesh::SetVertices(std::vector<glm::vec3> positions)
{
    _positions = std::move(positions);
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals)
{
    _normals = std::move(normals);
    Touch();
}

void Mesh::SetUvs(std::vector<glm::vec2> uvs)
{
    _uvs = std::move(uvs);
    Touch();
}

void Mesh::SetColors(std::vector<glm::vec4> colors)
{
    _colors = std::move(colors);
    Touch();
}

void Mesh::SetBoneWeights(std::vector<glm::u16vec4> joints, std::vector<glm::vec4> weights)
{
    // Checked before anything is stored, so a throw leaves the mesh as it was.
    if (joints.size() != weights.size())
        throw std::invalid_argument("bone indices and weights differ in count");
    for (glm::vec4& w : weights) {
        // Negative weights count as 0, then the four are scaled to sum to 1: (2, 1, 1, 0) becomes
        // (0.5, 0.25, 0.25, 0). A vertex with no weight at all goes fully to its first joint,
        // which avoids a division by zero.
        w = glm::max(w, glm::vec4(0.0f));
        const float sum = w.x + w.y + w.z + w.w;
        w = sum > 0.0f ? w / sum : glm::vec4(1, 0, 0, 0);
    }
    _joints = std::move(joints);
    _weights = std::move(weights);
    Touch();
}

void Mesh::SetBindPoses(std::vector<glm::mat4> bindPoses)
{
    _bindPoses = std::move(bindPoses);
    Touch();
}

void Mesh::SetSubMeshCount(int count)
{
    // Zero and negative counts become 1. Shrinking drops the index lists at the end, and growing
    // adds empty ones.
    _subMeshes.resize(static_cast<size_t>(std::max(count, 1)));
    Touch();
}

const std::vector<std::uint32_t>& Mesh::Triangles(int subMesh) const
{
    // A negative index turns into a huge unsigned one, so at() throws for it just as for one past
    // the end.
    return _subMeshes.at(static_cast<size_t>(subMesh));
}

// The vertices must be set before this, since indices are checked against them. All checks run
// before the first change, so a rejected list leaves the old triangles in place.
void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh)
{
    if (subMesh < 0)
        throw std::out_of_range("negative sub-mesh");
    if (indices.size() % 3 != 0)
        throw std::out_of_range("triangle index count is not a multiple of 3");
    for (std::uint32_t i : indices)
        if (i >= _positions.size())
            throw std::out_of_range("triangle index past the vertices");
    // Setting a sub-mesh past the end grows the list: index 2 on a new mesh gives three
    // sub-meshes, with 1 left empty.
    if (static_cast<size_t>(subMesh) >= _subMeshes.size())
        _subMeshes.resize(static_cast<size_t>(subMesh) + 1);
    _subMeshes[static_cast<size_t>(subMesh)] = std::move(indices);
    Touch();
}

int Mesh::GetBlendShapeIndex(const std::string& name) const
{
    // When names repeat, the shape added first wins.
    for (size_t i = 0; i < _blendShapes.size(); ++i)
        if (_blendShapes[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Deform indexes the deltas by vertex, so their length has to match the positions; normal deltas
// may be left out altogether.
void Mesh::AddBlendShape(BlendShape shape)
{
    if (shape.deltaPositions.size() != _positions.size())
        throw std::invalid_argument("blend shape '" + shape.name + "' does not match the vertex count");
    if (!shape.deltaNormals.empty() && shape.deltaNormals.size() != _positions.size())
        throw std::invalid_argument("blend shape '" + shape.name + "' normals do not match the vertex count");
    _blendShapes.push_back(std::move(shape));
    Touch();
}

// Vertices shared between triangles, even across sub-meshes, get a blended normal and look smooth.
// For a hard edge the vertex must be duplicated.
void Mesh::RecalculateNormals()
{
    std::vector<glm::vec3> normals(_positions.size(), glm::vec3(0.0f));
    for (const auto& indices : _subMeshes) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const glm::vec3& a = _positions[indices[i]];
            const glm::vec3& b = _positions[indices[i + 1]];
            const glm::vec3& c = _positions[indices[i + 2]];
            // Clockwise front in a left-handed frame: (b - a) x (c - a) points out of the front.
            const glm::vec3 n = glm::cross(b - a, c - a);
            // The cross product is left unnormalised on purpose: its length is twice the
            // triangle's area, so larger triangles pull the shared normal harder.
            normals[indices[i]] += n;
            normals[indices[i + 1]] += n;
            normals[indices[i + 2]] += n;
        }
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices that no triangle uses, or whose normals cancel out, get straight up instead of
        // a division by zero.
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    }
    _normals = std::move(normals);
    Touch();
}

void Mesh::RecalculateBounds()
{
    // Starts from the empty box, which is also the result for a mesh without vertices.
    _bounds = Bounds::Empty();
    for (const glm::vec3& p : _positions)
        _bounds.Encapsulate(p);
}

void Mesh::Deform(const std::vector<float>& weights, std::vector<glm::vec3>& positions,
                  std::vector<glm::vec3>& normals) const
{
    positions = _positions;
    normals = _normals;
    // Weights beyond the last shape are ignored. Shapes add up: deltas of (0, 2, 0) at 0.5 and (1,
    // 0, 0) at 1 move a vertex by (1, 1, 0).
    for (size_t s = 0; s < _blendShapes.size() && s < weights.size(); ++s) {
        const float w = weights[s];
        if (w == 0.0f)
            continue;
        const BlendShape& shape = _blendShapes[s];
        for (size_t v = 0; v < positions.size(); ++v)
            positions[v] += shape.deltaPositions[v] * w;
        if (!shape.deltaNormals.empty() && normals.size() == positions.size())
            for (size_t v = 0; v < normals.size(); ++v)
                normals[v] += shape.deltaNormals[v] * w;
    }
    // Adding deltas changes the length of the normals, so they are brought back to 1; a zero
    // normal stays zero.
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        if (len > 0.0f)
            n /= len;
    }
}

namespace MeshShapes {

namespace mesh_shapes {

// Adds a square face with the given outward normal; corners are laid out clockwise seen from outside.
void AddFace(std::vector<glm::vec3>& p, std::vector<glm::vec3>& n, std::vector<glm::vec2>& uv,
             std::vector<std::uint32_t>& idx, const glm::vec3& normal, const glm::vec3& right, const glm::vec3& up,
             float half)
{
    // Indices count from the vertices already present, so a second face has base 4 and adds 4, 5,
    // 6 and 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(p.size());
    // The face's centre lies half a side out along the normal, so six faces close into a cube
    // around the origin.
    const glm::vec3 c = normal * half;
    p.push_back(c - right * half - up * half);
    p.push_back(c - right * half + up * half);
    p.push_back(c + right * half + up * half);
    p.push_back(c + right * half - up * half);
    uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    n.insert(n.end(), 4, normal);
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<Mesh> Build(std::vector<glm::vec3> p, std::vector<glm::vec3> n, std::vector<glm::vec2> uv,
                            std::vector<std::uint32_t> idx, const char* name)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(name);
    // Positions go in before the triangles, because SetTriangles checks indices against them.
    mesh->SetVertices(std::move(p));
    mesh->SetNormals(std::move(n));
    mesh->SetUvs(std::move(uv));
    mesh->SetTriangles(std::move(idx));
    return mesh;
}

}  // namespace mesh_shapes

// Faces don't share corners, which keeps the normals flat: 24 vertices and 36 indices.
std::shared_ptr<Mesh> Cube(float size)
{
    std::vector<glm::vec3> p, n;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;
    const float h = size * 0.5f;
    // For a viewer outside looking at the face, "right" runs to their right in a left-handed frame.
    mesh_shapes::AddFace(p, n, uv, idx, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, h);
    mesh_shapes::AddFace(p, n, uv, idx, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, h);
    mesh_shapes::AddFace(p, n, uv, idx, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, h);
    mesh_shapes::AddFace(p, n, uv, idx, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, h);
    mesh_shapes::AddFace(p, n, uv, idx, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, h);
    mesh_shapes::AddFace(p, n, uv, idx, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}, h);
    return mesh_shapes::Build(std::move(p), std::move(n), std::move(uv), std::move(idx), "Cube");
}

std::shared_ptr<Mesh> Plane(float size)
{
    std::vector<glm::vec3> p, n;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;
    mesh_shapes::AddFace(p, n, uv, idx, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, size * 0.5f);
    // AddFace put the square half a side above the origin; this brings it back down before Build
    // computes the bounds.
    for (glm::vec3& v : p)
        v.y = 0.0f;
    return mesh_shapes::Build(std::move(p), std::move(n), std::move(uv), std::move(idx), "Plane");
}

std::shared_ptr<Mesh> Quad(float size)
{
    std::vector<glm::vec3> p, n;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;
    mesh_shapes::AddFace(p, n, uv, idx, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, size * 0.5f);
    for (glm::vec3& v : p)
        v.z = 0.0f;
    return mesh_shapes::Build(std::move(p), std::move(n), std::move(uv), std::move(idx), "Quad");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings)
{
    // Fewer than 3 segments or 2 rings would enclose no volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<glm::vec3> p, n;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;
    for (int r = 0; r <= rings; ++r) {
        // Runs from the top pole (+y) at 0 to the bottom pole at pi.
        const float theta = 3.14159265f * r / rings;
        // The last column repeats the first one's position with u = 1 instead of 0, so the texture
        // doesn't run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float phi = 6.28318531f * s / segments;
            const glm::vec3 d(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            p.push_back(d * radius);
            n.push_back(d);
            uv.emplace_back(static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings);
        }
    }
    // Vertices per ring, counting the repeated seam column.
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // b is the vertex right below a. With 16 segments a row holds 17, so r = 1, s = 0
            // gives a = 17, b = 34 and the triangles 17, 18, 34 and 18, 35, 34.
            const std::uint32_t a = r * row + s, b = a + row;
            idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    return mesh_shapes::Build(std::move(p), std::move(n), std::move(uv), std::move(idx), "Sphere");
}

}  // namespace MeshShapes

}  // namespace Engine
