// The JSON forms of the character records, as the database service and the web services read and write them: each
// record is an object of its data members under their own names, kinds as numbers. Derived and runtime-only members
// (a character's current weapons, who applied a buff, a summon's entity) are not listed.
#include "game/character/building_save_data.h"
#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/character_quest.h"
#include "game/character/character_summon.h"
#include "game/character/mail.h"
#include "game/character/player_character_data.h"
#include "game/character/player_value_records.h"
#include "game/character/small_records.h"
#include "game/character/social_messages.h"
#include "game/character/storage_ids.h"
#include "game/character/unlockable_content.h"

#include "engine/base/describe.h"

#include <optional>

namespace Korvane::character_json_forms {

/// The user's benefits as a value: the player record holds them as a shared object, the wire as a plain object.
struct UserBenefitsForm {
    // The stats are held by value, so a form stays as it was read even if the shared object
    // changes later. A member added here must also be added to BenefitsOf, SetBenefits and the
    // DESCRIBE_RECORD list of this form, or it is lost on one of the ways.
    CharacterStats increaseCharacterStats;
    bool enablePremiumBattlePass = false;
    bool enablePremiumDailyRewards = false;
    bool enablePremiumMonthlyRewards = false;
    bool enableSafeAreaGameEntering = false;
};

// Reads the benefits for the wire. The optional keeps "no benefits object" apart from "an object
// with every switch off", a difference that a plain form with default values could not carry.
std::optional<UserBenefitsForm> BenefitsOf(const PlayerCharacterData& character)
{
    const Engine::Ref<UserBenefits> benefits = character.UserBenefits();
    if (!benefits)
        return std::nullopt;
    // The values are matched to the form's members by position. The last four are all bool, so a
    // changed order in the struct or here would still compile and quietly swap one benefit for
    // another.
    return UserBenefitsForm{benefits->increaseCharacterStats, benefits->enablePremiumBattlePass,
                            benefits->enablePremiumDailyRewards, benefits->enablePremiumMonthlyRewards,
                            benefits->enableSafeAreaGameEntering};
}

// The writing side of BenefitsOf. It always hands the character a new object or none and never
// edits the one it already holds, so other holders of the earlier shared object see no change.
void SetBenefits(PlayerCharacterData& character, std::optional<UserBenefitsForm> form)
{
    if (!form) {
        // An absent form clears what the character had, so reading a record without benefits into
        // a used character does not leave the old ones in place.
        character.SetUserBenefits({});
        return;
    }
    // The object is filled completely before the setter gets it, so the character never holds
    // half-set benefits.
    auto benefits = Engine::MakeShared<UserBenefits>();
    benefits->increaseCharacterStats = form->increaseCharacterStats;
    benefits->enablePremiumBattlePass = form->enablePremiumBattlePass;
    benefits->enablePremiumDailyRewards = form->enablePremiumDailyRewards;
    benefits->enablePremiumMonthlyRewards = form->enablePremiumMonthlyRewards;
    benefits->enableSafeAreaGameEntering = form->enableSafeAreaGameEntering;
    character.SetUserBenefits(std::move(benefits));
}

}  // namespace Korvane::character_json_forms

// The described names must be enumerators of the type, and they are written outside the namespace
// with full qualification, as are the records below. Because kinds travel as numbers, giving an
// enumerator another value changes the meaning of data already written.
DESCRIBE_ENUM(Korvane::UnlockableContentType, Icon, Frame, Title, CharacterPreset, CharacterEntity, CharacterData, Pet,
              Skin);
DESCRIBE_ENUM(Korvane::SummonType, None, Skill, PetItem, Custom);
DESCRIBE_ENUM(Korvane::SkillUsageType, Skill, GuildSkill, UsableItem);
DESCRIBE_ENUM(Korvane::HotkeyType, None, Skill, Item, GuildSkill);
DESCRIBE_ENUM(Korvane::StorageType, None, Player, Guild, Building, Protected);
DESCRIBE_ENUM(Korvane::GuildListFieldOptions, None, GuildMessage, GuildMessage2, Score, Options, AutoAcceptRequests,
              Rank, CurrentMembers, MaxMembers, All);

// The member names are also the keys in the JSON, so renaming a member here or in the struct
// changes what the services read and write. The nested sockets travel with the item under its own
// key.
DESCRIBE_RECORD(Korvane::CharacterItem,
                FIELDS(id, dataId, level, amount, equipSlotIndex, durability, exp, lockRemainsDuration, expireTime,
                       randomSeed, ammoDataId, ammo, sockets, version));
DESCRIBE_RECORD(Korvane::EquipWeapons, FIELDS(rightHand, leftHand));
DESCRIBE_RECORD(Korvane::CharacterAttribute, FIELDS(dataId, amount));
DESCRIBE_RECORD(Korvane::CharacterSkill, FIELDS(dataId, level));
DESCRIBE_RECORD(Korvane::CharacterSkillUsage, FIELDS(type, dataId, coolDownRemainsDuration));
// What is left of the buff travels as a duration instead of an end time, so the record does not
// depend on the clock of the machine that reads it.
DESCRIBE_RECORD(Korvane::CharacterBuff, FIELDS(id, type, dataId, level, buffRemainsDuration));
DESCRIBE_RECORD(Korvane::CharacterSummon, FIELDS(id, type, dataId, summonRemainsDuration, objectId, level, exp,
                                                 currentHp, currentMp, isLivePermanently));
DESCRIBE_RECORD(Korvane::CharacterHotkey, FIELDS(hotkeyId, type, relateId));
// killedMonsters and completedTasks are described as the containers themselves. The "id:count;"
// text made by WriteKilledMonsters is a separate form and is not used for this record.
DESCRIBE_RECORD(Korvane::CharacterQuest,
                FIELDS(dataId, randomTasksIndex, isComplete, completeTime, isTracking, killedMonsters, completedTasks));
DESCRIBE_RECORD(Korvane::CharacterCurrency, FIELDS(dataId, amount));
DESCRIBE_RECORD(Korvane::CharacterCurrencies, FIELDS(softCurrency));
DESCRIBE_RECORD(Korvane::UserCurrencies, FIELDS(softCurrency, hardCurrency, friendCurrency, guildCurrency,
                                                equipmentShard, characterShard, petShard, skinShard));
DESCRIBE_RECORD(Korvane::CharacterAppearances, FIELDS(head, headAccessory, faceAccessory, upper, lower, shoes));
// The form is described in place of UserBenefits, since the character's property at the end of
// this code passes through BenefitsOf and SetBenefits and so only ever deals in the form.
DESCRIBE_RECORD(Korvane::character_json_forms::UserBenefitsForm,
                FIELDS(increaseCharacterStats, enablePremiumBattlePass, enablePremiumDailyRewards,
                       enablePremiumMonthlyRewards, enableSafeAreaGameEntering));
DESCRIBE_RECORD(Korvane::UnlockableContent, FIELDS(type, dataId, progression, unlocked));
DESCRIBE_RECORD(Korvane::UserHandleData, FIELDS(id, handleName, level, exp, iconDataId, frameDataId, titleDataId));
DESCRIBE_RECORD(Korvane::PresetLocation, FIELDS(characterId, location));
// These keys begin with capitals because the members do, unlike those of CharacterItem. Each
// record keeps its own spelling, and it must not be evened out on one side alone.
DESCRIBE_RECORD(Korvane::GuildListEntry, FIELDS(Id, GuildName, Level, FieldOptions, GuildMessage, GuildMessage2, Score,
                                                Options, AutoAcceptRequests, Rank, CurrentMembers, MaxMembers));
DESCRIBE_RECORD(Korvane::MailListEntry, FIELDS(Id, SenderName, Title, IsRead, IsClaim, SentTimestamp));
// Mail mixes both kinds of member. Plain ones are listed under FIELDS, while currencies, items and
// unlockable contents go through a getter and a setter, given as key, getter, setter. The list is
// split in three so that the properties stand between the two groups of fields.
DESCRIBE_RECORD(Korvane::Mail, FIELDS(Id, EventId, SenderId, SenderName, ReceiverId, Title, Content, UserCurrencies),
                PROPERTIES((Currencies, Currencies, SetCurrencies), (Items, Items, SetItems),
                           (UnlockableContents, UnlockableContents, SetUnlockableContents)),
                FIELDS(IsRead, ReadTimestamp, IsClaim, ClaimTimestamp, IsDelete, DeleteTimestamp, SentTimestamp));
// Described by accessors throughout, so reading a saved building goes through its setters rather
// than straight into its data. A new value needs both a getter and a setter before it can be
// listed.
DESCRIBE_RECORD(Korvane::BuildingSaveData,
                PROPERTIES((Id, Id, SetId), (ParentId, ParentId, SetParentId), (EntityId, EntityId, SetEntityId),
                           (CurrentHp, CurrentHp, SetCurrentHp), (RemainsLifeTime, RemainsLifeTime, SetRemainsLifeTime),
                           (IsLocked, IsLocked, SetIsLocked), (LockPassword, LockPassword, SetLockPassword),
                           (Position, Position, SetPosition), (Rotation, Rotation, SetRotation),
                           (CreatorId, CreatorId, SetCreatorId), (CreatorName, CreatorName, SetCreatorName),
                           (ExtraData, ExtraData, SetExtraData), (IsSceneObject, IsSceneObject, SetIsSceneObject)));

// A list of the character is read through its value copy and written through its setter.
#define KORVANE_CHARACTER_LIST(Name)                                                                     \
    describer.template PropertyWith<+[](const DescribedSelf& self) { return self.Name().ToVector(); }>() \
        .template WithSetter<&DescribedSelf::Set##Name>(#Name);
// Applies the macro above to each name. For Skills it makes a property called "Skills" that reads
// self.Skills().ToVector() and writes through SetSkills, so a listed name must have both a getter
// whose result offers ToVector and a setter spelled Set plus the name.
#define KORVANE_CHARACTER_LISTS(...) DRAVEL_FOR_EACH(KORVANE_CHARACTER_LIST, __VA_ARGS__)

// Plain values, lists and the benefits need three kinds of entry, so the description is built from
// alternating groups. The list groups and the last entry use describer and DescribedSelf directly,
// names that exist only inside DESCRIBE_RECORD, which is why the helper macros work here alone and
// are undefined right after. The last entry gives the pair of free functions the key
// "UserBenefits", since the character's own accessors deal in a shared object.
DESCRIBE_RECORD(
    Korvane::PlayerCharacterData,
    PROPERTIES((Id, Id, SetId), (DataId, DataId, SetDataId), (EntityId, EntityId, SetEntityId),
               (CharacterName, CharacterName, SetCharacterName), (Title, Title, SetTitle), (Level, Level, SetLevel),
               (Exp, Exp, SetExp), (CurrentHp, CurrentHp, SetCurrentHp), (CurrentMp, CurrentMp, SetCurrentMp),
               (CurrentStamina, CurrentStamina, SetCurrentStamina), (CurrentFood, CurrentFood, SetCurrentFood),
               (CurrentWater, CurrentWater, SetCurrentWater), (IconDataId, IconDataId, SetIconDataId),
               (FrameDataId, FrameDataId, SetFrameDataId), (TitleDataId, TitleDataId, SetTitleDataId),
               (FactionId, FactionId, SetFactionId), (EquipWeaponSet, EquipWeaponSet, SetEquipWeaponSet)),
    KORVANE_CHARACTER_LISTS(SelectableWeaponSets, Attributes, Skills, SkillUsages, Buffs, EquipItems, NonEquipItems,
                            Summons),
    PROPERTIES((UserId, UserId, SetUserId), (StatPoint, StatPoint, SetStatPoint),
               (SkillPoint, SkillPoint, SetSkillPoint),
               (CharacterCurrencies, CharacterCurrencies, SetCharacterCurrencies),
               (UserCurrencies, UserCurrencies, SetUserCurrencies), (PartyId, PartyId, SetPartyId),
               (GuildId, GuildId, SetGuildId), (GuildRole, GuildRole, SetGuildRole),
               (CurrentChannel, CurrentChannel, SetCurrentChannel), (CurrentMapName, CurrentMapName, SetCurrentMapName),
               (CurrentPosition, CurrentPosition, SetCurrentPosition),
               (CurrentRotation, CurrentRotation, SetCurrentRotation),
               (CurrentSafeArea, CurrentSafeArea, SetCurrentSafeArea), (MountDataId, MountDataId, SetMountDataId),
               (PetDataId, PetDataId, SetPetDataId), (LastDeadTime, LastDeadTime, SetLastDeadTime),
               (UnmuteTime, UnmuteTime, SetUnmuteTime), (LastUpdate, LastUpdate, SetLastUpdate),
               (Reputation, Reputation, SetReputation), (Appearances, Appearances, SetAppearances)),
    KORVANE_CHARACTER_LISTS(Hotkeys, Quests, GuildSkills),
    describer.template PropertyWith<&Korvane::character_json_forms::BenefitsOf>()
        .template WithSetter<&Korvane::character_json_forms::SetBenefits>("UserBenefits"););

#undef KORVANE_CHARACTER_LISTS
#undef KORVANE_CHARACTER_LIST
