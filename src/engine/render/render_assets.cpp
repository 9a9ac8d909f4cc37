/*
 * Wraps meshes, textures and materials in objects that components and content can refer to. Make
 * and Wrap adopt something that already exists, while the texture loaders create their own. A
 * MaterialAsset gets its material either from Wrap or from its authored fields, built once by
 * whichever comes first, OnEnable or a call to Material().
 */
#include "engine/render/render_assets.h"

#include "engine/base/describe.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

#include <fmt/core.h>

DESCRIBE(Engine::MeshAsset, void);
DESCRIBE(Engine::TextureAsset, void);
DESCRIBE(Engine::MaterialAsset, Engine::DataAsset,
         FIELDS(shader, color, mainTexture, renderQueue, keywords, floats, colors, textures));

namespace Engine {

Ref<MeshAsset> MeshAsset::Make(std::shared_ptr<Engine::Mesh> mesh)
{
    Ref<MeshAsset> asset = MakeShared<MeshAsset>();
    asset->_mesh = std::move(mesh);
    return asset;
}

std::string MeshAsset::DebugName() const
{
    return fmt::format("mesh {}", _mesh ? _mesh->Name() : std::string("(none)"));
}

Ref<TextureAsset> TextureAsset::Make(std::shared_ptr<Engine::Texture> texture)
{
    Ref<TextureAsset> asset = MakeShared<TextureAsset>();
    asset->_texture = std::move(texture);
    return asset;
}

Ref<TextureAsset> TextureAsset::MakeRenderTexture(int width, int height, bool depth)
{
    // Stored through the base Texture pointer; AsRenderTexture gets the derived type back.
    return Make(std::make_shared<RenderTexture>(width, height, depth));
}

std::unique_ptr<TextureAsset> TextureAsset::LoadPng(const std::string& path, std::string name)
{
    auto asset = std::make_unique<TextureAsset>();
    asset->_texture = Engine::Texture::LoadPng(path);
    asset->_texture->SetName(std::move(name));
    return asset;
}

std::unique_ptr<TextureAsset> TextureAsset::StandIn(std::string name)
{
    auto asset = std::make_unique<TextureAsset>();
    asset->_texture = std::make_shared<Engine::Texture>(1, 1, glm::vec4(1.0f), false);
    asset->_texture->SetName(std::move(name));
    return asset;
}

std::shared_ptr<RenderTexture> TextureAsset::AsRenderTexture() const
{
    // The cast gives null for an ordinary texture and for an asset without one.
    return std::dynamic_pointer_cast<RenderTexture>(_texture);
}

std::string TextureAsset::DebugName() const
{
    return fmt::format("texture {}", _texture ? _texture->Name() : std::string("(none)"));
}

Ref<MaterialAsset> MaterialAsset::Wrap(std::shared_ptr<Engine::Material> material)
{
    Ref<MaterialAsset> asset = MakeShared<MaterialAsset>();
    asset->_material = std::move(material);
    // The material must not be null here. Only its name and shader are copied back, so the asset's
    // other fields keep their defaults and don't describe the wrapped material.
    asset->SetName(asset->_material->Name());
    asset->shader = asset->_material->Shader();
    return asset;
}

const std::shared_ptr<Material>& MaterialAsset::Material()
{
    // Covers a caller that arrives before OnEnable. OnEnable then finds the material present and
    // keeps it, so references handed out earlier still point to the shared one.
    if (!_material)
        Build();
    return _material;
}

void MaterialAsset::OnEnable()
{
    if (!_material)
        Build();
}

// Reads the authored fields once; changing them afterwards has no effect on the finished material.
void MaterialAsset::Build()
{
    auto material = std::make_shared<Engine::Material>(shader);
    material->SetName(Name());
    material->SetColor(color);
    if (mainTexture)
        material->SetMainTexture(mainTexture->Texture());
    // Zero is a queue like any other, so only negative values leave the material's queue
    // untouched.
    if (renderQueue >= 0)
        material->SetRenderQueue(renderQueue);
    for (const std::string& keyword : keywords)
        material->EnableKeyword(keyword);
    for (const auto& [name, value] : floats)
        material->SetFloat(name, value);
    for (const auto& [name, value] : colors)
        material->SetColor(name, value);
    for (const auto& [name, texture] : textures)
        if (texture)
            material->SetTexture(name, texture->Texture());
    // Assigned only when complete: if a step above throws, _material stays null and the next call
    // builds again.
    _material = std::move(material);
}

}  // namespace Engine
