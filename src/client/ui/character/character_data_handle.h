#pragma once

#include "engine/base/ref.h"

#include <concepts>
#include <memory>

namespace Korvane {

class ICharacterData;

/// The character a view refers to: either a shared record (kept alive by the handle) or a scene entity (not kept:
/// once it is destroyed the handle reads as none). Empty when made from nothing.
class CharacterDataHandle {
public:
    CharacterDataHandle() = default;
    CharacterDataHandle(std::nullptr_t) {}
    template <class U>
        requires std::convertible_to<U*, ICharacterData*>
    CharacterDataHandle(std::shared_ptr<U> record) : _record(std::move(record))
    {}
    template <class U>
        requires std::convertible_to<U*, ICharacterData*>
    CharacterDataHandle(const Engine::Ref<U>& entity) : _entity(entity)
    {}

    /// The character for immediate use, or none (also for a destroyed entity). Does not keep an entity alive.
    std::shared_ptr<ICharacterData> Get() const;
    /// True when something was given, even an entity destroyed since.
    bool IsSet() const { return _record != nullptr || !_entity.IsEmpty(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::shared_ptr<ICharacterData> _record;
    Engine::Ref<ICharacterData> _entity;
};

}  // namespace Korvane
