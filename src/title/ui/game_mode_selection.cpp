/*
 * Runs a page that moves between a list of game modes and a list of channels. Choosing a mode
 * passes its tag to the channels panel, plays the button animations and fades the mode panel out;
 * when that fade ends, the channels panel is activated. Going back runs the exchange in reverse.
 * The title and the header's back action change as soon as a transition starts, while the panels
 * are swapped in tween callbacks. Those callbacks run later, so they hold references and test the
 * page before using it.
 */
#include "title/ui/game_mode_selection.h"

#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_tweens.h"
#include "client/ui/scenes/lobby_page_bindings.h"
#include "client/ui/scenes/lobby_scene.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "game/instance/language_manager.h"

#include <algorithm>
#include <cctype>

DESCRIBE(Dravel::ButtonChooseModeAnimate, Engine::Component, FIELDS(Aura, BG, Btn, duration, onClick),
         METHODS(AnimateChoose, AnimateNotChoose));
DESCRIBE(Dravel::UISceneSelectGameModeController, Korvane::UIBase,
         FIELDS(OfficialBtn, SafezoneBtn, EventBtn, PrivateBtn, PVPBtn, ChooseModePanel, ChannelsPanel, Header,
                TitleText, TextSelectGameModeTitle, JustHideOnExit, _filterTag),
         METHODS(OnClickMode, AnimateChannelstoChooseMode, OnClickExit));
DESCRIBE(Dravel::HideUISceneSelectGameModeController, Engine::Component, FIELDS(), METHODS(Hide));
DESCRIBE(Dravel::UISceneSelectGameModeChannelController, Korvane::UIChannels,
         FIELDS(inputField, canvasgroup, titleChannelText));

namespace Dravel {

namespace game_mode_selection_cpp {

// The lambda takes an unsigned char because toupper is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

void SetText(const Engine::Ref<Korvane::TextWrapper>& label, const std::string& text)
{
    if (label)
        label->SetText(text);
}

}  // namespace game_mode_selection_cpp

// Brings the button to its resting look within 0.1 s: aura transparent, background white.
void ButtonChooseModeAnimate::Start()
{
    Korvane::UITweens::ImageAlpha(Aura, 0.0f, 0.1f);
    Korvane::UITweens::ImageColor(BG, glm::vec4(1.0f), 0.1f);
}

void ButtonChooseModeAnimate::AnimateChoose()
{
    if (!Aura)
        return;
    // The callback captures its own reference to the image, so it does not depend on this
    // component when the fade ends.
    const Engine::Ref<Engine::ImageGraphic> aura = Aura;
    Korvane::UITweens::ImageAlpha(aura, 1.0f, duration)->OnComplete([aura] {
        Korvane::UITweens::ImageAlpha(aura, 0.0f, 0.1f);
    });
}

// Dims the background to a dark grey of 50/255, about 0.2, over twice the duration, then returns
// it to white in 0.1 s. A duration of 0.3 gives 0.6 s of dimming.
void ButtonChooseModeAnimate::AnimateNotChoose()
{
    if (!BG)
        return;
    const Engine::Ref<Engine::ImageGraphic> background = BG;
    const float grey = 50.0f / 255.0f;
    Korvane::UITweens::ImageColor(background, {grey, grey, grey, 1.0f}, duration * 2.0f)->OnComplete([background] {
        Korvane::UITweens::ImageColor(background, glm::vec4(1.0f), 0.1f);
    });
}

void UISceneSelectGameModeController::Awake()
{
    UIBase::Awake();
    // The page opens on the mode list; the official button leads to the official channels.
    if (OfficialBtn && OfficialBtn->Btn)
        OfficialBtn->Btn->onClick.AddListener(*this, [this] { OnClickMode("OFFICIAL"); });
    if (ChooseModePanel) {
        ChooseModePanel->Owner().SetActive(true);
        const Engine::Ref<Engine::CanvasGroup> panel = ChooseModePanel;
        // The first tween is so short that it acts as a jump to transparent; the visible fade-in
        // is the 0.3 s one started on completion.
        Korvane::UITweens::GroupAlpha(panel, 0.0f, 0.001f)->OnComplete([panel] {
            Korvane::UITweens::GroupAlpha(panel, 1.0f, 0.3f);
        });
    }
}

void UISceneSelectGameModeController::OnDestroy()
{
    // The click listener captures a raw pointer to this page, so it has to be removed before the
    // page is gone.
    if (OfficialBtn && OfficialBtn->Btn)
        OfficialBtn->Btn->onClick.RemoveListeners(*this);
    UIBase::OnDestroy();
}

void UISceneSelectGameModeController::OnEnable()
{
    UIBase::OnEnable();
    // Each time the page is enabled, the title and back action are set to those of the mode list.
    UpdateLayoutForSelectionPage();
}

// Keeps one back action from this page on the header at a time. Without the removal, actions would
// pile up, and one press would run both the exit and the return to the mode list.
void UISceneSelectGameModeController::SetBack(void (UISceneSelectGameModeController::*action)())
{
    if (!Header)
        return;
    Header->overrideOnClickBackButton.RemoveListeners(*this);
    Header->overrideOnClickBackButton.AddListener(*this, action);
}

void UISceneSelectGameModeController::UpdateLayoutForSelectionPage()
{
    SetBack(&UISceneSelectGameModeController::OnClickExit);
    // A key that no table resolves reads as the key itself; the page's own words stand in for it then.
    std::string title = TextSelectGameModeTitle.empty()
                            ? std::string()
                            : Korvane::LanguageManager::GetText(TextSelectGameModeTitle, std::string());
    // For example, an unresolved key "MY_TITLE" comes back as "MY_TITLE" and is cleared, so the
    // default label is used below. With no key set, both strings are empty and the same default
    // applies.
    if (title == TextSelectGameModeTitle)
        title.clear();
    game_mode_selection_cpp::SetText(
        TitleText,
        title.empty() ? Korvane::LanguageManager::GetText("UI_LABEL_SELECT_GAME_MODE", "SELECT GAME MODE") : title);
}

// The tag is stored on the panel before the refresh is requested, so the refresh runs with the new
// filter in place.
void UISceneSelectGameModeController::OnClickMode(const std::string& filterTag)
{
    _filterTag = filterTag;
    if (ChannelsPanel) {
        ChannelsPanel->filterTag = filterTag;
        ChannelsPanel->OnClickRefresh();
    }
    AnimateChooseModetoChannels(filterTag);
}

void UISceneSelectGameModeController::AnimateChooseModetoChannels(const std::string& filterTag)
{
    namespace self = game_mode_selection_cpp;
    const Engine::Ref<ButtonChooseModeAnimate> buttons[] = {OfficialBtn, SafezoneBtn, EventBtn, PrivateBtn, PVPBtn};
    for (const auto& button : buttons)
        if (button && button->Btn && self::Upper(button->Btn->Owner().Name()) == filterTag) {
            button->onClick = true;
            break;
        }
    // The marked button glows while the others dim, so the choice stands out before the panel
    // fades.
    for (const auto& button : buttons) {
        if (!button)
            continue;
        if (button->onClick)
            button->AnimateChoose();
        else
            button->AnimateNotChoose();
    }
    for (const auto& button : buttons)
        if (button && button->onClick)
            button->AnimateChoose();
    const Engine::Ref<UISceneSelectGameModeController> me(*this);
    if (ChooseModePanel) {
        // The delay and the fade take 0.3 s each, so the panels are exchanged about 0.6 s after
        // the click, leaving time for the button animations to show.
        Korvane::UITweens::GroupAlpha(ChooseModePanel, 0.0f, 0.3f)->SetDelay(0.3f).OnComplete([me] {
            if (!me)
                return;
            if (me->ChooseModePanel)
                me->ChooseModePanel->Owner().SetActive(false);
            if (me->ChannelsPanel) {
                me->ChannelsPanel->Owner().SetActive(true);
                if (const auto group = me->ChannelsPanel->GetComponent<Engine::CanvasGroup>())
                    Korvane::UITweens::GroupAlpha(group, 1.0f, 0.4f);
            }
            // The marks are cleared for the next choice. The matching loop only sets them, so an
            // old mark would make the earlier button glow along with the new one.
            for (const auto& button : {me->OfficialBtn, me->SafezoneBtn, me->EventBtn, me->PrivateBtn, me->PVPBtn})
                if (button)
                    button->onClick = false;
        });
    }
    // This runs right away, while the mode panel is still fading.
    UpdateLayoutForListPage(filterTag);
}

void UISceneSelectGameModeController::UpdateLayoutForListPage(const std::string& filterTag)
{
    // The tag itself serves as the title, without a language lookup.
    game_mode_selection_cpp::SetText(TitleText, filterTag);
    SetBack(&UISceneSelectGameModeController::AnimateChannelstoChooseMode);
}

void UISceneSelectGameModeController::AnimateChannelstoChooseMode()
{
    const Engine::Ref<Engine::CanvasGroup> channels =
        ChannelsPanel ? ChannelsPanel->GetComponent<Engine::CanvasGroup>() : nullptr;
    const Engine::Ref<UISceneSelectGameModeController> me(*this);
    // The exchange is one callable, so it can run after the fade or at once when the channels
    // panel has no canvas group to fade.
    const auto back = [me, channels] {
        if (!me)
            return;
        if (me->ChooseModePanel) {
            me->ChooseModePanel->Owner().SetActive(true);
            Korvane::UITweens::GroupAlpha(me->ChooseModePanel, 1.0f, 0.4f);
        }
        if (me->ChannelsPanel)
            me->ChannelsPanel->Owner().SetActive(false);
        // The fade-out left the group at alpha 0; this brings it back to 1 so the channels are not
        // left transparent for the next visit.
        if (channels)
            Korvane::UITweens::GroupAlpha(channels, 1.0f, 0.1f);
    };
    if (channels)
        Korvane::UITweens::GroupAlpha(channels, 0.0f, 0.3f)->OnComplete(back);
    else
        back();
    UpdateLayoutForSelectionPage();
}

// The page either hides itself or sends the lobby to its main view. Without a lobby the second
// path does nothing.
void UISceneSelectGameModeController::OnClickExit()
{
    if (JustHideOnExit) {
        Hide();
        return;
    }
    if (const Engine::Ref<Korvane::UISceneLobby>& lobby = Korvane::UISceneLobby::Singleton())
        lobby->GoToMain();
}

// Lets an object below the page close it without holding a reference; with no such page above it,
// the call does nothing.
void HideUISceneSelectGameModeController::Hide()
{
    if (const auto page = GetComponentInParent<UISceneSelectGameModeController>())
        page->Hide();
}

}  // namespace Dravel
