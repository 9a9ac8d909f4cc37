#pragma once

#include "engine/base/ref.h"

namespace Korvane {

class BasePlayerCharacterEntity;

/// The HUD's player activate menu and its trade and duel panels, which the social screens build; a component on
/// the HUD's object implements it. Without one the HUD skips these steps.
class IGameplaySocialPanels {
public:
    virtual ~IGameplaySocialPanels() = default;
    /// The actions offered on another player the player activated in the world.
    virtual void ShowPlayerActivateMenu(const Engine::Ref<BasePlayerCharacterEntity>& player) = 0;
    /// The trade panel is open while the own side still offers.
    virtual bool IsDealingDialogVisibleWithDealingState() const = 0;
    /// Follows the requests and trades of the playing character from now on, until the matching Desetup.
    virtual void SetupPlayingCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter) = 0;
    virtual void DesetupPlayingCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter) = 0;
};

}  // namespace Korvane
