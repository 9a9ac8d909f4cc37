#pragma once

#include "engine/base/ref.h"
#include "engine/net/net_types.h"
#include "game/network/server_handlers.h"

#include <string>

namespace Korvane {

class IPlayerCharacterData;

/// Typed lookups on the online registry for server code that needs the character as an entity of a given kind. Each
/// answers true only when a character was found, is a T and still lives; otherwise the result is empty.
namespace ServerUserHandlersExtensions {

template <class T>
bool TryGetPlayerCharacter(const IServerUserHandlers& handlers, Engine::ConnectionId connectionId,
                           Engine::Ref<T>& playerCharacter)
{
    Engine::Ref<IPlayerCharacterData> found;
    playerCharacter = handlers.TryGetPlayerCharacter(connectionId, found) ? found.As<T>() : Engine::Ref<T>();
    return static_cast<bool>(playerCharacter);
}

/// An empty id answers false without a lookup.
template <class T>
bool TryGetPlayerCharacterById(const IServerUserHandlers& handlers, const std::string& id,
                               Engine::Ref<T>& playerCharacter)
{
    playerCharacter = {};
    Engine::Ref<IPlayerCharacterData> found;
    if (id.empty() || !handlers.TryGetPlayerCharacterById(id, found))
        return false;
    playerCharacter = found.As<T>();
    return static_cast<bool>(playerCharacter);
}

/// An empty name answers false without a lookup. Names need not be unique: this finds the first one registered.
template <class T>
bool TryGetPlayerCharacterByName(const IServerUserHandlers& handlers, const std::string& name,
                                 Engine::Ref<T>& playerCharacter)
{
    playerCharacter = {};
    Engine::Ref<IPlayerCharacterData> found;
    if (name.empty() || !handlers.TryGetPlayerCharacterByName(name, found))
        return false;
    playerCharacter = found.As<T>();
    return static_cast<bool>(playerCharacter);
}

/// The connection of the online character of that name, found through its character id; -1 and false when none.
bool TryGetConnectionIdByName(const IServerUserHandlers& handlers, const std::string& name,
                              Engine::ConnectionId& connectionId);

}  // namespace ServerUserHandlersExtensions

}  // namespace Korvane
