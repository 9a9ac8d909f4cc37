#pragma once

#include "engine/base/ref.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace Korvane {

class BaseSkill;
class WeaponType;

/// Marks an entry of the process-wide animation cache.
class ICacheAnimations {
public:
    virtual ~ICacheAnimations() = default;
};

/// An animation set that belongs to a weapon type.
class IWeaponAnims {
public:
    virtual ~IWeaponAnims() = default;
    virtual Engine::Ref<WeaponType> Data() const = 0;
};

/// An animation set that belongs to a skill.
class ISkillAnims {
public:
    virtual ~ISkillAnims() = default;
    virtual Engine::Ref<BaseSkill> Data() const = 0;
};

/// A model template's weapon and skill animation sets by data id. Entries without data are skipped; a later entry
/// for the same data replaces an earlier one. Users include the data headers (the ids are read at construction).
template <class TWeaponAnims, class TSkillAnims>
class CacheAnimations : public ICacheAnimations {
public:
    tsl::ordered_map<int32_t, TWeaponAnims> CacheWeaponAnimations;
    tsl::ordered_map<int32_t, TSkillAnims> CacheSkillAnimations;

    CacheAnimations(std::span<const TWeaponAnims> weaponAnimations, std::span<const TSkillAnims> skillAnimations)
    {
        for (const TWeaponAnims& entry : weaponAnimations) {
            if (const auto data = entry.Data())
                CacheWeaponAnimations[data->DataId()] = entry;
        }
        for (const TSkillAnims& entry : skillAnimations) {
            if (const auto data = entry.Data())
                CacheSkillAnimations[data->DataId()] = entry;
        }
    }
};

/// One map for the whole process from a model's id (shared by the models of one entity template) to its cached
/// sets. The first model that asks for an id fixes its sets: later callers get them whatever arrays they pass.
/// Main thread only. Reset with the process-wide state.
namespace CacheAnimationsManager {

tsl::ordered_map<int32_t, std::shared_ptr<ICacheAnimations>>& CacheAnims();

template <class TW, class TS>
void SetCacheAnimations(int32_t id, std::span<const TW> weaponAnimations, std::span<const TS> skillAnimations)
{
    CacheAnims()[id] = std::make_shared<CacheAnimations<TW, TS>>(weaponAnimations, skillAnimations);
}

/// The entry under `id` when it is of these types, else null.
template <class TW, class TS>
std::shared_ptr<CacheAnimations<TW, TS>> GetCacheAnimations(int32_t id)
{
    const auto found = CacheAnims().find(id);
    if (found == CacheAnims().end())
        return nullptr;
    return std::dynamic_pointer_cast<CacheAnimations<TW, TS>>(found->second);
}

template <class TW, class TS>
std::shared_ptr<CacheAnimations<TW, TS>> SetAndGetCacheAnimations(int32_t id, std::span<const TW> weaponAnimations,
                                                                  std::span<const TS> skillAnimations)
{
    if (!CacheAnims().contains(id))
        SetCacheAnimations<TW, TS>(id, weaponAnimations, skillAnimations);
    return GetCacheAnimations<TW, TS>(id);
}

template <class TW, class TS>
bool SetAndTryGetCacheWeaponAnimations(int32_t id, std::span<const TW> weaponAnimations,
                                       std::span<const TS> skillAnimations, int32_t dataId, TW& anims)
{
    const auto cache = SetAndGetCacheAnimations<TW, TS>(id, weaponAnimations, skillAnimations);
    if (!cache)
        return false;
    const auto found = cache->CacheWeaponAnimations.find(dataId);
    if (found == cache->CacheWeaponAnimations.end())
        return false;
    anims = found->second;
    return true;
}

template <class TW, class TS>
bool SetAndTryGetCacheSkillAnimations(int32_t id, std::span<const TW> weaponAnimations,
                                      std::span<const TS> skillAnimations, int32_t dataId, TS& anims)
{
    const auto cache = SetAndGetCacheAnimations<TW, TS>(id, weaponAnimations, skillAnimations);
    if (!cache)
        return false;
    const auto found = cache->CacheSkillAnimations.find(dataId);
    if (found == cache->CacheSkillAnimations.end())
        return false;
    anims = found->second;
    return true;
}

}  // namespace CacheAnimationsManager

}  // namespace Korvane
