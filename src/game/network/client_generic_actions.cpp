/*
 * Passes client events on to whichever listeners have subscribed. Each event is a static object
 * behind an accessor function, and the functions below invoke it with their arguments. One macro
 * list produces both the accessors and the clean-up, so an event added to the list is also emptied
 * at process reset. Besides notifying, setting the user handle also hands it to GameInstance.
 */
#include "game/network/client_generic_actions.h"

#include "engine/base/process_reset.h"
#include "game/character/social_messages.h"
#include "game/character/unlockable_content.h"
#include "game/instance/game_instance.h"

namespace Korvane::ClientGenericActions {

// Each event lives for the process; Clean empties them all and runs at every process reset.
#define DRAVEL_GENERIC_EVENTS(X)                                                                           \
    X(onClientConnected, (Engine::Event<>))                                                                \
    X(onClientDisconnected, (Engine::Event<Engine::DisconnectReason, int, UITextKeys>))                    \
    X(onClientStopped, (Engine::Event<>))                                                                  \
    X(onClientWarp, (Engine::Event<>))                                                                     \
    X(onClientReceiveChatMessage, (Engine::Event<const ChatMessage&>))                                     \
    X(onClientReceiveGameMessage, (Engine::Event<UITextKeys>))                                             \
    X(onClientReceiveFormattedGameMessage, (Engine::Event<UIFormatKeys, const std::vector<std::string>&>)) \
    X(onNotifyRewardExp, (Engine::Event<RewardGivenType, std::int32_t>))                                   \
    X(onNotifyRewardSoftCurrency, (Engine::Event<RewardGivenType, std::int64_t>))                          \
    X(onNotifyRewardItem, (Engine::Event<RewardGivenType, std::int32_t, std::int32_t>))                    \
    X(onNotifyRewardCurrency, (Engine::Event<RewardGivenType, std::int32_t, std::int32_t>))                \
    X(onNotifyBattlePointsChanged, (Engine::Event<std::int32_t>))                                          \
    X(onClientReadyResponse, (Engine::Event<Engine::ResponseCode>))                                        \
    X(onSetUserHandle, (Engine::Event<const UserHandleData&>))

// The event types in the list are wrapped in parentheses because their commas would otherwise
// split them into several macro arguments, as in Event<RewardGivenType, std::int32_t>. Placed
// before such a type, this macro takes the parentheses off again.
#define DRAVEL_STRIP_PARENS(...) __VA_ARGS__
// The event is built on the first call, so code that runs during static initialisation in other
// source files can already subscribe.
#define DRAVEL_DEFINE_EVENT(Name, Type)     \
    DRAVEL_STRIP_PARENS Type& Name()        \
    {                                       \
        static DRAVEL_STRIP_PARENS Type ev; \
        return ev;                          \
    }
DRAVEL_GENERIC_EVENTS(DRAVEL_DEFINE_EVENT)
#undef DRAVEL_DEFINE_EVENT

void ClientConnected()
{
    onClientConnected().Invoke();
}

void ClientDisconnected(Engine::DisconnectReason reason, int socketError, UITextKeys message)
{
    onClientDisconnected().Invoke(reason, socketError, message);
}

void ClientStopped()
{
    onClientStopped().Invoke();
}

void ClientWarp()
{
    onClientWarp().Invoke();
}

void ClientReceiveChatMessage(const ChatMessage& message)
{
    onClientReceiveChatMessage().Invoke(message);
}

// The zero key means there is no message, so listeners are not called for it.
void ClientReceiveGameMessage(UITextKeys message)
{
    if (message == UITextKeys{})
        return;
    onClientReceiveGameMessage().Invoke(message);
}

// Raises a different event from the plain overload, so a listener that wants both kinds must
// subscribe to both. Nothing is filtered here.
void ClientReceiveGameMessage(UIFormatKeys format, const std::vector<std::string>& args)
{
    onClientReceiveFormattedGameMessage().Invoke(format, args);
}

// Amounts in this and the following reward functions are passed on unchanged, zero and negative
// ones included.
void NotifyRewardExp(RewardGivenType givenType, std::int32_t amount)
{
    onNotifyRewardExp().Invoke(givenType, amount);
}

void NotifyRewardSoftCurrency(RewardGivenType givenType, std::int64_t amount)
{
    onNotifyRewardSoftCurrency().Invoke(givenType, amount);
}

void NotifyRewardItem(RewardGivenType givenType, std::int32_t dataId, std::int32_t amount)
{
    onNotifyRewardItem().Invoke(givenType, dataId, amount);
}

void NotifyRewardCurrency(RewardGivenType givenType, std::int32_t dataId, std::int32_t amount)
{
    onNotifyRewardCurrency().Invoke(givenType, dataId, amount);
}

void NotifyBattlePointsChanged(std::int32_t amount)
{
    onNotifyBattlePointsChanged().Invoke(amount);
}

void OnClientReadyResponse(Engine::ResponseCode responseCode)
{
    onClientReadyResponse().Invoke(responseCode);
}

void SetUserHandle(const UserHandleData& userHandle)
{
    // GameInstance is told after the listeners, so a listener should use the handle it is given
    // and not ask GameInstance for it.
    onSetUserHandle().Invoke(userHandle);
    GameInstance::SetUserHandle(userHandle);
}

// Removes the listeners but keeps the event objects, so references from the accessors stay valid.
// Whoever still wants events after a reset must subscribe again.
void Clean()
{
#define DRAVEL_CLEAN_EVENT(Name, Type) Name().RemoveAllListeners();
    DRAVEL_GENERIC_EVENTS(DRAVEL_CLEAN_EVENT)
#undef DRAVEL_CLEAN_EVENT
}

namespace client_generic_actions_cpp {
const Engine::ProcessReset::Registration reset{"Korvane.ClientGenericActions", &Clean};
}  // namespace client_generic_actions_cpp

}  // namespace Korvane::ClientGenericActions
