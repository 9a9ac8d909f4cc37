#pragma once

#include "game/data/base_game_data.h"
#include "game/data/buff.h"

#include <memory>

namespace Korvane {

class CalculatedBuff;

/// What the portrait icon, frame and title share: they are unlockable. The server refuses to set one whose
/// requirement is locked, and lists only the unlocked ones.
class UnlockablePlayerCosmetic : public BaseGameData, public IUnlockableGameData {
public:
    Korvane::UnlockRequirement unlockRequirement;
    AssetReferenceSprite remoteUnlockableContentIcon;  ///< The picture of the unlock lists.

    std::int32_t HashedDataId() const override { return BaseGameData::HashedDataId(); }
    std::string UnHashedDataId() const override { return BaseGameData::UnHashedDataId(); }
    std::string Title() const override { return BaseGameData::Title(); }
    const Korvane::UnlockRequirement& UnlockRequirement() const override { return unlockRequirement; }
    const AssetReferenceSprite& RemoteUnlockableContentIcon() const { return remoteUnlockableContentIcon; }
    void SetRemoteUnlockableContentIcon(AssetReferenceSprite value) { remoteUnlockableContentIcon = std::move(value); }
    Engine::Task<Engine::Ref<Engine::TextureAsset>> GetUnlockableContentIcon() const override;
};

/// A portrait icon that a player picks for a character.
class PlayerIcon : public UnlockablePlayerCosmetic {};

/// A portrait frame around the icon.
class PlayerFrame : public UnlockablePlayerCosmetic {};

/// A title shown with the character's name; its buff is worn with it.
class PlayerTitle : public UnlockablePlayerCosmetic {
public:
    Korvane::Buff buff;

    const Korvane::Buff& Buff() const { return buff; }
    void SetBuff(Korvane::Buff value) { buff = std::move(value); }
    /// `buff` at level 1, evaluated on first read and kept: a later SetBuff does not rebuild it.
    const CalculatedBuff& CacheBuff() const;

    PlayerTitle();
    ~PlayerTitle() override;

private:
    mutable std::unique_ptr<CalculatedBuff> _cacheBuff;
};

}  // namespace Korvane
