#pragma once

#include "game/character/unlockable_content.h"
#include "services/rest/base_mmo_rest_client.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

/// The account's unlockable contents (icons, frames, titles, presets, pets, skins) with their progress: the player
/// reads its own with the access token; server roles read and change any user's, and the rarity table, with the
/// secret. Types and data ids go into the paths as decimal numbers.
class UnlockableContentRestClient : public BaseMMORestClient {
public:
    /// One row of the service's rarity table. Unlike a full reward block it has no currencies text.
    struct UnlockableContentRarity {
        std::int32_t type = 0;  ///< An UnlockableContentType number.
        std::string dataId;
        std::int32_t rarity = 0;
        std::string tag;
        std::int64_t softCurrency = 0;
        std::int64_t hardCurrency = 0;
        std::int64_t friendCurrency = 0;
        std::int64_t guildCurrency = 0;
        std::int64_t equipmentShard = 0;
        std::int64_t characterShard = 0;
        std::int64_t petShard = 0;
        std::int64_t skinShard = 0;
        std::string items;
        std::string unlockableContents;
        std::string extra;
    };
    using Contents = std::vector<UnlockableContent>;

    Engine::Task<Result<Contents>> GetAllUserUnlockContents();
    Engine::Task<Result<Contents>> GetUserUnlockContents(UnlockableContentType type);
    Engine::Task<Result<UnlockableContent>> GetUserUnlockContent(UnlockableContentType type, std::int32_t dataId);

    Engine::Task<Result<Contents>> GetAllUserUnlockContentsForServer(std::string userId);
    Engine::Task<Result<Contents>> GetUserUnlockContentsForServer(std::string userId, UnlockableContentType type);
    Engine::Task<Result<UnlockableContent>> GetUserUnlockContentForServer(std::string userId,
                                                                          UnlockableContentType type,
                                                                          std::int32_t dataId);
    Engine::Task<Result<UnlockableContent>> ChangeUserUnlockContentProgression(std::string userId,
                                                                               UnlockableContent changeData);
    Engine::Task<Result<UnlockableContent>> UpsertUserUnlockContentProgression(std::string userId,
                                                                               UnlockableContent upsertData);
    /// Read with POST and the body "{}".
    Engine::Task<Result<std::vector<UnlockableContentRarity>>> GetUnlockableContentRarityForServer();
};

}  // namespace Korvane
