/*
 * Ties buttons, toggles and status objects to the muted and deafened flags of the scene's voice
 * chat. The base classes hold the behaviour and reach their flag through the virtual Flag(), which
 * the small classes at the end resolve to one of the two fields. The voice chat is looked up anew
 * on every click, change or frame, so it may come and go while the UI lives. A flag changed
 * elsewhere shows on status objects at their next Update, but on a toggle only when it is next
 * enabled.
 */
#include "services/voice/voice_chat_toggles.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "services/voice/voice_chat.h"

DESCRIBE(Korvane::VoiceChatFlagButton, Engine::Component, FIELDS(button));
DESCRIBE(Korvane::VoiceChatFlagToggle, Engine::Component, FIELDS(toggle));
DESCRIBE(Korvane::VoiceChatFlagStatus, Engine::Component, FIELDS(mutedObjects, unmutedObjects));
DESCRIBE(Korvane::ButtonToggleVoiceChatMicrophone, Korvane::VoiceChatFlagButton);
DESCRIBE(Korvane::ButtonToggleVoiceChatSpeaker, Korvane::VoiceChatFlagButton);
DESCRIBE(Korvane::ToggleVoiceChatMicrophone, Korvane::VoiceChatFlagToggle);
DESCRIBE(Korvane::ToggleVoiceChatSpeaker, Korvane::VoiceChatFlagToggle);
DESCRIBE(Korvane::StatusVoiceChatMicrophoneMute, Korvane::VoiceChatFlagStatus);
DESCRIBE(Korvane::StatusVoiceChatSpeakerMute, Korvane::VoiceChatFlagStatus);

namespace Korvane {

void VoiceChatFlagButton::Awake()
{
    if (!button)
        button = Owner().GetComponentInChildren<Engine::Button>(true);
    if (button)
        button->onClick.AddListener(*this, &VoiceChatFlagButton::OnClick);
}

void VoiceChatFlagButton::OnDestroy()
{
    if (button)
        button->onClick.RemoveListener(*this, &VoiceChatFlagButton::OnClick);
}

void VoiceChatFlagButton::OnClick()
{
    if (const Engine::Ref<VoiceChat> chat = VoiceChat::Instance()) {
        // A reference into the voice chat, so the flip below writes its field and not a copy.
        bool& flag = Flag(*chat);
        flag = !flag;
    }
}

void VoiceChatFlagToggle::Awake()
{
    if (!toggle)
        toggle = Owner().GetComponentInChildren<Engine::Toggle>(true);
    if (toggle)
        toggle->onValueChanged.AddListener(*this, &VoiceChatFlagToggle::OnValueChanged);
}

void VoiceChatFlagToggle::OnEnable()
{
    if (!toggle)
        return;
    const Engine::Ref<VoiceChat> chat = VoiceChat::Instance();
    // Set without notifying, or showing the state would come back through OnValueChanged as if the
    // user had changed it.
    toggle->SetIsOnWithoutNotify(chat && !Flag(*chat));
}

void VoiceChatFlagToggle::OnDestroy()
{
    if (toggle)
        toggle->onValueChanged.RemoveListener(*this, &VoiceChatFlagToggle::OnValueChanged);
}

void VoiceChatFlagToggle::OnValueChanged(bool on)
{
    // The sense is inverted: switching on writes false to muted or deafened. With no voice chat
    // the toggle falls back to off.
    if (const Engine::Ref<VoiceChat> chat = VoiceChat::Instance())
        Flag(*chat) = !on;
    else if (toggle)
        toggle->SetIsOnWithoutNotify(false);
}

void VoiceChatFlagStatus::Update()
{
    const Engine::Ref<VoiceChat> chat = VoiceChat::Instance();
    // The null test comes first because Flag() needs a live voice chat.
    const bool flag = !chat || Flag(*chat);
    for (const auto& object : mutedObjects)
        if (object)
            object->SetActive(flag);
    for (const auto& object : unmutedObjects)
        if (object)
            object->SetActive(!flag);
}

bool& ButtonToggleVoiceChatMicrophone::Flag(VoiceChat& chat) const
{
    return chat.muted;
}
bool& ButtonToggleVoiceChatSpeaker::Flag(VoiceChat& chat) const
{
    return chat.deafened;
}
bool& ToggleVoiceChatMicrophone::Flag(VoiceChat& chat) const
{
    return chat.muted;
}
bool& ToggleVoiceChatSpeaker::Flag(VoiceChat& chat) const
{
    return chat.deafened;
}
bool& StatusVoiceChatMicrophoneMute::Flag(VoiceChat& chat) const
{
    return chat.muted;
}
bool& StatusVoiceChatSpeakerMute::Flag(VoiceChat& chat) const
{
    return chat.deafened;
}

}  // namespace Korvane
