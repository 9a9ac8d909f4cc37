#pragma once

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/character_quest.h"
#include "game/character/character_summon.h"
#include "game/character/player_value_records.h"
#include "game/character/record_list.h"
#include "game/character/small_records.h"

#include "engine/net/sync_field.h"
#include "engine/net/sync_list.h"

#include <cstddef>

namespace Korvane {

/// The character entity's synchronised lists. Additions and insertions carry the whole record; a set or dirty
/// operation of buffs, skill usages and summons carries only what the server's per-tick count-down changes (and a
/// summon's object id), read into the receiver's current entry: change anything else by removing and adding.
class SyncListCharacterBuff : public Engine::SyncList<CharacterBuff> {
public:
    using SyncList::SyncList;

protected:
    void SerializeValueForSetOrDirty(std::size_t index, Engine::BinaryWriter& writer,
                                     const CharacterBuff& value) const override;
    void DeserializeValueForSetOrDirty(std::size_t index, Engine::BinaryReader& reader) override;
};

class SyncListCharacterSkillUsage : public Engine::SyncList<CharacterSkillUsage> {
public:
    using SyncList::SyncList;

protected:
    void SerializeValueForSetOrDirty(std::size_t index, Engine::BinaryWriter& writer,
                                     const CharacterSkillUsage& value) const override;
    void DeserializeValueForSetOrDirty(std::size_t index, Engine::BinaryReader& reader) override;
};

class SyncListCharacterSummon : public Engine::SyncList<CharacterSummon> {
public:
    using SyncList::SyncList;

protected:
    void SerializeValueForSetOrDirty(std::size_t index, Engine::BinaryWriter& writer,
                                     const CharacterSummon& value) const override;
    void DeserializeValueForSetOrDirty(std::size_t index, Engine::BinaryReader& reader) override;
};

using SyncListCharacterAttribute = Engine::SyncList<CharacterAttribute>;
using SyncListCharacterCurrency = Engine::SyncList<CharacterCurrency>;
using SyncListCharacterDataBoolean = Engine::SyncList<CharacterDataBoolean>;
using SyncListCharacterDataFloat32 = Engine::SyncList<CharacterDataFloat32>;
using SyncListCharacterDataInt32 = Engine::SyncList<CharacterDataInt32>;
using SyncListCharacterHotkey = Engine::SyncList<CharacterHotkey>;
using SyncListCharacterItem = Engine::SyncList<CharacterItem>;
using SyncListCharacterQuest = Engine::SyncList<CharacterQuest>;
using SyncListCharacterSkill = Engine::SyncList<CharacterSkill>;
using SyncListEquipWeapons = Engine::SyncList<EquipWeapons>;

/// The character entity's synchronised fields, each with its own change test.
class SyncFieldCharacterAppearances : public Engine::SyncField<CharacterAppearances> {
public:
    using SyncField::SyncField;
    using SyncField::operator=;

protected:
    bool IsValueChanged(const CharacterAppearances& newValue) const override;
};

/// Only the soft currency counts as a change.
class SyncFieldCharacterCurrencies : public Engine::SyncField<CharacterCurrencies> {
public:
    using SyncField::SyncField;
    using SyncField::operator=;

protected:
    bool IsValueChanged(const CharacterCurrencies& newValue) const override;
};

class SyncFieldUserCurrencies : public Engine::SyncField<UserCurrencies> {
public:
    using SyncField::SyncField;
    using SyncField::operator=;

protected:
    bool IsValueChanged(const UserCurrencies& newValue) const override;
};

/// Every assignment is sent, even of an equal weapon set.
class SyncFieldEquipWeapons : public Engine::SyncField<EquipWeapons> {
public:
    using SyncField::SyncField;
    using SyncField::operator=;

protected:
    bool IsValueChanged(const EquipWeapons& newValue) const override;
};

/// A synchronised list seen through the character's list interface, so the entity hands out the same IRecordList
/// as the plain record: declare `SyncRecordList<CharacterBuff, SyncListCharacterBuff> buffs{*this};` in a network
/// behaviour. Writes go through the synchronised operations (Set, Add, ...), so nothing bypasses them.
template <class T, class List = Engine::SyncList<T>>
class SyncRecordList final : public List, public IRecordList<T> {
public:
    using List::List;
    using IRecordList<T>::AddRange;
    using IRecordList<T>::Contains;
    using IRecordList<T>::Empty;
    using IRecordList<T>::IndexOf;
    using IRecordList<T>::Remove;
    using IRecordList<T>::operator[];

    int Count() const override { return static_cast<int>(List::Count()); }
    T Get(int index) const override
    {
        this->CheckIndex(index, Count(), "Get");
        return List::At(static_cast<std::size_t>(index));
    }
    void Set(int index, const T& value) override
    {
        this->CheckIndex(index, Count(), "Set");
        List::Set(static_cast<std::size_t>(index), value);
    }
    void Add(const T& value) override { List::Add(value); }
    void Insert(int index, const T& value) override
    {
        this->CheckIndex(index, Count() + 1, "Insert");
        List::Insert(static_cast<std::size_t>(index), value);
    }
    void RemoveAt(int index) override
    {
        this->CheckIndex(index, Count(), "RemoveAt");
        List::RemoveAt(static_cast<std::size_t>(index));
    }
    void Clear() override { List::Clear(); }
    void Dirty(int index) override
    {
        this->CheckIndex(index, Count(), "Dirty");
        List::Dirty(static_cast<std::size_t>(index));
    }
};

}  // namespace Korvane
