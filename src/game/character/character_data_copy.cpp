/*
 * Copies one player character record into another, with CharacterCopyGroups choosing which of the
 * flagged lists travel along. Preview and Equipment build narrower flag sets from the default
 * ones, and CloneTo reads such a set while it fills the target. A list whose flag is off is left
 * as it was in the target, not cleared, so a reused target keeps its old entries there. Extension
 * hooks run at the end, on the filled target.
 */
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/core/dev_ext_utils.h"

namespace Korvane {

// Only the flags named here are switched off. The weapon set, attribute, skill and equipped item
// groups, and generateNewIdForRelatesData, stay as the default constructor sets them, and so would
// a flag added to the struct later.
CharacterCopyGroups CharacterCopyGroups::Preview()
{
    CharacterCopyGroups groups;
    groups.withSkillUsages = false;
    groups.withBuffs = false;
    groups.withNonEquipItems = false;
    groups.withSummons = false;
    groups.withHotkeys = false;
    groups.withQuests = false;
    groups.withCurrencies = false;
    groups.withServerCustomData = false;
    groups.withPrivateCustomData = false;
    groups.withPublicCustomData = false;
    groups.withCurrentLocationData = false;
    return groups;
}

CharacterCopyGroups CharacterCopyGroups::Equipment()
{
    // Starting from Preview keeps the two sets in step: a group switched off there is off here as
    // well.
    CharacterCopyGroups groups = Preview();
    groups.withAttributes = false;
    groups.withSkills = false;
    return groups;
}

IPlayerCharacterData& PlayerCharacterDataExtensions::CloneTo(const IPlayerCharacterData& from, IPlayerCharacterData& to,
                                                             const CharacterCopyGroups& groups)
{
    using CharacterRelatesDataExtensions::Clone;
    // Affects only the weapon sets, buffs, equipped items, inventory items and summons, whose
    // Clone calls receive it. The character's own id is copied unchanged even when this is true.
    const bool newIds = groups.generateNewIdForRelatesData;
    to.SetId(from.Id());
    to.SetDataId(from.DataId());
    to.SetEntityId(from.EntityId());
    to.SetUserId(from.UserId());
    to.SetFactionId(from.FactionId());
    to.SetCharacterName(from.CharacterName());
    to.SetLevel(from.Level());
    to.SetExp(from.Exp());
    to.SetCurrentHp(from.CurrentHp());
    to.SetCurrentMp(from.CurrentMp());
    to.SetCurrentStamina(from.CurrentStamina());
    to.SetCurrentFood(from.CurrentFood());
    to.SetCurrentWater(from.CurrentWater());
    to.SetStatPoint(from.StatPoint());
    to.SetSkillPoint(from.SkillPoint());
    to.SetCharacterCurrencies(from.CharacterCurrencies());
    to.SetUserCurrencies(from.UserCurrencies());
    to.SetPartyId(from.PartyId());
    to.SetGuildId(from.GuildId());
    to.SetGuildRole(from.GuildRole());
    to.SetEquipWeaponSet(from.EquipWeaponSet());
    // Channel, map, position, rotation and safe area go together, so the target never ends up with
    // one record's map and another's position.
    if (groups.withCurrentLocationData) {
        to.SetCurrentChannel(from.CurrentChannel());
        to.SetCurrentMapName(from.CurrentMapName());
        to.SetCurrentPosition(from.CurrentPosition());
        to.SetCurrentRotation(from.CurrentRotation());
        to.SetCurrentSafeArea(from.CurrentSafeArea());
    }
    to.SetMountDataId(from.MountDataId());
    to.SetPetDataId(from.PetDataId());
    to.SetIconDataId(from.IconDataId());
    to.SetFrameDataId(from.FrameDataId());
    to.SetTitleDataId(from.TitleDataId());
    to.SetLastDeadTime(from.LastDeadTime());
    to.SetUnmuteTime(from.UnmuteTime());
    to.SetLastUpdate(from.LastUpdate());
    to.SetReputation(from.Reputation());
    to.SetAppearances(from.Appearances());
    // Each copy is taken before the target's setter clears its list, so copying a record into itself is safe.
    if (groups.withEquipWeapons)
        to.SetSelectableWeaponSets(Clone(&from.SelectableWeaponSets(), newIds));
    if (groups.withAttributes)
        to.SetAttributes(Clone(&from.Attributes()));
    if (groups.withSkills)
        to.SetSkills(Clone(&from.Skills()));
    if (groups.withSkillUsages)
        to.SetSkillUsages(Clone(&from.SkillUsages()));
    if (groups.withBuffs)
        to.SetBuffs(Clone(&from.Buffs(), newIds));
    if (groups.withEquipItems)
        to.SetEquipItems(Clone(&from.EquipItems(), newIds));
    if (groups.withNonEquipItems)
        to.SetNonEquipItems(Clone(&from.NonEquipItems(), newIds));
    if (groups.withSummons)
        to.SetSummons(Clone(&from.Summons(), newIds));
    if (groups.withHotkeys)
        to.SetHotkeys(Clone(&from.Hotkeys()));
    if (groups.withQuests)
        to.SetQuests(Clone(&from.Quests()));
    // No flag guards guild skills, so even an Equipment copy replaces the target's list.
    to.SetGuildSkills(Clone(&from.GuildSkills()));
    if (groups.withPublicCustomData) {
        to.SetPublicInts(from.PublicInts().ToVector());
        to.SetPublicFloats(from.PublicFloats().ToVector());
    }
    // A source without benefits leaves the target's present benefits in place.
    if (Engine::Ref<UserBenefits> benefits = from.UserBenefits())
        to.SetUserBenefits(benefits->Clone());
    // Must stay last, so that hooks see the target with its values already set. They receive both
    // records but not the groups, so they cannot tell which lists were skipped.
    DevExtUtils::InvokeStaticDevExtMethods(ClassType(), "CloneTo", from, to);
    return to;
}

}  // namespace Korvane
