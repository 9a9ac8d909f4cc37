#pragma once

#include "engine/base/bounds.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_component.h"

#include <memory>
#include <vector>

namespace Engine {

/// What mesh renderers and skinned mesh renderers share. `materials` are shared assets: editing one changes every
/// renderer that uses it; Material(i) gives this renderer its own copy of material i instead, kept until the shared
/// list changes. Exists without graphics: it keeps its state and draws nothing.
class BaseMeshRenderer : public RenderComponent {
public:
    Ref<MeshAsset> mesh;
    std::vector<Ref<MaterialAsset>> materials;
    ShadowCasting shadowCastingMode = ShadowCasting::On;
    bool receiveShadows = true;
    /// Hides it without disabling it.
    bool forceRenderingOff = false;
    int sortingOrder = 0;

    BaseMeshRenderer();

    /// The shared material i, or null.
    std::shared_ptr<Engine::Material> SharedMaterial(int index = 0) const;
    /// This renderer's own copy of material i (made on first use).
    std::shared_ptr<Engine::Material> Material(int index = 0);
    /// Every material, each as this renderer's own copy.
    std::vector<std::shared_ptr<Engine::Material>> Materials();
    /// The mesh's box in the world as the object stands now; empty without a mesh.
    Bounds WorldBounds();
    const MeshInstance& Instance() const { return *_instance; }

protected:
    void SetItemEnabled(bool enabled) override { _instance->enabled = enabled; }
    /// Mesh, materials and switches; the classes below place it.
    void SyncCommon();

    std::shared_ptr<MeshInstance> _instance;

private:
    std::vector<const void*> _appliedMaterials;
};

}  // namespace Engine

namespace Engine {

/// Draws a mesh where its object is.
class MeshRenderer final : public BaseMeshRenderer {
protected:
    void SyncItem(bool moved) override;
};

}  // namespace Engine
