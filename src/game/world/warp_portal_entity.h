#pragma once

#include "game/data/settings/warp_portal_database.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/base_game_entity.h"

#include "engine/base/ref.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class BaseMapInfo;
class BasePlayerCharacterEntity;

/// A networked world object that warps player characters: within the map, to another map or into an instance of
/// one, on activation or (with warpImmediatelyWhenEnter) as soon as they walk in. Alternatives by faction replace the
/// portal's own destination for characters of that faction. The alternatives are grouped once, at first use.
class WarpPortalEntity : public BaseGameEntity, public IActivatableEntity {
public:
    static constexpr std::string_view LogTag = "WarpPortalEntity";

    WarpPortalEntity();
    ~WarpPortalEntity() override;

    float activatableDistance = 0;  ///< 0 or less: the game instance's conversation distance.
    std::vector<Engine::Ref<Engine::SceneObject>> warpSignals;  ///< Shown while the local player stands inside.
    bool warpImmediatelyWhenEnter = false;
    WarpPortalType warpPortalType = WarpPortalType::Default;
    Engine::Ref<BaseMapInfo> warpToMapInfo;  ///< None: the current map.
    glm::vec3 warpToPosition{0, 0, 0};
    bool warpOverrideRotation = false;
    glm::vec3 warpToRotation{0, 0, 0};  ///< Euler angles in degrees.
    std::vector<WarpPointByCondition> warpPointsByCondition;

    bool ShouldBeAttackTarget() const override { return false; }
    bool ShouldNotActivateAfterFollowed() const override { return false; }
    bool CanActivate() const override { return true; }
    /// Client: the local player's character asks the server to enter this portal.
    void OnActivate() override;
    float GetActivatableDistance() const override;
    bool ShouldClearTargetAfterActivated() const override { return true; }

    /// Server: warps a living character to the portal's destination, or to one of its faction's alternatives.
    virtual void EnterWarp(BasePlayerCharacterEntity& playerCharacterEntity);

    void TriggerEnter(Engine::SceneObject& other);
    void TriggerExit(Engine::SceneObject& other);

protected:
    void EntityAwake() override;
    void Clean() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

private:
    const tsl::ordered_map<int32_t, std::vector<WarpPointByCondition>>& WarpPointsByFaction();
    void SetSignalsActive(bool active);

    std::optional<tsl::ordered_map<int32_t, std::vector<WarpPointByCondition>>> _cacheWarpPointsByCondition;
};

}  // namespace Korvane
