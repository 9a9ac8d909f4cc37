/*
 * Keeps one record per concrete component class, so that repeated questions about a class need
 * neither a dynamic_cast nor a name hash. ComponentClass::Of leads from an instance to its record
 * through ever slower steps: the pointer held by the component, a small per-thread table, then the
 * registry, which makes the record if there is none. LearnCast fills the offsets that Cast reads
 * in the header. Knowledge about contact callbacks may arrive before or after the record exists,
 * so it is kept by type as well and applied in either order.
 */
#include "engine/scene/component_class.h"

#include "engine/scene/component.h"
#include "engine/scene/scene_runtime.h"

#include <cxxabi.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Engine::Detail {
namespace component_class {

thread_local bool defaultReached = false;
// Grows by one each time SetContactOverrides turns a contact to No, so comparing two readings
// shows whether anything was learnt in between.
std::atomic<std::uint64_t> contactKnowledge{0};
// The last slot number handed out. Numbering starts at 1 because 0 marks a target not yet
// numbered; entry 0 of a class's table therefore stays unknownCast and sends Cast on to LearnCast.
std::uint32_t castSlots = 0;

std::string ReadableName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    // __cxa_demangle allocates its result with malloc, so it must be released with free, which
    // accepts the null of a failed call too. The name was copied into the string before this.
    std::free(demangled);
    return name;
}

std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>>& Registry()
{
    static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> registry;
    return registry;
}

/// What NoteInheritedContacts was told of classes that have no record yet.
std::unordered_map<std::type_index, std::uint32_t>& Inherited()
{
    static std::unordered_map<std::type_index, std::uint32_t> inherited;
    return inherited;
}

}  // namespace component_class

void MarkDefaultCallbackReached() noexcept
{
    component_class::defaultReached = true;
}

bool TakeDefaultCallbackReached() noexcept
{
    return std::exchange(component_class::defaultReached, false);
}

ComponentClass::ComponentClass(std::string name, std::int32_t executionOrder)
    : _name(std::move(name)), _executionOrder(executionOrder)
{}

ComponentClass& ComponentClass::Of(const Component& component)
{
    if (component._class != nullptr)
        return *component._class;
    const std::type_info& type = typeid(component);
    // Finding a class in the registry hashes its type's whole name; the classes met lately are kept by their type's
    // record, whose class never changes (records are never freed).
    struct Recent {
        const std::type_info* type = nullptr;
        ComponentClass* record = nullptr;
    };
    thread_local std::array<Recent, 64> recent{};
    // The low four address bits are dropped before taking the remainder: records at 0x1000 and
    // 0x1010 give entries 0 and 1, while 0x1400 gives 320 % 64 = 0 and shares the first one. A
    // clash just replaces the entry, since the full pointer is compared before use.
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % recent.size()];
    if (slot.type == &type)
        return *slot.record;
    auto& registry = component_class::Registry();
    auto found = registry.find(type);
    if (found == registry.end()) {
        auto record = std::unique_ptr<ComponentClass>(
            new ComponentClass(component_class::ReadableName(type), ComponentCallbacks::ExecutionOrderOf(component)));
        // Applies what was noted before this record existed. Bits 0b1001, for example, set
        // contacts 0 and 3 (TriggerEnter and CollisionEnter) to No. The fields are written
        // directly, so ContactKnowledge does not change here.
        if (auto inherited = component_class::Inherited().find(type); inherited != component_class::Inherited().end())
            for (int contact = 0; contact < static_cast<int>(Contact::Count); ++contact)
                if ((inherited->second >> contact) & 1u)
                    record->_contactOverrides[contact] = Overrides::No;
        found = registry.emplace(type, std::move(record)).first;
    }
    // The raw pointer stays good when the map rehashes, because the map holds a unique_ptr and the
    // record itself does not move.
    slot = {&type, found->second.get()};
    return *found->second;
}

void ComponentClass::NoteInheritedContacts(const std::type_info& type, std::uint32_t inherited)
{
    // Bits accumulate over several calls and are stored even when the record exists already.
    component_class::Inherited()[type] |= inherited;
    auto& registry = component_class::Registry();
    if (auto found = registry.find(type); found != registry.end())
        for (int contact = 0; contact < static_cast<int>(Contact::Count); ++contact)
            if ((inherited >> contact) & 1u)
                found->second->SetContactOverrides(static_cast<Contact>(contact), Overrides::No);
}

void ComponentClass::SetContactOverrides(Contact contact, Overrides value) noexcept
{
    Overrides& known = _contactOverrides[static_cast<int>(contact)];
    // Repeating a known value must not count as news.
    if (known == value)
        return;
    known = value;
    if (value == Overrides::No)
        component_class::contactKnowledge.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t ComponentClass::ContactKnowledge() noexcept
{
    return component_class::contactKnowledge.load(std::memory_order_relaxed);
}

void* ComponentClass::LearnCast(Component& component, const CastTarget& target)
{
    if (target.slot == 0)
        target.slot = ++component_class::castSlots;
    void* cast = target.cast(component);
    std::int32_t cached = notConvertible;
    if (cast != nullptr) {
        // Measured from the Component part, so it is negative when the target lies before it in
        // the object. The two lowest int32 values are reserved as markers, hence the lower bound
        // in the test below.
        const std::ptrdiff_t offset = static_cast<char*>(cast) - reinterpret_cast<char*>(&component);
        // An offset beyond the table's range (an object of gigabytes) is simply not cached.
        if (offset <= notConvertible || offset > INT32_MAX)
            return cast;
        cached = static_cast<std::int32_t>(offset);
    }
    // Grows just far enough: asking an empty table for slot 5 makes six entries, with 0 to 4 still
    // unknown. A failed cast is stored as well, as notConvertible, so it is not tried again for
    // this class.
    if (_casts.size() <= target.slot)
        _casts.resize(target.slot + 1, unknownCast);
    _casts[target.slot] = cached;
    return cast;
}

}  // namespace Engine::Detail
