#pragma once

#include "engine/assets/data_asset.h"
#include "engine/base/ref.h"

#include <tsl/ordered_map.h>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

/// A mesh as something components can refer to. Made by a model (which keeps it) or at run time; the Refs that
/// hold it keep it alive.
class MeshAsset final : public Object {
public:
    static Ref<MeshAsset> Make(std::shared_ptr<Engine::Mesh> mesh);
    const std::shared_ptr<Engine::Mesh>& Mesh() const { return _mesh; }
    std::string DebugName() const override;

private:
    std::shared_ptr<Engine::Mesh> _mesh;
};

/// A picture (a PNG through the asset catalog, or made at run time) or a render texture that cameras draw into.
class TextureAsset final : public Object {
public:
    static Ref<TextureAsset> Make(std::shared_ptr<Engine::Texture> texture);
    /// A render texture of the size, for a camera's target.
    static Ref<TextureAsset> MakeRenderTexture(int width, int height, bool depth = true);
    /// Throws AssetLoadError naming the file.
    static std::unique_ptr<TextureAsset> LoadPng(const std::string& path, std::string name);
    /// What a scene gets for a picture file that cannot be read: one white pixel, as the renderer draws a texture
    /// that the device does not take.
    static std::unique_ptr<TextureAsset> StandIn(std::string name);

    const std::shared_ptr<Engine::Texture>& Texture() const { return _texture; }
    /// Null unless it is a render texture.
    std::shared_ptr<Engine::RenderTexture> AsRenderTexture() const;
    std::string DebugName() const override;

private:
    std::shared_ptr<Engine::Texture> _texture;
};

/// A material: authored in content ("$type": "Engine.MaterialAsset") or wrapping one a model brought. The authored
/// fields build the material when it is enabled; edits made afterwards go to Material() itself, which every
/// renderer using this asset shares.
class MaterialAsset final : public DataAsset {
public:
    std::string shader = "Standard";
    glm::vec4 color{1.0f};
    Ref<TextureAsset> mainTexture;
    int renderQueue = -1;  ///< -1: the shader's own.
    std::vector<std::string> keywords;
    tsl::ordered_map<std::string, float> floats;
    tsl::ordered_map<std::string, glm::vec4> colors;
    tsl::ordered_map<std::string, Ref<TextureAsset>> textures;

    static Ref<MaterialAsset> Wrap(std::shared_ptr<Engine::Material> material);
    /// Never null.
    const std::shared_ptr<Engine::Material>& Material();

protected:
    void OnEnable() override;

private:
    void Build();

    std::shared_ptr<Engine::Material> _material;
};

}  // namespace Engine
