#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class MaterialAsset;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Korvane {
class GameEntityModel;
}

namespace Dravel {

enum class FPSBodyPart : std::int32_t { Body = 0, Head = 1, Arms = 2, Legs = 3 };

/// One material of a renderer with the body part it dresses.
struct FPSMaterialEntry {
    Engine::Ref<Engine::MaterialAsset> material;
    FPSBodyPart bodyPart = FPSBodyPart::Body;

    FPSMaterialEntry() = default;
    /// Takes the body part from the material's name.
    explicit FPSMaterialEntry(Engine::Ref<Engine::MaterialAsset> fromMaterial);

    /// Case-sensitive, in order: " arm" is Arms, " head" Head, " leg" Legs, else Body ("Forehead" is Body).
    static FPSBodyPart GuessBodyPart(const std::string& name);
};

/// A renderer with one entry per shared material, in its material order.
struct RendererEntry {
    Engine::Ref<Engine::SkinnedMeshRenderer> renderer;
    std::vector<FPSMaterialEntry> materialEntries;

    RendererEntry() = default;
    explicit RendererEntry(Engine::Ref<Engine::SkinnedMeshRenderer> fromRenderer);
};

/// A renderer's own materials and the same list with the hidden parts' materials made invisible.
class RendererMaterialData {
public:
    Engine::Ref<Engine::SkinnedMeshRenderer> renderer;
    std::vector<Engine::Ref<Engine::MaterialAsset>> originalMaterials;
    std::vector<Engine::Ref<Engine::MaterialAsset>> firstPersonMaterials;

    RendererMaterialData(Engine::Ref<Engine::SkinnedMeshRenderer> forRenderer,
                         const Engine::Ref<Engine::MaterialAsset>& invisibleMaterial,
                         const std::vector<int>& hiddenIndices);

    void SetFirstPersonMaterials(bool firstPerson);
};

/// Keeps the player's own head and arms (or the parts chosen) out of a first-person view by swapping their
/// materials for one that draws nothing; third person gives every renderer its own materials back. The data is
/// built when the component wakes, from the authored entries; the perspective is not remembered. On a character
/// model it follows the model's view: first person when the model is seen from inside, third person when visible.
class FPSMaterialController : public Engine::Component {
public:
    std::vector<RendererEntry> renderers;
    std::vector<FPSBodyPart> hideInFirstPerson{FPSBodyPart::Head, FPSBodyPart::Arms};
    Engine::Ref<Engine::MaterialAsset> invisibleMaterial;
    std::vector<RendererMaterialData> materialData;

    void SetFirstPerson() { OnPerspectiveChanged(true); }
    void SetThirdPerson() { OnPerspectiveChanged(false); }
    void OnPerspectiveChanged(bool firstPerson);
    void BuildMaterialData();
    /// Fills `renderers` from the skinned renderers on and below the object, guessing each material's part.
    void CollectRenderers();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnVisibleStateChange(std::uint8_t state);

    Engine::Ref<Korvane::GameEntityModel> _model;
};

}  // namespace Dravel
