/*
 * Builds one character record full of distinct values and compares two records by name, so a test
 * can send a character through a copy or a wire form and read what changed as text. The loader
 * writes through the record's setters, while the comparison reads both sides through the
 * interface's getters, so it works on any implementation. Single values go through a small lambda
 * and lists through a template, and both append to one string. The two halves must grow together:
 * a new field has to be set in the loader and named in the comparison, or its loss goes unseen.
 */
#include "loaded_character.h"

#include <fmt/format.h>

namespace Korvane::Testing {

namespace loaded_character {

// Only id, data id and amount vary between items, so a swap of two items shows up through those
// alone. The remaining values are fixed and unlike each other, and the seed and one socket are
// negative, so two members read in the wrong order, or a lost sign, changes the item.
CharacterItem Item(const std::string& id, int32_t dataId, int32_t amount)
{
    CharacterItem item;
    item.id = id;
    item.dataId = dataId;
    item.level = 3;
    item.amount = amount;
    item.equipSlotIndex = 2;
    item.durability = 45.5f;
    item.exp = 700;
    item.lockRemainsDuration = 12.25f;
    item.expireTime = 1'800'000'000;
    item.randomSeed = -123456789;
    item.ammoDataId = 4242;
    item.ammo = 17;
    item.sockets = {0, 77, -5};
    item.version = 2;
    return item;
}

// Compares entry by entry in order, so the same entries in another order count as different. The
// counts help tell the cases apart: "(3 and 2 entries)" points to a dropped entry, "(2 and 2
// entries)" to a changed or moved one.
template <class T>
void CompareLists(std::string& out, const char* name, const IRecordList<T>& a, const IRecordList<T>& b)
{
    if (a.ToVector() != b.ToVector())
        out += fmt::format("{} differ ({} and {} entries); ", name, a.Count(), b.Count());
}

}  // namespace loaded_character

void LoadCharacter(PlayerCharacterData& c)
{
    using loaded_character::Item;
    c.SetId("7f3a9c0e5b2d4e6f8a1b2c3d4e5f6a7b");
    // A negative data id shows whether the sign survives; the other ids here are small and
    // positive.
    c.SetDataId(-2040392711);
    c.SetEntityId(88);
    c.SetUserId("user-42");
    c.SetFactionId(3);
    c.SetCharacterName("Mara Voss");
    c.SetLevel(37);
    c.SetExp(123456);
    c.SetCurrentHp(410);
    c.SetCurrentMp(-2);
    c.SetCurrentStamina(90);
    c.SetCurrentFood(55);
    c.SetCurrentWater(61);
    c.SetStatPoint(2.5f);
    c.SetSkillPoint(-1.25f);
    // Needs more than 32 bits: cut down to 32 it would come back as 410065408.
    c.SetCharacterCurrencies({9'000'000'000});
    c.SetUserCurrencies({1, -2, 3, 4, 5, 6, 7, 8});
    c.SetPartyId(12);
    c.SetGuildId(34);
    c.SetGuildRole(2);
    c.SetCurrentChannel("ch-2");
    c.SetCurrentMapName("old_town");
    c.SetCurrentPosition({10.5f, -3.0f, 1e6f});
    c.SetCurrentRotation({0.0f, 270.0f, -0.5f});
    c.SetCurrentSafeArea("church");
    c.SetMountDataId(501);
    c.SetPetDataId(502);
    c.SetIconDataId(601);
    c.SetFrameDataId(602);
    c.SetTitleDataId(603);
    c.SetLastDeadTime(1'700'000'001);
    c.SetUnmuteTime(-1);
    // The cast must come before the shift, since shifting a 32-bit int by 40 is undefined. The low
    // 32 bits of the result are all zero, so a truncated copy reads as 0.
    c.SetLastUpdate(int64_t{1} << 40);
    c.SetReputation(-300);
    c.SetAppearances({1, 2, 3, 4, 5, 6});
    c.SetAttributes({CharacterAttribute::Create(11, 5), CharacterAttribute::Create(12, 0)});
    c.SetBuffs({{"buff-a", BuffType::StatusEffect, 13, 2, 4.5f}, {"buff-b", BuffType::PotionBuff, 14, 1, -1.0f}});
    c.SetSkills({CharacterSkill::Create(15, 3), CharacterSkill::Create(16, 1)});
    c.SetSkillUsages({{SkillUsageType::Skill, 15, 2.0f}, {SkillUsageType::UsableItem, 17, 0.5f}});
    // The third summon's object id is 2147483648, one more than a signed 32-bit number can hold,
    // so it only survives if treated as unsigned.
    c.SetSummons({{"summon-a", SummonType::Skill, 15, 30.0f, 9001, 4, 50, 200, 10, false},
                  {"summon-b", SummonType::PetItem, 18, 0.0f, 9002, 6, 70, 0, 5, false},
                  {"summon-c", SummonType::Custom, 19, 0.0f, 1u << 31, 1, 0, 1, 1, false}});
    c.SetEquipItems({Item("equip-a", 20, 1), Item("equip-b", 21, 1)});
    // An entry with an id but no data id given. In the bag it sits between two real items: if a
    // copy dropped it, "bag-b" would slide from index 2 to 1 and the list would differ.
    CharacterItem emptySlot;
    emptySlot.id = "slot";
    c.SetNonEquipItems({Item("bag-a", 22, 40), emptySlot, Item("bag-b", 23, 2)});
    c.SetHotkeys({{"slot-1", HotkeyType::Item, "bag-a"}, {"slot-2", HotkeyType::Skill, "sprint"}});
    // The two quests are in opposite states, one with kills, tasks and tracking, the other
    // complete with a time, so state carried over from one entry to the next would show.
    CharacterQuest quest = CharacterQuest::Create(24, 1);
    quest.killedMonsters[25] = 3;
    quest.killedMonsters[26] = 1;
    quest.completedTasks = {0, 2};
    quest.isTracking = true;
    CharacterQuest done = CharacterQuest::Create(27, 0);
    done.isComplete = true;
    done.completeTime = 1'700'000'500;
    c.SetQuests({quest, done});
    c.SetEquipWeaponSet(1);
    c.SetSelectableWeaponSets({{Item("right-0", 28, 1), Item("left-0", 29, 1)}, {Item("right-1", 30, 1), emptySlot}});
    c.SetGuildSkills({CharacterSkill::Create(31, 2), CharacterSkill::Create(32, 1)});
    c.SetPublicInts({CharacterDataInt32::Create(33, 2), CharacterDataInt32::Create(34, -1)});
    c.SetPublicFloats({CharacterDataFloat32::Create(35, 0.25f)});
    auto benefits = Engine::MakeShared<UserBenefits>();
    benefits->enablePremiumBattlePass = true;
    benefits->enableSafeAreaGameEntering = true;
    c.SetUserBenefits(benefits);
}

std::string Differences(const IPlayerCharacterData& a, const IPlayerCharacterData& b, bool withUnsentFields)
{
    using loaded_character::CompareLists;
    std::string out;
    // Needs only operator== from the type. A float that is NaN would be reported even against
    // itself, so test data has to avoid it.
    auto field = [&](const char* name, const auto& x, const auto& y) {
        if (!(x == y))
            out += fmt::format("{}; ", name);
    };
    field("Id", a.Id(), b.Id());
    field("DataId", a.DataId(), b.DataId());
    field("EntityId", a.EntityId(), b.EntityId());
    field("UserId", a.UserId(), b.UserId());
    field("FactionId", a.FactionId(), b.FactionId());
    field("CharacterName", a.CharacterName(), b.CharacterName());
    field("Level", a.Level(), b.Level());
    field("Exp", a.Exp(), b.Exp());
    field("CurrentHp", a.CurrentHp(), b.CurrentHp());
    field("CurrentMp", a.CurrentMp(), b.CurrentMp());
    field("CurrentStamina", a.CurrentStamina(), b.CurrentStamina());
    field("CurrentFood", a.CurrentFood(), b.CurrentFood());
    field("CurrentWater", a.CurrentWater(), b.CurrentWater());
    field("StatPoint", a.StatPoint(), b.StatPoint());
    field("SkillPoint", a.SkillPoint(), b.SkillPoint());
    field("CharacterCurrencies", a.CharacterCurrencies(), b.CharacterCurrencies());
    field("UserCurrencies", a.UserCurrencies(), b.UserCurrencies());
    field("PartyId", a.PartyId(), b.PartyId());
    field("GuildId", a.GuildId(), b.GuildId());
    field("GuildRole", a.GuildRole(), b.GuildRole());
    field("CurrentChannel", a.CurrentChannel(), b.CurrentChannel());
    field("CurrentMapName", a.CurrentMapName(), b.CurrentMapName());
    field("CurrentPosition", a.CurrentPosition(), b.CurrentPosition());
    field("CurrentRotation", a.CurrentRotation(), b.CurrentRotation());
    field("CurrentSafeArea", a.CurrentSafeArea(), b.CurrentSafeArea());
    field("MountDataId", a.MountDataId(), b.MountDataId());
    field("PetDataId", a.PetDataId(), b.PetDataId());
    field("IconDataId", a.IconDataId(), b.IconDataId());
    field("FrameDataId", a.FrameDataId(), b.FrameDataId());
    field("TitleDataId", a.TitleDataId(), b.TitleDataId());
    field("LastDeadTime", a.LastDeadTime(), b.LastDeadTime());
    field("UnmuteTime", a.UnmuteTime(), b.UnmuteTime());
    field("LastUpdate", a.LastUpdate(), b.LastUpdate());
    field("Reputation", a.Reputation(), b.Reputation());
    field("Appearances", a.Appearances(), b.Appearances());
    field("EquipWeaponSet", a.EquipWeaponSet(), b.EquipWeaponSet());
    CompareLists(out, "Attributes", a.Attributes(), b.Attributes());
    CompareLists(out, "Buffs", a.Buffs(), b.Buffs());
    CompareLists(out, "Skills", a.Skills(), b.Skills());
    CompareLists(out, "SkillUsages", a.SkillUsages(), b.SkillUsages());
    CompareLists(out, "Summons", a.Summons(), b.Summons());
    CompareLists(out, "EquipItems", a.EquipItems(), b.EquipItems());
    CompareLists(out, "NonEquipItems", a.NonEquipItems(), b.NonEquipItems());
    CompareLists(out, "Hotkeys", a.Hotkeys(), b.Hotkeys());
    CompareLists(out, "Quests", a.Quests(), b.Quests());
    CompareLists(out, "SelectableWeaponSets", a.SelectableWeaponSets(), b.SelectableWeaponSets());
    CompareLists(out, "PublicInts", a.PublicInts(), b.PublicInts());
    CompareLists(out, "PublicFloats", a.PublicFloats(), b.PublicFloats());
    // LoadCharacter fills both the guild skills and the benefits, so after a wire trip, which
    // leaves them out, passing true would report them.
    if (withUnsentFields) {
        CompareLists(out, "GuildSkills", a.GuildSkills(), b.GuildSkills());
        auto ua = a.UserBenefits();
        auto ub = b.UserBenefits();
        // Presence is compared first, so the flags are read only when both sides hold benefits;
        // two nulls agree. The objects' contents are compared rather than the references, because
        // a copy may own its own object.
        if (static_cast<bool>(ua) != static_cast<bool>(ub))
            out += "UserBenefits presence; ";
        else if (ua && (ua->enablePremiumBattlePass != ub->enablePremiumBattlePass ||
                        ua->enablePremiumDailyRewards != ub->enablePremiumDailyRewards ||
                        ua->enablePremiumMonthlyRewards != ub->enablePremiumMonthlyRewards ||
                        ua->enableSafeAreaGameEntering != ub->enableSafeAreaGameEntering))
            out += "UserBenefits; ";
    }
    return out;
}

}  // namespace Korvane::Testing
