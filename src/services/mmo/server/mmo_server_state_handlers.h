#pragma once

#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "game/character/character_item.h"
#include "game/character/storage_ids.h"
#include "game/character/unlockable_content.h"
#include "game/network/server/default_server_user_handlers.h"
#include "game/network/server_handlers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvane::MMO {

/// The map server's guild table and pending guild invitations, shared by every instance in the process. An
/// invitation lasts 10000 ms of scaled game time from its latest append: a renewal restarts it, and an older timer
/// never removes a renewed one (nor one appended again after ClearGuild). Guild experience is not kept here.
class MMOServerGuildHandlers : public Engine::Component, public IServerGuildHandlers {
public:
    static constexpr std::int32_t GuildInvitationDuration = 10000;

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
    void IncreaseGuildExp(const IPlayerCharacterData& playerCharacter, std::int32_t exp) override {}

    /// "{guild id}_{character id}".
    static std::string GetGuildInvitationId(std::int32_t guildId, const std::string& characterId);
};

/// Storage answers of the map server: it keeps no storage contents, opens nothing, and shows every storage entity
/// closed; who may use a storage follows the shared access rule.
class MMOServerStorageHandlers : public Engine::Component, public IServerStorageHandlers {
public:
    StorageItemsMap& GetAllStorageItems() override;
    void OpenStorage(Engine::ConnectionId, IPlayerCharacterData&, Engine::Ref<IActivatableEntity>,
                     const StorageId&) override
    {}
    void CloseStorage(Engine::ConnectionId, const StorageId&) override {}
    Engine::Task<> CloseAllStorages(Engine::ConnectionId connectionId) override;
    Engine::Task<std::vector<CharacterItem>> ConvertStorageItems(StorageId storageId,
                                                                 std::vector<StorageConvertItemsEntry> items) override;
    std::vector<CharacterItem> GetStorageItems(const StorageId&) override { return {}; }
    void SetStorageItems(const StorageId&, std::vector<CharacterItem>) override {}
    bool IsStorageEntityOpen(const Engine::Ref<IActivatableEntity>&) const override { return false; }
    std::vector<CharacterItem> GetStorageEntityItems(const Engine::Ref<IActivatableEntity>&) override { return {}; }
    bool CanAccessStorage(const IPlayerCharacterData& playerCharacter,
                          const Engine::Ref<IActivatableEntity>& storageEntity, const StorageId& storageId,
                          UITextKeys& uiTextKeys) const override;
    void ClearStorage() override {}
    void NotifyStorageItemsUpdated(StorageType, const std::string&) override {}
    void SetStorageSavePending(const StorageId&, bool) {}

private:
    StorageItemsMap _fresh;
};

/// Who is online, as the stock registry keeps it; user experience is not kept on the map server.
class MMOServerUserHandlers : public DefaultServerUserHandlers {
public:
    void ChangeUserExp(const std::string& userId, std::int32_t exp) override {}
};

}  // namespace Korvane::MMO
