#include "game/data/player_cosmetics.h"

#include "engine/base/describe.h"
#include "engine/render/render_assets.h"
#include "game/assets/remote_assets_manager.h"

namespace Korvane {

Engine::Task<Engine::Ref<Engine::TextureAsset>> UnlockablePlayerCosmetic::GetUnlockableContentIcon() const
{
    return RemoteAssetsManager::GetOrLoadObjectAsync<Engine::TextureAsset>(remoteUnlockableContentIcon);
}

DESCRIBE(UnlockablePlayerCosmetic, BaseGameData, FIELDS(unlockRequirement, remoteUnlockableContentIcon));
DESCRIBE(PlayerIcon, UnlockablePlayerCosmetic);
DESCRIBE(PlayerFrame, UnlockablePlayerCosmetic);
DESCRIBE(PlayerTitle, UnlockablePlayerCosmetic, FIELDS(buff));

}  // namespace Korvane
