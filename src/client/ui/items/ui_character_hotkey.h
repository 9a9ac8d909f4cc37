#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "game/character/character_item.h"
#include "game/character/small_records.h"
#include "game/data/items/aim_position.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class ImageGraphic;
class SceneObject;
enum class KeyCode : std::int32_t;
enum class ListOperation : std::uint8_t;
}  // namespace Engine

namespace Korvane {

class BasePlayerCharacterEntity;
class BaseSkill;
class GuildSkill;
class IUsableItem;
class TextWrapper;
class UICharacterHotkeyAssigner;
class UICharacterHotkeys;
class UICharacterItem;
class UICharacterSkill;
struct CharacterSkill;
enum class InventoryType : std::uint8_t;

/// One slot of the hotkey bar: shows what the playing character's hotkey of this id binds (a skill, an item or a
/// guild skill) and uses it on a click or on its key or button, entering aim mode through the bar first when the
/// bound thing aims. A slot without a bar is the hidden aiming slot that other views use. The bar, the assigner and
/// the views belong to the scene; views made from the bar's templates are children of the slot.
/// Pitfall: the slot holds no aim state of its own; UICharacterHotkeys::UsingHotkey does.
class UICharacterHotkey : public UISelectionEntry<CharacterHotkey> {
public:
    Engine::Ref<UICharacterHotkeyAssigner> uiCharacterHotkeyAssigner;
    Engine::Ref<UICharacterSkill> uiCharacterSkill;
    Engine::Ref<UICharacterItem> uiCharacterItem;
    /// The view of a bound guild skill, an IHotkeyGuildSkillView; made from the bar's template when empty.
    Engine::Ref<UIBase> uiGuildSkill;
    std::vector<Engine::Ref<Engine::SceneObject>> placeHolders;
    Engine::KeyCode key{};
    std::string buttonName;
    bool autoAssignItem = false;
    /// A filled image of the item cooldown animation.
    Engine::Ref<Engine::ImageGraphic> CooldownImage;
    Engine::Ref<TextWrapper> CooldownTimerText;

    const Engine::Ref<UICharacterHotkeys>& Bar() const { return _uiCharacterHotkeys; }
    std::int32_t IndexOfData() const { return _indexOfData; }
    const std::string& hotkeyId() const { return Data().hotkeyId; }

    void Setup(const Engine::Ref<UICharacterHotkeys>& uiCharacterHotkeys,
               const Engine::Ref<UICharacterHotkeyAssigner>& assigner, const CharacterHotkey& data,
               std::int32_t indexOfData);

    bool CanAssignCharacterSkill(const CharacterSkill& characterSkill);
    bool CanAssignCharacterItem(const CharacterItem& characterItem);
    bool CanAssignGuildSkill(const Engine::Ref<GuildSkill>& guildSkill);
    bool GetAssignedSkill(Engine::Ref<BaseSkill>& skill, std::int32_t& skillLevel) const;
    bool GetAssignedItem(InventoryType& inventoryType, std::int32_t& itemIndex, CharacterItem& characterItem) const;
    bool GetAssignedGuildSkill(Engine::Ref<GuildSkill>& guildSkill, std::int32_t& guildSkillLevel) const;

    bool IsAssigned();
    bool IsChanneledAbility() const;
    bool HasCustomAimControls() const;
    AimPosition UpdateAimControls(glm::vec2 axes);
    void FinishAimControls(bool isCancel, const AimPosition& aimPosition);
    void OnClickUse();
    void Use(const AimPosition& aimPosition);
    void OnClickAssign();
    /// Plays the item cooldown fill and count-down after an item use command was sent; the scene may bind it.
    void AnimateCooldownDuration();
    void StartChanneledAbility() {}
    void StopChanneledAbility() {}
    void OnNonEquipItemsOperation(Engine::ListOperation operation, std::int32_t index);

    /// The cooldown animation's state, for views and tests: running, and its remaining seconds.
    bool IsCooldownAnimating() const { return _cooldownDuration > 0.0f; }
    float CooldownRemains() const;

protected:
    void UpdateData() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateGuildSkillUI();
    void UpdateCharacterSkillUI();
    void UpdateCharacterItemUI();
    /// Filled when the bar's filter categories are empty or hold `category` in lower case.
    bool CategoryPasses(const std::string& category);
    bool SkillTest(bool (BaseSkill::*test)() const) const;
    void StepCooldownAnimation(float deltaTime);
    void CompleteCooldownAnimation();

    Engine::Ref<UICharacterHotkeys> _uiCharacterHotkeys;
    std::int32_t _indexOfData = -1;
    Engine::Ref<BaseSkill> _usingSkill;
    std::int32_t _usingSkillLevel = 0;
    /// The usable item of the bound record, held through its data object.
    Engine::Ref<IUsableItem> _usingItem;
    Engine::Ref<GuildSkill> _usingGuildSkill;
    std::int32_t _usingGuildSkillLevel = 0;
    bool _channeledActionStarted = false;
    Engine::Ref<Engine::ImageGraphic> _iconItemCooldown;
    float _cooldownDuration = 0.0f;
    float _cooldownElapsed = 0.0f;
    Engine::Ref<BasePlayerCharacterEntity> _subscribedEntity;
};

}  // namespace Korvane
