#pragma once

#include "engine/base/ref.h"

#include <cstdint>

namespace Korvane {

class BasePlayerCharacterEntity;
class BuildingEntity;
class DamageableEntity;
class ICraftingQueueSource;
class ItemsContainerEntity;
class WorkbenchEntity;
enum class CombatAmountType : std::uint8_t;

/// What the entities ask of the gameplay screen on a client. The screen installs itself when it wakes; with none
/// installed (a server, a test without a screen) the entities skip the step.
class IGameplayScreen {
public:
    virtual ~IGameplayScreen() = default;
    /// Queues a floating text of one combat amount over the entity.
    virtual void PrepareCombatText(const Engine::Ref<DamageableEntity>& damageableEntity,
                                   CombatAmountType combatAmountType, std::int32_t amount) = 0;
    /// Another player was activated: its vending panel or the player activate menu.
    virtual void SetActivePlayerCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter) = 0;
    virtual void ShowCurrentBuildingDialog(const Engine::Ref<BuildingEntity>& buildingEntity) = 0;
    virtual void ShowWorkbenchDialog(const Engine::Ref<WorkbenchEntity>& workbenchEntity) = 0;
    virtual void ShowCraftingQueueItemsDialog(const Engine::Ref<ICraftingQueueSource>& source) = 0;
    virtual void ShowItemsContainerDialog(const Engine::Ref<ItemsContainerEntity>& itemsContainerEntity) = 0;
    /// A short full-screen flash: in over `duration` seconds, then out again.
    virtual void AnimateFlash(float duration) = 0;
};

namespace GameplayScreen {

/// The screen that woke last; none once it is destroyed.
const Engine::Ref<IGameplayScreen>& Current();
void SetCurrent(Engine::Ref<IGameplayScreen> screen);

}  // namespace GameplayScreen

}  // namespace Korvane
