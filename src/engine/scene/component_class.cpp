#include "engine/scene/component_class.h"

#include "engine/scene/component.h"
#include "engine/scene/scene_runtime.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Engine::Detail {
namespace component_class {

thread_local bool defaultReached = false;
std::atomic<std::uint64_t> contactKnowledge{0};

std::string ReadableName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    return name;
}

std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>>& Registry()
{
    static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> registry;
    return registry;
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
    auto& registry = component_class::Registry();
    const std::type_info& type = typeid(component);
    auto found = registry.find(type);
    if (found == registry.end()) {
        auto record = std::unique_ptr<ComponentClass>(
            new ComponentClass(component_class::ReadableName(type), ComponentCallbacks::ExecutionOrderOf(component)));
        found = registry.emplace(type, std::move(record)).first;
    }
    return *found->second;
}

void ComponentClass::SetContactOverrides(Contact contact, Overrides value) noexcept
{
    Overrides& known = _contactOverrides[static_cast<int>(contact)];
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

void* ComponentClass::Cast(Component& component, const CastTarget& target)
{
    for (const CachedCast& cached : _casts)
        if (cached.target == &target)
            return cached.offset == notConvertible ? nullptr : reinterpret_cast<char*>(&component) + cached.offset;
    void* cast = target.cast(component);
    const std::ptrdiff_t offset =
        cast == nullptr ? notConvertible : static_cast<char*>(cast) - reinterpret_cast<char*>(&component);
    _casts.push_back({&target, offset});
    return cast;
}

}  // namespace Engine::Detail
