#pragma once

#include "engine/base/ref.h"

#include <vector>

namespace Engine {
class BaseMeshRenderer;
class MaterialAsset;
}  // namespace Engine

namespace Korvane {

/// A renderer and the materials it is given. An empty list leaves the renderer's materials as they are.
struct MaterialCollection {
    Engine::Ref<Engine::BaseMeshRenderer> renderer;
    std::vector<Engine::Ref<Engine::MaterialAsset>> materials;

    void Apply() const;
};

namespace MaterialCollectionExtensions {
/// Applies each entry in order.
void ApplyMaterials(const std::vector<MaterialCollection>& collections);
}  // namespace MaterialCollectionExtensions

}  // namespace Korvane
