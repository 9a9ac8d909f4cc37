/*
 * Adds roles, skills, experience and bonuses to the member list kept by SocialGroupData. A
 * member's role is a number that indexes the role list, and the role setters keep the leader role
 * for the holder of leaderId. Since they ignore ids that aren't members, the member list is
 * updated before the role. Skill bonuses are summed on first demand and cached until the skill
 * levels change. Serialize and Deserialize carry the state in one fixed field order, without the
 * bonuses.
 */
#include "game/rules/guild_data.h"

#include "game/data/skills/guild_skill.h"
#include "game/instance/game_instance.h"
#include "game/rules/social_system_setting.h"

#include <algorithm>
#include <limits>

namespace Korvane {

GuildData::GuildData(std::int32_t id, const std::string& guildName, const std::string& leaderId,
                     const std::vector<GuildRoleData>& roles)
    : SocialGroupData(id, leaderId), guildName(guildName), roles(roles)
{
    SetMemberRole(leaderId, LeaderRole);
}

// The constructor it delegates to sets the leader id first, so AddMember recognises this character
// as the leader and gives the leader role.
GuildData::GuildData(std::int32_t id, const std::string& guildName, const SocialCharacterData& leaderCharacter,
                     const std::vector<GuildRoleData>& roles)
    : GuildData(id, guildName, leaderCharacter.id, roles)
{
    AddMember(leaderCharacter);
}

// The last role in the list is the lowest: four roles give 3. Role numbers are bytes, so 300 roles
// give 255. With fewer than two roles the answer is 1, for which GetRole needs no list entry.
std::uint8_t GuildData::LowestMemberRole() const
{
    if (roles.size() > 1)
        return static_cast<std::uint8_t>(std::min<std::size_t>(roles.size() - 1, 255));
    return 1;
}

// Adds up the bonuses of the learned skills unless the sums still hold. Two skills that give 5 and
// 3 more members make 8. New code that edits the skill levels has to clear IsCached, or the
// getters keep returning the old sums.
void GuildData::MakeCaches()
{
    if (IsCached)
        return;
    // The loop below adds to these fields, so without the reset a rebuild would count the old
    // bonuses again.
    _increaseMaxMember = 0;
    _increaseExpGainPercentage = 0;
    _increaseSoftCurrencyGainPercentage = 0;
    _increaseShareExpGainPercentage = 0;
    _increaseShareSoftCurrencyGainPercentage = 0;
    _decreaseExpLostPercentage = 0;
    IsCached = true;
    const auto& registry = GameInstance::GuildSkills();
    for (const auto& [dataId, skillLevel] : skillLevels) {
        if (skillLevel <= 0)
            continue;
        auto found = registry.find(dataId);
        // A skill id that the registry doesn't know gives no bonus, but its level stays stored.
        if (found == registry.end() || !found->second)
            continue;
        const GuildSkill& skill = *found->second;
        _increaseMaxMember += skill.GetIncreaseMaxMember(skillLevel);
        _increaseExpGainPercentage += skill.GetIncreaseExpGainPercentage(skillLevel);
        _increaseSoftCurrencyGainPercentage += skill.GetIncreaseSoftCurrencyGainPercentage(skillLevel);
        _increaseShareExpGainPercentage += skill.GetIncreaseShareExpGainPercentage(skillLevel);
        _increaseShareSoftCurrencyGainPercentage += skill.GetIncreaseShareSoftCurrencyGainPercentage(skillLevel);
        _decreaseExpLostPercentage += skill.GetDecreaseExpLostPercentage(skillLevel);
    }
}

// This and the other bonus getters can't be const, because the first call after a change rebuilds
// the sums.
std::int32_t GuildData::IncreaseMaxMember()
{
    MakeCaches();
    return _increaseMaxMember;
}

float GuildData::IncreaseExpGainPercentage()
{
    MakeCaches();
    return _increaseExpGainPercentage;
}

float GuildData::IncreaseSoftCurrencyGainPercentage()
{
    MakeCaches();
    return _increaseSoftCurrencyGainPercentage;
}

float GuildData::IncreaseShareExpGainPercentage()
{
    MakeCaches();
    return _increaseShareExpGainPercentage;
}

float GuildData::IncreaseShareSoftCurrencyGainPercentage()
{
    MakeCaches();
    return _increaseShareSoftCurrencyGainPercentage;
}

float GuildData::DecreaseExpLostPercentage()
{
    MakeCaches();
    return _decreaseExpLostPercentage;
}

void GuildData::AddMember(const SocialCharacterData& memberData)
{
    // The base call comes first because SetMemberRole ignores an id that isn't a member yet.
    SocialGroupData::AddMember(memberData);
    SetMemberRole(memberData.id, IsLeader(memberData.id) ? LeaderRole : LowestMemberRole());
}

// The requested role still goes through SetMemberRole, so an unavailable one, or the leader role
// for someone else, is replaced.
void GuildData::AddMember(const SocialCharacterData& memberData, std::uint8_t guildRole)
{
    SocialGroupData::AddMember(memberData);
    SetMemberRole(memberData.id, guildRole);
}

// The role is stored only if the id is a member once the base call is done.
void GuildData::UpdateMember(const SocialCharacterData& memberData, std::uint8_t guildRole)
{
    SocialGroupData::UpdateMember(memberData);
    SetMemberRole(memberData.id, guildRole);
}

// The role goes with the member, so someone who joins again doesn't find the old role. The result
// is that of the base class.
bool GuildData::RemoveMember(const std::string& characterId)
{
    memberRoles.erase(characterId);
    return SocialGroupData::RemoveMember(characterId);
}

void GuildData::ClearMembers()
{
    memberRoles.clear();
    SocialGroupData::ClearMembers();
}

// Does nothing for an id that isn't a member, so leadership can't pass to an outsider.
void GuildData::SetLeader(const std::string& characterId)
{
    if (!IsMember(characterId))
        return;
    // The old leader is demoted before the new one is entered. If both are the same character, the
    // last assignment gives the leader role back; the reverse order would leave the leader with
    // the lowest role.
    if (IsMember(leaderId))
        memberRoles[leaderId] = LowestMemberRole();
    leaderId = characterId;
    memberRoles[characterId] = LeaderRole;
}

// Leaves `guildRole` untouched when nothing is stored, which lets callers preset a default. It
// reports the stored number without correcting it.
bool GuildData::TryGetMemberRole(const std::string& characterId, std::uint8_t& guildRole) const
{
    auto found = memberRoles.find(characterId);
    if (found == memberRoles.end())
        return false;
    guildRole = found->second;
    return true;
}

// An id without a stored role gets the default for its standing, and nothing is written.
// Membership isn't tested.
std::uint8_t GuildData::GetMemberRole(const std::string& characterId)
{
    auto found = memberRoles.find(characterId);
    if (found == memberRoles.end())
        return IsLeader(characterId) ? LeaderRole : LowestMemberRole();
    // A leader role left with someone who no longer leads is lowered in the map itself, which is
    // why this method isn't const. The ordered map gives write access through value(), since its
    // iterators expose the mapped value as const.
    if (found->second == LeaderRole && !IsLeader(characterId))
        found.value() = LowestMemberRole();
    return found->second;
}

void GuildData::SetMemberRole(const std::string& characterId, std::uint8_t guildRole)
{
    if (!IsMember(characterId))
        return;
    // An unavailable number falls back to the default for the member's standing: with four roles,
    // an ordinary member gets 3. The test after it then keeps the leader role from anyone but the
    // leader.
    if (!IsRoleAvailable(guildRole))
        guildRole = IsLeader(characterId) ? LeaderRole : LowestMemberRole();
    if (guildRole == LeaderRole && !IsLeader(characterId))
        guildRole = LowestMemberRole();
    memberRoles[characterId] = guildRole;
}

// Returns a copy, so changes to it don't reach the guild. Numbers without an entry get a built-in
// role: all rights for the leader role, none for others, and no experience share in either case.
GuildRoleData GuildData::GetRole(std::uint8_t guildRole) const
{
    if (IsRoleAvailable(guildRole))
        return roles[guildRole];
    if (guildRole == LeaderRole)
        return GuildRoleData{"Master", true, true, true, 0};
    return GuildRoleData{"Member", false, false, false, 0};
}

// Replaces existing entries and doesn't extend the list: with four roles, the numbers 0 to 3 are
// accepted and others ignored.
void GuildData::SetRole(std::uint8_t guildRole, const GuildRoleData& role)
{
    if (guildRole < roles.size())
        roles[guildRole] = role;
}

// Rights belong to the role, not to the member. This and the similar queries go through
// GetMemberRole, which may correct the stored role on the way.
bool GuildData::CanInvite(const std::string& characterId)
{
    return GetRole(GetMemberRole(characterId)).canInvite;
}

bool GuildData::CanKick(const std::string& characterId)
{
    return GetRole(GetMemberRole(characterId)).canKick;
}

bool GuildData::CanUseStorage(const std::string& characterId)
{
    return GetRole(GetMemberRole(characterId)).canUseStorage;
}

std::uint8_t GuildData::ShareExpPercentage(const std::string& characterId)
{
    return GetRole(GetMemberRole(characterId)).shareExpPercentage;
}

std::int32_t GuildData::MaxMember()
{
    Engine::Ref<SocialSystemSetting> setting = SystemSetting();
    // Summed in 64 bits and then clamped, so a large bonus can't overflow. Without a setting the
    // base is 0 and the skill bonus alone counts; a base of 50 and a bonus of 10 give 60.
    std::int64_t total = std::int64_t{setting ? setting->MaxGuildMember() : 0} + IncreaseMaxMember();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::vector<std::pair<std::int32_t, std::int32_t>> GuildData::GetSkillLevels() const
{
    return {skillLevels.begin(), skillLevels.end()};
}

bool GuildData::TryGetSkillLevel(std::int32_t dataId, std::int32_t& skillLevel) const
{
    auto found = skillLevels.find(dataId);
    if (found == skillLevels.end())
        return false;
    skillLevel = found->second;
    return true;
}

std::int32_t GuildData::GetSkillLevel(std::int32_t dataId) const
{
    std::int32_t skillLevel = 0;
    // The result of the call can be ignored, because a failed lookup leaves the preset 0, the
    // level of a skill not learned.
    TryGetSkillLevel(dataId, skillLevel);
    return skillLevel;
}

// Checks neither the points left nor the maximum level, so the caller has to do both first. An
// unlearned skill starts at level 1.
void GuildData::AddSkillLevel(std::int32_t dataId)
{
    auto found = skillLevels.find(dataId);
    if (found == skillLevels.end())
        skillLevels.insert({dataId, 1});
    else
        found.value() += 1;
    skillPoint -= 1;
    IsCached = false;
}

// Sets the level outright and, unlike AddSkillLevel, takes no skill point.
void GuildData::SetSkillLevel(std::int32_t dataId, std::int32_t skillLevel)
{
    skillLevels[dataId] = skillLevel;
    IsCached = false;
}

bool GuildData::IsSkillReachedMaxLevel(std::int32_t dataId) const
{
    const auto& registry = GameInstance::GuildSkills();
    auto skill = registry.find(dataId);
    std::int32_t skillLevel = 0;
    // Unknown and unlearned skills count as not at their maximum, so false doesn't prove that the
    // skill exists.
    if (skill == registry.end() || !skill->second || !TryGetSkillLevel(dataId, skillLevel))
        return false;
    return skillLevel >= skill->second->maxLevel;
}

// Entry level - 1 is the experience needed to leave that level; 0 means there is no further level.
// With {100, 250}, level 1 needs 100, level 2 needs 250 and level 3 gives 0.
std::int32_t GuildData::GetNextLevelExp(const std::vector<std::int32_t>* expTree, std::int32_t level)
{
    if (expTree == nullptr || level < 1 || static_cast<std::size_t>(level) > expTree->size())
        return 0;
    return (*expTree)[static_cast<std::size_t>(level) - 1];
}

std::int32_t GuildData::GetIncreaseSkillPoint(const std::vector<std::int32_t>* skillPoints, std::int32_t level)
{
    // A table shorter than the level gives 1, as no table does.
    if (skillPoints == nullptr || level < 1 || static_cast<std::size_t>(level) > skillPoints->size())
        return 1;
    return (*skillPoints)[static_cast<std::size_t>(level) - 1];
}

// Returns true if at least one level was gained. With the table {100, 250}, level 1 and 50 held,
// adding 320 makes 370: 100 is spent for level 2, 250 for level 3, and 20 remain because level 3
// has no entry.
bool GuildData::IncreaseGuildExp(const std::vector<std::int32_t>* expTree, const std::vector<std::int32_t>* skillPoints,
                                 std::int32_t exp)
{
    this->exp = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{this->exp} + exp,
                                                                   std::numeric_limits<std::int32_t>::min(),
                                                                   std::numeric_limits<std::int32_t>::max()));
    std::int32_t needed = GetNextLevelExp(expTree, level);
    // A need below 1 ends the climb. Without that test a zero entry would be met at once, as would
    // the 0 that marks the end of the table.
    if (needed < 1 || this->exp < needed)
        return false;
    do {
        this->exp -= needed;
        // The points are looked up before the level rises, so they belong to the level being left,
        // like the experience.
        skillPoint += GetIncreaseSkillPoint(skillPoints, level);
        ++level;
        needed = GetNextLevelExp(expTree, level);
    } while (needed >= 1 && this->exp >= needed);
    return true;
}

// Fills two parallel lists: the role at an index belongs to the member at the same index. Earlier
// contents are dropped.
void GuildData::GetSortedMembers(std::vector<SocialCharacterData>& members, std::vector<std::uint8_t>& memberRoleList,
                                 const CharacterOnlineQuery& isCharacterOnline) const
{
    members.clear();
    memberRoleList.clear();
    for (const SocialCharacterData* member : SortedMemberOrder(isCharacterOnline)) {
        members.push_back(*member);
        // The lowest role is the preset that stays when no role is stored. GetMemberRole can't be
        // used here, since it may write and this method is const.
        std::uint8_t guildRole = LowestMemberRole();
        if (IsLeader(member->id))
            guildRole = LeaderRole;
        else
            TryGetMemberRole(member->id, guildRole);
        memberRoleList.push_back(guildRole);
    }
}

void GuildData::GetSortedMembers(std::vector<SocialCharacterData>& members,
                                 std::vector<std::uint8_t>& memberRoleList) const
{
    GetSortedMembers(members, memberRoleList, ClientCharacterOnline());
}

// The order of the fields is the format: nothing written here names them, so a change must be made
// in Deserialize at the same place.
void GuildData::Serialize(Engine::BinaryWriter& writer) const
{
    SocialGroupData::Serialize(writer);
    writer.PutString(guildName);
    writer.PutPackedInt(level);
    writer.PutPackedInt(exp);
    writer.PutPackedInt(skillPoint);
    writer.PutString(guildMessage);
    writer.PutString(guildMessage2);
    writer.PutPackedInt(score);
    writer.PutPackedLong(softCurrency);
    writer.PutString(options);
    writer.PutBool(autoAcceptRequests);
    writer.PutPackedInt(rank);
    writer.PutRecords(roles);
    writer.PutMap(
        memberRoles, [](Engine::BinaryWriter& w, const std::string& key) { w.PutString(key); },
        [](Engine::BinaryWriter& w, std::uint8_t value) { w.PutByte(value); });
    writer.PutMap(
        skillLevels, [](Engine::BinaryWriter& w, std::int32_t key) { w.PutPackedInt(key); },
        [](Engine::BinaryWriter& w, std::int32_t value) { w.PutPackedInt(value); });
}

void GuildData::Deserialize(Engine::BinaryReader& reader)
{
    SocialGroupData::Deserialize(reader);
    guildName = reader.GetString();
    level = reader.GetPackedInt();
    exp = reader.GetPackedInt();
    skillPoint = reader.GetPackedInt();
    guildMessage = reader.GetString();
    guildMessage2 = reader.GetString();
    score = reader.GetPackedInt();
    softCurrency = reader.GetPackedLong();
    options = reader.GetString();
    autoAcceptRequests = reader.GetBool();
    rank = reader.GetPackedInt();
    // A role is at least its name's length and four bytes.
    roles = reader.GetRecords<GuildRoleData>(6);
    // Read into a new map that then replaces the old one, so roles held before don't survive. If a
    // key comes twice, the later value wins.
    tsl::ordered_map<std::string, std::uint8_t> readRoles;
    reader.GetMap([](Engine::BinaryReader& r) { return r.GetString(); },
                  [](Engine::BinaryReader& r) { return r.GetByte(); },
                  [&readRoles](std::string key, std::uint8_t value) { readRoles[std::move(key)] = value; });
    memberRoles = std::move(readRoles);
    tsl::ordered_map<std::int32_t, std::int32_t> readLevels;
    reader.GetMap([](Engine::BinaryReader& r) { return r.GetPackedInt(); },
                  [](Engine::BinaryReader& r) { return r.GetPackedInt(); },
                  [&readLevels](std::int32_t key, std::int32_t value) { readLevels[key] = value; });
    skillLevels = std::move(readLevels);
    // The bonuses are not sent: those of the skill levels held before would outlive them.
    IsCached = false;
}

// The fields go out in this order without names, and Deserialize must read them in the same order.
void GuildInvitationData::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutString(InviterId);
    writer.PutString(InviterName);
    writer.PutPackedInt(InviterLevel);
    writer.PutPackedInt(GuildId);
    writer.PutString(GuildName);
    writer.PutPackedInt(GuildLevel);
}

void GuildInvitationData::Deserialize(Engine::BinaryReader& reader)
{
    InviterId = reader.GetString();
    InviterName = reader.GetString();
    InviterLevel = reader.GetPackedInt();
    GuildId = reader.GetPackedInt();
    GuildName = reader.GetString();
    GuildLevel = reader.GetPackedInt();
}

}  // namespace Korvane
