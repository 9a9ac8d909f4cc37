/*
 * Turns button clicks on lobby pages into calls on the current lobby controller, and runs the back
 * button of a page header. One list macro generates two handlers per page, with and without a
 * message name, and the same list describes them to the engine, so handlers and descriptions stay
 * matched. The page handlers look the controller up at each click and do nothing while there is
 * none. The header keeps its default action until a listener is added to its override event, which
 * the override component does on waking.
 */
#include "client/ui/scenes/lobby_page_bindings.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/lobby_scene.h"
#include "engine/base/describe.h"
#include "engine/ui/button.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"

namespace Korvane {

// Expands once per entry of the page list. The two names of an entry may differ:
// OnClickGoToGameModeByPartyLeader calls the lobby's GoToGameMode.
#define DRAVEL_LOBBY_EVENTS_DEFINE(Name, Operation)                             \
    void UISceneLobbyEvents::OnClick##Name()                                    \
    {                                                                           \
        if (const Engine::Ref<UISceneLobby>& lobby = UISceneLobby::Singleton()) \
            lobby->Operation();                                                 \
    }                                                                           \
    void UISceneLobbyEvents::OnClick##Name(const std::string& msgMethodName)    \
    {                                                                           \
        if (const Engine::Ref<UISceneLobby>& lobby = UISceneLobby::Singleton()) \
            lobby->Operation(msgMethodName);                                    \
    }
DRAVEL_LOBBY_PAGE_BINDINGS(DRAVEL_LOBBY_EVENTS_DEFINE)
#undef DRAVEL_LOBBY_EVENTS_DEFINE

void UISceneLobbyEvents::OnClickGoToSetting()
{
    if (const Engine::Ref<UISceneLobby>& lobby = UISceneLobby::Singleton())
        lobby->GoToSetting();
}

void UISceneLobbyEvents::OnClickCreateCharacter()
{
    if (const Engine::Ref<UISceneLobby>& lobby = UISceneLobby::Singleton())
        lobby->OpenCharacterCreatePage();
}

void UISceneLobbyEvents::OnClickBack()
{
    if (const Engine::Ref<UISceneLobby>& lobby = UISceneLobby::Singleton())
        lobby->Back();
}

void UISceneLobbyEvents::OnClickLogout()
{
    // The user id, token and channel are cleared before the host stops, so whatever the stop sets
    // off already finds them cleared.
    GameInstance::SetUserId(std::string());
    GameInstance::SetAccessToken(std::string());
    GameInstance::SetSelectedChannelId(std::string());
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->StopHost();
}

std::string UIHeaderTopLeft::Title() const
{
    return textTitle ? textTitle->Text() : std::string();
}

void UIHeaderTopLeft::SetTitle(const std::string& value)
{
    if (textTitle)
        textTitle->SetText(value);
}

void UIHeaderTopLeft::Awake()
{
    if (buttonBack)
        buttonBack->onClick.AddListener(*this, &UIHeaderTopLeft::OnClickBackButton);
}

void UIHeaderTopLeft::OnDestroy()
{
    if (buttonBack)
        buttonBack->onClick.RemoveListener(*this, &UIHeaderTopLeft::OnClickBackButton);
}

void UIHeaderTopLeft::OnClickBackButton()
{
    // The number of listeners decides, not what they do: one added handler is enough to keep the
    // main page from opening.
    if (overrideOnClickBackButton.ListenerCount() > 0) {
        overrideOnClickBackButton.Invoke();
        return;
    }
    if (const Engine::Ref<UISceneLobby>& lobby = UISceneLobby::Singleton())
        lobby->GoToMain();
}

void UIHeaderTopLeftOverrideEvents::Awake()
{
    // A header found here is kept in the field, so OnDestroy removes the listener from the same
    // header it was added to.
    if (!ui)
        ui = GetComponentInParent<UIHeaderTopLeft>();
    // The header counts its listeners at the click, so it does not matter which of the two
    // components wakes first.
    if (ui)
        ui->overrideOnClickBackButton.AddListener(*this, &UIHeaderTopLeftOverrideEvents::RaiseOverride);
}

void UIHeaderTopLeftOverrideEvents::OnDestroy()
{
    if (ui)
        ui->overrideOnClickBackButton.RemoveListener(*this, &UIHeaderTopLeftOverrideEvents::RaiseOverride);
}

void UIHeaderTopLeftOverrideEvents::RaiseOverride()
{
    overrideOnClickBackEvent.Invoke();
}

// Both forms go by one name: a button binding with a constant passes it as the message name.
#define DRAVEL_LOBBY_EVENTS_DESCRIBE(Name, Operation)                                                              \
    describer                                                                                                      \
        .template Method<static_cast<void (DescribedSelf::*)(const std::string&)>(&DescribedSelf::OnClick##Name)>( \
            "OnClick" #Name);                                                                                      \
    describer.template Method<static_cast<void (DescribedSelf::*)()>(&DescribedSelf::OnClick##Name)>("OnClick" #Name);
// The casts in the macro pick one overload of each pair, as the bare address of a handler such as
// OnClickGoToMain would be ambiguous.
DESCRIBE(UISceneLobbyEvents, Engine::Component,
         METHODS(OnClickGoToSetting, OnClickCreateCharacter, OnClickBack, OnClickLogout),
         DRAVEL_LOBBY_PAGE_BINDINGS(DRAVEL_LOBBY_EVENTS_DESCRIBE));
#undef DRAVEL_LOBBY_EVENTS_DESCRIBE
DESCRIBE(UIHeaderTopLeft, Engine::Component, FIELDS(buttonBack, textTitle), METHODS(OnClickBackButton));
DESCRIBE(UIHeaderTopLeftOverrideEvents, Engine::Component, FIELDS(ui, overrideOnClickBackEvent));

}  // namespace Korvane
