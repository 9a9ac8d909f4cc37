/*
 * Switches scene objects on and off late in every frame, following either an item dialog or the
 * playing character's buffs. For dialogs the base class does the switching, and each subclass only
 * answers whether its own dialog is visible. For buffs, every buff is traced to the data object it
 * came from, whose category is compared with the authored one. Both paths end in SetAllActive, and
 * neither remembers an earlier answer, so the state is worked out anew each time.
 */
#include "client/ui/character/ui_activators.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_buff.h"
#include "game/character/player_character_data.h"
#include "game/data/base_game_data.h"
#include "game/data/buff_type.h"
#include "game/data/items/base_item.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/status_effect.h"
#include "game/instance/game_instance.h"
#include "game/network/network_ui_interfaces.h"

DESCRIBE(Korvane::ItemDialogUIActivator, Engine::Component, FIELDS(activateObjects));
DESCRIBE(Korvane::DismantleItemUIActivator, Korvane::ItemDialogUIActivator);
DESCRIBE(Korvane::EnhanceSocketItemUIActivator, Korvane::ItemDialogUIActivator);
DESCRIBE(Korvane::RefineItemUIActivator, Korvane::ItemDialogUIActivator);
DESCRIBE(Korvane::RepairItemUIActivator, Korvane::ItemDialogUIActivator);
DESCRIBE(Korvane::ShopUIActivator, Korvane::ItemDialogUIActivator);
DESCRIBE(Korvane::StorageUIActivator, Korvane::ItemDialogUIActivator);
DESCRIBE(Korvane::BuffCategoryUIActivator, Engine::Component, FIELDS(buffCategory, appliedSignObjects),
         METHODS(IsApplied));

namespace Korvane {

namespace ui_activators_cpp {

// Empty references are skipped, so a list may have gaps.
void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects) {
        if (object)
            object->SetActive(active);
    }
}

// Looks the id up without adding an entry, and answers null when it is absent. The pointer does
// not own the object, so it is meant for immediate use. Turning it into a BaseGameData pointer
// needs the full definition of T, which is why the headers of the item, skill, guild skill and
// status effect types are included above.
template <class T>
const BaseGameData* Find(DataRegistry<T>& registry, int32_t dataId)
{
    const auto found = registry.find(dataId);
    return found == registry.end() ? nullptr : found->second.Get();
}

/// The data object a buff comes from, by its type; none for an unknown type or id.
const BaseGameData* SourceOf(const CharacterBuff& buff)
{
    // An id is looked up only in the registry that belongs to the buff's type, since the same
    // number may stand for different things in different registries. Skill buffs and skill debuffs
    // share one registry.
    switch (buff.type) {
        case BuffType::SkillBuff:
        case BuffType::SkillDebuff:
            return Find(GameInstance::Skills(), buff.dataId);
        case BuffType::PotionBuff:
            return Find(GameInstance::Items(), buff.dataId);
        case BuffType::GuildSkillBuff:
            return Find(GameInstance::GuildSkills(), buff.dataId);
        case BuffType::StatusEffect:
            return Find(GameInstance::StatusEffects(), buff.dataId);
        default:
            return nullptr;
    }
}

}  // namespace ui_activators_cpp

void ItemDialogUIActivator::LateUpdate()
{
    const Engine::Ref<IItemUIVisibilityManager>& screens = GameInstance::ItemUIVisibilityManager();
    // With nothing to switch, the dialog is not even queried.
    if (activateObjects.empty() || !screens)
        return;
    ui_activators_cpp::SetAllActive(activateObjects, IsDialogVisible(*screens));
}

// This and the five overrides below are asked only once LateUpdate has found a manager, so they
// need no check of their own.
bool DismantleItemUIActivator::IsDialogVisible(const IItemUIVisibilityManager& screens) const
{
    return screens.IsDismantleItemDialogVisible();
}
bool EnhanceSocketItemUIActivator::IsDialogVisible(const IItemUIVisibilityManager& screens) const
{
    return screens.IsEnhanceSocketItemDialogVisible();
}
bool RefineItemUIActivator::IsDialogVisible(const IItemUIVisibilityManager& screens) const
{
    return screens.IsRefineItemDialogVisible();
}
bool RepairItemUIActivator::IsDialogVisible(const IItemUIVisibilityManager& screens) const
{
    return screens.IsRepairItemDialogVisible();
}
bool ShopUIActivator::IsDialogVisible(const IItemUIVisibilityManager& screens) const
{
    return screens.IsShopDialogVisible();
}
bool StorageUIActivator::IsDialogVisible(const IItemUIVisibilityManager& screens) const
{
    return screens.IsStorageDialogVisible();
}

bool BuffCategoryUIActivator::IsApplied() const
{
    // Walks the buffs in order and stops at the first match, so the cost is at most one registry
    // lookup per buff.
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    if (!playing)
        return false;
    const auto& buffs = playing->Buffs();
    for (int i = 0; i < buffs.Count(); ++i) {
        const BaseGameData* source = ui_activators_cpp::SourceOf(buffs.Get(i));
        // A buff whose source cannot be found is passed over and does not end the search.
        if (source && source->category == buffCategory)
            return true;
    }
    return false;
}

void BuffCategoryUIActivator::LateUpdate()
{
    // Leaves before IsApplied, which spares the walk over the buffs when there are no signs to
    // switch.
    if (appliedSignObjects.empty())
        return;
    ui_activators_cpp::SetAllActive(appliedSignObjects, IsApplied());
}

}  // namespace Korvane
