#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

namespace Korvane {

class PlayerCharacterData;
struct CharacterDataBoolean;
struct CharacterDataInt32;
struct CharacterDataFloat32;

/// The characters a user may create: template player records by entity id and then data id, and the faction ids on
/// offer. The owner fills both; the catalogue owns the templates and only reads them. Pitfall: the Get and Set forms
/// expect a template for the ids (test CanCreateCharacter first) and throw std::out_of_range otherwise, changing
/// nothing. The public lists of a request are accepted and not consulted.
class CharacterCreationData {
public:
    CharacterCreationData();
    ~CharacterCreationData();
    CharacterCreationData(const CharacterCreationData&) = delete;
    CharacterCreationData& operator=(const CharacterCreationData&) = delete;

    using Templates = tsl::ordered_map<std::int32_t, std::unique_ptr<PlayerCharacterData>>;

    /// Entity id -> data id -> template.
    tsl::ordered_map<std::int32_t, Templates>& AvailableCharacters() { return _availableCharacters; }
    std::vector<std::int32_t>& AvailableFactionIds() { return _availableFactionIds; }

    bool CanCreateCharacter(std::int32_t dataId, std::int32_t entityId, std::int32_t factionId,
                            const std::vector<CharacterDataBoolean>& publicBools,
                            const std::vector<CharacterDataInt32>& publicInts,
                            const std::vector<CharacterDataFloat32>& publicFloats) const;
    /// A new record copied from the template; the copied entries keep the template's ids.
    std::unique_ptr<PlayerCharacterData> GetCreateCharacterData(
        const std::string& id, const std::string& userId, const std::string& characterName, std::int32_t dataId,
        std::int32_t entityId, std::int32_t factionId, const std::vector<CharacterDataBoolean>& publicBools,
        const std::vector<CharacterDataInt32>& publicInts, const std::vector<CharacterDataFloat32>& publicFloats) const;
    /// Copies the template into `data`, giving the copied entries new ids.
    void SetCreateCharacterData(PlayerCharacterData& data, const std::string& id, const std::string& userId,
                                const std::string& characterName, std::int32_t dataId, std::int32_t entityId,
                                std::int32_t factionId, const std::vector<CharacterDataBoolean>& publicBools,
                                const std::vector<CharacterDataInt32>& publicInts,
                                const std::vector<CharacterDataFloat32>& publicFloats) const;

private:
    const PlayerCharacterData& Template(std::int32_t entityId, std::int32_t dataId) const;
    void Fill(PlayerCharacterData& data, const PlayerCharacterData& from, bool generateNewIds, const std::string& id,
              const std::string& userId, const std::string& characterName, std::int32_t factionId) const;

    tsl::ordered_map<std::int32_t, Templates> _availableCharacters;
    std::vector<std::int32_t> _availableFactionIds;
};

}  // namespace Korvane
