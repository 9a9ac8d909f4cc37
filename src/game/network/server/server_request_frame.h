#pragma once

#include "engine/base/ref.h"
#include "engine/net/net_messages.h"
#include "game/instance/ui_text_keys.h"

#include <functional>
#include <optional>

namespace Korvane {

class IPlayerCharacterData;
class BasePlayerCharacterEntity;

/// The frame every server request handler keeps: find the connection's character (none: an error with
/// UI_ERROR_NOT_LOGGED_IN), ask the entity's gate (a plain record passes every gate), run the operation, and answer
/// exactly once at once: a success or an error whose `message` is the operation's key, or `successKey` when set.
namespace ServerRequestFrame {

using Gate = bool (BasePlayerCharacterEntity::*)() const;
using Operation = std::function<bool(IPlayerCharacterData& character, UITextKeys& gameMessage)>;

/// The connection's online character, or empty.
Engine::Ref<IPlayerCharacterData> FindCharacter(Engine::ConnectionId connectionId);
/// True when the character is no player character entity or the entity's gate allows.
bool PassesGate(const Engine::Ref<IPlayerCharacterData>& character, Gate gate);

template <class Response>
void Answer(const Engine::RequestResponder<Response>& result, bool success, UITextKeys message)
{
    Response response;
    response.message = message;
    result(success ? Engine::ResponseCode::Success : Engine::ResponseCode::Error, response);
}

template <class Response>
void Serve(const Engine::RequestHandlerData& requestHandler, const Engine::RequestResponder<Response>& result,
           Gate gate, UITextKeys gateKey, const Operation& operation, std::optional<UITextKeys> successKey)
{
    Engine::Ref<IPlayerCharacterData> character = FindCharacter(requestHandler.connectionId);
    if (!character) {
        Answer(result, false, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
        return;
    }
    if (gate && !PassesGate(character, gate)) {
        Answer(result, false, gateKey);
        return;
    }
    UITextKeys gameMessage = UITextKeys::NONE;
    if (!operation(*character, gameMessage)) {
        Answer(result, false, gameMessage);
        return;
    }
    Answer(result, true, successKey.value_or(gameMessage));
}

}  // namespace ServerRequestFrame

}  // namespace Korvane
