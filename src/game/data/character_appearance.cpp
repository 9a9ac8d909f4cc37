/*
 * Loads an appearance's unlock icon asynchronously through the remote assets manager and describes
 * the appearance and race types.
 */
#include "game/data/character_appearance.h"

#include "engine/base/describe.h"
#include "engine/render/render_assets.h"
#include "game/assets/remote_assets_manager.h"

namespace Korvane {

Engine::Task<Engine::Ref<Engine::TextureAsset>> CharacterAppearance::GetUnlockableContentIcon() const
{
    return RemoteAssetsManager::GetOrLoadObjectAsync<Engine::TextureAsset>(remoteUnlockableContentIcon);
}

// The entity metadata reference is left out, as it is set at run time through its setter.
DESCRIBE(CharacterAppearance, BaseGameData,
         FIELDS(remoteModelPrefab, remoteFpsModelPrefab, unlockRequirement, remoteUnlockableContentIcon));
DESCRIBE(CharacterRace, BaseGameData);

}  // namespace Korvane
