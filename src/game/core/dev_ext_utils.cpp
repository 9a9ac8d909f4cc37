/*
 * Keeps one registry of extension hooks and fires them by name. Registration fills a Hook and
 * appends it under a new id; a firing asks for the list that matches its class or helper set and
 * name, then calls each entry in registration order. Lists are built on the first firing and
 * cached, so a change to the hooks has to clear the cache. Exceptions raised inside a firing are
 * caught and logged here, and do not reach the owner that fired it.
 */
#include "game/core/dev_ext_utils.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Korvane::DevExtUtils {

namespace dev_ext_utils {

// One registration. Instance hooks are matched through owner, access and cast, static ones through
// staticOwner alone. It is shared as const once added, so lists and running firings can hold the
// same one.
struct Hook {
    HookId id = 0;
    bool isStatic = false;
    std::type_index owner = typeid(void);
    std::string staticOwner;
    std::string name;
    DevExtAccess access = DevExtAccess::Inherited;
    Detail::Cast cast = nullptr;
    Detail::Call call;
};

// Instance lookups leave the owner text empty and static ones use typeid(void) as the type, so
// both kinds share one map without meeting.
struct CacheKey {
    std::type_index type;
    std::string owner;
    std::string name;
    bool operator<(const CacheKey& other) const
    {
        if (type != other.type)
            return type < other.type;
        if (owner != other.owner)
            return owner < other.owner;
        return name < other.name;
    }
};

// Hooks are kept by shared pointer: a firing holds its list, so a hook that registers or removes hooks while it
// runs does not pull the list out from under the walk.
using HookList = std::vector<std::shared_ptr<const Hook>>;

struct Registry {
    std::vector<std::shared_ptr<const Hook>> hooks;
    std::map<CacheKey, std::shared_ptr<const HookList>> cache;
    // Ids start at 1, so the 0 of a Hook not yet added matches no registered one.
    HookId nextId = 1;
};

// A local static is built on first call. Hooks register from static initialisers of other sources,
// which may run before those of this one.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

void ResetCache()
{
    TheRegistry().cache.clear();
}

// Registrations come from static initialisers and stay; only the looked-up lists go with a reset.
const Engine::ProcessReset::Registration reset{"Korvane.DevExtUtils", &ResetCache};

// The exact class joins whatever the access. Otherwise the hook must be Inherited and its cast
// must accept the object: a hook of MonsterEntity joins an object of a class derived from it, but
// not when registered Private. Plain values have no object to cast, so they match by exact type.
bool Joins(const Hook& hook, const Detail::Target& target)
{
    if (hook.owner == target.type)
        return true;
    if (hook.access == DevExtAccess::Private || hook.cast == nullptr || target.object == nullptr)
        return false;
    return hook.cast(target.object) != nullptr;
}

// The key must determine what joins answers, because a cached list is returned without asking
// again. An empty result is cached too, which keeps firing a name without hooks cheap.
std::shared_ptr<const HookList> Lookup(CacheKey key, const std::function<bool(const Hook&)>& joins)
{
    Registry& registry = TheRegistry();
    if (auto found = registry.cache.find(key); found != registry.cache.end())
        return found->second;
    auto list = std::make_shared<HookList>();
    for (const std::shared_ptr<const Hook>& hook : registry.hooks)
        if (hook->name == key.name && joins(*hook))
            list->push_back(hook);
    std::shared_ptr<const HookList> stored = std::move(list);
    registry.cache.emplace(std::move(key), stored);
    return stored;
}

// The callers behind a hook turn this void pointer straight back into the hook's own class, so it
// must be the address of that class's part of the object. With several bases that can differ from
// the start of the whole object, hence the cast.
void* SelfFor(const Hook& hook, const Detail::Target& target)
{
    if (hook.cast != nullptr && target.object != nullptr)
        return hook.cast(target.object);
    return target.address;
}

std::string Where(std::string_view name)
{
    return fmt::format("extension hook \"{}\"", name);
}

HookId Add(Hook hook)
{
    Registry& registry = TheRegistry();
    hook.id = registry.nextId++;
    const HookId id = hook.id;
    registry.hooks.push_back(std::make_shared<const Hook>(std::move(hook)));
    // A cached list may lack the new hook, so all are dropped and rebuilt when next fired. A
    // firing under way keeps its old list and does not see the addition.
    registry.cache.clear();
    return id;
}

}  // namespace dev_ext_utils

namespace Detail {

HookId AddInstance(std::type_index owner, std::string name, DevExtAccess access, Cast cast, Call call)
{
    dev_ext_utils::Hook hook;
    hook.owner = owner;
    hook.name = std::move(name);
    hook.access = access;
    hook.cast = cast;
    hook.call = std::move(call);
    return dev_ext_utils::Add(std::move(hook));
}

HookId AddStatic(std::string owner, std::string name, Call call)
{
    dev_ext_utils::Hook hook;
    hook.isStatic = true;
    hook.staticOwner = std::move(owner);
    hook.name = std::move(name);
    hook.call = std::move(call);
    return dev_ext_utils::Add(std::move(hook));
}

void ThrowArgumentError(std::string_view what, std::size_t index)
{
    throw DevExtArgumentError(fmt::format("the hook does not take {} at argument {}", what, index));
}

// The lookup and the walk share one try block, so a throwing hook also skips the hooks after it.
void Invoke(const Target& target, std::string_view name, std::span<std::any> arguments)
{
    try {
        const auto list = dev_ext_utils::Lookup(
            {target.type, {}, std::string(name)},
            [&](const dev_ext_utils::Hook& hook) { return !hook.isStatic && dev_ext_utils::Joins(hook, target); });
        for (const auto& hook : *list) {
            // An earlier hook may have destroyed the object; the remaining hooks are then skipped
            // without a log entry.
            if (target.object != nullptr && !target.object->IsAlive())
                return;
            hook->call(dev_ext_utils::SelfFor(*hook, target), arguments);
        }
    } catch (...) {
        Engine::Log::Exception(target.object, dev_ext_utils::Where(name));
    }
}

void InvokeStatic(std::string_view owner, std::string_view name, std::span<std::any> arguments)
{
    try {
        const auto list = dev_ext_utils::Lookup(
            {typeid(void), std::string(owner), std::string(name)},
            [&](const dev_ext_utils::Hook& hook) { return hook.isStatic && hook.staticOwner == owner; });
        for (const auto& hook : *list)
            hook->call(nullptr, arguments);
    } catch (...) {
        Engine::Log::Exception(nullptr, dev_ext_utils::Where(name));
    }
}

std::any InvokeLoop(const Target& target, std::any self, std::string_view name, std::span<std::any> arguments,
                    void (*next)(std::any& current, Target& target))
{
    Target current = target;
    try {
        const auto list = dev_ext_utils::Lookup(
            {target.type, {}, std::string(name)},
            [&](const dev_ext_utils::Hook& hook) { return !hook.isStatic && dev_ext_utils::Joins(hook, target); });
        for (const auto& hook : *list) {
            void* address = dev_ext_utils::SelfFor(*hook, current);
            // The list was chosen for the class of the first object, while a hook may return an
            // object of another class. The cast then gives null and the chain ends here.
            if (address == nullptr)
                throw DevExtArgumentError("the chained object is not of the hook's class");
            std::any result = hook->call(address, arguments);
            // The result is tested on a copy of the target first. If next throws, self still holds
            // the last good object and is what the caller gets back.
            Target following = current;
            next(result, following);  // throws when the hook gave no next object
            self = std::move(result);
            // Moving a boxed value can change its address, so the target is pointed again, now at
            // the value inside self.
            next(self, current);
        }
    } catch (...) {
        Engine::Log::Exception(target.object != nullptr && target.object->IsAlive() ? target.object : nullptr,
                               dev_ext_utils::Where(name));
    }
    return self;
}

}  // namespace Detail

void RemoveHook(HookId id)
{
    auto& registry = dev_ext_utils::TheRegistry();
    // A firing already walking a list that holds this hook will still call it, since that list
    // shares ownership.
    std::erase_if(registry.hooks, [id](const auto& hook) { return hook->id == id; });
    registry.cache.clear();
}

}  // namespace Korvane::DevExtUtils
