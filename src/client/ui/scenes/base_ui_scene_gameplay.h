#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/entities/gameplay_screen.h"
#include "game/network/network_ui_interfaces.h"

#include <tsl/ordered_map.h>
#include <cstdint>
#include <deque>
#include <utility>

namespace Engine {
class Transform;
}

namespace Korvane {

class BaseGameEntity;
class BuildingEntity;
class ItemsContainerEntity;
class UICombatText;
enum class DealingState : std::uint8_t;

/// The root of the gameplay HUD, created by the player character controller for the playing character; the
/// controllers talk to it only through these operations. While enabled it is the game instance's item-UI and
/// items-container visibility manager; it turns the combat amounts that entities report into floating texts, one per
/// entity every 0.1 s; and it tells the controllers whether a dialog or a blocking panel holds their input.
/// `UISceneGameplay` is the one implementation.
/// Pitfall: `Singleton()` is the HUD that woke last; it reads as none once that HUD is destroyed.
class BaseUISceneGameplay : public Engine::Component,
                            public IItemUIVisibilityManager,
                            public IItemsContainerUIVisibilityManager,
                            public IGameplayScreen {
public:
    /// True: texts are free objects at the entity's world position, not children of combatTextTransform.
    bool instantiateCombatTextToWorldTransform = false;
    Engine::Ref<Engine::Transform> combatTextTransform;
    Engine::Ref<UICombatText> uiCombatTextMiss;
    Engine::Ref<UICombatText> uiCombatTextNormalDamage;
    Engine::Ref<UICombatText> uiCombatTextCriticalDamage;
    Engine::Ref<UICombatText> uiCombatTextBlockedDamage;
    Engine::Ref<UICombatText> uiCombatTextHpRecovery;
    Engine::Ref<UICombatText> uiCombatTextMpRecovery;
    Engine::Ref<UICombatText> uiCombatTextStaminaRecovery;
    Engine::Ref<UICombatText> uiCombatTextFoodRecovery;
    Engine::Ref<UICombatText> uiCombatTextWaterRecovery;
    Engine::Ref<UICombatText> uiCombatTextHpDecrease;
    Engine::Ref<UICombatText> uiCombatTextMpDecrease;
    Engine::Ref<UICombatText> uiCombatTextStaminaDecrease;
    Engine::Ref<UICombatText> uiCombatTextFoodDecrease;
    Engine::Ref<UICombatText> uiCombatTextWaterDecrease;
    Engine::Ref<UICombatText> uiCombatTextHpLeech;
    Engine::Ref<UICombatText> uiCombatTextMpLeech;
    Engine::Ref<UICombatText> uiCombatTextStaminaLeech;
    Engine::Ref<UICombatText> uiCombatTextFallDamage;
    Engine::Ref<UICombatText> uiCombatTextImmune;

    static Engine::Ref<BaseUISceneGameplay> Singleton();

    /// Drops the text when the entity is farther than the game instance's combat text distance from the playing
    /// character entity, or when there is no playing character entity to measure from.
    void PrepareCombatText(const Engine::Ref<DamageableEntity>& damageableEntity, CombatAmountType combatAmountType,
                           std::int32_t amount) override;
    void SpawnCombatText(const Engine::Ref<Engine::Transform>& followingTransform, CombatAmountType combatAmountType,
                         std::int32_t amount);
    void SpawnCombatText(const Engine::Ref<Engine::Transform>& followingTransform,
                         const Engine::Ref<UICombatText>& prefab, std::int32_t amount);
    /// The template of a combat amount type; none for a value outside the types.
    Engine::Ref<UICombatText> CombatTextPrefab(CombatAmountType combatAmountType) const;

    /// An open message, input or password dialog, or an enabled controller blocker.
    virtual bool IsBlockController();
    virtual bool IsBlockActionController();
    virtual bool IsPointerOverUIObject();

    virtual bool IsItemsContainerDialogVisible() const = 0;
    virtual void HideItemsContainerDialog() = 0;
    virtual void SetTargetEntity(const Engine::Ref<BaseGameEntity>& entity) = 0;
    virtual void HideQuestRewardItemSelection() = 0;
    virtual void HideNpcDialog() = 0;
    virtual void ShowConstructBuildingDialog(const Engine::Ref<BuildingEntity>& buildingEntity) = 0;
    virtual void HideConstructBuildingDialog() = 0;
    virtual void HideCurrentBuildingDialog() = 0;
    virtual void OnControllerSetup(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter) = 0;
    virtual void OnControllerDesetup(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter) = 0;
    virtual void ShowVending(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter) = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static constexpr int COMBAT_AMOUNT_TYPE_COUNT = 19;
    using CombatTextEntry = std::pair<CombatAmountType, std::int32_t>;

    void SpawnQueuedCombatTexts();
    /// The template field of a type in 0..18.
    static Engine::Ref<UICombatText> BaseUISceneGameplay::* PrefabField(CombatAmountType combatAmountType);

    tsl::ordered_map<Engine::Ref<DamageableEntity>, std::deque<CombatTextEntry>> _spawningCombatTexts;
    tsl::ordered_map<Engine::Ref<DamageableEntity>, double> _spawningCombatTextTimes;
};

}  // namespace Korvane
