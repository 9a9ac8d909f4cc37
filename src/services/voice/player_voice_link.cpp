/*
 * Drives the local player's voice room link from its character entity. The owner-client event arms
 * the component if a room source is installed and reports a map. From then on Update picks
 * connect, join or pose sending anew each frame from the relay's state, so a dropped link leads
 * back to connecting by itself. The relay address and the channel come from the process-wide
 * source, which must be installed before that event fires.
 */
#include "services/voice/player_voice_link.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/entities/player/base_player_character_entity.h"
#include "services/voice/voice_relay_network_manager.h"

#include <fmt/core.h>

DESCRIBE(Korvane::BasePlayerCharacterEntityVoiceChatPatch, Engine::Component,
         FIELDS(reconnectInterval, maxReconnectAttempts, rejoinInterval, updateTransformInterval));

namespace Korvane {
namespace player_voice_link_cpp {

// As a local static the pointer is built on first use, so an Install during static initialisation
// already finds it there.
std::shared_ptr<IVoiceChatRoomSource>& Source()
{
    static std::shared_ptr<IVoiceChatRoomSource> source;
    return source;
}

void Reset()
{
    Source().reset();
}

const Engine::ProcessReset::Registration registration{"voice chat room source", &Reset};

}  // namespace player_voice_link_cpp

void IVoiceChatRoomSource::Install(std::shared_ptr<IVoiceChatRoomSource> source)
{
    player_voice_link_cpp::Source() = std::move(source);
}

IVoiceChatRoomSource* IVoiceChatRoomSource::Installed()
{
    // The pointer is borrowed: the next Install or a process reset may destroy the source behind
    // it, so the methods below fetch it for each use and keep no copy.
    return player_voice_link_cpp::Source().get();
}

void BasePlayerCharacterEntityVoiceChatPatch::Awake()
{
    _working = false;
    _entity = GetComponent<BasePlayerCharacterEntity>();
    if (_entity)
        _entity->onSetOwnerClient.AddListener(*this, &BasePlayerCharacterEntityVoiceChatPatch::OnSetOwnerClient);
}

void BasePlayerCharacterEntityVoiceChatPatch::OnSetOwnerClient()
{
    const IVoiceChatRoomSource* source = IVoiceChatRoomSource::Installed();
    if (!_entity || !_entity->IsOwnerClient() || !source || !source->IsInMap())
        return;
    // `_working` still holds its old value here, so a repeated owner-client event restarts the
    // connection without adding the party listener twice.
    if (!_working)
        _entity->onPartyIdChange.AddListener(*this, &BasePlayerCharacterEntityVoiceChatPatch::OnPartyIdChange);
    _working = true;
    StartConnection();
}

void BasePlayerCharacterEntityVoiceChatPatch::StartConnection()
{
    // Zero counts as long ago: with the realtime clock at 40 s, 40 - 0 > 5 holds and the next
    // Update connects without waiting out `reconnectInterval`.
    _lastConnectTime = 0;
    _connectAttempts = 0;
    _lastJoinTime = 0;
    _lastUpdateTransformTime = 0;
}

void BasePlayerCharacterEntityVoiceChatPatch::Update()
{
    if (!_working)
        return;
    const double now = Engine::Time::RealtimeSinceStartup();
    const Engine::Transform& transform = GetTransform();
    if (!IsConnectedVoiceChatRoom()) {
        if (_connectAttempts <= maxReconnectAttempts && now - _lastConnectTime > reconnectInterval) {
            _lastConnectTime = now;
            // Clearing these lets the new connection join as soon as the relay lets the client in,
            // and send its first pose right after joining, whatever the previous connection did
            // last.
            _lastJoinTime = 0;
            _lastUpdateTransformTime = 0;
            // The attempt is counted before the call, so one that finds no relay or source still
            // uses up a try.
            ++_connectAttempts;
            ConnectVoiceChatRoom();
        }
    } else if (IsJoinedVoiceChatRoom()) {
        if (now - _lastUpdateTransformTime > updateTransformInterval) {
            _lastUpdateTransformTime = now;
            SetVoiceChatTransform(transform.Position(), transform.Rotation());
        }
    } else if (RelayHasLetIn() && now - _lastJoinTime > rejoinInterval) {
        // A join sent before the relay has let the client in would be lost, and the next only follows a
        // `rejoinInterval` later.
        _lastJoinTime = now;
        JoinVoiceChatRoom(transform.Position(), transform.Rotation());
    }
}

bool BasePlayerCharacterEntityVoiceChatPatch::IsConnectedVoiceChatRoom() const
{
    const Engine::Ref<VoiceRelayNetworkManager> relay = VoiceRelayNetworkManager::Instance();
    return relay && relay->IsClientConnected();
}

bool BasePlayerCharacterEntityVoiceChatPatch::RelayHasLetIn() const
{
    const Engine::Ref<VoiceRelayNetworkManager> relay = VoiceRelayNetworkManager::Instance();
    return relay && relay->IsClientLetIn();
}

bool BasePlayerCharacterEntityVoiceChatPatch::IsJoinedVoiceChatRoom() const
{
    return VoiceRelayClientInstance::IsJoined();
}

void BasePlayerCharacterEntityVoiceChatPatch::ConnectVoiceChatRoom()
{
    const Engine::Ref<VoiceRelayNetworkManager> relay = VoiceRelayNetworkManager::Instance();
    const IVoiceChatRoomSource* source = IVoiceChatRoomSource::Installed();
    if (!relay || !source)
        return;
    relay->networkAddress = source->RelayAddress();
    relay->networkPort = source->RelayPort();
    relay->StartClient();
}

void BasePlayerCharacterEntityVoiceChatPatch::JoinVoiceChatRoom(glm::vec3 position, glm::quat rotation)
{
    const IVoiceChatRoomSource* source = IVoiceChatRoomSource::Installed();
    const std::optional<std::string> channel = source ? source->ChannelId() : std::nullopt;
    // Without a channel nothing is sent, but Update has already stamped `_lastJoinTime`, so the
    // next try comes a `rejoinInterval` later.
    if (!IsConnectedVoiceChatRoom() || !channel || !_entity)
        return;
    // The party id travels as plain decimal text, such as "7" for party 7.
    // VoiceBroadcastTriggerByPartyId parses it back, so both must keep the same form.
    VoiceRelayNetworkManager::Instance()->Join(*channel, position, rotation, fmt::format("{}", _entity->PartyId()));
}

void BasePlayerCharacterEntityVoiceChatPatch::SetVoiceChatTransform(glm::vec3 position, glm::quat rotation)
{
    if (IsConnectedVoiceChatRoom())
        VoiceRelayNetworkManager::Instance()->SetTransform(position, rotation);
}

void BasePlayerCharacterEntityVoiceChatPatch::SetVoiceChatPartyId(std::int32_t partyId)
{
    if (IsConnectedVoiceChatRoom())
        VoiceRelayNetworkManager::Instance()->SetPayload(fmt::format("{}", partyId));
}

void BasePlayerCharacterEntityVoiceChatPatch::OnPartyIdChange(std::int32_t partyId)
{
    // A change before the join needs no message, since JoinVoiceChatRoom reads the entity's
    // current party id when it runs.
    if (VoiceRelayClientInstance::IsJoined())
        SetVoiceChatPartyId(partyId);
}

void BasePlayerCharacterEntityVoiceChatPatch::DisconnectVoiceChatRoom()
{
    if (const Engine::Ref<VoiceRelayNetworkManager> relay = VoiceRelayNetworkManager::Instance())
        relay->StopClient();
}

void BasePlayerCharacterEntityVoiceChatPatch::OnDestroy()
{
    if (!_entity)
        return;
    _entity->onSetOwnerClient.RemoveListener(*this, &BasePlayerCharacterEntityVoiceChatPatch::OnSetOwnerClient);
    _entity->onPartyIdChange.RemoveListener(*this, &BasePlayerCharacterEntityVoiceChatPatch::OnPartyIdChange);
    // The relay connection is shared through one instance, so the end of another player's
    // character must not close it.
    if (_entity->IsOwnerClient())
        DisconnectVoiceChatRoom();
}

}  // namespace Korvane
