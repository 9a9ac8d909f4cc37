#pragma once

#include "engine/base/ref.h"
#include "engine/base/triangle_mesh.h"
#include "engine/render/model.h"
#include "engine/render/render_assets.h"
#include "engine/scene/template_source.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;

/// A loaded model as a template: a dormant root named after the model, with one object per node below it (named and
/// posed as the nodes, in the file's tree), a MeshRenderer on each node with a mesh, or a SkinnedMeshRenderer whose
/// bones are the joints' objects. Instantiate copies it, bones and all. The model owns the template and the mesh and
/// material assets; clips stay as plain data for the animation module, whose curves name the objects by node path.
/// As a triangle source (for a mesh collider) it gives the triangles of its unskinned meshes in the root's space.
class ModelAsset final : public Object, public TemplateSource, public TriangleSource {
public:
    /// Throws AssetLoadError naming the file.
    static std::unique_ptr<ModelAsset> Load(const std::string& path, std::string name);
    static std::unique_ptr<ModelAsset> FromDescription(ModelDescription description, std::string name);
    /// What is drawn where content names a model file that cannot be read: a half-metre cube of StandInColor
    /// standing on the origin, with no skin or clips. The catalog logs the file's fault once.
    static ModelDescription StandInDescription(std::string_view source);
    static constexpr glm::vec4 StandInColor{1.0f, 0.0f, 1.0f, 1.0f};
    ~ModelAsset() override;

    const std::string& Name() const { return _name; }
    const ModelDescription& Description() const { return _description; }
    const SceneObject& TemplateObject() const override;
    const std::vector<Ref<MeshAsset>>& Meshes() const { return _meshes; }
    const std::vector<Ref<MaterialAsset>>& Materials() const { return _materials; }
    /// Made on first use and kept.
    std::shared_ptr<const TriangleMesh> Triangles() const override;
    std::string DebugName() const override;

private:
    void BuildTemplate();

    std::string _name;
    ModelDescription _description;
    std::vector<Ref<MeshAsset>> _meshes;
    std::vector<Ref<MaterialAsset>> _materials;
    Ref<SceneObject> _template;
    mutable std::shared_ptr<const TriangleMesh> _triangles;
};

class AssetCatalog;

namespace RenderAssets {
/// Teaches the catalog models (.glb, .gltf) and pictures (.png).
void RegisterLoaders(AssetCatalog& catalog);
}  // namespace RenderAssets

}  // namespace Engine
