#pragma once

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/character_summon.h"
#include "game/character/notifiable_list.h"
#include "game/character/player_value_records.h"
#include "game/character/record_list.h"
#include "game/character/small_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

/// What every character offers, the plain record and the networked entity alike. Lists hand out copies and take
/// writes by index (IRecordList); a list setter replaces the content with one Clear and one Add per entry, and takes
/// its argument by value, so passing a copy of the record's own list is safe.
class ICharacterData {
public:
    virtual ~ICharacterData() = default;

    virtual const std::string& Id() const = 0;
    virtual void SetId(std::string value) = 0;
    virtual int32_t DataId() const = 0;
    virtual void SetDataId(int32_t value) = 0;
    virtual int32_t EntityId() const = 0;
    virtual void SetEntityId(int32_t value) = 0;
    virtual const std::string& CharacterName() const = 0;
    virtual void SetCharacterName(std::string value) = 0;
    virtual const std::string& Title() const = 0;
    virtual void SetTitle(std::string value) = 0;
    virtual int32_t Level() const = 0;
    virtual void SetLevel(int32_t value) = 0;
    virtual int32_t Exp() const = 0;
    virtual void SetExp(int32_t value) = 0;
    virtual int32_t CurrentHp() const = 0;
    virtual void SetCurrentHp(int32_t value) = 0;
    virtual int32_t CurrentMp() const = 0;
    virtual void SetCurrentMp(int32_t value) = 0;
    virtual int32_t CurrentStamina() const = 0;
    virtual void SetCurrentStamina(int32_t value) = 0;
    virtual int32_t CurrentFood() const = 0;
    virtual void SetCurrentFood(int32_t value) = 0;
    virtual int32_t CurrentWater() const = 0;
    virtual void SetCurrentWater(int32_t value) = 0;
    virtual int32_t IconDataId() const = 0;
    virtual void SetIconDataId(int32_t value) = 0;
    virtual int32_t FrameDataId() const = 0;
    virtual void SetFrameDataId(int32_t value) = 0;
    virtual int32_t TitleDataId() const = 0;
    virtual void SetTitleDataId(int32_t value) = 0;
    virtual int32_t FactionId() const = 0;
    virtual void SetFactionId(int32_t value) = 0;
    virtual uint8_t EquipWeaponSet() const = 0;
    virtual void SetEquipWeaponSet(uint8_t value) = 0;

    virtual IRecordList<Korvane::EquipWeapons>& SelectableWeaponSets() = 0;
    virtual const IRecordList<Korvane::EquipWeapons>& SelectableWeaponSets() const = 0;
    virtual void SetSelectableWeaponSets(std::vector<Korvane::EquipWeapons> values) = 0;
    /// The set at EquipWeaponSet, or a set with both hands empty when there is none.
    virtual Korvane::EquipWeapons EquipWeapons() const = 0;
    /// Fills weapon sets up to EquipWeaponSet, then replaces that one.
    virtual void SetEquipWeapons(const Korvane::EquipWeapons& value) = 0;
    virtual IRecordList<CharacterAttribute>& Attributes() = 0;
    virtual const IRecordList<CharacterAttribute>& Attributes() const = 0;
    virtual void SetAttributes(std::vector<CharacterAttribute> values) = 0;
    virtual IRecordList<CharacterSkill>& Skills() = 0;
    virtual const IRecordList<CharacterSkill>& Skills() const = 0;
    virtual void SetSkills(std::vector<CharacterSkill> values) = 0;
    virtual IRecordList<CharacterSkillUsage>& SkillUsages() = 0;
    virtual const IRecordList<CharacterSkillUsage>& SkillUsages() const = 0;
    virtual void SetSkillUsages(std::vector<CharacterSkillUsage> values) = 0;
    virtual IRecordList<CharacterBuff>& Buffs() = 0;
    virtual const IRecordList<CharacterBuff>& Buffs() const = 0;
    virtual void SetBuffs(std::vector<CharacterBuff> values) = 0;
    virtual IRecordList<CharacterItem>& EquipItems() = 0;
    virtual const IRecordList<CharacterItem>& EquipItems() const = 0;
    virtual void SetEquipItems(std::vector<CharacterItem> values) = 0;
    virtual IRecordList<CharacterItem>& NonEquipItems() = 0;
    virtual const IRecordList<CharacterItem>& NonEquipItems() const = 0;
    virtual void SetNonEquipItems(std::vector<CharacterItem> values) = 0;
    virtual IRecordList<CharacterSummon>& Summons() = 0;
    virtual const IRecordList<CharacterSummon>& Summons() const = 0;
    virtual void SetSummons(std::vector<CharacterSummon> values) = 0;
};

/// The plain character record. Weapon sets, attributes, skills, buffs, both item lists and summons are notifiable
/// lists: every change to them, wherever it is made, marks the character's cache (CharacterDataCacheManager) stale,
/// as do writes of the data, entity, title and faction ids, the level and the weapon set index, also of an unchanged
/// value. Skill usages are a plain list and never mark. Destruction removes the cache. Not copyable: copy a character
/// with PlayerCharacterDataExtensions::CloneTo.
class CharacterData : public virtual ICharacterData {
public:
    CharacterData();
    CharacterData(const CharacterData&) = delete;
    CharacterData& operator=(const CharacterData&) = delete;
    ~CharacterData() override;

    const std::string& Id() const override { return _id; }
    void SetId(std::string value) override { _id = std::move(value); }
    int32_t DataId() const override { return _dataId; }
    void SetDataId(int32_t value) override;
    int32_t EntityId() const override { return _entityId; }
    void SetEntityId(int32_t value) override;
    const std::string& CharacterName() const override { return _characterName; }
    void SetCharacterName(std::string value) override { _characterName = std::move(value); }
    /// The title is the character name: both properties read and write one field.
    const std::string& Title() const override { return _characterName; }
    void SetTitle(std::string value) override { _characterName = std::move(value); }
    int32_t Level() const override { return _level; }
    void SetLevel(int32_t value) override;
    int32_t Exp() const override { return _exp; }
    void SetExp(int32_t value) override { _exp = value; }
    int32_t CurrentHp() const override { return _currentHp; }
    void SetCurrentHp(int32_t value) override { _currentHp = value; }
    int32_t CurrentMp() const override { return _currentMp; }
    void SetCurrentMp(int32_t value) override { _currentMp = value; }
    int32_t CurrentStamina() const override { return _currentStamina; }
    void SetCurrentStamina(int32_t value) override { _currentStamina = value; }
    int32_t CurrentFood() const override { return _currentFood; }
    void SetCurrentFood(int32_t value) override { _currentFood = value; }
    int32_t CurrentWater() const override { return _currentWater; }
    void SetCurrentWater(int32_t value) override { _currentWater = value; }
    int32_t IconDataId() const override { return _iconDataId; }
    void SetIconDataId(int32_t value) override { _iconDataId = value; }
    int32_t FrameDataId() const override { return _frameDataId; }
    void SetFrameDataId(int32_t value) override { _frameDataId = value; }
    int32_t TitleDataId() const override { return _titleDataId; }
    void SetTitleDataId(int32_t value) override;
    int32_t FactionId() const override { return _factionId; }
    void SetFactionId(int32_t value) override;
    uint8_t EquipWeaponSet() const override { return _equipWeaponSet; }
    void SetEquipWeaponSet(uint8_t value) override;

    IRecordList<Korvane::EquipWeapons>& SelectableWeaponSets() override { return _selectableWeaponSets; }
    const IRecordList<Korvane::EquipWeapons>& SelectableWeaponSets() const override { return _selectableWeaponSets; }
    void SetSelectableWeaponSets(std::vector<Korvane::EquipWeapons> values) override;
    Korvane::EquipWeapons EquipWeapons() const override;
    void SetEquipWeapons(const Korvane::EquipWeapons& value) override;
    IRecordList<CharacterAttribute>& Attributes() override { return _attributes; }
    const IRecordList<CharacterAttribute>& Attributes() const override { return _attributes; }
    void SetAttributes(std::vector<CharacterAttribute> values) override;
    IRecordList<CharacterSkill>& Skills() override { return _skills; }
    const IRecordList<CharacterSkill>& Skills() const override { return _skills; }
    void SetSkills(std::vector<CharacterSkill> values) override;
    IRecordList<CharacterSkillUsage>& SkillUsages() override { return _skillUsages; }
    const IRecordList<CharacterSkillUsage>& SkillUsages() const override { return _skillUsages; }
    void SetSkillUsages(std::vector<CharacterSkillUsage> values) override;
    IRecordList<CharacterBuff>& Buffs() override { return _buffs; }
    const IRecordList<CharacterBuff>& Buffs() const override { return _buffs; }
    void SetBuffs(std::vector<CharacterBuff> values) override;
    IRecordList<CharacterItem>& EquipItems() override { return _equipItems; }
    const IRecordList<CharacterItem>& EquipItems() const override { return _equipItems; }
    void SetEquipItems(std::vector<CharacterItem> values) override;
    IRecordList<CharacterItem>& NonEquipItems() override { return _nonEquipItems; }
    const IRecordList<CharacterItem>& NonEquipItems() const override { return _nonEquipItems; }
    void SetNonEquipItems(std::vector<CharacterItem> values) override;
    IRecordList<CharacterSummon>& Summons() override { return _summons; }
    const IRecordList<CharacterSummon>& Summons() const override { return _summons; }
    void SetSummons(std::vector<CharacterSummon> values) override;

protected:
    /// Every change to a notifiable list of the record lands here, whatever its kind and position.
    void List_ListChanged(NotifiableListAction action, int index);
    /// The derived stats must be computed afresh on their next read.
    void MarkToMakeCaches();

private:
    template <class T>
    void Watch(NotifiableList<T>& list);

    std::string _id;
    int32_t _dataId = 0;
    int32_t _entityId = 0;
    std::string _characterName;
    int32_t _level = 0;
    int32_t _exp = 0;
    int32_t _currentHp = 0;
    int32_t _currentMp = 0;
    int32_t _currentStamina = 0;
    int32_t _currentFood = 0;
    int32_t _currentWater = 0;
    int32_t _iconDataId = 0;
    int32_t _frameDataId = 0;
    int32_t _titleDataId = 0;
    int32_t _factionId = 0;
    uint8_t _equipWeaponSet = 0;
    NotifiableList<Korvane::EquipWeapons> _selectableWeaponSets;
    NotifiableList<CharacterAttribute> _attributes;
    NotifiableList<CharacterSkill> _skills;
    RecordList<CharacterSkillUsage> _skillUsages;
    NotifiableList<CharacterBuff> _buffs;
    NotifiableList<CharacterItem> _equipItems;
    NotifiableList<CharacterItem> _nonEquipItems;
    NotifiableList<CharacterSummon> _summons;
};

}  // namespace Korvane
