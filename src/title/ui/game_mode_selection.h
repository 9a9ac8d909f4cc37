#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/scenes/ui_channels.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class ImageGraphic;
class SceneObject;
}  // namespace Engine

namespace Korvane {
class InputFieldWrapper;
class TextWrapper;
class UIHeaderTopLeft;
}  // namespace Korvane

namespace Dravel {

/// A mode button's look: its aura glows when chosen, and the others dim for a moment.
class ButtonChooseModeAnimate : public Engine::Component {
public:
    Engine::Ref<Engine::ImageGraphic> Aura;
    Engine::Ref<Engine::ImageGraphic> BG;
    /// Its object's name is the mode's tag, in any letter case.
    Engine::Ref<Engine::Button> Btn;
    float duration = 0.3f;
    bool onClick = false;

    void AnimateChoose();
    void AnimateNotChoose();

protected:
    void Start() override;
};

/// The page that picks a game mode (official, safe zone, event, private, PvP) and then lists that mode's channels;
/// the header's back action follows the page's state. The buttons, panels and header are not owned.
class UISceneSelectGameModeController : public Korvane::UIBase {
public:
    Engine::Ref<ButtonChooseModeAnimate> OfficialBtn, SafezoneBtn, EventBtn, PrivateBtn, PVPBtn;
    Engine::Ref<Engine::CanvasGroup> ChooseModePanel;
    Engine::Ref<Korvane::UIChannels> ChannelsPanel;
    Engine::Ref<Korvane::UIHeaderTopLeft> Header;
    Engine::Ref<Korvane::TextWrapper> TitleText;
    /// The text key of the page's title; "SELECT GAME MODE" when it has no text.
    std::string TextSelectGameModeTitle;
    bool JustHideOnExit = false;
    std::string _filterTag;

    void OnClickMode(const std::string& filterTag);
    void UpdateLayoutForSelectionPage();
    void UpdateLayoutForListPage(const std::string& filterTag);
    void AnimateChooseModetoChannels(const std::string& filterTag);
    void AnimateChannelstoChooseMode();
    void OnClickExit();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetBack(void (UISceneSelectGameModeController::*action)());
};

/// Hides the mode page above it.
class HideUISceneSelectGameModeController : public Engine::Component {
public:
    void Hide();
};

/// The channel list of the mode page, with the references its layout names.
class UISceneSelectGameModeChannelController : public Korvane::UIChannels {
public:
    Engine::Ref<Korvane::InputFieldWrapper> inputField;
    Engine::Ref<Engine::CanvasGroup> canvasgroup;
    Engine::Ref<Korvane::TextWrapper> titleChannelText;
};

}  // namespace Dravel
