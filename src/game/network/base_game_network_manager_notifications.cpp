/*
 * Carries three combat notices from the server to clients: a hit dealt, a hit taken, and a kill.
 * The Send methods do nothing unless this manager is the server, and the Handle methods turn an
 * arriving message into an event for local listeners. The two hit notices go to a single
 * connection, while a kill is sent through the send-to-all call. Fields are written without names
 * or tags, so each writer and its handler must keep the same fields in the same order.
 */
#include "game/network/base_game_network_manager.h"

namespace Korvane {

// The lambdas keep a plain pointer to this manager, so it must outlive the registrations.
void BaseGameNetworkManager::RegisterClientMessages_CombatNotifications()
{
    RegisterClientMessage(hitToSomeoneNotifyMessageId,
                          [this](Engine::MessageContext& context) { HandleHitToSomeoneNotify(context); });
    RegisterClientMessage(hitFromSomeoneNotifyMessageId,
                          [this](Engine::MessageContext& context) { HandleHitFromSomeoneNotify(context); });
    RegisterClientMessage(killNotifyMessageId, [this](Engine::MessageContext& context) { HandleKillNotify(context); });
}

// The message has no body, so its arrival is the whole signal and nothing is read from the
// context.
void BaseGameNetworkManager::HandleHitToSomeoneNotify(Engine::MessageContext& context)
{
    onHitToSomeoneNotify.Invoke();
}

void BaseGameNetworkManager::HandleHitFromSomeoneNotify(Engine::MessageContext& context)
{
    // Without listeners the body is left undecoded, since the values would have nowhere to go.
    if (onHitFromSomeoneNotify.ListenerCount() == 0)
        return;
    Engine::BinaryReader& reader = context.reader;
    glm::vec3 position;
    // Each value gets its own statement because C++ does not fix the order in which function
    // arguments are evaluated; reading inside the Invoke call could mix up the fields.
    position.x = reader.GetFloat();
    position.y = reader.GetFloat();
    position.z = reader.GetFloat();
    const std::uint32_t attackerId = reader.GetPackedUInt();
    const bool isDamageOverTime = reader.GetBool();
    onHitFromSomeoneNotify.Invoke(position, attackerId, isDamageOverTime);
}

void BaseGameNetworkManager::HandleKillNotify(Engine::MessageContext& context)
{
    if (onKillNotify.ListenerCount() == 0)
        return;
    Engine::BinaryReader& reader = context.reader;
    const std::uint32_t killerObjectId = reader.GetPackedUInt();
    const std::string killerName = reader.GetString();
    const std::string killerId = reader.GetString();
    const std::uint32_t victimObjectId = reader.GetPackedUInt();
    const std::string victimName = reader.GetString();
    const std::string victimId = reader.GetString();
    const std::int32_t weaponDataId = reader.GetPackedInt();
    const std::int32_t skillDataId = reader.GetPackedInt();
    // The level passes through 16 bits and is widened again for the event, so values from -32768
    // to 32767 arrive unchanged.
    const std::int32_t skillLevel = static_cast<std::int16_t>(reader.GetPackedInt());
    const auto hitBoxPosition = static_cast<HitBoxPosition>(reader.GetByte());
    onKillNotify.Invoke(killerObjectId, killerName, killerId, victimObjectId, victimName, victimId, weaponDataId,
                        skillDataId, skillLevel, hitBoxPosition);
}

void BaseGameNetworkManager::SendHitToSomeoneNotify(Engine::ConnectionId connectionId)
{
    if (!IsServer())
        return;
    ServerSendMessage(connectionId, hitToSomeoneNotifyMessageId, hitToSomeoneNotifyDataChannel,
                      hitToSomeoneNotifyDeliveryMethod, [](Engine::BinaryWriter&) {});
}

void BaseGameNetworkManager::SendHitFromSomeoneNotify(Engine::ConnectionId connectionId, glm::vec3 position,
                                                      std::uint32_t attackerId, bool isDamageOverTime)
{
    if (!IsServer())
        return;
    // The lambda refers to this method's parameters by reference, so it has to run before the
    // method returns.
    ServerSendMessage(connectionId, hitFromSomeoneNotifyMessageId, hitFromSomeoneNotifyDataChannel,
                      hitFromSomeoneNotifyDeliveryMethod, [&](Engine::BinaryWriter& writer) {
                          writer.PutFloat(position.x);
                          writer.PutFloat(position.y);
                          writer.PutFloat(position.z);
                          writer.PutPackedUInt(attackerId);
                          writer.PutBool(isDamageOverTime);
                      });
}

void BaseGameNetworkManager::SendKillNotify(std::uint32_t killerObjectId, const std::string& killerName,
                                            const std::string& killerId, std::uint32_t victimObjectId,
                                            const std::string& victimName, const std::string& victimId,
                                            std::int32_t weaponDataId, std::int32_t skillDataId,
                                            std::int32_t skillLevel, HitBoxPosition hitBoxPosition)
{
    if (!IsServer())
        return;
    ServerSendMessageToAll(killNotifyMessageId, killNotifyDataChannel, killNotifyDeliveryMethod,
                           [&](Engine::BinaryWriter& writer) {
                               // This order is the wire format that HandleKillNotify reads back:
                               // killer, victim, weapon, skill, level, hit box. A new field has to
                               // be added at the same place on both sides.
                               writer.PutPackedUInt(killerObjectId);
                               writer.PutString(killerName);
                               writer.PutString(killerId);
                               writer.PutPackedUInt(victimObjectId);
                               writer.PutString(victimName);
                               writer.PutString(victimId);
                               writer.PutPackedInt(weaponDataId);
                               writer.PutPackedInt(skillDataId);
                               writer.PutPackedInt(skillLevel);
                               // The hit box travels as one byte, so its enum values have to fit
                               // in 0 to 255.
                               writer.PutByte(static_cast<std::uint8_t>(hitBoxPosition));
                           });
}

}  // namespace Korvane
