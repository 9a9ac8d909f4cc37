#pragma once

#include "game/data/base_game_data.h"

namespace Korvane {

class PlayerCharacterEntityMetaData;

/// One selectable, unlockable look of a character: a model for one body part.
class CharacterAppearance : public BaseGameData, public IUnlockableGameData {
public:
    AssetReferenceGameObject remoteModelPrefab;     ///< The model shown on the character.
    AssetReferenceGameObject remoteFpsModelPrefab;  ///< Its first-person variant.
    Korvane::UnlockRequirement unlockRequirement;
    AssetReferenceSprite remoteUnlockableContentIcon;

    std::int32_t HashedDataId() const override { return BaseGameData::HashedDataId(); }
    std::string UnHashedDataId() const override { return BaseGameData::UnHashedDataId(); }
    std::string Title() const override { return BaseGameData::Title(); }
    const Korvane::UnlockRequirement& UnlockRequirement() const override { return unlockRequirement; }
    const AssetReferenceGameObject& RemoteModelPrefab() const { return remoteModelPrefab; }
    const AssetReferenceGameObject& RemoteFpsModelPrefab() const { return remoteFpsModelPrefab; }
    const AssetReferenceSprite& RemoteUnlockableContentIcon() const { return remoteUnlockableContentIcon; }
    void SetRemoteUnlockableContentIcon(AssetReferenceSprite value) { remoteUnlockableContentIcon = std::move(value); }
    Engine::Task<Engine::Ref<Engine::TextureAsset>> GetUnlockableContentIcon() const override;

    /// The character entity kind that offers this appearance; set when that kind collects its appearances.
    const Engine::Ref<Korvane::PlayerCharacterEntityMetaData>& PlayerCharacterEntityMetaData() const
    {
        return _playerCharacterEntityMetaData;
    }
    void SetPlayerCharacterEntityMetaData(Engine::Ref<Korvane::PlayerCharacterEntityMetaData> value)
    {
        _playerCharacterEntityMetaData = std::move(value);
    }

private:
    Engine::Ref<Korvane::PlayerCharacterEntityMetaData> _playerCharacterEntityMetaData;
};

/// A race that character entity kinds belong to.
class CharacterRace : public BaseGameData {};

}  // namespace Korvane
