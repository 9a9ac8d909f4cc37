/*
 * Runs a chat panel with five channel tabs, each pairing a toggle with a chat handler. Start binds
 * the handlers to their channels, wires the toggles and opens the global tab by switching its
 * toggle on; later, a toggle that turns on hides all the views and shows its own. A click on a
 * chat entry moves to the whisper tab with the sender filled in as receiver. Show and Hide slide
 * and fade the panel through Place and share _closing, which is true while a slide-out still has
 * to hide the panel.
 */
#include "title/ui/lobby_chat_controller.h"

#include "client/ui/framework/ui_tweens.h"
#include "client/ui/social/ui_chat_handler.h"
#include "client/ui/social/ui_chat_message.h"
#include "engine/base/describe.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"

DESCRIBE(Dravel::UIChatController, Korvane::UIBase,
         FIELDS(hidePosX, backBtn, localToggle, globalToggle, guildToggle, partyToggle, whisperToggle, localHandler,
                globalHandler, guildHandler, partyHandler, whisperHandler),
         METHODS(ShowLocal, ShowGlobal, ShowGuild, ShowParty, ShowWhisper, HideAllChats));

namespace Dravel {

void UIChatController::Start()
{
    if (backBtn)
        backBtn->onClick.AddListener(*this, &UIChatController::Hide);
    const std::pair<Engine::Ref<Korvane::UIChatHandler>, Korvane::ChatChannel> views[] = {
        {localHandler, Korvane::ChatChannel::Local},
        {globalHandler, Korvane::ChatChannel::Global},
        {guildHandler, Korvane::ChatChannel::Guild},
        {partyHandler, Korvane::ChatChannel::Party},
        {whisperHandler, Korvane::ChatChannel::Whisper}};
    for (const auto& [handler, channel] : views) {
        if (!handler)
            continue;
        handler->SetOnClientReceiveChatMessage();
        handler->showingMessagesFromAllChannels = false;
        handler->chatChannel = channel;
        handler->entryClickResponseMode = Korvane::EntryClickResponseMode::Custom;
        handler->onClickChatEntry.AddListener(*this, &UIChatController::OnClickEntry);
    }
    SetUpTab(localToggle, &UIChatController::ShowLocal);
    SetUpTab(globalToggle, &UIChatController::ShowGlobal);
    SetUpTab(guildToggle, &UIChatController::ShowGuild);
    SetUpTab(partyToggle, &UIChatController::ShowParty);
    SetUpTab(whisperToggle, &UIChatController::ShowWhisper);
    for (const Engine::Ref<Engine::Toggle>& toggle :
         {localToggle, globalToggle, guildToggle, partyToggle, whisperToggle}) {
        if (!toggle)
            continue;
        // Set without notifying, so no tab opens yet. The listener does not run, so the image is
        // brought in line by the direct call that follows.
        toggle->SetIsOnWithoutNotify(false);
        AnimateToggle(toggle);
    }
    HideAllChats();
    // Goes through the listener added in SetUpTab, so the tab's image and the visible view change
    // together.
    if (globalToggle)
        globalToggle->SetIsOn(true);
    _started = true;
}

void UIChatController::SetUpTab(const Engine::Ref<Engine::Toggle>& toggle, void (UIChatController::*show)())
{
    if (!toggle)
        return;
    // Also runs for a tab that goes off, which fades its image and shows nothing. Hiding the old
    // view is left to the tab that goes on.
    toggle->onValueChanged.AddListener(*this, [self = Engine::Ref<UIChatController>(*this), toggle, show](bool isOn) {
        self->AnimateToggle(toggle);
        if (isOn)
            (self.Get()->*show)();
    });
}

void UIChatController::AnimateToggle(const Engine::Ref<Engine::Toggle>& toggle)
{
    if (!toggle)
        return;
    if (const Engine::Ref<Engine::ImageGraphic> image = toggle->GetComponent<Engine::ImageGraphic>())
        Korvane::UITweens::ImageAlpha(image, toggle->IsOn() ? 1.0f : 0.0f, 0.2f);
}

void UIChatController::HideAllChats()
{
    for (const Engine::Ref<Korvane::UIChatHandler>& handler :
         {localHandler, globalHandler, guildHandler, partyHandler, whisperHandler}) {
        if (handler)
            handler->Hide();
    }
}

// Hides first, so an empty handler leaves the panel with no view at all.
void UIChatController::ShowOnly(const Engine::Ref<Korvane::UIChatHandler>& handler)
{
    HideAllChats();
    if (handler)
        handler->Show();
}

void UIChatController::ShowLocal()
{
    ShowOnly(localHandler);
}

void UIChatController::ShowGlobal()
{
    ShowOnly(globalHandler);
}

void UIChatController::ShowGuild()
{
    ShowOnly(guildHandler);
}

void UIChatController::ShowParty()
{
    ShowOnly(partyHandler);
}

void UIChatController::ShowWhisper()
{
    ShowOnly(whisperHandler);
}

// Turns a click on a message into a whisper to its sender: switches the tab, opens the input line,
// fills in the name, and has OpenWhisperLine check the line a frame later.
void UIChatController::OnClickEntry(Engine::Ref<Korvane::UIChatMessage> message)
{
    if (!message)
        return;
    const std::string sender = message->Data().senderName;
    // The tab first: showing the whisper view resets its input line.
    if (whisperToggle)
        whisperToggle->SetIsOn(true);
    if (whisperHandler) {
        whisperHandler->ShowEnterChatField();
        whisperHandler->SetEnterChatReceiver(sender);
        OpenWhisperLine().Forget();
    }
}

// Opens the input line again if it was closed since the click. A whisper view that is hidden by
// then is left alone.
Engine::Task<> UIChatController::OpenWhisperLine()
{
    co_await Engine::Wait::NextFrame();
    if (whisperHandler && whisperHandler->IsVisible() && !whisperHandler->EnterChatFieldVisible())
        whisperHandler->ShowEnterChatField();
}

void UIChatController::Show()
{
    // A panel sliding out is still visible; shown again, it turns and slides back in.
    if (IsVisible() && !_closing)
        return;
    UIBase::Show();
    // Until Start has finished the panel is put in place at once; after that it slides in over 0.3
    // s.
    Place(0.0f, 1.0f, _started ? 0.3f : 0.0f, false);
}

void UIChatController::Hide()
{
    if (!IsVisible() || _closing)
        return;
    if (!_started) {
        Place(hidePosX, 0.0f, 0.0f, false);
        UIBase::Hide();
        return;
    }
    Place(hidePosX, 0.0f, 0.3f, true);
}

// Moves the panel to x and fades it to alpha, keeping its y. Tweens of an earlier call are killed
// first, so two slides do not pull on the panel together. _closing is replaced as well, so a Show
// during a slide-out takes back the closing state.
void UIChatController::Place(float x, float alpha, float duration, bool hideAtEnd)
{
    const Engine::Ref<Engine::SceneObject>& panel = CacheRoot();
    if (!panel)
        return;
    Engine::Ref<Engine::CanvasGroup> group = panel->GetComponent<Engine::CanvasGroup>();
    if (!group)
        group = Engine::Ref<Engine::CanvasGroup>(panel->AddComponent<Engine::CanvasGroup>());
    const Engine::Ref<Engine::RectTransform> rect = panel->GetComponent<Engine::RectTransform>();
    for (const Engine::Ref<Engine::Tween>& running : {_slide, _fade})
        if (running)
            running->Kill();
    _slide = {};
    _fade = {};
    _closing = hideAtEnd;
    if (duration <= 0.0f) {
        if (rect)
            rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
        group->SetAlpha(alpha);
        return;
    }
    if (rect)
        _slide = Korvane::UITweens::AnchoredPosition(rect, {x, rect->AnchoredPosition().y}, duration);
    const Engine::Ref<Engine::ValueTween<float>> fade = Korvane::UITweens::GroupAlpha(group, alpha, duration);
    _fade = fade;
    if (hideAtEnd && fade)
        fade->OnComplete([self = Engine::Ref<UIChatController>(*this)] {
            if (!self)
                return;
            self->_closing = false;
            // Calls the base version, as this class's own Hide would start another slide-out.
            self->UIBase::Hide();
        });
}

}  // namespace Dravel
