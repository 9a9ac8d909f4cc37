/*
 * Loads the unlock icon of player cosmetics on request, evaluates a title's buff lazily and
 * describes the cosmetic types.
 */
#include "game/data/player_cosmetics.h"

#include "engine/base/describe.h"
#include "engine/render/render_assets.h"
#include "game/assets/remote_assets_manager.h"
#include "game/rules/caches/calculated_buff.h"

namespace Korvane {

Engine::Task<Engine::Ref<Engine::TextureAsset>> UnlockablePlayerCosmetic::GetUnlockableContentIcon() const
{
    return RemoteAssetsManager::GetOrLoadObjectAsync<Engine::TextureAsset>(remoteUnlockableContentIcon);
}

// Constructor and destructor are defined here because the unique_ptr needs CalculatedBuff as a
// complete type, which the header only forward-declares.
PlayerTitle::PlayerTitle() = default;
PlayerTitle::~PlayerTitle() = default;

const CalculatedBuff& PlayerTitle::CacheBuff() const
{
    // The pointer is not replaced once set, so the returned reference holds as long as the title.
    if (!_cacheBuff)
        _cacheBuff = std::make_unique<CalculatedBuff>(&buff, 1);
    return *_cacheBuff;
}

DESCRIBE(UnlockablePlayerCosmetic, BaseGameData, FIELDS(unlockRequirement, remoteUnlockableContentIcon));
DESCRIBE(PlayerIcon, UnlockablePlayerCosmetic);
DESCRIBE(PlayerFrame, UnlockablePlayerCosmetic);
DESCRIBE(PlayerTitle, UnlockablePlayerCosmetic, FIELDS(buff));

}  // namespace Korvane
