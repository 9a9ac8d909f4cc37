/*
 * Notes the slots of watched transforms whose objects changed, each once between two clears, with
 * a flag per slot against repeats.
 */
#include "engine/scene/scene_changes.h"

#include "engine/scene/transform.h"

namespace Engine::Detail {

void MovedList::NoteObjectChange(const Transform& transform)
{
    MovedList* list = transform._movedList;
    if (list == nullptr)
        return;
    const std::uint32_t slot = transform._movedSlot;
    if (list->_objectChangeNoted.size() <= slot)
        list->_objectChangeNoted.resize(static_cast<std::size_t>(slot) + 1, false);
    if (list->_objectChangeNoted[slot])
        return;
    list->_objectChangeNoted[slot] = true;
    list->_objectChanges.push_back(slot);
}

void MovedList::ClearObjectChanges() noexcept
{
    // Resets only the noted slots, so the cost follows the changes; the list must still be full
    // here.
    for (std::uint32_t slot : _objectChanges)
        _objectChangeNoted[slot] = false;
    _objectChanges.clear();
}

}  // namespace Engine::Detail
