/*
 * Ties the gameplay HUD's lifetime to the global slots through which other code finds it. Waking
 * publishes it as the singleton and the current gameplay screen, enabling it claims the two
 * visibility-manager slots of GameInstance, and disabling it gives those back if they are still
 * its own. Each Update hands over to the combat text queue, and destruction releases the templates
 * and whatever is still queued.
 */
#include "client/ui/scenes/base_ui_scene_gameplay.h"

#include "client/ui/character/ui_combat_text.h"
#include "client/ui/scenes/ui_block_controller.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "game/instance/game_instance.h"

DESCRIBE(Korvane::BaseUISceneGameplay, Engine::Component,
         FIELDS(instantiateCombatTextToWorldTransform, combatTextTransform, uiCombatTextMiss, uiCombatTextNormalDamage,
                uiCombatTextCriticalDamage, uiCombatTextBlockedDamage, uiCombatTextHpRecovery, uiCombatTextMpRecovery,
                uiCombatTextStaminaRecovery, uiCombatTextFoodRecovery, uiCombatTextWaterRecovery,
                uiCombatTextHpDecrease, uiCombatTextMpDecrease, uiCombatTextStaminaDecrease, uiCombatTextFoodDecrease,
                uiCombatTextWaterDecrease, uiCombatTextHpLeech, uiCombatTextMpLeech, uiCombatTextStaminaLeech,
                uiCombatTextFallDamage, uiCombatTextImmune));

namespace Korvane {

namespace base_ui_scene_gameplay_cpp {

// A function-local static is constructed on first use, so the slot is ready whenever another
// static initialiser or the reset asks for it.
Engine::Ref<BaseUISceneGameplay>& SingletonSlot()
{
    static Engine::Ref<BaseUISceneGameplay> singleton;
    return singleton;
}

void Reset()
{
    SingletonSlot() = {};
}

const Engine::ProcessReset::Registration reset{"Korvane.BaseUISceneGameplay", &Reset};

}  // namespace base_ui_scene_gameplay_cpp

Engine::Ref<BaseUISceneGameplay> BaseUISceneGameplay::Singleton()
{
    return base_ui_scene_gameplay_cpp::SingletonSlot();
}

// The dialogs are asked first; the blocker components decide when no global UI exists or it shows
// no blocking dialog.
bool BaseUISceneGameplay::IsBlockController()
{
    const Engine::Ref<UISceneGlobal>& global = UISceneGlobal::Singleton();
    if (global && global->IsBlockingDialogVisible())
        return true;
    return UIBlockController::IsBlockController();
}

bool BaseUISceneGameplay::IsBlockActionController()
{
    return UIBlockActionController::IsBlockController();
}

// The base answer, for a HUD that does no pointer test; being virtual, it can be replaced by a
// derived class.
bool BaseUISceneGameplay::IsPointerOverUIObject()
{
    return false;
}

void BaseUISceneGameplay::Awake()
{
    // Overwrites whatever HUD was there before, without a check, which is why the last one to wake
    // wins.
    base_ui_scene_gameplay_cpp::SingletonSlot() = Engine::Ref<BaseUISceneGameplay>(*this);
    GameplayScreen::SetCurrent(Engine::Ref<IGameplayScreen>(*this, *this));
}

void BaseUISceneGameplay::OnDestroy()
{
    // Dispatches to the derived class, with an empty ref for the character. It comes first, while
    // the templates and queues are still filled.
    OnControllerDesetup({});
    combatTextTransform = {};
    // COMBAT_AMOUNT_TYPE_COUNT must equal the size of the PREFABS table: a larger count would make
    // PrefabField throw, a smaller one would leave the last templates referenced.
    for (int type = 0; type < COMBAT_AMOUNT_TYPE_COUNT; ++type)
        this->*PrefabField(static_cast<CombatAmountType>(type)) = {};
    _spawningCombatTexts.clear();
    _spawningCombatTextTimes.clear();
}

void BaseUISceneGameplay::OnEnable()
{
    GameInstance::SetItemUIVisibilityManager(Engine::Ref<IItemUIVisibilityManager>(*this, *this));
    GameInstance::SetItemsContainerUIVisibilityManager(Engine::Ref<IItemsContainerUIVisibilityManager>(*this, *this));
}

void BaseUISceneGameplay::OnDisable()
{
    // A HUD that is going away must not clear the slots that a newer HUD has taken meanwhile.
    if (GameInstance::ItemUIVisibilityManager().Get() == static_cast<IItemUIVisibilityManager*>(this))
        GameInstance::SetItemUIVisibilityManager({});
    // Each slot is compared on its own, because another HUD may have taken just one of them. The
    // cast matters: with several base classes, each interface part of this object can have its own
    // address.
    if (GameInstance::ItemsContainerUIVisibilityManager().Get() ==
        static_cast<IItemsContainerUIVisibilityManager*>(this))
        GameInstance::SetItemsContainerUIVisibilityManager({});
}

void BaseUISceneGameplay::Update()
{
    SpawnQueuedCombatTexts();
}

}  // namespace Korvane
