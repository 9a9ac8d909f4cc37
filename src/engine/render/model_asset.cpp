#include "engine/render/model_asset.h"

#include "engine/assets/asset_catalog.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <fmt/core.h>

namespace Engine {
namespace model_asset {

// Creates the node's object below parent, then its children depth first. The caller must size out
// to the number of nodes; it receives each object at its node's own index and also serves as the
// visited set, so a node listed twice keeps its first object and an invalid index is ignored.
void BuildNode(const ModelDescription& model, int node, Transform& parent, std::vector<Ref<Transform>>& out)
{
    const auto index = static_cast<std::size_t>(node);
    if (node < 0 || index >= model.nodes.size() || out[index])
        return;
    const ModelNode& data = model.nodes[index];
    SceneObject& object = CreateObject(data.name, parent);
    Transform& transform = object.GetTransform();
    transform.SetLocalPositionAndRotation(data.position, data.rotation);
    transform.SetLocalScale(data.scale);
    // Recorded before the children are visited, so a child list that leads back to this node stops
    // at the check above instead of recursing without end.
    out[index] = Ref<Transform>(transform);
    for (int child : data.children)
        BuildNode(model, child, transform, out);
}

class ModelLoader final : public AssetLoader {
public:
    OwnedObject Load(const std::filesystem::path& file, std::string_view) override
    {
        return OwnedObject(ModelAsset::Load(file.string(), file.stem().string()).release());
    }
    OwnedObject StandIn(std::string_view key) override
    {
        // Named by the same rule as a loaded file: the key "props/crate.glb" gives "crate".
        const std::string name = std::filesystem::path(std::string(key)).stem().string();
        return OwnedObject(ModelAsset::FromDescription(ModelAsset::StandInDescription(key), name).release());
    }
};

class PictureLoader final : public AssetLoader {
public:
    OwnedObject Load(const std::filesystem::path& file, std::string_view) override
    {
        return OwnedObject(TextureAsset::LoadPng(file.string(), file.stem().string()).release());
    }
    OwnedObject StandIn(std::string_view key) override
    {
        return OwnedObject(TextureAsset::StandIn(std::filesystem::path(std::string(key)).stem().string()).release());
    }
};

}  // namespace model_asset

std::unique_ptr<ModelAsset> ModelAsset::Load(const std::string& path, std::string name)
{
    return FromDescription(LoadModel(path), std::move(name));
}

ModelDescription ModelAsset::StandInDescription(std::string_view source)
{
    ModelDescription model;
    model.source = std::string(source);
    auto material = std::make_shared<Engine::Material>();
    material->SetName("stand-in");
    material->SetColor(StandInColor);
    // The material goes into the model's list as well as the mesh's, so BuildTemplate finds it
    // there and wraps it just once.
    model.materials.push_back(material);
    model.meshes.push_back(ModelMesh{MeshShapes::Cube(0.5f), {material}});
    ModelNode node;
    node.name = "StandIn";
    // A quarter is half the cube's 0.5 edge, so a cube centred on its node spans y from 0 to 0.5.
    node.position = glm::vec3(0.0f, 0.25f, 0.0f);  // standing on the object's origin
    node.mesh = 0;
    model.nodes.push_back(std::move(node));
    // BuildTemplate reaches nodes only through the roots; without this entry the cube would get no
    // object.
    model.roots.push_back(0);
    return model;
}

std::unique_ptr<ModelAsset> ModelAsset::FromDescription(ModelDescription description, std::string name)
{
    std::unique_ptr<ModelAsset> model(new ModelAsset());
    model->_name = std::move(name);
    model->_description = std::move(description);
    // Must come last, as it names the root from _name and reads everything else from _description.
    model->BuildTemplate();
    return model;
}

ModelAsset::~ModelAsset()
{
    if (SceneObject* root = _template.Get())
        DestroyImmediate(*root);
}

const SceneObject& ModelAsset::TemplateObject() const
{
    return *_template;
}

std::string ModelAsset::DebugName() const
{
    return fmt::format("model {}", _name);
}

std::shared_ptr<const TriangleMesh> ModelAsset::Triangles() const
{
    if (_triangles)
        return _triangles;
    auto merged = std::make_shared<TriangleMesh>();
    const ModelDescription& model = _description;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const ModelNode& node = model.nodes[i];
        // Skinned nodes are left out because their shape follows the joints, not the node's own
        // matrix.
        if (node.mesh < 0 || static_cast<std::size_t>(node.mesh) >= model.meshes.size() || node.skin >= 0)
            continue;
        const std::shared_ptr<Engine::Mesh>& mesh = model.meshes[static_cast<std::size_t>(node.mesh)].mesh;
        if (!mesh)
            continue;
        const glm::mat4 toModel = model.NodeToModel(static_cast<int>(i));
        // Each mesh numbers its vertices from 0, so its indices are shifted by what is already
        // merged: after 24 vertices, index 5 becomes 29. Read it before this mesh's vertices are
        // appended.
        const auto first = static_cast<std::uint32_t>(merged->vertices.size());
        for (const glm::vec3& vertex : mesh->Vertices())
            merged->vertices.push_back(glm::vec3(toModel * glm::vec4(vertex, 1.0f)));
        // A mirroring node turns its triangles inside out; swap two corners to keep the fronts outside.
        const bool mirrored = glm::determinant(glm::mat3(toModel)) < 0.0f;
        for (int subMesh = 0; subMesh < mesh->SubMeshCount(); ++subMesh) {
            const std::vector<std::uint32_t>& indices = mesh->Triangles(subMesh);
            // Testing k + 2 rather than subtracting from size() avoids unsigned wrap-around on an
            // empty list and drops an incomplete last triangle: 7 indices give triangles at k = 0
            // and 3 only.
            for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
                merged->indices.push_back(first + indices[k]);
                // Corners 0, 1, 2 come out as 0, 2, 1 when mirrored.
                merged->indices.push_back(first + indices[mirrored ? k + 2 : k + 1]);
                merged->indices.push_back(first + indices[mirrored ? k + 1 : k + 2]);
            }
        }
    }
    _triangles = std::move(merged);
    return _triangles;
}

void ModelAsset::BuildTemplate()
{
    const ModelDescription& model = _description;
    // Wrapped first and in order, so that _materials[i] matches model.materials[i]. The lookup
    // below relies on this, and materials found only on a mesh are appended behind so the pairing
    // holds.
    for (const std::shared_ptr<Engine::Material>& material : model.materials)
        _materials.push_back(MaterialAsset::Wrap(material));
    const auto assetOf = [this, &model](const std::shared_ptr<Engine::Material>& material) -> Ref<MaterialAsset> {
        for (std::size_t i = 0; i < model.materials.size(); ++i)
            if (model.materials[i] == material)
                return _materials[i];
        // A null material becomes an empty Ref instead of being dropped, so the renderer's later
        // slots still line up with their sub-meshes.
        if (!material)
            return {};
        _materials.push_back(MaterialAsset::Wrap(material));
        return _materials.back();
    };
    // Keeps the order of model.meshes, because node.mesh indexes both lists.
    for (const ModelMesh& mesh : model.meshes)
        _meshes.push_back(MeshAsset::Make(mesh.mesh));

    SceneObject& root = CreateTemplate(_name);
    _template = Ref<SceneObject>(root);
    std::vector<Ref<Transform>> nodes(model.nodes.size());
    for (int node : model.roots)
        model_asset::BuildNode(model, node, root.GetTransform(), nodes);

    // Renderers need a second pass: a skin may name joints anywhere in the tree, so all objects
    // have to exist before bones are assigned. A node not reachable from the roots has no object
    // and is skipped.
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const ModelNode& node = model.nodes[i];
        if (node.mesh < 0 || static_cast<std::size_t>(node.mesh) >= model.meshes.size() || !nodes[i])
            continue;
        const ModelMesh& mesh = model.meshes[static_cast<std::size_t>(node.mesh)];
        SceneObject& object = nodes[i]->Owner();
        // A skin index outside the list falls back to a plain MeshRenderer.
        const bool skinned = node.skin >= 0 && static_cast<std::size_t>(node.skin) < model.skins.size();
        BaseMeshRenderer* renderer;
        if (skinned) {
            const ModelSkin& skin = model.skins[static_cast<std::size_t>(node.skin)];
            auto& skinnedRenderer = object.AddComponent<SkinnedMeshRenderer>();
            // An invalid joint still takes up a slot, as an empty Ref. Skipping it would shift the
            // later bones away from the bone indices stored in the mesh.
            for (int joint : skin.joints)
                skinnedRenderer.bones.push_back(joint >= 0 && static_cast<std::size_t>(joint) < nodes.size()
                                                    ? nodes[static_cast<std::size_t>(joint)]
                                                    : Ref<Transform>());
            // The skin's own skeleton node wins, then its first joint: skeleton -1 with joints {4,
            // 7} picks node 4. With neither, rootBone stays unset.
            const int rootJoint = skin.skeleton >= 0 ? skin.skeleton : (skin.joints.empty() ? -1 : skin.joints[0]);
            if (rootJoint >= 0 && static_cast<std::size_t>(rootJoint) < nodes.size())
                skinnedRenderer.rootBone = nodes[static_cast<std::size_t>(rootJoint)];
            skinnedRenderer.blendShapeWeights = node.weights;
            renderer = &skinnedRenderer;
        } else
            renderer = &object.AddComponent<MeshRenderer>();
        renderer->mesh = _meshes[static_cast<std::size_t>(node.mesh)];
        for (const std::shared_ptr<Engine::Material>& material : mesh.materials)
            renderer->materials.push_back(assetOf(material));
    }
}

namespace RenderAssets {

void RegisterLoaders(AssetCatalog& catalog)
{
    // Both extensions share one loader, since LoadModel reads either form.
    auto models = std::make_shared<model_asset::ModelLoader>();
    catalog.RegisterLoader(".glb", models);
    catalog.RegisterLoader(".gltf", models);
    catalog.RegisterLoader(".png", std::make_shared<model_asset::PictureLoader>());
}

}  // namespace RenderAssets
}  // namespace Engine
