#pragma once

#include "client/ui/character/character_data_handle.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"

namespace Korvane {

class BaseCharacter;
class BaseCharacterModel;
class UICharacter;
class UICharacterClass;

/// The events that the character views and their selection managers raise, each with one argument.
class CharacterClassEvent : public Engine::AuthoredEvent<Engine::Ref<BaseCharacter>> {};
class UICharacterClassEvent : public Engine::AuthoredEvent<Engine::Ref<UICharacterClass>> {};
class CharacterDataEvent : public Engine::AuthoredEvent<CharacterDataHandle> {};
class UICharacterEvent : public Engine::AuthoredEvent<Engine::Ref<UICharacter>> {};
class CharacterModelEvent : public Engine::AuthoredEvent<Engine::Ref<BaseCharacterModel>> {};

}  // namespace Korvane
