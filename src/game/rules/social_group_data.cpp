/*
 * Keeps the members and leader id that parties and guilds build on. Members sit in an
 * insertion-ordered map keyed by character id, and network messages change it through the same
 * methods as direct callers. The leader id is stored apart from the map: naming a leader requires
 * a member, but removing or clearing members leaves the id in place. Code that needs the leader's
 * entry therefore has to look it up and accept that it may be absent.
 */
#include "game/rules/social_group_data.h"

#include "game/character/social_messages.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/rules/social_system_setting.h"

#include <stdexcept>

namespace Korvane {

SocialGroupData::SocialGroupData(std::int32_t id) : id(id) {}

SocialGroupData::SocialGroupData(std::int32_t id, const std::string& leaderId) : id(id), leaderId(leaderId)
{
    SocialCharacterData leader;
    leader.id = leaderId;
    // Not the virtual one: a derived record is not built yet and adds its own leader entry.
    SocialGroupData::AddMember(leader);
}

// Yields a null reference when there is no game instance, so callers test the result before use.
Engine::Ref<SocialSystemSetting> SocialGroupData::SystemSetting()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->SocialSystemSetting() : Engine::Ref<SocialSystemSetting>();
}

// Adding a known member refreshes only name, data id and level. A member stored at level 5 with 80
// HP and added again at level 6 with 100 HP ends at level 6 with 80 HP.
void SocialGroupData::AddMember(const SocialCharacterData& memberData)
{
    auto found = members.find(memberData.id);
    if (found == members.end()) {
        members.insert({memberData.id, memberData});
        return;
    }
    // This map's iterators give only const access through `->second`; `value()` is the way to
    // change an entry in place.
    SocialCharacterData& stored = found.value();
    stored.characterName = memberData.characterName;
    stored.dataId = memberData.dataId;
    stored.level = memberData.level;
}

// Replaces the whole entry, unlike AddMember. An unknown id is ignored, so a late update cannot
// bring back a removed member.
void SocialGroupData::UpdateMember(const SocialCharacterData& memberData)
{
    auto found = members.find(memberData.id);
    if (found != members.end())
        found.value() = memberData;
}

bool SocialGroupData::RemoveMember(const std::string& characterId)
{
    // `erase` keeps the remaining members in their order, which the id list, the member list and
    // the sorted order all follow.
    return members.erase(characterId) > 0;
}

void SocialGroupData::ClearMembers()
{
    members.clear();
}

// An id that is not a member is ignored without notice and the old leader stays.
void SocialGroupData::SetLeader(const std::string& characterId)
{
    if (IsMember(characterId))
        leaderId = characterId;
}

void SocialGroupData::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutInt(id);
    writer.PutString(leaderId);
    writer.PutMap(
        members, [](Engine::BinaryWriter& w, const std::string& key) { w.PutString(key); },
        [](Engine::BinaryWriter& w, const SocialCharacterData& value) { value.Serialize(w); });
}

void SocialGroupData::Deserialize(Engine::BinaryReader& reader)
{
    id = reader.GetInt();
    leaderId = reader.GetString();
    // Entries are gathered apart and moved in at the end, so none of the earlier members survive.
    // If a key comes twice, the later value wins.
    tsl::ordered_map<std::string, SocialCharacterData> read;
    reader.GetMap([](Engine::BinaryReader& r) { return r.GetString(); },
                  [](Engine::BinaryReader& r) {
                      SocialCharacterData value;
                      value.Deserialize(r);
                      return value;
                  },
                  [&read](std::string key, SocialCharacterData value) { read[std::move(key)] = std::move(value); });
    members = std::move(read);
}

std::vector<std::string> SocialGroupData::GetMemberIds() const
{
    std::vector<std::string> ids;
    ids.reserve(members.size());
    for (const auto& [key, member] : members)
        ids.push_back(key);
    return ids;
}

std::vector<SocialCharacterData> SocialGroupData::GetMembers() const
{
    std::vector<SocialCharacterData> list;
    list.reserve(members.size());
    for (const auto& [key, member] : members)
        list.push_back(member);
    return list;
}

// On false `entry` is left untouched.
bool SocialGroupData::TryGetMember(const std::string& characterId, SocialCharacterData& entry) const
{
    auto found = members.find(characterId);
    if (found == members.end())
        return false;
    entry = found->second;
    return true;
}

// Throws for an unknown id, so use TryGetMember where absence is normal. The reference is into the
// map and should not be kept across membership changes.
const SocialCharacterData& SocialGroupData::GetMember(const std::string& characterId) const
{
    auto found = members.find(characterId);
    if (found == members.end())
        throw std::out_of_range("no member with id " + characterId);
    return found->second;
}

// True means that the message was addressed to this group, not that something changed: an update
// for a non-member or an unknown type also returns true.
bool SocialGroupData::UpdateSocialGroupMember(const UpdateSocialMemberMessage& message)
{
    if (message.socialId != id)
        return false;
    switch (message.type) {
        case UpdateSocialMemberMessage::UpdateType::Add:
            // Adding, removing and clearing are virtual, so a guild's own versions run here.
            AddMember(message.character);
            break;
        case UpdateSocialMemberMessage::UpdateType::Update:
            UpdateMember(message.character);
            break;
        case UpdateSocialMemberMessage::UpdateType::Remove:
            RemoveMember(message.character.id);
            break;
        case UpdateSocialMemberMessage::UpdateType::Clear:
            ClearMembers();
            break;
        default:
            break;
    }
    return true;
}

// With members 1, 2, 3 and 4 added in that order, 2 leading and 3 online, the result is 2, 3, 1,
// 4. The pointers lead into `members` and are meant for use before the group changes.
std::vector<const SocialCharacterData*> SocialGroupData::SortedMemberOrder(
    const CharacterOnlineQuery& isCharacterOnline) const
{
    std::vector<const SocialCharacterData*> order;
    order.reserve(members.size());
    // A client copy may lack its leader (after a clear or a removal): then there is no leader slot.
    auto leader = members.find(leaderId);
    if (leader != members.end())
        order.push_back(&leader->second);
    // Collected apart so that one pass is enough and both groups keep the order of joining.
    std::vector<const SocialCharacterData*> offline;
    for (const auto& [key, member] : members) {
        if (key == leaderId)
            continue;
        // An empty query counts everyone as offline.
        if (isCharacterOnline && isCharacterOnline(key))
            order.push_back(&member);
        else
            offline.push_back(&member);
    }
    order.insert(order.end(), offline.begin(), offline.end());
    return order;
}

void PartyInvitationData::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutString(InviterId);
    writer.PutString(InviterName);
    writer.PutPackedInt(InviterLevel);
    writer.PutPackedInt(PartyId);
    writer.PutBool(ShareExp);
    writer.PutBool(ShareItem);
}

// Reads in exactly the order Serialize writes, as the fields carry no names or tags.
void PartyInvitationData::Deserialize(Engine::BinaryReader& reader)
{
    InviterId = reader.GetString();
    InviterName = reader.GetString();
    InviterLevel = reader.GetPackedInt();
    PartyId = reader.GetPackedInt();
    ShareExp = reader.GetBool();
    ShareItem = reader.GetBool();
}

CharacterOnlineQuery SocialGroupData::ClientCharacterOnline()
{
    // Captures nothing and looks the handlers up on every call, so a kept query follows a later
    // change of handlers; with none, everyone reads as offline.
    return [](const std::string& characterId) {
        const Engine::Ref<IClientOnlinePlayerHandlers>& online = GameInstance::ClientOnlinePlayerHandlers();
        return online && online->IsCharacterOnline(characterId);
    };
}

}  // namespace Korvane
