/*
 * Decides which room members hear the local voice. Each trigger sits on a member's object, and
 * VoiceChat sends to that member when both CanTrigger and IsUserActivated hold. For the distance
 * and party kinds, the trigger on the local member refills a static set of player ids every frame,
 * and the triggers on the other members only look their own id up in it. The sets are therefore
 * shared by the whole process, one per kind.
 */
#include "services/voice/voice_broadcast_triggers.h"

#include "engine/base/describe.h"
#include "engine/device/permissions.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "services/voice/voice_chat.h"
#include "services/voice/voice_relay_network_manager.h"

#include <charconv>
#include <glm/geometric.hpp>

DESCRIBE_ENUM(Korvane::VoiceActivationMode, PushToTalk, Open);
DESCRIBE(Korvane::VoiceBroadcastTrigger, Engine::Component, FIELDS(activationMode));
DESCRIBE(Korvane::VoiceBroadcastTriggerByDistance, Korvane::VoiceBroadcastTrigger, FIELDS(triggerDistance));
DESCRIBE(Korvane::VoiceBroadcastTriggerByPartyId, Korvane::VoiceBroadcastTrigger);

namespace Korvane {
namespace voice_broadcast_triggers_cpp {

/// Every other member object of the room, as the relay manager last listed them.
template <class Visit>
void ForEachRemoteMember(const VoiceRelayClientInstance& self, Visit&& visit)
{
    const Engine::Ref<VoiceRelayNetworkManager> relay = self.relay ? self.relay : VoiceRelayNetworkManager::Instance();
    if (!relay)
        return;
    // Only Local is left out, so a member whose type is still None is visited too.
    for (const auto& [id, member] : relay->ClientInstances())
        if (member && member->Type() != VoicePlayerType::Local)
            visit(*member);
}

}  // namespace voice_broadcast_triggers_cpp

void VoiceBroadcastTrigger::Awake()
{
    _player = GetComponent<VoiceRelayClientInstance>();
}

Engine::Ref<VoiceChat> VoiceBroadcastTrigger::Chat() const
{
    // The chat beside the member's own relay manager comes first, so with several relays in one
    // process a trigger stays with its own room.
    if (_player && _player->relay)
        if (const Engine::Ref<VoiceChat> chat = _player->relay->GetComponent<VoiceChat>())
            return chat;
    return VoiceChat::Instance();
}

void VoiceBroadcastTrigger::OnEnable()
{
    // A room member's triggers are found through its relay manager; any other joins the scene's voice chat.
    if (_player)
        return;
    if (const Engine::Ref<VoiceChat> chat = Chat())
        chat->AddTrigger(*this);
}

void VoiceBroadcastTrigger::OnDisable()
{
    // A room member's trigger was never added to the list, so for it the removal finds no match.
    if (const Engine::Ref<VoiceChat> chat = Chat())
        chat->RemoveTrigger(*this);
}

bool VoiceBroadcastTrigger::CanTrigger() const
{
    return IsActiveAndEnabled() && static_cast<bool>(_player);
}

bool VoiceBroadcastTrigger::IsUserActivated() const
{
    // Push-to-talk never opens the microphone without the user's grant (a desktop grants it).
    if (activationMode != VoiceActivationMode::PushToTalk)
        return true;
    return Engine::Permissions::Installed().HasUserAuthorizedPermission(Engine::Permissions::Microphone) &&
           Engine::Input::GetButton("PushToTalk");
}

const std::string& VoiceBroadcastTrigger::TargetPlayerId() const
{
    static const std::string none;
    return _player ? _player->PlayerId() : none;
}

std::set<std::string>& VoiceBroadcastTriggerByDistance::s_triggerObjectIds()
{
    static std::set<std::string> ids;
    return ids;
}

void VoiceBroadcastTriggerByDistance::Update()
{
    // Only the owner's trigger writes the set. If the others ran on, each would clear it and
    // refill it with distances measured from its own member.
    if (!_player || !_player->IsOwnerClient())
        return;
    auto& ids = s_triggerObjectIds();
    ids.clear();
    const glm::vec3 here = _player->Position();
    voice_broadcast_triggers_cpp::ForEachRemoteMember(*_player, [&](const VoiceRelayClientInstance& member) {
        // The limit is inclusive: with the default of 5, a member at exactly 5.0 hears the voice
        // and one at 5.1 does not.
        if (glm::distance(here, member.Position()) <= triggerDistance)
            ids.insert(member.PlayerId());
    });
}

bool VoiceBroadcastTriggerByDistance::CanTrigger() const
{
    // The set lookup narrows the base rule, so a disabled trigger stays silent even when its
    // member is in range.
    return _player && s_triggerObjectIds().contains(_player->PlayerId()) && VoiceBroadcastTrigger::CanTrigger();
}

bool VoiceBroadcastTriggerByDistance::IsUserActivated() const
{
    return VoiceBroadcastTrigger::IsUserActivated();
}

std::set<std::string>& VoiceBroadcastTriggerByPartyId::s_triggerObjectIds()
{
    static std::set<std::string> ids;
    return ids;
}

void VoiceBroadcastTriggerByPartyId::Update()
{
    if (!_player || !_player->IsOwnerClient())
        return;
    auto& ids = s_triggerObjectIds();
    ids.clear();
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    const std::int32_t partyId = playing ? playing->PartyId() : 0;
    // Zero or less means no party. The set is already cleared at this point, so leaving a party
    // silences its members at once, and players without a party never match each other through a
    // shared "0".
    if (partyId <= 0)
        return;
    voice_broadcast_triggers_cpp::ForEachRemoteMember(*_player, [&](const VoiceRelayClientInstance& member) {
        const std::string& payload = member.GetClientData().payload;
        std::int32_t memberParty = 0;
        const auto [end, error] = std::from_chars(payload.data(), payload.data() + payload.size(), memberParty);
        // The whole payload must be the number: "12" matches party 12, while "12a" parses as 12
        // but stops before the end and is refused. An empty payload gives a parse error and is
        // skipped.
        if (error == std::errc() && end == payload.data() + payload.size() && memberParty == partyId)
            ids.insert(member.PlayerId());
    });
}

bool VoiceBroadcastTriggerByPartyId::CanTrigger() const
{
    return _player && s_triggerObjectIds().contains(_player->PlayerId()) && VoiceBroadcastTrigger::CanTrigger();
}

bool VoiceBroadcastTriggerByPartyId::IsUserActivated() const
{
    return VoiceBroadcastTrigger::IsUserActivated();
}

}  // namespace Korvane
