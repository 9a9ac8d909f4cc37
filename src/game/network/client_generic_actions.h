#pragma once

#include "engine/base/event.h"
#include "engine/net/net_messages.h"
#include "engine/net/net_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

struct ChatMessage;
struct UserHandleData;
enum class UITextKeys : std::uint16_t;
enum class UIFormatKeys : std::uint16_t;
enum class RewardGivenType : std::uint8_t;

/// What concerns the whole client: connection state, chat, game messages, rewards, battle points, the client-ready
/// answer and the user handle. Static events only; the network manager and the message handlers raise them, screens
/// listen. Events live for the process; listeners remove themselves. Main thread.
namespace ClientGenericActions {

Engine::Event<>& onClientConnected();
Engine::Event<Engine::DisconnectReason, int, UITextKeys>& onClientDisconnected();
Engine::Event<>& onClientStopped();
Engine::Event<>& onClientWarp();
Engine::Event<const ChatMessage&>& onClientReceiveChatMessage();
Engine::Event<UITextKeys>& onClientReceiveGameMessage();
Engine::Event<UIFormatKeys, const std::vector<std::string>&>& onClientReceiveFormattedGameMessage();
Engine::Event<RewardGivenType, std::int32_t>& onNotifyRewardExp();
Engine::Event<RewardGivenType, std::int64_t>& onNotifyRewardSoftCurrency();
Engine::Event<RewardGivenType, std::int32_t, std::int32_t>& onNotifyRewardItem();
Engine::Event<RewardGivenType, std::int32_t, std::int32_t>& onNotifyRewardCurrency();
Engine::Event<std::int32_t>& onNotifyBattlePointsChanged();
Engine::Event<Engine::ResponseCode>& onClientReadyResponse();
Engine::Event<const UserHandleData&>& onSetUserHandle();

void ClientConnected();
/// `message` is the key the server put into the disconnect data, NONE when there was none.
void ClientDisconnected(Engine::DisconnectReason reason, int socketError, UITextKeys message);
void ClientStopped();
void ClientWarp();
void ClientReceiveChatMessage(const ChatMessage& message);
/// NONE raises nothing; any other key, an error or not, reaches the listeners.
void ClientReceiveGameMessage(UITextKeys message);
/// No key is filtered here, UI_CUSTOM included.
void ClientReceiveGameMessage(UIFormatKeys format, const std::vector<std::string>& args);
void NotifyRewardExp(RewardGivenType givenType, std::int32_t amount);
void NotifyRewardSoftCurrency(RewardGivenType givenType, std::int64_t amount);
void NotifyRewardItem(RewardGivenType givenType, std::int32_t dataId, std::int32_t amount);
void NotifyRewardCurrency(RewardGivenType givenType, std::int32_t dataId, std::int32_t amount);
/// `amount` is the new battle points minus the old.
void NotifyBattlePointsChanged(std::int32_t amount);
void OnClientReadyResponse(Engine::ResponseCode responseCode);
/// Listeners run before the game instance holds the new handle, so they still read the previous one there.
void SetUserHandle(const UserHandleData& userHandle);
/// Empties every event of this set.
void Clean();

}  // namespace ClientGenericActions

}  // namespace Korvane
