/*
 * Connects the playing character's trade and duel events to the HUD panels that show them.
 * SetupPlayingCharacter subscribes to the character's components; their events then hand the other
 * player to the matching panel, which gets its data before it is shown. DesetupPlayingCharacter
 * undoes the subscriptions. A panel that is not set is skipped, so the HUD may have just some of
 * them.
 */
#include "client/ui/social/ui_gameplay_social_panels.h"

#include "client/ui/social/ui_dealing.h"
#include "client/ui/social/ui_dueling.h"
#include "client/ui/social/ui_player_activate_menu.h"
#include "game/character/player_character_data.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_dealing_component.h"
#include "game/entities/player/player_character_dueling_component.h"

DESCRIBE(Korvane::UIGameplaySocialPanels, Engine::Component,
         FIELDS(uiPlayerActivateMenu, uiDealingRequest, uiDealing, uiDuelingRequest, uiDueling));

namespace Korvane {

void UIGameplaySocialPanels::ShowPlayerActivateMenu(const Engine::Ref<BasePlayerCharacterEntity>& player)
{
    if (!player || !uiPlayerActivateMenu)
        return;
    uiPlayerActivateMenu->SetData(PlayerActivateTarget{player, nullptr});
    uiPlayerActivateMenu->Show();
}

bool UIGameplaySocialPanels::IsDealingDialogVisibleWithDealingState() const
{
    // The const_cast is there because this method is const and IsVisible is called on a non-const
    // panel. A visible panel in another dealing state gives false.
    return uiDealing && const_cast<UIDealing&>(*uiDealing).IsVisible() &&
           uiDealing->DealingState() == DealingState::Dealing;
}

void UIGameplaySocialPanels::SetupPlayingCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter)
{
    if (!playerCharacter)
        return;
    // Setting up the same character twice would otherwise handle one event twice. An earlier,
    // different character keeps its subscriptions until DesetupPlayingCharacter is called with it.
    DesetupPlayingCharacter(playerCharacter);
    // A character may lack either component, so the two are connected independently.
    if (playerCharacter->Dealing) {
        playerCharacter->Dealing->onRequestDealing.AddListener(*this, &UIGameplaySocialPanels::OnRequestDealing);
        playerCharacter->Dealing->onStartDealing.AddListener(*this, &UIGameplaySocialPanels::OnStartDealing);
    }
    if (playerCharacter->Dueling) {
        playerCharacter->Dueling->onRequestDueling.AddListener(*this, &UIGameplaySocialPanels::OnRequestDueling);
        playerCharacter->Dueling->onStartDueling.AddListener(*this, &UIGameplaySocialPanels::OnStartDueling);
    }
}

void UIGameplaySocialPanels::DesetupPlayingCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter)
{
    if (!playerCharacter)
        return;
    if (playerCharacter->Dealing) {
        playerCharacter->Dealing->onRequestDealing.RemoveListeners(*this);
        playerCharacter->Dealing->onStartDealing.RemoveListeners(*this);
    }
    if (playerCharacter->Dueling) {
        playerCharacter->Dueling->onRequestDueling.RemoveListeners(*this);
        playerCharacter->Dueling->onStartDueling.RemoveListeners(*this);
    }
}

void UIGameplaySocialPanels::OnRequestDealing(const Engine::Ref<BasePlayerCharacterEntity>& requester)
{
    if (!uiDealingRequest)
        return;
    uiDealingRequest->SetData(requester);
    uiDealingRequest->Show();
}

void UIGameplaySocialPanels::OnStartDealing(const Engine::Ref<BasePlayerCharacterEntity>& partner)
{
    if (!uiDealing)
        return;
    uiDealing->SetData(partner);
    uiDealing->Show();
}

void UIGameplaySocialPanels::OnRequestDueling(const Engine::Ref<BasePlayerCharacterEntity>& requester)
{
    if (!uiDuelingRequest)
        return;
    uiDuelingRequest->SetData(requester);
    uiDuelingRequest->Show();
}

void UIGameplaySocialPanels::OnStartDueling(const Engine::Ref<BasePlayerCharacterEntity>& opponent,
                                            float countDownDuration, float duelDuration)
{
    if (!uiDueling)
        return;
    uiDueling->SetData(opponent);
    // Both times are in seconds and must be set before Show, or the panel would open with those of
    // the previous duel.
    uiDueling->CountDown = countDownDuration;
    uiDueling->DuelingTime = duelDuration;
    uiDueling->Show();
}

}  // namespace Korvane
