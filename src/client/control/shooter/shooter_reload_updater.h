#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <optional>

namespace Korvane {

class BasePlayerCharacterEntity;
class IWeaponItem;
class ShooterPlayerCharacterController;

/// Runs a reload cycle for the shooter controller: once started, each frame in which the character plays no action
/// it asks for one reload step per hand that is not full, until no hand needs another, the character dies, the
/// character goes, or Interrupt. A hand whose ammunition kind changed during the cycle is left alone. A reload asked
/// for while the character still plays an action (the shot just fired) starts as soon as that action is over.
class ShooterReloadUpdater : public Engine::Component {
public:
    Engine::Ref<ShooterPlayerCharacterController> Controller;

    bool IsReloading() const { return _isReloading; }
    void SetIsReloading(bool value) { _isReloading = value; }
    Engine::Ref<BasePlayerCharacterEntity> PlayingCharacterEntity() const;

    virtual void Reload();
    virtual void Interrupt()
    {
        _isReloading = false;
        _reloadAfterAction = false;
    }

protected:
    void Update() override;

private:
    bool ProceedReloading(BasePlayerCharacterEntity& character, bool isLeftHand,
                          const Engine::Ref<IWeaponItem>& weaponItem, int32_t ammoAmount);

    bool _isReloading = false;
    bool _reloadAfterAction = false;
    std::optional<int32_t> _reloadedDataIdR;
    std::optional<int32_t> _reloadedDataIdL;
};

}  // namespace Korvane
