#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>

namespace Engine {
class Button;
}  // namespace Engine

namespace Korvane {

class TextWrapper;

// The lobby pages that a button of a page may open: the operation's name and the lobby's page operation.
#define DRAVEL_LOBBY_PAGE_BINDINGS(X)             \
    X(GoToMain, GoToMain)                         \
    X(GoToGacha, GoToGacha)                       \
    X(GoToCharacter, GoToCharacter)               \
    X(GoToCharacterPreset, GoToCharacterPreset)   \
    X(GoToInventory, GoToInventory)               \
    X(GoToSkins, GoToSkins)                       \
    X(GoToMail, GoToMail)                         \
    X(GoToFriend, GoToFriend)                     \
    X(GoToGuild, GoToGuild)                       \
    X(GoToParty, GoToParty)                       \
    X(GoToPartyMatchMaking, GoToPartyMatchMaking) \
    X(GoToPet, GoToPet)                           \
    X(GoToGameMode, GoToGameMode)                 \
    X(GoToGameModeByPartyLeader, GoToGameMode)    \
    X(GoToChat, GoToChat)                         \
    X(GoToRanking, GoToRanking)                   \
    X(GoToShop, GoToShop)

/// The target of the lobby pages' buttons: each click goes to the live lobby controller (nothing without one).
/// The forms with a message name pass it on, as authored on the button.
class UISceneLobbyEvents : public Engine::Component {
public:
#define DRAVEL_LOBBY_EVENTS_DECLARE(Name, Operation) \
    void OnClick##Name();                            \
    void OnClick##Name(const std::string& msgMethodName);
    DRAVEL_LOBBY_PAGE_BINDINGS(DRAVEL_LOBBY_EVENTS_DECLARE)
#undef DRAVEL_LOBBY_EVENTS_DECLARE
    void OnClickGoToSetting();
    void OnClickCreateCharacter();
    void OnClickBack();
    /// Signs out: user id, access token and channel are cleared and the network manager stops; the stored
    /// refresh token stays.
    void OnClickLogout();
};

/// A page's header: its title and a back button that opens the lobby's main page, unless a page overrides it.
class UIHeaderTopLeft : public Engine::Component {
public:
    Engine::Ref<Engine::Button> buttonBack;  ///< Optional.
    Engine::Ref<TextWrapper> textTitle;
    /// Runs instead of the main page when any handler is added; all added handlers run, in order.
    Engine::Event<> overrideOnClickBackButton;

    std::string Title() const;
    void SetTitle(const std::string& value);
    void OnClickBackButton();

protected:
    void Awake() override;
    void OnDestroy() override;
};

/// Lets a page replace its header's back button with authored listeners; the header (this object's or the nearest
/// parent's when `ui` is empty) falls back to its default once every override is gone.
class UIHeaderTopLeftOverrideEvents : public Engine::Component {
public:
    Engine::Ref<UIHeaderTopLeft> ui;  ///< Optional.
    Engine::AuthoredEvent<> overrideOnClickBackEvent;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RaiseOverride();
};

}  // namespace Korvane
