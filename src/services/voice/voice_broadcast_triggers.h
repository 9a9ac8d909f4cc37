#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <set>
#include <string>

namespace Korvane {

class VoiceChat;
class VoiceRelayClientInstance;

/// When the local voice goes out through a trigger: while the push-to-talk button is held, or always while open.
enum class VoiceActivationMode { PushToTalk = 0, Open = 1 };

/// Sends the local voice to the member of its object while it can trigger and the user activates it.
class VoiceBroadcastTrigger : public Engine::Component {
public:
    VoiceActivationMode activationMode = VoiceActivationMode::PushToTalk;

    virtual bool CanTrigger() const;
    virtual bool IsUserActivated() const;
    /// The voice player that the voice goes to.
    const std::string& TargetPlayerId() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Ref<VoiceChat> Chat() const;

    Engine::Ref<VoiceRelayClientInstance> _player;
};

/// Lets the members within `triggerDistance` of the local member hear the local voice.
class VoiceBroadcastTriggerByDistance : public VoiceBroadcastTrigger {
public:
    float triggerDistance = 5.0f;

    bool CanTrigger() const override;
    bool IsUserActivated() const override;
    static std::set<std::string>& s_triggerObjectIds();

protected:
    void Update() override;
};

/// Lets the members of the local player's party hear the local voice, at any distance.
class VoiceBroadcastTriggerByPartyId : public VoiceBroadcastTrigger {
public:
    bool CanTrigger() const override;
    bool IsUserActivated() const override;
    static std::set<std::string>& s_triggerObjectIds();

protected:
    void Update() override;
};

}  // namespace Korvane
