#pragma once

#include "engine/scene/component.h"
#include "game/network/server_handlers.h"

namespace Korvane {

/// The stock online registry. Its six tables are process-wide: every instance shares them, so a second component
/// (or a restarted server) sees the same players until ClearUsersAndPlayerCharacters or the process reset. Lookups by
/// id, user id and name keep the first character registered under the key; removing a connection clears only the
/// entries that still point at its own character, so a namesake or a second login of one user stays reachable
/// under the keys it holds. Ban, unban, mute and unmute are not supported here and throw std::logic_error.
class DefaultServerUserHandlers : public Engine::Component, public IServerUserHandlers {
public:
    std::size_t PlayerCharactersCount() const override;
    std::vector<Engine::Ref<IPlayerCharacterData>> GetPlayerCharacters() const override;
    bool TryGetPlayerCharacter(Engine::ConnectionId connectionId,
                               Engine::Ref<IPlayerCharacterData>& playerCharacter) const override;
    bool TryGetConnectionId(const std::string& characterId, Engine::ConnectionId& connectionId) const override;
    bool TryGetPlayerCharacterById(const std::string& characterId,
                                   Engine::Ref<IPlayerCharacterData>& playerCharacter) const override;
    bool TryGetPlayerCharacterByUserId(const std::string& userId,
                                       Engine::Ref<IPlayerCharacterData>& playerCharacter) const override;
    bool TryGetPlayerCharacterByName(const std::string& characterName,
                                     Engine::Ref<IPlayerCharacterData>& playerCharacter) const override;
    bool AddPlayerCharacter(Engine::ConnectionId connectionId,
                            Engine::Ref<IPlayerCharacterData> playerCharacter) override;
    bool RemovePlayerCharacter(Engine::ConnectionId connectionId, std::string& characterId,
                               std::string& userId) override;
    void ClearUsersAndPlayerCharacters() override;
    std::size_t UserIdsCount() const override;
    std::vector<std::string> GetUserIds() const override;
    bool TryGetUserId(Engine::ConnectionId connectionId, std::string& userId) const override;
    bool AddUserId(Engine::ConnectionId connectionId, const std::string& userId) override;
    bool RemoveUserId(Engine::ConnectionId connectionId, std::string& userId) override;
    void BanUserByCharacterName(const std::string& characterName, std::int32_t days) override;
    void UnbanUserByCharacterName(const std::string& characterName) override;
    void MuteCharacterByName(const std::string& characterName, std::int32_t minutes) override;
    void UnmuteCharacterByName(const std::string& characterName) override;
    void ChangeUserSoftCurrency(const std::string& userId, std::int64_t amount) override;
    void ChangeUserHardCurrency(const std::string& userId, std::int64_t amount) override;
    void ChangeUserExp(const std::string& userId, std::int32_t exp) override;

protected:
    virtual void OnAddPlayerCharacter(Engine::ConnectionId connectionId,
                                      const Engine::Ref<IPlayerCharacterData>& playerCharacter);
    virtual void OnRemovePlayerCharacter(Engine::ConnectionId connectionId,
                                         const Engine::Ref<IPlayerCharacterData>& playerCharacter);
};

}  // namespace Korvane
