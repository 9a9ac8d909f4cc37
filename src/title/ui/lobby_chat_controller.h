#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"

namespace Engine {
class Button;
class Toggle;
class Tween;
}  // namespace Engine

namespace Korvane {
class UIChatHandler;
class UIChatMessage;
}  // namespace Korvane

namespace Dravel {

/// The lobby's slide-in chat: one tab and one chat view per channel (local, global, guild, party, whisper), the
/// global tab on after start. Shown, the panel sits at X 0 and is opaque; hidden, it has slid to `hidePosX`, faded
/// out and its root is off. A click on any line opens the whisper tab addressed to that line's sender.
class UIChatController : public Korvane::UIBase {
public:
    float hidePosX = -720.0f;
    Engine::Ref<Engine::Button> backBtn;
    Engine::Ref<Engine::Toggle> localToggle, globalToggle, guildToggle, partyToggle, whisperToggle;
    Engine::Ref<Korvane::UIChatHandler> localHandler, globalHandler, guildHandler, partyHandler, whisperHandler;

    void Show() override;
    void Hide() override;
    void ShowLocal();
    void ShowGlobal();
    void ShowGuild();
    void ShowParty();
    void ShowWhisper();
    void HideAllChats();
    /// Fades the tab's own image in when it is on, out when it is off (0.2 s).
    void AnimateToggle(const Engine::Ref<Engine::Toggle>& toggle);
    virtual void OnClickEntry(Engine::Ref<Korvane::UIChatMessage> message);

protected:
    void Start() override;

private:
    void SetUpTab(const Engine::Ref<Engine::Toggle>& toggle, void (UIChatController::*show)());
    void ShowOnly(const Engine::Ref<Korvane::UIChatHandler>& handler);
    /// Slides and fades over `duration`, or at once (0) before start.
    void Place(float x, float alpha, float duration, bool hideAtEnd);
    /// A view shown for the first time closes its input line when it starts, a frame on: open it after that.
    Engine::Task<> OpenWhisperLine();

    bool _started = false;
    /// The running slide and fade; a slide-out, while they run, still counts as shown.
    Engine::Ref<Engine::Tween> _slide, _fade;
    bool _closing = false;
};

}  // namespace Dravel
