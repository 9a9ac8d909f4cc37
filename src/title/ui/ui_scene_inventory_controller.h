#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Korvane {
class UIDealing;
class UIEquipItems;
class UINonEquipItems;
class UINpcDialog;
class UIStorageItems;
}  // namespace Korvane

namespace Dravel {

/// Keeps one item selected across the inventory's panels: every frame the highest-ranked panel with a selection
/// (equipment, bag, storage, the dealing panel's two sides, then the NPC's sell list) keeps it and the others are
/// cleared. The panels are not owned, and each is optional.
class UISceneInventoryController : public Engine::Component {
public:
    Engine::Ref<Korvane::UIEquipItems> UIEquipPanel;
    Engine::Ref<Korvane::UINonEquipItems> UINonEquipPanel;
    Engine::Ref<Korvane::UIStorageItems> UIStoragePanel;
    Engine::Ref<Korvane::UIDealing> UIDealing;
    Engine::Ref<Korvane::UINpcDialog> UINpcDialog;

protected:
    void Update() override;
};

}  // namespace Dravel
