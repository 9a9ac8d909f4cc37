/*
 * Prepares two material lists for each renderer that has parts to hide and assigns one or the
 * other when the view changes. Entries pair each material with a body part, and their position in
 * the list is the material's index on the renderer. On waking, the controller turns these entries
 * into the prepared lists, then listens to the character model above it. Later switches only
 * assign lists, so changes to the entries or hidden parts take effect after the lists are built
 * again.
 */
#include "title/ui/fps_material_controller.h"

#include "engine/base/describe.h"
#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/models/game_entity_model.h"

#include <algorithm>

DESCRIBE_ENUM(Dravel::FPSBodyPart, Body, Head, Arms, Legs);
DESCRIBE_RECORD(Dravel::FPSMaterialEntry, FIELDS(material, bodyPart));
DESCRIBE_RECORD(Dravel::RendererEntry, FIELDS(renderer, materialEntries));
DESCRIBE(Dravel::FPSMaterialController, Engine::Component, FIELDS(renderers, hideInFirstPerson, invisibleMaterial),
         METHODS(SetFirstPerson, SetThirdPerson, BuildMaterialData, CollectRenderers));

namespace Dravel {

// The leading space in each pattern means that the word must follow another one: "Suit arms" gives
// Arms, while "Arms" alone gives Body.
FPSBodyPart FPSMaterialEntry::GuessBodyPart(const std::string& name)
{
    if (name.find(" arm") != std::string::npos)
        return FPSBodyPart::Arms;
    if (name.find(" head") != std::string::npos)
        return FPSBodyPart::Head;
    if (name.find(" leg") != std::string::npos)
        return FPSBodyPart::Legs;
    return FPSBodyPart::Body;
}

FPSMaterialEntry::FPSMaterialEntry(Engine::Ref<Engine::MaterialAsset> fromMaterial) : material(std::move(fromMaterial))
{
    // The member is read here because the parameter has been moved from. An entry without a
    // material keeps the default part, Body.
    if (material && material->Material())
        bodyPart = GuessBodyPart(material->Material()->Name());
}

RendererEntry::RendererEntry(Engine::Ref<Engine::SkinnedMeshRenderer> fromRenderer) : renderer(std::move(fromRenderer))
{
    if (!renderer)
        return;
    // A null material still gets an entry; skipping it would shift the later indices away from the
    // renderer's material slots.
    for (const Engine::Ref<Engine::MaterialAsset>& material : renderer->materials)
        materialEntries.emplace_back(material);
}

RendererMaterialData::RendererMaterialData(Engine::Ref<Engine::SkinnedMeshRenderer> forRenderer,
                                           const Engine::Ref<Engine::MaterialAsset>& invisibleMaterial,
                                           const std::vector<int>& hiddenIndices)
    : renderer(std::move(forRenderer))
{
    // This records the materials as they are now, so build while the renderer wears its own;
    // otherwise the invisible ones would be kept as the originals.
    if (renderer)
        originalMaterials = renderer->materials;
    firstPersonMaterials = originalMaterials;
    for (int index : hiddenIndices)
        if (index >= 0 && index < static_cast<int>(firstPersonMaterials.size()))
            firstPersonMaterials[static_cast<std::size_t>(index)] = invisibleMaterial;
}

void RendererMaterialData::SetFirstPersonMaterials(bool firstPerson)
{
    // The whole list is assigned, so repeating a call is harmless, and a material put on the
    // renderer after the build is replaced.
    if (renderer)
        renderer->materials = firstPerson ? firstPersonMaterials : originalMaterials;
}

void FPSMaterialController::Awake()
{
    // The lists are built before the listener is added, so the first state change finds them
    // ready.
    BuildMaterialData();
    _model = GetComponentInParent<Korvane::GameEntityModel>(true);
    if (_model)
        _model->onVisibleStateChange.AddListener(
            *this, [self = Engine::Ref<FPSMaterialController>(*this)](Korvane::GameEntityModel::EVisibleState state) {
                if (self)
                    self->OnVisibleStateChange(static_cast<std::uint8_t>(state));
            });
}

void FPSMaterialController::OnDestroy()
{
    if (_model)
        _model->onVisibleStateChange.RemoveListeners(*this);
}

// The state comes as a plain byte because the header only forward-declares the model, and an enum
// nested in an incomplete class cannot be named there.
void FPSMaterialController::OnVisibleStateChange(std::uint8_t state)
{
    switch (static_cast<Korvane::GameEntityModel::EVisibleState>(state)) {
        case Korvane::GameEntityModel::EVisibleState::Fps:
            SetFirstPerson();
            break;
        case Korvane::GameEntityModel::EVisibleState::Visible:
            SetThirdPerson();
            break;
        // Any other state leaves the current materials in place.
        default:
            break;
    }
}

void FPSMaterialController::BuildMaterialData()
{
    materialData.clear();
    for (const RendererEntry& entry : renderers) {
        std::vector<int> hidden;
        // Collects the slots to hide. With the default parts, entries of Body, Head, Legs, Arms
        // give the indices 1 and 3.
        for (std::size_t i = 0; i < entry.materialEntries.size(); ++i)
            if (std::find(hideInFirstPerson.begin(), hideInFirstPerson.end(), entry.materialEntries[i].bodyPart) !=
                hideInFirstPerson.end())
                hidden.push_back(static_cast<int>(i));
        // A renderer with nothing to hide gets no data, so view changes never touch its materials.
        if (hidden.empty())
            continue;
        materialData.emplace_back(entry.renderer, invisibleMaterial, hidden);
    }
}

void FPSMaterialController::OnPerspectiveChanged(bool firstPerson)
{
    for (RendererMaterialData& data : materialData)
        data.SetFirstPersonMaterials(firstPerson);
}

void FPSMaterialController::CollectRenderers()
{
    // Existing entries, including hand-edited body parts, are discarded first. The prepared lists
    // stay as they were until BuildMaterialData runs.
    renderers.clear();
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer :
         Owner().GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
        renderers.emplace_back(renderer);
}

}  // namespace Dravel
