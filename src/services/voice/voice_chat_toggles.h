#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class Button;
class SceneObject;
class Toggle;
}  // namespace Engine

namespace Korvane {

class VoiceChat;

/// A button that flips one flag of the scene's voice chat (muted or deafened). Without one assigned, the first
/// button among its children is used.
class VoiceChatFlagButton : public Engine::Component {
public:
    Engine::Ref<Engine::Button> button;

protected:
    virtual bool& Flag(VoiceChat& chat) const = 0;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();
};

/// A toggle that is on while one flag of the voice chat is off (the microphone or the speaker is on).
class VoiceChatFlagToggle : public Engine::Component {
public:
    Engine::Ref<Engine::Toggle> toggle;

protected:
    virtual bool& Flag(VoiceChat& chat) const = 0;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnValueChanged(bool on);
};

/// Shows `mutedObjects` while a flag of the voice chat is set (or there is no voice chat), else `unmutedObjects`.
class VoiceChatFlagStatus : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> mutedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unmutedObjects;

protected:
    virtual bool& Flag(VoiceChat& chat) const = 0;
    void Update() override;
};

class ButtonToggleVoiceChatMicrophone : public VoiceChatFlagButton {
protected:
    bool& Flag(VoiceChat& chat) const override;
};
class ButtonToggleVoiceChatSpeaker : public VoiceChatFlagButton {
protected:
    bool& Flag(VoiceChat& chat) const override;
};
class ToggleVoiceChatMicrophone : public VoiceChatFlagToggle {
protected:
    bool& Flag(VoiceChat& chat) const override;
};
class ToggleVoiceChatSpeaker : public VoiceChatFlagToggle {
protected:
    bool& Flag(VoiceChat& chat) const override;
};
class StatusVoiceChatMicrophoneMute : public VoiceChatFlagStatus {
protected:
    bool& Flag(VoiceChat& chat) const override;
};
class StatusVoiceChatSpeakerMute : public VoiceChatFlagStatus {
protected:
    bool& Flag(VoiceChat& chat) const override;
};

}  // namespace Korvane
