#pragma once

#include "engine/scene/component.h"
#include "game/network/server_handlers.h"

namespace Korvane {

/// The stock guild store. Its tables are process-wide: every instance shares them, and they live until ClearGuild.
/// An invitation expires `guildInvitationTimeout` seconds of real time after its latest append.
class DefaultServerGuildHandlers : public Engine::Component, public IServerGuildHandlers {
public:
    std::size_t GuildsCount() const override;
    std::vector<std::shared_ptr<GuildData>> GetGuilds() const override;
    bool TryGetGuild(std::int32_t guildId, std::shared_ptr<GuildData>& guild) const override;
    bool ContainsGuild(std::int32_t guildId) const override;
    void SetGuild(std::int32_t guildId, std::shared_ptr<GuildData> guild) override;
    void RemoveGuild(std::int32_t guildId) override;
    bool HasGuildInvitation(std::int32_t guildId, const std::string& characterId) const override;
    void AppendGuildInvitation(std::int32_t guildId, const std::string& characterId) override;
    void RemoveGuildInvitation(std::int32_t guildId, const std::string& characterId) override;
    void ClearGuild() override;
    void IncreaseGuildExp(const IPlayerCharacterData& playerCharacter, std::int32_t exp) override;

    /// The connection-keyed table that deployments use while they rebuild members; the stock store only clears it.
    static std::size_t UpdatingGuildMembersCount();
};

}  // namespace Korvane
