#pragma once

#include "engine/render/frustum.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// Offsets added to the base vertices at full weight (1).
struct BlendShape {
    std::string name;
    std::vector<glm::vec3> deltaPositions;
    std::vector<glm::vec3> deltaNormals;  ///< Empty or one per vertex.
};

/// Triangles are front-facing when their corners run clockwise as seen from the front, in our
/// left-handed world (x right, y up, z forward). Vertex arrays other than positions are either empty
/// or as long as the positions. Edits bump Version(); the renderer re-uploads on the next draw.
class Mesh {
public:
    Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// A copy with its own identity, for editing one instance.
    std::shared_ptr<Mesh> Clone() const;

    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::vector<glm::vec3>& Vertices() const { return _positions; }
    void SetVertices(std::vector<glm::vec3> positions);
    const std::vector<glm::vec3>& Normals() const { return _normals; }
    void SetNormals(std::vector<glm::vec3> normals);
    const std::vector<glm::vec2>& Uvs() const { return _uvs; }
    void SetUvs(std::vector<glm::vec2> uvs);
    const std::vector<glm::vec4>& Colors() const { return _colors; }
    void SetColors(std::vector<glm::vec4> colors);
    /// Up to four joints per vertex with their weights; weights are normalised on setting.
    const std::vector<glm::u16vec4>& BoneIndices() const { return _joints; }
    const std::vector<glm::vec4>& BoneWeights() const { return _weights; }
    void SetBoneWeights(std::vector<glm::u16vec4> joints, std::vector<glm::vec4> weights);
    /// The inverse bind matrix of each joint: mesh space to the joint's space at bind time.
    const std::vector<glm::mat4>& BindPoses() const { return _bindPoses; }
    void SetBindPoses(std::vector<glm::mat4> bindPoses);

    int SubMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    void SetSubMeshCount(int count);
    const std::vector<std::uint32_t>& Triangles(int subMesh = 0) const;
    /// Throws std::out_of_range when an index is past the vertices or the count is not a multiple of 3.
    void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);

    int BlendShapeCount() const { return static_cast<int>(_blendShapes.size()); }
    const BlendShape& GetBlendShape(int index) const { return _blendShapes.at(static_cast<size_t>(index)); }
    /// -1 when no shape has that name.
    int GetBlendShapeIndex(const std::string& name) const;
    void AddBlendShape(BlendShape shape);

    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& LocalBounds() const { return _bounds; }
    bool IsSkinned() const { return !_joints.empty() && !_bindPoses.empty(); }

    /// Positions and normals with the blend shapes applied at the given weights (missing weights are 0).
    void Deform(const std::vector<float>& weights, std::vector<glm::vec3>& positions,
                std::vector<glm::vec3>& normals) const;

private:
    void Touch() { ++_version; }

    std::uint64_t _id;
    std::uint64_t _version = 1;
    std::string _name;
    std::vector<glm::vec3> _positions;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uvs;
    std::vector<glm::vec4> _colors;
    std::vector<glm::u16vec4> _joints;
    std::vector<glm::vec4> _weights;
    std::vector<glm::mat4> _bindPoses;
    std::vector<std::vector<std::uint32_t>> _subMeshes;
    std::vector<BlendShape> _blendShapes;
    Bounds _bounds = Bounds::Empty();
};

/// Simple shapes made in code, centred on the origin, clockwise front faces, normals out.
namespace MeshShapes {
std::shared_ptr<Mesh> Cube(float size = 1.0f);
/// A square in the x-z plane facing up (+y).
std::shared_ptr<Mesh> Plane(float size = 1.0f);
/// A square in the x-y plane facing back (-z), towards a camera looking forward.
std::shared_ptr<Mesh> Quad(float size = 1.0f);
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 8);
}  // namespace MeshShapes

}  // namespace Engine
