#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/data/base_character.h"
#include "game/data/character_appearance.h"

#include <tsl/ordered_map.h>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvane {

class BaseItem;
class TpsCharacterModelSettings;
class BaseMapInfo;
class Faction;
class PlayerIcon;
class ICharacterData;
class BasePlayerCharacterEntity;

/// A start place for new characters of one faction (none: any faction). Without a map the registry's first map
/// serves; without an override the map's start position and rotation.
struct StartMapByCondition {
    Engine::Ref<Faction> forFaction;
    Engine::Ref<BaseMapInfo> startMap;
    bool useOverrideStartPosition = false;
    glm::vec3 overrideStartPosition{0, 0, 0};
    bool useOverrideStartRotation = false;
    glm::vec3 overrideStartRotation{0, 0, 0};

    Engine::Ref<BaseMapInfo> StartMap() const;
    glm::vec3 StartPosition() const;
    glm::vec3 StartRotation() const;
};

/// A playable class: starting skills, equipment and items, the portrait of a new character and where it enters
/// the world. Validation removes starting equipment that cannot be worn together.
class PlayerCharacter : public BaseCharacter, public IUnlockableGameData {
public:
    Korvane::UnlockRequirement unlockRequirement;
    AssetReferenceSprite remoteUnlockableContentIcon;
    Engine::Ref<PlayerIcon> newCharacterPlayerIcon;
    std::vector<SkillLevel> skillLevels;
    Engine::Ref<BaseItem> rightHandEquipItem;
    Engine::Ref<BaseItem> leftHandEquipItem;
    std::vector<Engine::Ref<BaseItem>> armorItems;  ///< At most one per equip position.
    std::vector<ItemAmount> startItems;
    Engine::Ref<BaseMapInfo> startMap;
    bool useOverrideStartPosition = false;
    glm::vec3 overrideStartPosition{0, 0, 0};
    bool useOverrideStartRotation = false;
    glm::vec3 overrideStartRotation{0, 0, 0};
    std::vector<StartMapByCondition> startPointsByCondition;

    PlayerCharacter();
    ~PlayerCharacter() override;

    std::int32_t HashedDataId() const override { return BaseGameData::HashedDataId(); }
    std::string UnHashedDataId() const override { return BaseGameData::UnHashedDataId(); }
    std::string Title() const override { return BaseGameData::Title(); }
    const Korvane::UnlockRequirement& UnlockRequirement() const override { return unlockRequirement; }
    const AssetReferenceSprite& RemoteUnlockableContentIcon() const { return remoteUnlockableContentIcon; }
    void SetRemoteUnlockableContentIcon(AssetReferenceSprite value) { remoteUnlockableContentIcon = std::move(value); }
    Engine::Task<Engine::Ref<Engine::TextureAsset>> GetUnlockableContentIcon() const override;
    const Engine::Ref<PlayerIcon>& NewCharacterPlayerIcon() const { return newCharacterPlayerIcon; }
    const Engine::Ref<BaseItem>& RightHandEquipItem() const { return rightHandEquipItem; }
    const Engine::Ref<BaseItem>& LeftHandEquipItem() const { return leftHandEquipItem; }
    const std::vector<Engine::Ref<BaseItem>>& ArmorItems() const { return armorItems; }
    const std::vector<ItemAmount>& StartItems() const { return startItems; }

    /// `startMap`, or the first registered map.
    Engine::Ref<BaseMapInfo> StartMap() const;
    glm::vec3 StartPosition() const;
    glm::vec3 StartRotation() const;
    /// Faction data id (0 for entries without faction) to its start places, in authored order; built once.
    const tsl::ordered_map<std::int32_t, std::vector<StartMapByCondition>>& CacheStartMapsByCondition();
    const SkillLevelMap& CacheSkillLevels() override;
    /// The class's start place, or one at random of the character's faction list (else of the list without
    /// faction).
    void GetStartMapAndTransform(const ICharacterData& character, Engine::Ref<BaseMapInfo>& map, glm::vec3& position,
                                 glm::vec3& rotation);

    bool Validate() override;
    /// Registers the armour, the two hands' items and the portrait; start items and maps are not registered.
    void PrepareRelatesData() override;

private:
    std::optional<tsl::ordered_map<std::int32_t, std::vector<StartMapByCondition>>> _cacheStartMapsByCondition;
    std::optional<SkillLevelMap> _cacheSkillLevels;
};

/// The appearance options of one body part: the look used when nothing is chosen, and the choices.
struct PartSettings {
    Engine::Ref<CharacterAppearance> naked;
    bool defaultIsNaked = false;
    std::vector<Engine::Ref<CharacterAppearance>> options;

    /// Data id to appearance in array order, skipping empty entries and repeated data ids; built once.
    const tsl::ordered_map<std::int32_t, Engine::Ref<CharacterAppearance>>& Options() const;

private:
    mutable std::optional<tsl::ordered_map<std::int32_t, Engine::Ref<CharacterAppearance>>> _options;
};

/// A playable character entity kind: the body that is spawned, the classes that may use it, its race, the
/// first-person model settings and the appearance options of six body parts.
class PlayerCharacterEntityMetaData : public BaseGameData, public IUnlockableGameData {
public:
    AssetReferenceBasePlayerCharacterEntity remoteEntityPrefab;  ///< The entity spawned for characters of this kind.
    AssetReferenceSprite remoteUnlockableContentIcon;
    std::vector<Engine::Ref<PlayerCharacter>> characterDatabases;
    Engine::Ref<CharacterRace> race;
    Korvane::UnlockRequirement unlockRequirement;
    bool overrideFpsModel = false;
    AssetReferenceBaseCharacterModel remoteFpsModelPrefab;  ///< The first-person model, with overrideFpsModel.
    glm::vec3 fpsModelPositionOffsets{0, 0, 0};
    glm::vec3 fpsModelRotationOffsets{0, 0, 0};
    PartSettings headSettings;
    PartSettings headAccessorySettings;
    PartSettings faceAccessorySettings;
    PartSettings upperSettings;
    PartSettings lowerSettings;
    PartSettings shoesSettings;
    Engine::Ref<TpsCharacterModelSettings> tpsSettings;      ///< Replaces the third-person model's settings.
    Engine::Ref<TpsCharacterModelSettings> fpsHandSettings;  ///< Replaces the first-person hands' settings.

    std::int32_t HashedDataId() const override { return BaseGameData::HashedDataId(); }
    std::string UnHashedDataId() const override { return BaseGameData::UnHashedDataId(); }
    const Korvane::UnlockRequirement& UnlockRequirement() const override { return unlockRequirement; }
    const AssetReferenceBasePlayerCharacterEntity& RemoteEntityPrefab() const { return remoteEntityPrefab; }
    void SetRemoteEntityPrefab(AssetReferenceBasePlayerCharacterEntity value) { remoteEntityPrefab = std::move(value); }
    const AssetReferenceBaseCharacterModel& RemoteFpsModelPrefab() const { return remoteFpsModelPrefab; }
    void SetRemoteFpsModelPrefab(AssetReferenceBaseCharacterModel value) { remoteFpsModelPrefab = std::move(value); }
    const AssetReferenceSprite& RemoteUnlockableContentIcon() const { return remoteUnlockableContentIcon; }
    void SetRemoteUnlockableContentIcon(AssetReferenceSprite value) { remoteUnlockableContentIcon = std::move(value); }
    Engine::Task<Engine::Ref<Engine::TextureAsset>> GetUnlockableContentIcon() const override;
    /// The own title, or the first class's when it is blank.
    std::string Title() const override;
    std::string Description() const override;

    /// The hash asset id of the entity template when its reference is valid, else 0.
    std::int32_t GetPlayerCharacterEntityHashAssetId() const;
    /// The options of head, head accessory, face accessory, upper, lower and shoes, each pointed back at this kind.
    std::vector<Engine::Ref<CharacterAppearance>> GetAllAppearances();
    void PrepareRelatesData() override;
    /// Marks `entity` as a body of this kind (its MetaDataId becomes DataId), then runs the "Setup" hooks of
    /// this object with the entity.
    void Setup(BasePlayerCharacterEntity& entity);
};

}  // namespace Korvane
