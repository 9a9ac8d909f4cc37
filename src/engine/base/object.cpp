/*
 * Separates the end of an object's life from the freeing of its memory, through a record that
 * outlives both. Dispose clears the record's object pointer and marks it disposed; the memory goes
 * at once if nothing pins it, otherwise when the last Pin is destroyed. Dropping the last holder
 * of a live object also leads to Dispose.
 */
#include "engine/base/object.h"

#include <fmt/core.h>

#include <atomic>
#include <typeinfo>

namespace Engine {
namespace {

std::atomic<std::int64_t> nextInstanceId{1};

void FreeIfUnused(Detail::Anchor& anchor) noexcept
{
    if (!anchor.disposed || anchor.pins != 0)
        return;
    Object* object = anchor.memory;
    // Cleared before the delete, so that a Pin made and released by a destructor finds null here
    // and cannot free twice.
    anchor.memory = nullptr;
    delete object;
}

}  // namespace

namespace Detail {

void AddHolder(Anchor& anchor) noexcept
{
    ++anchor.holders;
}

void RemoveHolder(Anchor& anchor) noexcept
{
    if (--anchor.holders == 0 && anchor.object != nullptr)
        Dispose(*anchor.object);
}

}  // namespace Detail

Object::Object() : _anchor(std::make_shared<Detail::Anchor>())
{
    _anchor->object = this;
    _anchor->memory = this;
    _anchor->instanceId = nextInstanceId.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object()
{
    // Reached through Dispose, or directly for an object that lives inside another (a member or a test's local).
    _anchor->object = nullptr;
    _anchor->memory = nullptr;
    _anchor->disposed = true;
}

std::string Object::DebugName() const
{
    return fmt::format("{}#{}", typeid(*this).name(), InstanceId());
}

void Dispose(Object& object) noexcept
{
    // A copy, not a reference: freeing the object destroys its own _anchor while the record is
    // still in use here.
    const std::shared_ptr<Detail::Anchor> anchor = object.AnchorOf();
    if (anchor->disposed)
        return;
    anchor->object = nullptr;
    anchor->disposed = true;
    FreeIfUnused(*anchor);
}

Pin::Pin(const Object& object) noexcept : _anchor(object.AnchorOf())
{
    ++_anchor->pins;
}

Pin::Pin(Pin&& other) noexcept : _anchor(std::move(other._anchor)) {}

Pin& Pin::operator=(Pin&& other) noexcept
{
    // Takes the present pin, which is released on return, after the new one is in place.
    Pin old(std::move(*this));
    _anchor = std::move(other._anchor);
    return *this;
}

Pin::~Pin()
{
    if (!_anchor)
        return;
    --_anchor->pins;
    FreeIfUnused(*_anchor);
}

const char* DeadReference::what() const noexcept
{
    return "use of a destroyed or empty reference";
}

}  // namespace Engine
