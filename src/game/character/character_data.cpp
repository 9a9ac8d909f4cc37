/*
 * Keeps a character's plain record and reports each change that affects derived stats to the cache
 * manager. Seven lists are subscribed to one handler, and the setters defined here for single
 * values mark the cache directly, so both paths end in MarkToMakeCaches. Weapon sets are addressed
 * by an index that may lie beyond the list: reading then yields an empty set, and writing first
 * extends the list.
 */
#include "game/character/character_data.h"

#include "game/character/character_data_queries.h"
#include "game/entities/base_game_entity.h"
#include "game/rules/caches/character_data_cache_manager.h"

#include "engine/base/log.h"

namespace Korvane {

template <class T>
void CharacterData::Watch(NotifiableList<T>& list)
{
    // The callback holds a raw `this`. That works because the list is a member and goes with the
    // record; a copied or moved record would still notify the old one.
    list.Subscribe([this](NotifiableListAction action, int index) { List_ListChanged(action, index); });
}

CharacterData::CharacterData()
{
    Watch(_selectableWeaponSets);
    Watch(_attributes);
    Watch(_skills);
    Watch(_buffs);
    Watch(_equipItems);
    Watch(_nonEquipItems);
    Watch(_summons);
}

CharacterData::~CharacterData()
{
    // The lists are cleared before the cache is removed, because clearing a watched list can mark
    // the cache again; with the order reversed a mark could follow the removal.
    _selectableWeaponSets.Clear();
    _attributes.Clear();
    _skills.Clear();
    _skillUsages.Clear();
    _buffs.Clear();
    _equipItems.Clear();
    _nonEquipItems.Clear();
    _summons.Clear();
    CharacterDataCacheManager::RemoveCaches(*this);
}

void CharacterData::List_ListChanged(NotifiableListAction, int)
{
    MarkToMakeCaches();
}

void CharacterData::MarkToMakeCaches()
{
    CharacterDataCacheManager::MarkToMakeCaches(*this);
}

void CharacterData::SetDataId(int32_t value)
{
    _dataId = value;
    MarkToMakeCaches();
}

void CharacterData::SetEntityId(int32_t value)
{
    _entityId = value;
    MarkToMakeCaches();
}

void CharacterData::SetLevel(int32_t value)
{
    _level = value;
    MarkToMakeCaches();
}

void CharacterData::SetTitleDataId(int32_t value)
{
    _titleDataId = value;
    MarkToMakeCaches();
}

void CharacterData::SetFactionId(int32_t value)
{
    _factionId = value;
    MarkToMakeCaches();
}

void CharacterData::SetEquipWeaponSet(uint8_t value)
{
    // Not compared with the number of sets, so the index may be set before the weapon sets arrive.
    _equipWeaponSet = value;
    MarkToMakeCaches();
}

void CharacterData::SetSelectableWeaponSets(std::vector<Korvane::EquipWeapons> values)
{
    _selectableWeaponSets.Assign(std::move(values));
}

Korvane::EquipWeapons CharacterData::EquipWeapons() const
{
    // With two sets, indexes 0 and 1 are read from the list and index 2 falls through to the empty
    // set.
    if (_equipWeaponSet < _selectableWeaponSets.Count())
        return _selectableWeaponSets.Get(_equipWeaponSet);
    return {};
}

void CharacterData::SetEquipWeapons(const Korvane::EquipWeapons& value)
{
    // Set needs an existing position. With no sets and index 2, three empty sets are added and the
    // last is then replaced.
    CharacterDataExtensions::FillWeaponSetsIfNeeded(*this, _equipWeaponSet);
    _selectableWeaponSets.Set(_equipWeaponSet, value);
}

void CharacterDataExtensions::FillWeaponSetsIfNeeded(ICharacterData& data, std::uint8_t equipWeaponSet)
{
    // Only the server may add weapon sets to a networked character; a plain record is never an entity.
    if (auto* entity = dynamic_cast<BaseGameEntity*>(&data); entity && entity->IsSpawned() && !entity->IsServer()) {
        Engine::Log::Warning("CharacterDataExtensions", "[FillWeaponSetsIfNeeded] Client can't fill weapon sets");
        return;
    }
    IRecordList<Korvane::EquipWeapons>& weaponSets = data.SelectableWeaponSets();
    // Stops once the count is one more than the index. A list that is already long enough is left
    // alone and is not shortened.
    while (equipWeaponSet >= weaponSets.Count())
        weaponSets.Add({});
}

void CharacterData::SetAttributes(std::vector<CharacterAttribute> values)
{
    _attributes.Assign(std::move(values));
}

void CharacterData::SetSkills(std::vector<CharacterSkill> values)
{
    _skills.Assign(std::move(values));
}

void CharacterData::SetSkillUsages(std::vector<CharacterSkillUsage> values)
{
    // This list has no subscriber, so replacing cool-downs leaves computed stats valid.
    _skillUsages.Assign(std::move(values));
}

void CharacterData::SetBuffs(std::vector<CharacterBuff> values)
{
    _buffs.Assign(std::move(values));
}

void CharacterData::SetEquipItems(std::vector<CharacterItem> values)
{
    _equipItems.Assign(std::move(values));
}

void CharacterData::SetNonEquipItems(std::vector<CharacterItem> values)
{
    _nonEquipItems.Assign(std::move(values));
}

void CharacterData::SetSummons(std::vector<CharacterSummon> values)
{
    _summons.Assign(std::move(values));
}

}  // namespace Korvane
