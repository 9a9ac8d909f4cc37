/*
 * Translates game records into named entries and back. Each stored type has a SaveSurrogate whose
 * GetObjectData writes a SaveEntries and whose SetObjectData fills a record from one; nested
 * records pass through WriteSaveObject and GetObjectValue, lists through
 * SerializationInfoExtension, all with the same selector. The entry names are the contract between
 * the two directions and must match exactly. When reading, a plain Get outside Optional makes an
 * entry required, while Optional and the TryGet forms let an incomplete file load. The player
 * record also calls extension hooks after its own entries.
 */
#include "game/character/save_surrogates.h"

#include "game/character/building_save_data.h"
#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/character_quest.h"
#include "game/character/character_summon.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/character/player_value_records.h"
#include "game/character/record_ids.h"
#include "game/character/small_records.h"
#include "game/character/summon_buffs_save_data.h"
#include "game/character/world_save_data.h"
#include "game/core/dev_ext_utils.h"

#include "engine/base/color.h"
#include "engine/base/rotation.h"

#include <algorithm>
#include <bit>

namespace Korvane {

namespace save_surrogates {

// Passed to DevExtUtils by both directions of the player surrogate, so the hooks that write extra
// entries and those that read them are looked up under one name.
constexpr std::string_view PlayerSurrogateHooks = "Korvane.PlayerCharacterSerializationSurrogate";

// Runs `read` and absorbs a failure of its own reads: the optional steps of a reader.
template <class F>
void Optional(F&& read)
{
    // Only Engine::ReadError is absorbed; other exceptions pass through. What `read` did before it
    // threw stays done, so values that must come in together or not at all do not belong in one
    // block as separate assignments. A read that fails inside an assignment leaves the target as
    // it was.
    try {
        read();
    } catch (const Engine::ReadError&) {}
}

// The public values are stored as key-to-value maps; a float is kept as its bit pattern so that it comes back exact.
void AddPublicValues(const PlayerCharacterData& record, SaveEntries& entries)
{
    // A key that occurs twice keeps its last value. The map therefore has unique keys, as the file
    // reader demands.
    SaveIntMap ints;
    for (const CharacterDataInt32& entry : record.PublicInts().ToVector())
        ints.insert_or_assign(entry.hashedKey, entry.value);
    SaveIntMap floats;
    // The bits are kept, not the number: 1.0f is stored as 1065353216 (0x3F800000). Converting the
    // value to an integer would lose its fraction.
    for (const CharacterDataFloat32& entry : record.PublicFloats().ToVector())
        floats.insert_or_assign(entry.hashedKey, std::bit_cast<int32_t>(entry.value));
    entries.AddIntMap("publicInts", std::move(ints));
    entries.AddIntMap("publicFloats", std::move(floats));
}

// Files written before these values were kept have neither entry: the character then has none.
void ReadPublicValues(PlayerCharacterData& record, const SaveEntries& entries)
{
    std::vector<CharacterDataInt32> ints;
    std::vector<CharacterDataFloat32> floats;
    // Each map has its own block, so a missing or unreadable "publicInts" does not stop
    // "publicFloats" from loading.
    Optional([&] {
        for (const auto& [key, value] : entries.GetIntMap("publicInts"))
            ints.push_back(CharacterDataInt32::Create(key, value));
    });
    Optional([&] {
        for (const auto& [key, bits] : entries.GetIntMap("publicFloats"))
            floats.push_back(CharacterDataFloat32::Create(key, std::bit_cast<float>(bits)));
    });
    // The setters run even when nothing was read, so values the record held before are replaced by
    // empty lists and do not linger.
    record.SetPublicInts(std::move(ints));
    record.SetPublicFloats(std::move(floats));
}

// The building's Euler angles come back in [0, 360); an angle within a hair of a full turn is folded below zero.
float FoldAngle(float degrees)
{
    // -90 becomes 270 and 359.999 becomes about -0.001, while -0.001 stays as it is, so an angle
    // next to zero does not jump to nearly 360. Only one turn is added or taken, so the input must
    // already lie within one turn of the range.
    if (degrees < -0.005729578f)
        return degrees + 360.0f;
    if (degrees > 359.99426f)
        return degrees - 360.0f;
    return degrees;
}

}  // namespace save_surrogates

// Adding a type twice has no effect, so several registration functions may name the same type.
void SurrogateSelector::Add(SaveType type)
{
    if (!Has(type))
        _types.push_back(type);
}

bool SurrogateSelector::Has(SaveType type) const
{
    // A linear search; the order in which types were added does not change the answer.
    return std::find(_types.begin(), _types.end(), type) != _types.end();
}

void SurrogateSelectorExtension::AddAllEngineValueSurrogates(SurrogateSelector& selector)
{
    // These are the engine types with a surrogate at the end of this file. Another one needs a
    // SaveType value, a surrogate and a place in this list.
    for (SaveType type : {SaveType::Color, SaveType::Quaternion, SaveType::Vector2Int, SaveType::Vector2,
                          SaveType::Vector3Int, SaveType::Vector3, SaveType::Vector4})
        selector.Add(type);
}

void PlayerCharacterDataExtensions::AddAllCharacterRelatesDataSurrogate(SurrogateSelector& selector)
{
    // The records a character is made of. EquipWeapons and CharacterAppearances, which the player
    // record also stores, are not added here.
    for (SaveType type :
         {SaveType::PlayerCharacterData, SaveType::CharacterAttribute, SaveType::CharacterBuff,
          SaveType::CharacterHotkey, SaveType::CharacterItem, SaveType::CharacterQuest, SaveType::CharacterCurrency,
          SaveType::CharacterSkill, SaveType::CharacterSkillUsage, SaveType::CharacterSummon})
        selector.Add(type);
    // Called after the built-in types are in, so an extension receives a selector that already
    // holds them and can add its own.
    DevExtUtils::InvokeStaticDevExtMethods(ClassType(), "AddAllCharacterRelatesDataSurrogate", selector);
}

std::string SerializationInfoExtension::ElementName(std::string_view name, std::size_t index)
{
    // ElementName("buffs", 0) gives "buffs_[0]". No plain entry name in this file has that form,
    // so an element cannot collide with a member.
    return std::string(name) + "_[" + std::to_string(index) + "]";
}

// Small records.

void SaveSurrogate<CharacterAttribute>::GetObjectData(const CharacterAttribute& record, SaveEntries& entries,
                                                      const SurrogateSelector&)
{
    // The quoted names are what the file holds. The C++ members may be renamed freely, but a
    // changed string no longer matches entries stored under the old one.
    entries.AddInt32("dataId", record.dataId);
    entries.AddInt32("amount", record.amount);
}

void SaveSurrogate<CharacterAttribute>::SetObjectData(CharacterAttribute& record, const SaveEntries& entries,
                                                      const SurrogateSelector&)
{
    // Both entries are required. Values are assigned one at a time, so a throw on the second
    // leaves the first already set.
    record.dataId = entries.GetInt32("dataId");
    record.amount = entries.GetInt32("amount");
}

void SaveSurrogate<CharacterCurrency>::GetObjectData(const CharacterCurrency& record, SaveEntries& entries,
                                                     const SurrogateSelector&)
{
    // The same names as for an attribute. They do not collide, because every object has entries of
    // its own and its type is stored beside them.
    entries.AddInt32("dataId", record.dataId);
    entries.AddInt32("amount", record.amount);
}

void SaveSurrogate<CharacterCurrency>::SetObjectData(CharacterCurrency& record, const SaveEntries& entries,
                                                     const SurrogateSelector&)
{
    // As with attributes, an amount that is absent is an error and does not become zero.
    record.dataId = entries.GetInt32("dataId");
    record.amount = entries.GetInt32("amount");
}

void SaveSurrogate<CharacterSkill>::GetObjectData(const CharacterSkill& record, SaveEntries& entries,
                                                  const SurrogateSelector&)
{
    // The selector goes unused in these flat records: they hold numbers and text, with no nested
    // record to pass it on to.
    entries.AddInt32("dataId", record.dataId);
    entries.AddInt32("level", record.level);
}

void SaveSurrogate<CharacterSkill>::SetObjectData(CharacterSkill& record, const SaveEntries& entries,
                                                  const SurrogateSelector&)
{
    // Neither entry has a fallback, so a skill stored without its level does not load.
    record.dataId = entries.GetInt32("dataId");
    record.level = entries.GetInt32("level");
}

void SaveSurrogate<CharacterSkillUsage>::GetObjectData(const CharacterSkillUsage& record, SaveEntries& entries,
                                                       const SurrogateSelector&)
{
    // The enum is stored by number, so its values must keep their numbers; reordering them would
    // change the meaning of files already written.
    entries.AddByte("type", static_cast<uint8_t>(record.type));
    entries.AddInt32("dataId", record.dataId);
    entries.AddFloat("coolDownRemainsDuration", record.coolDownRemainsDuration);
}

void SaveSurrogate<CharacterSkillUsage>::SetObjectData(CharacterSkillUsage& record, const SaveEntries& entries,
                                                       const SurrogateSelector&)
{
    // Read as a byte to match the write side; an integer entry outside 0 to 255 throws instead of
    // being cut down.
    record.type = static_cast<SkillUsageType>(entries.GetByte("type"));
    record.dataId = entries.GetInt32("dataId");
    record.coolDownRemainsDuration = entries.GetFloat("coolDownRemainsDuration");
}

void SaveSurrogate<CharacterHotkey>::GetObjectData(const CharacterHotkey& record, SaveEntries& entries,
                                                   const SurrogateSelector&)
{
    // The two ids are text and the type is a byte. On reading, "relateId" is the only one of the
    // three that may be absent.
    entries.AddString("hotkeyId", record.hotkeyId);
    entries.AddByte("type", static_cast<uint8_t>(record.type));
    entries.AddString("relateId", record.relateId);
}

void SaveSurrogate<CharacterHotkey>::SetObjectData(CharacterHotkey& record, const SaveEntries& entries,
                                                   const SurrogateSelector&)
{
    record.hotkeyId = entries.GetString("hotkeyId");
    record.type = static_cast<HotkeyType>(entries.GetByte("type"));
    // Cleared first because Optional leaves the member alone when the read fails; a record used
    // before would otherwise keep its old value.
    record.relateId.clear();
    save_surrogates::Optional([&] { record.relateId = entries.GetString("relateId"); });
}

void SaveSurrogate<CharacterBuff>::GetObjectData(const CharacterBuff& record, SaveEntries& entries,
                                                 const SurrogateSelector&)
{
    // The id is written although the reader can do without it, so a buff keeps its identity across
    // a save and a load.
    entries.AddString("id", record.id);
    entries.AddByte("type", static_cast<uint8_t>(record.type));
    entries.AddInt32("dataId", record.dataId);
    entries.AddInt32("level", record.level);
    entries.AddFloat("buffRemainsDuration", record.buffRemainsDuration);
}

void SaveSurrogate<CharacterBuff>::SetObjectData(CharacterBuff& record, const SaveEntries& entries,
                                                 const SurrogateSelector&)
{
    // The new id is a default for files without the entry. A stored id then replaces it, so the
    // two lines must stay in this order.
    record.id = RecordIds::NewUniqueId();
    save_surrogates::Optional([&] { record.id = entries.GetString("id"); });
    record.type = static_cast<BuffType>(entries.GetByte("type"));
    record.dataId = entries.GetInt32("dataId");
    record.level = entries.GetInt32("level");
    record.buffRemainsDuration = entries.GetFloat("buffRemainsDuration");
}

// Items, quests and summons.

void SaveSurrogate<CharacterItem>::GetObjectData(const CharacterItem& record, SaveEntries& entries,
                                                 const SurrogateSelector&)
{
    // Writes every entry that SetObjectData looks for, the optional ones included, so the
    // fallbacks there matter only for files that lack them.
    entries.AddString("id", record.id);
    entries.AddInt32("dataId", record.dataId);
    entries.AddInt32("level", record.level);
    entries.AddInt32("amount", record.amount);
    entries.AddByte("equipSlotIndex", record.equipSlotIndex);
    entries.AddFloat("durability", record.durability);
    entries.AddInt32("exp", record.exp);
    entries.AddFloat("lockRemainsDuration", record.lockRemainsDuration);
    entries.AddInt64("expireTime", record.expireTime);
    entries.AddInt32("randomSeed", record.randomSeed);
    entries.AddInt32("ammo", record.ammo);
    entries.AddInt32("ammoDataId", record.ammoDataId);
    // Sockets are plain numbers and go in as one integer list, not as a list of objects.
    entries.AddIntList("sockets", record.sockets);
    entries.AddByte("version", record.version);
}

void SaveSurrogate<CharacterItem>::SetObjectData(CharacterItem& record, const SaveEntries& entries,
                                                 const SurrogateSelector&)
{
    // A missing, unreadable, null or empty id all end as empty text here and then get a new id.
    // Buffs and summons differ: they replace only an id that cannot be read.
    record.id.clear();
    save_surrogates::Optional([&] { record.id = entries.GetString("id"); });
    if (record.id.empty())
        record.id = RecordIds::NewUniqueId();
    record.dataId = entries.GetInt32("dataId");
    record.level = entries.GetInt32("level");
    record.amount = entries.GetInt32("amount");
    record.equipSlotIndex = entries.GetByte("equipSlotIndex");
    record.durability = entries.GetFloat("durability");
    record.exp = entries.GetInt32("exp");
    record.lockRemainsDuration = entries.GetFloat("lockRemainsDuration");
    // The TryGet entries fall back to zero, the plain Get ones do not. An item without
    // "ammoDataId" loads with 0, while one without "ammo" throws.
    record.expireTime = entries.TryGetInt64("expireTime").value_or(0);
    record.randomSeed = entries.TryGetInt32("randomSeed").value_or(0);
    record.ammo = entries.GetInt32("ammo");
    record.ammoDataId = entries.TryGetInt32("ammoDataId").value_or(0);
    // Two cases meet here: a missing "sockets" entry throws inside GetIntList, while a stored null
    // list comes back as nothing and becomes an empty one.
    record.sockets = entries.GetIntList("sockets").value_or(SaveIntList());
    // An item stored without a version counts as version 0.
    record.version = entries.TryGetByte("version").value_or(0);
}

void SaveSurrogate<CharacterQuest>::GetObjectData(const CharacterQuest& record, SaveEntries& entries,
                                                  const SurrogateSelector&)
{
    // Completion and tracking are separate flags, and the time is a 64-bit number; "dataId",
    // "isComplete" and "killedMonsters" are the entries the reader insists on.
    entries.AddInt32("dataId", record.dataId);
    entries.AddByte("randomTasksIndex", record.randomTasksIndex);
    entries.AddBool("isComplete", record.isComplete);
    entries.AddInt64("completeTime", record.completeTime);
    entries.AddBool("isTracking", record.isTracking);
    // Copied pair by pair into the map type that SaveEntries stores, in the record's own iteration
    // order.
    entries.AddIntMap("killedMonsters", SaveIntMap(record.killedMonsters.begin(), record.killedMonsters.end()));
    entries.AddIntList("completedTasks", record.completedTasks);
}

void SaveSurrogate<CharacterQuest>::SetObjectData(CharacterQuest& record, const SaveEntries& entries,
                                                  const SurrogateSelector&)
{
    record.dataId = entries.GetInt32("dataId");
    // A quest stored without these later fallbacks still loads: task index 0, completion time 0
    // and not tracked.
    record.randomTasksIndex = entries.TryGetByte("randomTasksIndex").value_or(0);
    record.isComplete = entries.GetBool("isComplete");
    record.completeTime = entries.TryGetInt64("completeTime").value_or(0);
    record.isTracking = entries.TryGetBool("isTracking").value_or(false);
    // Required, unlike "completedTasks" below. The map is held in a local so that both iterators
    // on the next line come from the same object.
    SaveIntMap killed = entries.GetIntMap("killedMonsters");
    record.killedMonsters = CharacterQuest::KilledMonsters(killed.begin(), killed.end());
    // Emptied first, so a missing entry means no completed tasks and not those of an earlier load.
    // A stored null list also gives an empty one.
    record.completedTasks.clear();
    save_surrogates::Optional(
        [&] { record.completedTasks = entries.GetIntList("completedTasks").value_or(SaveIntList()); });
}

void SaveSurrogate<CharacterSummon>::GetObjectData(const CharacterSummon& record, SaveEntries& entries,
                                                   const SurrogateSelector&)
{
    // Eight entries are written. The members `objectId` and `isLivePermanently` are not among
    // them, and the reader resets both.
    entries.AddString("id", record.id);
    entries.AddByte("type", static_cast<uint8_t>(record.type));
    entries.AddInt32("dataId", record.dataId);
    entries.AddFloat("summonRemainsDuration", record.summonRemainsDuration);
    // While the summon's entity lives its own values are written, else the record's copies.
    entries.AddInt32("level", record.Level());
    entries.AddInt32("exp", record.Exp());
    entries.AddInt32("currentHp", record.CurrentHp());
    entries.AddInt32("currentMp", record.CurrentMp());
}

void SaveSurrogate<CharacterSummon>::SetObjectData(CharacterSummon& record, const SaveEntries& entries,
                                                   const SurrogateSelector&)
{
    // As for buffs, a fresh id stands in until a stored one is read, so a file without the entry
    // still gives the summon an id.
    record.id = RecordIds::NewUniqueId();
    save_surrogates::Optional([&] { record.id = entries.GetString("id"); });
    record.type = static_cast<SummonType>(entries.GetByte("type"));
    record.dataId = entries.GetInt32("dataId");
    record.summonRemainsDuration = entries.GetFloat("summonRemainsDuration");
    // The loaded numbers go into the record's own members, while the write side asks the
    // accessors, which may answer from a living entity.
    record.level = entries.GetInt32("level");
    record.exp = entries.GetInt32("exp");
    record.currentHp = entries.GetInt32("currentHp");
    record.currentMp = entries.GetInt32("currentMp");
    // Neither value is stored. Without these lines a reused record would keep the link to an
    // object of an earlier session.
    record.objectId = 0;
    record.isLivePermanently = false;
}

// Records stored member by member.

void SaveSurrogate<EquipWeapons>::GetObjectData(const EquipWeapons& record, SaveEntries& entries,
                                                const SurrogateSelector& selector)
{
    // Each hand becomes a nested object with its own type and entries, so the item names cannot
    // collide between the two hands.
    entries.AddObject("rightHand", WriteSaveObject(record.rightHand, selector));
    entries.AddObject("leftHand", WriteSaveObject(record.leftHand, selector));
}

void SaveSurrogate<EquipWeapons>::SetObjectData(EquipWeapons& record, const SaveEntries& entries,
                                                const SurrogateSelector& selector)
{
    // Each hand is read as a full item, so the rules of the item surrogate hold here too, such as
    // a new id for an item that has none.
    record.rightHand = GetObjectValue<CharacterItem>(entries, "rightHand", selector);
    record.leftHand = GetObjectValue<CharacterItem>(entries, "leftHand", selector);
}

void SaveSurrogate<CharacterAppearances>::GetObjectData(const CharacterAppearances& record, SaveEntries& entries,
                                                        const SurrogateSelector&)
{
    // Six plain numbers, one for each part, stored flat in the appearance object.
    entries.AddInt32("head", record.head);
    entries.AddInt32("headAccessory", record.headAccessory);
    entries.AddInt32("faceAccessory", record.faceAccessory);
    entries.AddInt32("upper", record.upper);
    entries.AddInt32("lower", record.lower);
    entries.AddInt32("shoes", record.shoes);
}

void SaveSurrogate<CharacterAppearances>::SetObjectData(CharacterAppearances& record, const SaveEntries& entries,
                                                        const SurrogateSelector&)
{
    // All six are required, so a partial set throws. The player reader absorbs that failure and
    // then does not call SetAppearances at all.
    record.head = entries.GetInt32("head");
    record.headAccessory = entries.GetInt32("headAccessory");
    record.faceAccessory = entries.GetInt32("faceAccessory");
    record.upper = entries.GetInt32("upper");
    record.lower = entries.GetInt32("lower");
    record.shoes = entries.GetInt32("shoes");
}

// The player character.

void SaveSurrogate<PlayerCharacterData>::GetObjectData(const PlayerCharacterData& record, SaveEntries& entries,
                                                       const SurrogateSelector& selector)
{
    // Reading is by name, so the order of these calls does not matter to a load. Names must be
    // unique, though: adding one twice throws Engine::ReadError even while writing.
    entries.AddString("id", record.Id());
    entries.AddInt32("dataId", record.DataId());
    entries.AddInt32("entityId", record.EntityId());
    entries.AddInt32("factionId", record.FactionId());
    entries.AddString("characterName", record.CharacterName());
    entries.AddInt32("level", record.Level());
    entries.AddInt32("exp", record.Exp());
    entries.AddInt32("currentHp", record.CurrentHp());
    entries.AddInt32("currentMp", record.CurrentMp());
    entries.AddInt32("currentStamina", record.CurrentStamina());
    entries.AddInt32("currentFood", record.CurrentFood());
    entries.AddInt32("currentWater", record.CurrentWater());
    entries.AddByte("equipWeaponSet", record.EquipWeaponSet());
    // Each collection is copied into a plain vector and handed on with the selector. The element
    // type is fixed by the C++ type on both sides, so the reader must name the same record type
    // for the same entry.
    SerializationInfoExtension::AddListValue(entries, "selectableWeaponSets", record.SelectableWeaponSets().ToVector(),
                                             selector);
    SerializationInfoExtension::AddListValue(entries, "attributes", record.Attributes().ToVector(), selector);
    SerializationInfoExtension::AddListValue(entries, "skills", record.Skills().ToVector(), selector);
    SerializationInfoExtension::AddListValue(entries, "skillUsages", record.SkillUsages().ToVector(), selector);
    SerializationInfoExtension::AddListValue(entries, "buffs", record.Buffs().ToVector(), selector);
    SerializationInfoExtension::AddListValue(entries, "equipItems", record.EquipItems().ToVector(), selector);
    SerializationInfoExtension::AddListValue(entries, "nonEquipItems", record.NonEquipItems().ToVector(), selector);
    SerializationInfoExtension::AddListValue(entries, "summons", record.Summons().ToVector(), selector);
    entries.AddFloat("statPoint", record.StatPoint());
    entries.AddFloat("skillPoint", record.SkillPoint());
    // The entry names differ from the members: "gold" is the character's soft currency, "userGold"
    // and "userCash" are the user's soft and hard currency. All three are 64-bit.
    entries.AddInt64("gold", record.CharacterCurrencies().softCurrency);
    entries.AddInt64("userGold", record.UserCurrencies().softCurrency);
    entries.AddInt64("userCash", record.UserCurrencies().hardCurrency);
    entries.AddString("currentMapName", record.CurrentMapName());
    // Position and rotation are nested objects, not loose x, y and z entries, so both can use the
    // same component names.
    entries.AddObject("currentPosition", WriteSaveObject(record.CurrentPosition(), selector));
    entries.AddObject("currentRotation", WriteSaveObject(record.CurrentRotation(), selector));
    entries.AddInt32("mountDataId", record.MountDataId());
    entries.AddInt32("iconDataId", record.IconDataId());
    entries.AddInt32("frameDataId", record.FrameDataId());
    entries.AddInt32("titleDataId", record.TitleDataId());
    entries.AddInt32("petDataId", record.PetDataId());
    entries.AddInt64("lastDeadTime", record.LastDeadTime());
    entries.AddInt64("lastUpdate", record.LastUpdate());
    entries.AddInt32("reputation", record.Reputation());
    SerializationInfoExtension::AddListValue(entries, "hotkeys", record.Hotkeys().ToVector(), selector);
    SerializationInfoExtension::AddListValue(entries, "quests", record.Quests().ToVector(), selector);
    // Stored beside "selectableWeaponSets" and not derived from it: the reader requires this
    // entry, while the list is optional.
    entries.AddObject("equipWeapons", WriteSaveObject(record.EquipWeapons(), selector));
    entries.AddObject("appearances", WriteSaveObject(record.Appearances(), selector));
    save_surrogates::AddPublicValues(record, entries);
    // Last, so a hook sees all built-in entries. It must add its values under new names, because
    // Add refuses one that is taken.
    DevExtUtils::InvokeStaticDevExtMethods(save_surrogates::PlayerSurrogateHooks, "GetObjectData", record, entries);
}

void SaveSurrogate<PlayerCharacterData>::SetObjectData(PlayerCharacterData& record, const SaveEntries& entries,
                                                       const SurrogateSelector& selector)
{
    // Setters run as entries are read, so an Engine::ReadError from a required entry leaves the
    // record partly filled. The caller should not go on using a record whose load threw.
    record.SetId(entries.GetString("id"));
    record.SetDataId(entries.GetInt32("dataId"));
    record.SetEntityId(entries.GetInt32("entityId"));
    record.SetCharacterName(entries.GetString("characterName"));
    record.SetLevel(entries.GetInt32("level"));
    record.SetExp(entries.GetInt32("exp"));
    record.SetCurrentHp(entries.GetInt32("currentHp"));
    record.SetCurrentMp(entries.GetInt32("currentMp"));
    record.SetCurrentStamina(entries.GetInt32("currentStamina"));
    record.SetCurrentFood(entries.GetInt32("currentFood"));
    record.SetCurrentWater(entries.GetInt32("currentWater"));

    // These lists stand outside Optional, so an Engine::ReadError raised while reading one of them
    // or an element ends the whole load.
    record.SetAttributes(SerializationInfoExtension::GetListValue<CharacterAttribute>(entries, "attributes", selector));
    record.SetSkills(SerializationInfoExtension::GetListValue<CharacterSkill>(entries, "skills", selector));
    record.SetSkillUsages(
        SerializationInfoExtension::GetListValue<CharacterSkillUsage>(entries, "skillUsages", selector));
    record.SetBuffs(SerializationInfoExtension::GetListValue<CharacterBuff>(entries, "buffs", selector));
    record.SetEquipItems(SerializationInfoExtension::GetListValue<CharacterItem>(entries, "equipItems", selector));
    record.SetNonEquipItems(
        SerializationInfoExtension::GetListValue<CharacterItem>(entries, "nonEquipItems", selector));
    record.SetSummons(SerializationInfoExtension::GetListValue<CharacterSummon>(entries, "summons", selector));

    record.SetStatPoint(entries.GetFloat("statPoint"));
    record.SetSkillPoint(entries.GetFloat("skillPoint"));
    // Required, while the two user currencies below are optional: a file may describe a character
    // without the account's money.
    PlayerCharacterDataExtensions::SetCharacterSoftCurrency(record, entries.GetInt64("gold"));

    // One block for two values, read in order. Without "userGold" neither is set; with it but
    // without "userCash" the first is set and the second keeps what the record had.
    save_surrogates::Optional([&] {
        PlayerCharacterDataExtensions::SetUserSoftCurrency(record, entries.GetInt64("userGold"));
        PlayerCharacterDataExtensions::SetUserHardCurrency(record, entries.GetInt64("userCash"));
    });
    // Nothing is cleared beforehand, so a file without the entry leaves the record's present
    // value. The same holds for the other optional setters here.
    save_surrogates::Optional([&] { record.SetFactionId(entries.GetInt32("factionId")); });
    // The index is read first, so a file without it skips the list as well. If only the list
    // fails, the index has already been applied.
    save_surrogates::Optional([&] {
        record.SetEquipWeaponSet(entries.GetByte("equipWeaponSet"));
        record.SetSelectableWeaponSets(
            SerializationInfoExtension::GetListValue<EquipWeapons>(entries, "selectableWeaponSets", selector));
    });

    // Map name and position are required, so a file that does not say where the character stands
    // is refused.
    record.SetCurrentMapName(entries.GetString("currentMapName"));
    record.SetCurrentPosition(GetObjectValue<glm::vec3>(entries, "currentPosition", selector));

    // Read as three floats like the position. A building's rotation is stored as a quaternion
    // instead, so the two entries are not interchangeable.
    save_surrogates::Optional(
        [&] { record.SetCurrentRotation(GetObjectValue<glm::vec3>(entries, "currentRotation", selector)); });
    // One block for each value, so a file that lacks the mount still gives the icon, frame, title
    // and pet. In a shared block the first gap would skip all that follow.
    save_surrogates::Optional([&] { record.SetMountDataId(entries.GetInt32("mountDataId")); });
    save_surrogates::Optional([&] { record.SetIconDataId(entries.GetInt32("iconDataId")); });
    save_surrogates::Optional([&] { record.SetFrameDataId(entries.GetInt32("frameDataId")); });
    save_surrogates::Optional([&] { record.SetTitleDataId(entries.GetInt32("titleDataId")); });
    save_surrogates::Optional([&] { record.SetPetDataId(entries.GetInt32("petDataId")); });
    save_surrogates::Optional([&] { record.SetLastDeadTime(entries.GetInt64("lastDeadTime")); });

    // Required although its neighbours are optional; a file without it does not load.
    record.SetLastUpdate(entries.GetInt64("lastUpdate"));
    save_surrogates::Optional([&] { record.SetReputation(entries.GetInt32("reputation")); });

    // Hotkeys and quests are read as strictly as the lists above, with their own surrogates
    // deciding which inner entries may be absent.
    record.SetHotkeys(SerializationInfoExtension::GetListValue<CharacterHotkey>(entries, "hotkeys", selector));
    record.SetQuests(SerializationInfoExtension::GetListValue<CharacterQuest>(entries, "quests", selector));

    // The value is complete before the setter is called, so a failure in either hand leaves the
    // record's weapons unchanged, but it still ends the load.
    record.SetEquipWeapons(GetObjectValue<EquipWeapons>(entries, "equipWeapons", selector));
    save_surrogates::Optional(
        [&] { record.SetAppearances(GetObjectValue<CharacterAppearances>(entries, "appearances", selector)); });
    // Absorbs its own read failures, so it needs no Optional around it.
    save_surrogates::ReadPublicValues(record, entries);

    // Runs after every built-in setter, so a hook can rely on the loaded values or override them.
    // It also receives the selector, which the writing hook does not, so the two take different
    // arguments.
    DevExtUtils::InvokeStaticDevExtMethods(save_surrogates::PlayerSurrogateHooks, "SetObjectData", record, entries,
                                           selector);
}

// Buildings and the world and summon-buff files.

void SaveSurrogate<BuildingSaveData>::GetObjectData(const BuildingSaveData& record, SaveEntries& entries,
                                                    const SurrogateSelector& selector)
{
    // All fields go in unconditionally, the empty texts too, because the reader requires every
    // entry but "isSceneObject".
    entries.AddString("id", record.Id());
    entries.AddString("parentId", record.ParentId());
    entries.AddInt32("entityId", record.EntityId());
    entries.AddInt32("currentHp", record.CurrentHp());
    entries.AddFloat("remainsLifeTime", record.RemainsLifeTime());
    entries.AddObject("position", WriteSaveObject(record.Position(), selector));
    // The record holds Euler angles, the file a quaternion. SetObjectData has to convert back, and
    // the two conversions must use the same axis order.
    entries.AddObject("rotation", WriteSaveObject(Engine::Rotation::Euler(record.Rotation()), selector));
    entries.AddBool("isLocked", record.IsLocked());
    entries.AddString("lockPassword", record.LockPassword());
    entries.AddString("creatorId", record.CreatorId());
    entries.AddString("creatorName", record.CreatorName());
    entries.AddString("extraData", record.ExtraData());
    entries.AddBool("isSceneObject", record.IsSceneObject());
}

void SaveSurrogate<BuildingSaveData>::SetObjectData(BuildingSaveData& record, const SaveEntries& entries,
                                                    const SurrogateSelector& selector)
{
    // A building that lacks one of the required entries throws; an empty or null text is accepted,
    // since GetString gives empty text for a stored null.
    record.SetId(entries.GetString("id"));
    record.SetParentId(entries.GetString("parentId"));
    record.SetEntityId(entries.GetInt32("entityId"));
    record.SetCurrentHp(entries.GetInt32("currentHp"));
    record.SetRemainsLifeTime(entries.GetFloat("remainsLifeTime"));
    record.SetPosition(GetObjectValue<glm::vec3>(entries, "position", selector));
    // One orientation can be written as several sets of angles, so those that come back may differ
    // from those saved. A result of -90 is set as 270, which is the same turn.
    glm::vec3 angles = Engine::Rotation::EulerAngles(GetObjectValue<glm::quat>(entries, "rotation", selector));
    record.SetRotation({save_surrogates::FoldAngle(angles.x), save_surrogates::FoldAngle(angles.y),
                        save_surrogates::FoldAngle(angles.z)});
    record.SetIsLocked(entries.GetBool("isLocked"));
    record.SetLockPassword(entries.GetString("lockPassword"));
    record.SetCreatorId(entries.GetString("creatorId"));
    record.SetCreatorName(entries.GetString("creatorName"));
    record.SetExtraData(entries.GetString("extraData"));
    // A file without this entry gives a building that is not a scene object.
    record.SetIsSceneObject(entries.TryGetBool("isSceneObject").value_or(false));
}

void SaveSurrogate<SummonBuffsSaveData>::GetObjectData(const SummonBuffsSaveData& record, SaveEntries& entries,
                                                       const SurrogateSelector& selector)
{
    // The whole object is this one list; each buff is stored by the same surrogate as a
    // character's own buffs.
    SerializationInfoExtension::AddListValue(entries, "summonBuffs", record.summonBuffs, selector);
}

void SaveSurrogate<SummonBuffsSaveData>::SetObjectData(SummonBuffsSaveData& record, const SaveEntries& entries,
                                                       const SurrogateSelector& selector)
{
    // The list is built before it is assigned, so a read that throws leaves the record's previous
    // buffs in place. A success replaces them and does not append.
    record.summonBuffs = SerializationInfoExtension::GetListValue<CharacterBuff>(entries, "summonBuffs", selector);
}

void SaveSurrogate<WorldSaveData>::GetObjectData(const WorldSaveData& record, SaveEntries& entries,
                                                 const SurrogateSelector& selector)
{
    // The world object also has a single entry. Each building in it carries its own position,
    // rotation and parent id, so the order of the list is not what links them.
    SerializationInfoExtension::AddListValue(entries, "buildings", record.buildings, selector);
}

void SaveSurrogate<WorldSaveData>::SetObjectData(WorldSaveData& record, const SaveEntries& entries,
                                                 const SurrogateSelector& selector)
{
    // Replaces the buildings as a whole, and only once all of them have been read.
    record.buildings = SerializationInfoExtension::GetListValue<BuildingSaveData>(entries, "buildings", selector);
}

// Engine values.

void SaveSurrogate<Engine::Color>::GetObjectData(const Engine::Color& value, SaveEntries& entries,
                                                 const SurrogateSelector&)
{
    // Components are stored as given, with no clamping, so a value above 1 survives a save and a
    // load.
    entries.AddFloat("r", value.r);
    entries.AddFloat("g", value.g);
    entries.AddFloat("b", value.b);
    entries.AddFloat("a", value.a);
}

void SaveSurrogate<Engine::Color>::SetObjectData(Engine::Color& value, const SaveEntries& entries,
                                                 const SurrogateSelector&)
{
    // Alpha is as required as the others; there is no fallback to opaque.
    value.r = entries.GetFloat("r");
    value.g = entries.GetFloat("g");
    value.b = entries.GetFloat("b");
    value.a = entries.GetFloat("a");
}

void SaveSurrogate<glm::quat>::GetObjectData(const glm::quat& value, SaveEntries& entries, const SurrogateSelector&)
{
    // Stored by component name, so the order in which glm's constructor takes them, with w first,
    // has no bearing on the file.
    entries.AddFloat("x", value.x);
    entries.AddFloat("y", value.y);
    entries.AddFloat("z", value.z);
    entries.AddFloat("w", value.w);
}

void SaveSurrogate<glm::quat>::SetObjectData(glm::quat& value, const SaveEntries& entries, const SurrogateSelector&)
{
    // Assigned member by member for the same reason. The components are taken as stored, without
    // normalizing.
    value.x = entries.GetFloat("x");
    value.y = entries.GetFloat("y");
    value.z = entries.GetFloat("z");
    value.w = entries.GetFloat("w");
}

void SaveSurrogate<glm::ivec2>::GetObjectData(const glm::ivec2& value, SaveEntries& entries, const SurrogateSelector&)
{
    // Written as integers, so large coordinates stay exact; a float holds whole numbers exactly
    // only up to 16777216.
    entries.AddInt32("x", value.x);
    entries.AddInt32("y", value.y);
}

void SaveSurrogate<glm::ivec2>::SetObjectData(glm::ivec2& value, const SaveEntries& entries, const SurrogateSelector&)
{
    // A float entry does not read as an integer, so entries written by the float vector are
    // refused here.
    value.x = entries.GetInt32("x");
    value.y = entries.GetInt32("y");
}

void SaveSurrogate<glm::vec2>::GetObjectData(const glm::vec2& value, SaveEntries& entries, const SurrogateSelector&)
{
    // The same names as the integer vector. The type stored with the object tells the two apart.
    entries.AddFloat("x", value.x);
    entries.AddFloat("y", value.y);
}

void SaveSurrogate<glm::vec2>::SetObjectData(glm::vec2& value, const SaveEntries& entries, const SurrogateSelector&)
{
    // This direction is the lenient one: integer entries read as floats, so x = 3 stored as an
    // integer gives 3.0.
    value.x = entries.GetFloat("x");
    value.y = entries.GetFloat("y");
}

void SaveSurrogate<glm::ivec3>::GetObjectData(const glm::ivec3& value, SaveEntries& entries, const SurrogateSelector&)
{
    // The integer form of the three-part vector, with the same exactness as the two-part one.
    entries.AddInt32("x", value.x);
    entries.AddInt32("y", value.y);
    entries.AddInt32("z", value.z);
}

void SaveSurrogate<glm::ivec3>::SetObjectData(glm::ivec3& value, const SaveEntries& entries, const SurrogateSelector&)
{
    // All three are required; entries holding only x and y, as the two-part vector writes them,
    // throw at z.
    value.x = entries.GetInt32("x");
    value.y = entries.GetInt32("y");
    value.z = entries.GetInt32("z");
}

void SaveSurrogate<glm::vec3>::GetObjectData(const glm::vec3& value, SaveEntries& entries, const SurrogateSelector&)
{
    // Used for the player's position and rotation and for a building's position, so a change of
    // these names touches both kinds of record.
    entries.AddFloat("x", value.x);
    entries.AddFloat("y", value.y);
    entries.AddFloat("z", value.z);
}

void SaveSurrogate<glm::vec3>::SetObjectData(glm::vec3& value, const SaveEntries& entries, const SurrogateSelector&)
{
    // Assigned in turn: if z is missing, x and y have already been overwritten when the read
    // throws.
    value.x = entries.GetFloat("x");
    value.y = entries.GetFloat("y");
    value.z = entries.GetFloat("z");
}

void SaveSurrogate<glm::vec4>::GetObjectData(const glm::vec4& value, SaveEntries& entries, const SurrogateSelector&)
{
    // The same four names as a quaternion, so nothing in the entries tells them apart; only the
    // object's stored type does.
    entries.AddFloat("x", value.x);
    entries.AddFloat("y", value.y);
    entries.AddFloat("z", value.z);
    entries.AddFloat("w", value.w);
}

void SaveSurrogate<glm::vec4>::SetObjectData(glm::vec4& value, const SaveEntries& entries, const SurrogateSelector&)
{
    // Every component is required, as in the smaller vectors; a missing w does not become 0 or 1.
    value.x = entries.GetFloat("x");
    value.y = entries.GetFloat("y");
    value.z = entries.GetFloat("z");
    value.w = entries.GetFloat("w");
}

}  // namespace Korvane
