/*
 * Picks the effect that fits the item's level and keeps its materials and objects in step with the
 * model's visibility. Awake sorts the effects and gathers their objects, OnItemChanged relies on
 * both to choose the current effect, and SetVisibleState applies that choice again when the state
 * changes. Awake therefore has to run before the first item arrives.
 */
#include "game/models/base_character_model.h"
#include "game/models/equipment/base_equipment_entity.h"

#include "engine/base/describe.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"

#include <algorithm>

namespace Korvane {

void EquipmentEntity::Awake()
{
    BaseEquipmentEntity::Awake();
    // Ascending order lets OnItemChanged stop at the first effect above the item's level. The
    // stable sort keeps equal levels in authored order, and the last of them wins there.
    std::stable_sort(effects.begin(), effects.end(),
                     [](const EquipmentEntityEffect& a, const EquipmentEntityEffect& b) { return a.CompareTo(b) < 0; });
    for (const EquipmentEntityEffect& effect : effects)
        for (const auto& object : effect.effectObjects) {
            if (!object)
                continue;
            object->SetActive(false);
            _allEffectObjects.push_back(object);
        }
}

void EquipmentEntity::OnDestroy()
{
    BaseEquipmentEntity::OnDestroy();
    effects.clear();
    for (const auto& object : _allEffectObjects)
        if (object)
            Engine::Destroy(*object);
    _allEffectObjects.clear();
}

bool EquipmentEntity::IsModelVisible() const
{
    return CharacterModel && CharacterModel->VisibleState() == GameEntityModel::EVisibleState::Visible;
}

void EquipmentEntity::SetCurrentEffectObjectsActive(bool isActive)
{
    for (const auto& object : _currentEffectObjects)
        if (object && object->ActiveSelf() != isActive)
            object->SetActive(isActive);
}

void EquipmentEntity::OnItemChanged(const CharacterItem& item)
{
    // The stored level starts at -1, so a first item of level 0 or more gets through. A later
    // change of id or sockets at the same level leaves the effect as it is.
    if (item.level == _currentLevel)
        return;
    _currentLevel = item.level;
    for (const auto& object : _allEffectObjects)
        if (object && object->ActiveSelf())
            object->SetActive(false);
    _currentEffect = -1;
    // The last effect at or below the item's level wins. With levels 1, 4 and 7, an item of level
    // 5 stops at 7 and keeps index 1; level 0 keeps -1 and falls back to the base visible
    // materials.
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (effects[i].level > item.level)
            break;
        _currentEffect = static_cast<int>(i);
    }
    if (_currentEffect >= 0) {
        _currentVisibleMaterials = effects[static_cast<std::size_t>(_currentEffect)].visibleMaterials;
        _currentEffectObjects = effects[static_cast<std::size_t>(_currentEffect)].effectObjects;
    } else {
        _currentVisibleMaterials = visibleMaterials;
        _currentEffectObjects.clear();
    }
    _currentVisibleMaterialsSet = true;
    // Having no model counts as visible here. In other states the chosen materials are only
    // stored, for SetVisibleState to pass on.
    if (!CharacterModel || CharacterModel->VisibleState() == GameEntityModel::EVisibleState::Visible) {
        MaterialCollectionExtensions::ApplyMaterials(_currentVisibleMaterials);
        SetCurrentEffectObjectsActive(true);
    } else {
        SetCurrentEffectObjectsActive(false);
    }
}

void EquipmentEntity::SetVisibleState(GameEntityModel::EVisibleState visibleState)
{
    if (ModelHiddingUpdater) {
        // A state can arrive before any item has picked an effect; the base materials then stand
        // in.
        if (!_currentVisibleMaterialsSet) {
            _currentVisibleMaterials = visibleMaterials;
            _currentVisibleMaterialsSet = true;
        }
        ApplyVisibleState(visibleState, _currentVisibleMaterials);
    }
    // Reads the state from the model, not from the argument, so the effect objects follow a new
    // state only if the model has stored it before this call.
    SetCurrentEffectObjectsActive(IsModelVisible());
}

bool EquipmentEntity::MigrateMaterials()
{
    Engine::Ref<Engine::BaseMeshRenderer> renderer = GetComponent<Engine::BaseMeshRenderer>();
    bool changed = false;
    if (visibleMaterials.empty() && renderer) {
        visibleMaterials.push_back(MaterialCollection{renderer, renderer->materials});
        changed = true;
    }
    for (EquipmentEntityEffect& effect : effects) {
        // Lists that are already filled are left alone, so a repeated run changes nothing and
        // returns false.
        if (effect.materials.empty() || !effect.visibleMaterials.empty())
            continue;
        effect.visibleMaterials.push_back(MaterialCollection{renderer, effect.materials});
        changed = true;
    }
    return changed;
}

}  // namespace Korvane

DESCRIBE_RECORD(Korvane::EquipmentEntityEffect, FIELDS(level, materials, visibleMaterials, effectObjects));
DESCRIBE(Korvane::EquipmentEntity, Korvane::BaseEquipmentEntity, FIELDS(effects), METHODS(MigrateMaterials));
