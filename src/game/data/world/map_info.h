#pragma once

#include "engine/base/ref.h"
#include "game/data/base_game_data.h"
#include "game/data/settings/warp_portal_database.h"

#include <tsl/ordered_map.h>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class BinaryWriter;
class BinaryReader;
}  // namespace Engine

namespace Korvane {

class BaseItem;
class AmmoType;
class ArmorType;
class WeaponType;
class IPlayerCharacterData;
class IMapRelationEntity;

enum class PlayerItemDropMode : std::uint8_t { None = 0, AlwaysDrop = 1, PkPunishmentDrop = 2 };
enum class PvpMode : std::uint8_t { None = 0, Pvp = 1, FactionPvp = 2, GuildPvp = 3 };

/// Which scene a map loads: the remote scene when valid, else the named scene, else nothing.
struct MapSceneInfo {
    bool isRemote = false;
    std::string remoteKey;
    std::string sceneName;
};

/// Where a character is sent: the portal kind, the map id (empty: the current map) and the place.
struct MapWarpPoint {
    WarpPortalType portalType = WarpPortalType::Default;
    std::string mapName;
    glm::vec3 position{0, 0, 0};
    bool overrideRotation = false;
    glm::vec3 rotation{0, 0, 0};
};

/// One playable map: its scene, start place, switched-off social features, death drops and the items that never
/// drop, the minimap framing, and who is ally or enemy of whom. Authored data; a client overwrites only the rules
/// that the server sends (Serialize/Deserialize), and the respawn memo is built once.
class BaseMapInfo : public BaseGameData {
public:
    std::string scene;                ///< The scene's name.
    AssetReferenceScene remoteScene;  ///< The scene of the remote catalog, preferred when valid.
    glm::vec3 startPosition{0, 0, 0};
    glm::vec3 startRotation{0, 0, 0};
    bool enablePkRules = false;
    bool disableDealing = false;
    bool disableVending = false;
    bool disableDueling = false;
    float deadY = -100;
    PlayerItemDropMode playerDeadDropsEquipWeapons = PlayerItemDropMode::None;
    PlayerItemDropMode playerDeadDropsEquipItems = PlayerItemDropMode::None;
    PlayerItemDropMode playerDeadDropsNonEquipItems = PlayerItemDropMode::None;
    std::vector<Engine::Ref<BaseItem>> excludeItems;
    std::vector<Engine::Ref<AmmoType>> excludeAmmoTypes;
    std::vector<Engine::Ref<ArmorType>> excludeArmorTypes;
    std::vector<Engine::Ref<WeaponType>> excludeWeaponTypes;
    bool excludeJunk = false;
    bool excludeArmor = false;
    bool excludeShield = false;
    bool excludeWeapon = false;
    bool excludePotion = false;
    bool excludeAmmo = false;
    bool excludeBuilding = false;
    bool excludePet = false;
    bool excludeSocketEnhancer = false;
    bool excludeMount = false;
    bool excludeSkill = false;
    AssetReferenceSprite remoteMinimapSprite;
    AssetReferenceSprite remoteMinimapSprite2;
    glm::vec3 minimapPosition{0, 0, 0};
    float minimapBoundsWidth = 0;
    float minimapBoundsLength = 0;  ///< The minimap frames the larger of width and length.
    float minimapOrthographicSize = 0;

    /// The map rules on the wire: PK rules, dealing, dueling, vending (dueling before vending).
    virtual void Serialize(Engine::BinaryWriter& writer) const;
    virtual void Deserialize(Engine::BinaryReader& reader);
    virtual const std::string& Scene() const { return scene; }
    virtual const AssetReferenceScene& RemoteScene() const { return remoteScene; }
    const AssetReferenceSprite& RemoteMinimapSprite() const { return remoteMinimapSprite; }
    void SetRemoteMinimapSprite(AssetReferenceSprite value) { remoteMinimapSprite = std::move(value); }
    const AssetReferenceSprite& RemoteMinimapSprite2() const { return remoteMinimapSprite2; }
    void SetRemoteMinimapSprite2(AssetReferenceSprite value) { remoteMinimapSprite2 = std::move(value); }
    /// The minimap pictures through the remote asset cache; null when not set or not loadable.
    Engine::Task<Engine::Ref<Engine::TextureAsset>> GetMinimapSprite() const;
    Engine::Task<Engine::Ref<Engine::TextureAsset>> GetMinimapSprite2() const;
    virtual glm::vec3 StartPosition() const { return startPosition; }
    virtual glm::vec3 StartRotation() const { return startRotation; }
    virtual bool EnablePkRules() const { return enablePkRules; }
    virtual bool DisableDealing() const { return disableDealing; }
    virtual bool DisableVending() const { return disableVending; }
    virtual bool DisableDueling() const { return disableDueling; }
    virtual float DeadY() const { return deadY; }
    virtual PlayerItemDropMode PlayerDeadDropsEquipWeapons() const { return playerDeadDropsEquipWeapons; }
    virtual PlayerItemDropMode PlayerDeadDropsEquipItems() const { return playerDeadDropsEquipItems; }
    virtual PlayerItemDropMode PlayerDeadDropsNonEquipItems() const { return playerDeadDropsNonEquipItems; }
    virtual bool AutoRespawnWhenDead() const { return false; }
    virtual bool SaveCurrentMapPosition() const { return true; }
    /// This map, at the character's saved position and rotation.
    virtual void GetEnterMapPoint(const IPlayerCharacterData& character, std::string& mapName, glm::vec3& position,
                                  glm::vec3& rotation) const;
    /// This map's start position, no rotation override.
    virtual MapWarpPoint GetRespawnPoint(const IPlayerCharacterData& character);
    /// A map without safe areas answers false and (0, 0, 0).
    virtual bool TryGetSafeAreaPosition(const glm::vec3& origin, glm::vec3& position) const;
    virtual bool IsPlayerAlly(const IMapRelationEntity& player, const IMapRelationEntity& target) const = 0;
    virtual bool IsMonsterAlly(const IMapRelationEntity& monster, const IMapRelationEntity& target) const = 0;
    virtual bool IsPlayerEnemy(const IMapRelationEntity& player, const IMapRelationEntity& target) const = 0;
    virtual bool IsMonsterEnemy(const IMapRelationEntity& monster, const IMapRelationEntity& target) const = 0;

    const std::vector<Engine::Ref<BaseItem>>& ExcludeItems() const { return excludeItems; }
    const std::vector<Engine::Ref<AmmoType>>& ExcludeAmmoTypes() const { return excludeAmmoTypes; }
    const std::vector<Engine::Ref<ArmorType>>& ExcludeArmorTypes() const { return excludeArmorTypes; }
    const std::vector<Engine::Ref<WeaponType>>& ExcludeWeaponTypes() const { return excludeWeaponTypes; }
    glm::vec3 MinimapPosition() const { return minimapPosition; }
    void SetMinimapPosition(const glm::vec3& value) { minimapPosition = value; }
    float MinimapBoundsWidth() const { return minimapBoundsWidth; }
    void SetMinimapBoundsWidth(float value) { minimapBoundsWidth = value; }
    float MinimapBoundsLength() const { return minimapBoundsLength; }
    void SetMinimapBoundsLength(float value) { minimapBoundsLength = value; }
    float MinimapOrthographicSize() const { return minimapOrthographicSize; }
    void SetMinimapOrthographicSize(float value) { minimapOrthographicSize = value; }

    /// Dead-drop protected items, listed items, listed ammo, armour and weapon types, then the kind flags.
    bool ExcludeItemFromDropping(const Engine::Ref<BaseItem>& item) const;
    /// No character: false and (0, 0, 0); else from the character's saved position.
    bool TryGetSafeAreaPosition(const IPlayerCharacterData* character, glm::vec3& position) const;
    /// A character is its own ally (equal ids); entities that are neither players nor monsters have no allies.
    bool IsAlly(const IMapRelationEntity* entity, const IMapRelationEntity& target) const;
    /// A character is never its own enemy.
    bool IsEnemy(const IMapRelationEntity* entity, const IMapRelationEntity& target) const;
};

/// The standard map: a PvP mode, respawn points by faction and the duel rule.
class MapInfo : public BaseMapInfo {
public:
    bool canReturnToSavePoint = false;  ///< For the respawn screen.
    Korvane::PvpMode pvpMode = Korvane::PvpMode::None;
    std::vector<WarpPointByCondition> respawnPointsByCondition;
    bool duelersCanAttackEachOtherOnly = false;

    void Serialize(Engine::BinaryWriter& writer) const override;
    void Deserialize(Engine::BinaryReader& reader) override;
    /// One point at random from the character's faction list, else from the list without faction, else the base.
    MapWarpPoint GetRespawnPoint(const IPlayerCharacterData& character) override;
    bool IsPlayerAlly(const IMapRelationEntity& player, const IMapRelationEntity& target) const override;
    bool IsMonsterAlly(const IMapRelationEntity& monster, const IMapRelationEntity& target) const override;
    bool IsPlayerEnemy(const IMapRelationEntity& player, const IMapRelationEntity& target) const override;
    bool IsMonsterEnemy(const IMapRelationEntity& monster, const IMapRelationEntity& target) const override;

private:
    std::optional<tsl::ordered_map<std::int32_t, std::vector<WarpPointByCondition>>> _cacheRespawnPointsByCondition;
};

namespace MapInfoExtensions {
bool IsRemoteSceneValid(const BaseMapInfo* map);
bool IsSceneValid(const BaseMapInfo* map);
MapSceneInfo GetSceneInfo(const BaseMapInfo* map);
}  // namespace MapInfoExtensions

}  // namespace Korvane
