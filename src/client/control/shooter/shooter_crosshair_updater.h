#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <glm/vec2.hpp>

namespace Korvane {

class BasePlayerCharacterEntity;
class BaseSkill;
class ShooterPlayerCharacterController;
struct CharacterItem;
struct CrosshairSetting;

/// Opens the shooter crosshair on every shot and while the character moves, and closes it while it stands. It sizes
/// the controller's crosshair rectangle; without a controller or a rectangle it does nothing.
class ShooterCrosshairUpdater : public Engine::Component {
public:
    Engine::Ref<ShooterPlayerCharacterController> Controller;
    glm::vec2 CurrentCrosshairSize{0.0f};
    float spreadUpdateScale = 50;

    Engine::Ref<BasePlayerCharacterEntity> PlayingCharacterEntity() const;
    CrosshairSetting CurrentCrosshairSetting() const;

    /// One shot: the crosshair opens to its greatest size at once.
    virtual void Trigger(bool isLeftHand, const CharacterItem& weapon, int32_t simulateSeed, uint8_t triggerIndex,
                         uint8_t spreadIndex, Engine::Ref<BaseSkill> skill, int32_t skillLevel);
    virtual void UpdateCrosshair(const CrosshairSetting& setting, float power);
    float AddSpread() const { return _addSpread; }

protected:
    void Update() override;

private:
    bool IsMoving() const;

    float _addSpread = 0;
};

}  // namespace Korvane
