/*
 * Ties a networked player object to the voice chat: once its client side is set up it makes a
 * single player func and forwards enable, disable and destroy to it. Before that those events do
 * nothing and the player id reads as empty.
 */
#include "services/voice/game_comms_player.h"

#include "engine/base/describe.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "services/voice/voice_chat.h"

DESCRIBE(Korvane::GameCommsPlayer, Engine::NetworkBehaviour);

namespace Korvane {

glm::vec3 GameCommsPlayer::Position() const
{
    return GetTransform().Position();
}

glm::quat GameCommsPlayer::Rotation() const
{
    return GetTransform().Rotation();
}

const std::string& GameCommsPlayer::PlayerId() const
{
    static const std::string none;
    return _func ? _func->playerId : none;
}

void GameCommsPlayer::OnSetup()
{
    // A repeated setup keeps the func already made, and with it the player id and tracking state
    // it holds.
    if (!IsClient() || _func)
        return;
    const Engine::Ref<GameCommsNetwork> network = Engine::FindObjectOfType<GameCommsNetwork>();
    if (!network)
        return;
    const Engine::Ref<VoiceChat> chat = VoiceChat::Instance();
    _func = std::make_unique<GameCommsPlayerFunc>(chat ? chat.Get() : nullptr, *network, *this);
}

void GameCommsPlayer::OnEnable()
{
    if (_func)
        _func->OnEnable();
}

void GameCommsPlayer::OnDisable()
{
    if (_func)
        _func->OnDisable();
}

void GameCommsPlayer::OnDestroy()
{
    if (_func)
        _func->OnDestroy();
}

}  // namespace Korvane
