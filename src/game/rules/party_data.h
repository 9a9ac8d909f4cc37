#pragma once

#include "game/rules/social_group_data.h"

namespace Korvane {

/// A party: a social group that may share experience and items among its members.
class PartyData : public SocialGroupData {
public:
    bool shareExp = false;
    bool shareItem = false;

    PartyData() = default;
    PartyData(std::int32_t id, bool shareExp, bool shareItem, const std::string& leaderId);
    /// The leader's entry takes the summary's name, data id and level; its other fields stay empty until an update.
    PartyData(std::int32_t id, bool shareExp, bool shareItem, const SocialCharacterData& leaderCharacter);

    void Setting(bool shareExp, bool shareItem);
    /// The social settings' party size limit; 0 without settings.
    std::int32_t MaxMember() const;
    /// The leader may; others only when the settings allow it.
    bool CanInvite(const std::string& characterId) const;
    bool CanKick(const std::string& characterId) const;

    /// One slot per member: the leader (when a member), then online members, then the others.
    void GetSortedMembers(std::vector<SocialCharacterData>& sorted,
                          const CharacterOnlineQuery& isCharacterOnline) const;
    /// The same with this client's online-player list.
    void GetSortedMembers(std::vector<SocialCharacterData>& sorted) const;

    void Serialize(Engine::BinaryWriter& writer) const override;
    void Deserialize(Engine::BinaryReader& reader) override;
};

}  // namespace Korvane
