/*
 * Declares the HUD component that puts the social panels behind the IGameplaySocialPanels
 * interface. Outside calls come in through the overrides, and the playing character's events come
 * in through the handlers once SetupPlayingCharacter has run.
 */
#pragma once

#include "client/ui/scenes/gameplay_social_panels.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Korvane {

class BasePlayerCharacterEntity;
class UIDealing;
class UIDealingRequest;
class UIDueling;
class UIDuelingRequest;
class UIPlayerActivateMenu;

/// The HUD's activate menu, trade and duel panels: opens them when the playing character is asked to trade or
/// duel, or starts doing so.
class UIGameplaySocialPanels : public Engine::Component, public IGameplaySocialPanels {
public:
    // These may stay unset: the methods then do nothing for the missing panel.
    Engine::Ref<UIPlayerActivateMenu> uiPlayerActivateMenu;
    Engine::Ref<UIDealingRequest> uiDealingRequest;
    Engine::Ref<UIDealing> uiDealing;
    Engine::Ref<UIDuelingRequest> uiDuelingRequest;
    Engine::Ref<UIDueling> uiDueling;

    void ShowPlayerActivateMenu(const Engine::Ref<BasePlayerCharacterEntity>& player) override;
    bool IsDealingDialogVisibleWithDealingState() const override;
    void SetupPlayingCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter) override;
    // Must get the character that was set up, since the subscriptions sit on its components.
    void DesetupPlayingCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter) override;

    void OnRequestDealing(const Engine::Ref<BasePlayerCharacterEntity>& requester);
    void OnStartDealing(const Engine::Ref<BasePlayerCharacterEntity>& partner);
    void OnRequestDueling(const Engine::Ref<BasePlayerCharacterEntity>& requester);
    // Both durations are in seconds.
    void OnStartDueling(const Engine::Ref<BasePlayerCharacterEntity>& opponent, float countDownDuration,
                        float duelDuration);
};

}  // namespace Korvane
