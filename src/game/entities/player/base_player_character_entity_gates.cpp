/*
 * Decides what a player character may do at this moment, by combining its own state (dealing,
 * vending, warping, updating items) with the answers of BaseCharacterEntity. The equip, repair,
 * refine, socket, move and ammo gates share one rule in CanManageItem, while pickup, drop, sell
 * and use each combine their own checks. The movement overrides put the vending test in front of
 * the base answer. The remaining methods settle who may damage or target the character and what
 * activating it does on screen.
 */
#include "game/entities/player/base_player_character_entity.h"

#include "game/entities/game_entity_extensions.h"
#include "game/entities/gameplay_screen.h"
#include "game/instance/game_instance.h"

#include "engine/base/time.h"

namespace Korvane {

bool BasePlayerCharacterEntity::CanDoActions() const
{
    return BaseCharacterEntity::CanDoActions() && !IsDealing() && !IsVendingStarted() && !IsWarping();
}

// Besides trading and warping, a running attack, skill, reload or action animation blocks this
// gate. Health is not tested here, unlike in CanPickup and CanDropItem.
bool BasePlayerCharacterEntity::CanManageItem() const
{
    return !IsWarping() && !IsUpdatingItems && !IsDealing() && !IsVendingStarted() && !IsAttacking() &&
           !IsUsingSkill() && !IsReloading() && !IsPlayingActionAnimation();
}

bool BasePlayerCharacterEntity::CanEquipItem() const
{
    return CanManageItem();
}
bool BasePlayerCharacterEntity::CanUnEquipItem() const
{
    return CanManageItem();
}
bool BasePlayerCharacterEntity::CanRepairItem() const
{
    return CanManageItem();
}
bool BasePlayerCharacterEntity::CanRefineItem() const
{
    return CanManageItem();
}
bool BasePlayerCharacterEntity::CanEnhanceSocketItem() const
{
    return CanManageItem();
}
bool BasePlayerCharacterEntity::CanRemoveEnhancerFromItem() const
{
    return CanManageItem();
}
bool BasePlayerCharacterEntity::CanDismentleItem() const
{
    return CanManageItem();
}
bool BasePlayerCharacterEntity::CanMoveItem() const
{
    return CanManageItem();
}
bool BasePlayerCharacterEntity::CanChangeAmmoItem() const
{
    return CanManageItem();
}
bool BasePlayerCharacterEntity::CanRemoveAmmoFromItem() const
{
    return CanManageItem();
}

// An open vending shop or a running attack does not block picking up, but zero HP does.
bool BasePlayerCharacterEntity::CanPickup() const
{
    return !IsWarping() && !IsUpdatingItems && !IsDealing() && CurrentHp() > 0;
}

bool BasePlayerCharacterEntity::CanDropItem() const
{
    return !IsWarping() && !IsUpdatingItems && !IsDealing() && CurrentHp() > 0;
}

bool BasePlayerCharacterEntity::CanSellItem() const
{
    // CanDoActions adds the vending test and the base class rules; the item-updating test has to
    // stand here because the override above does not make it.
    return !IsWarping() && !IsUpdatingItems && !IsDealing() && CanDoActions();
}

bool BasePlayerCharacterEntity::CanUseItem() const
{
    return !IsWarping() && !IsDealing() && !IsVendingStarted() && BaseCharacterEntity::CanUseItem();
}

bool BasePlayerCharacterEntity::CanMove_Implementation() const
{
    return !IsVendingStarted() && BaseCharacterEntity::CanMove_Implementation();
}

bool BasePlayerCharacterEntity::CanSprint_Implementation() const
{
    return !IsVendingStarted() && BaseCharacterEntity::CanSprint_Implementation();
}

bool BasePlayerCharacterEntity::CanWalk_Implementation() const
{
    return !IsVendingStarted() && BaseCharacterEntity::CanWalk_Implementation();
}

bool BasePlayerCharacterEntity::CanCrouch_Implementation() const
{
    return !IsVendingStarted() && BaseCharacterEntity::CanCrouch_Implementation();
}

bool BasePlayerCharacterEntity::CanCrawl_Implementation() const
{
    return !IsVendingStarted() && BaseCharacterEntity::CanCrawl_Implementation();
}

bool BasePlayerCharacterEntity::CanJump_Implementation() const
{
    return !IsVendingStarted() && BaseCharacterEntity::CanJump_Implementation();
}

bool BasePlayerCharacterEntity::CanDash_Implementation() const
{
    return !IsVendingStarted() && BaseCharacterEntity::CanDash_Implementation();
}

bool BasePlayerCharacterEntity::CanTurn_Implementation() const
{
    return !IsVendingStarted() && BaseCharacterEntity::CanTurn_Implementation();
}

bool BasePlayerCharacterEntity::CanReceiveDamageFrom(const EntityInfo& instigator) const
{
    if (!BaseCharacterEntity::CanReceiveDamageFrom(instigator))
        return false;
    // Party id 0 counts as no party. Without that test, a character whose PartyIdBeforeExit is 0
    // would take partyless instigators for former party members.
    if (instigator.PartyId == 0 || instigator.PartyId != PartyIdBeforeExit)
        return true;
    const float sinceExit = static_cast<float>(Engine::Time::UnscaledSeconds()) - LastPartyExitTime;
    // The comparison is strict, so damage is still refused at exactly the duration. Leaving at 100
    // s and being hit at 103 s gives 3, which passes only if the constant is below 3.
    return sinceExit > PARTY_EXIT_INVINCIBLE_DURATION;
}

float BasePlayerCharacterEntity::GetActivatableDistance() const
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->conversationDistance : 0.0f;
}

bool BasePlayerCharacterEntity::ShouldBeAttackTarget() const
{
    if (IsOwnerClient() || CurrentHp() <= 0)
        return false;
    Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    // With no playing character there is nobody to be hidden from, so only the damage rule is
    // asked, with empty instigator info.
    if (!playing)
        return CanReceiveDamageFrom(EntityInfo::Empty);
    // This method is const, but IsHideFrom is handed a non-const reference to the character.
    auto& self = const_cast<BasePlayerCharacterEntity&>(*this);
    if (GameEntityExtensions::IsHideFrom(self, *playing))
        return false;
    return CanReceiveDamageFrom(playing->GetInfo());
}

bool BasePlayerCharacterEntity::CanActivate() const
{
    return !IsOwnerClient();
}

void BasePlayerCharacterEntity::OnActivate()
{
    if (const Engine::Ref<IGameplayScreen>& screen = GameplayScreen::Current())
        screen->SetActivePlayerCharacter(Engine::Ref<BasePlayerCharacterEntity>(*this));
}

}  // namespace Korvane
