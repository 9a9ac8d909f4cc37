/*
 * Adds two sharing flags, a size limit and invite and kick rights to the common social group. The
 * rights pass the leader first and only then ask the social settings, which are looked up anew on
 * each call. Ordering the members is left to the base class.
 */
#include "game/rules/party_data.h"

#include "game/rules/social_system_setting.h"

namespace Korvane {

PartyData::PartyData(std::int32_t id, bool shareExp, bool shareItem, const std::string& leaderId)
    : SocialGroupData(id, leaderId), shareExp(shareExp), shareItem(shareItem)
{}

PartyData::PartyData(std::int32_t id, bool shareExp, bool shareItem, const SocialCharacterData& leaderCharacter)
    : PartyData(id, shareExp, shareItem, leaderCharacter.id)
{
    // The delegated constructor has already entered the leader by id, so this refreshes that entry
    // instead of adding a second one.
    AddMember(leaderCharacter);
}

void PartyData::Setting(bool shareExp, bool shareItem)
{
    // The parameters hide the fields of the same name, hence `this->`.
    this->shareExp = shareExp;
    this->shareItem = shareItem;
}

std::int32_t PartyData::MaxMember() const
{
    Engine::Ref<SocialSystemSetting> setting = SystemSetting();
    return setting ? setting->MaxPartyMember() : 0;
}

bool PartyData::CanInvite(const std::string& characterId) const
{
    if (IsLeader(characterId))
        return true;
    Engine::Ref<SocialSystemSetting> setting = SystemSetting();
    // Without settings everyone but the leader is refused.
    return setting && setting->PartyMemberCanInvite();
}

bool PartyData::CanKick(const std::string& characterId) const
{
    if (IsLeader(characterId))
        return true;
    Engine::Ref<SocialSystemSetting> setting = SystemSetting();
    return setting && setting->PartyMemberCanKick();
}

void PartyData::GetSortedMembers(std::vector<SocialCharacterData>& sorted,
                                 const CharacterOnlineQuery& isCharacterOnline) const
{
    sorted.clear();
    // The order holds pointers into the member map; copying the values lets the result outlive
    // later changes to the party.
    for (const SocialCharacterData* member : SortedMemberOrder(isCharacterOnline))
        sorted.push_back(*member);
}

void PartyData::GetSortedMembers(std::vector<SocialCharacterData>& sorted) const
{
    GetSortedMembers(sorted, ClientCharacterOnline());
}

void PartyData::Serialize(Engine::BinaryWriter& writer) const
{
    SocialGroupData::Serialize(writer);
    writer.PutBool(shareExp);
    writer.PutBool(shareItem);
}

void PartyData::Deserialize(Engine::BinaryReader& reader)
{
    // The base part comes first, as in Serialize; the flags have no marker of their own and are
    // found by position alone.
    SocialGroupData::Deserialize(reader);
    shareExp = reader.GetBool();
    shareItem = reader.GetBool();
}

}  // namespace Korvane
