#pragma once

#include "engine/base/ref.h"

namespace Korvane {

class AssetReference;
class BaseMonsterCharacterEntity;
struct CharacterSummon;

/// What a game that makes summons of the custom kind installs on the game instance: their templates and their
/// dismissal. Nothing in the stock game installs one; with none, custom summons have no template and are only taken
/// off the network when dismissed.
class ICustomSummonManager {
public:
    virtual ~ICustomSummonManager() = default;
    /// True with a template held directly in `prefab` or a remote one in `remotePrefab`.
    virtual bool GetPrefab(const CharacterSummon& summon, Engine::Ref<BaseMonsterCharacterEntity>& prefab,
                           const AssetReference*& remotePrefab) = 0;
    virtual void UnSummon(const CharacterSummon& summon) = 0;
};

}  // namespace Korvane
