#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <memory>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

struct CharacterItem;
class DamageableEntity;
class IPlayerCharacterData;

/// The base of the HUD's button activators: late in every frame its objects are switched on exactly when
/// ShouldActivate answers true. The objects are the scene's; missing ones are skipped.
class HudButtonActivator : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> activateObjects;

    static void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active);

protected:
    void LateUpdate() override;
    virtual bool ShouldActivate() const = 0;
};

/// On while the player character controller offers activate buttons.
class ActivateButtonActivator final : public HudButtonActivator {
protected:
    bool ShouldActivate() const override;
};

/// On while the controller offers hold-to-activate buttons.
class HoldActivateButtonActivator final : public HudButtonActivator {
protected:
    bool ShouldActivate() const override;
};

/// On while the controller offers pick-up buttons.
class PickUpButtonActivator final : public HudButtonActivator {
protected:
    bool ShouldActivate() const override;
};

/// On while the playing character entity rides a vehicle.
class ExitVehicleActivator final : public HudButtonActivator {
protected:
    bool ShouldActivate() const override;
};

/// On while the playing character's right-hand weapon, or else its left-hand one, takes ammunition.
class ReloadButtonActivator final : public HudButtonActivator {
public:
    static bool IsReloadable(const CharacterItem& characterItem);

protected:
    bool ShouldActivate() const override;
};

/// On while the controller's current weapon ability zooms.
class ZoomButtonActivator final : public HudButtonActivator {
protected:
    bool ShouldActivate() const override;
};

/// The third-person and first-person button sets of the shooter camera; in shoulder view, or with a controller
/// that has no view mode, both are off.
class ViewModeButtonActivator final : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> tpsActivateObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> fpsActivateObjects;

protected:
    void LateUpdate() override;
};

/// Shows whether an entity is in a safe area: the damageable entity on its own object or above it, else the
/// playing character entity, followed across changes of the playing character.
class SafeAreaActivator : public HudButtonActivator {
public:
    Engine::Ref<DamageableEntity> Entity() const { return _damageableEntity; }

protected:
    void Start() override;
    void OnDestroy() override;
    bool InSafeArea() const;

private:
    void OnSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>& character);

    Engine::Ref<DamageableEntity> _damageableEntity;
    bool _following = false;
};

class IsInSafeAreaActivator final : public SafeAreaActivator {
protected:
    bool ShouldActivate() const override { return InSafeArea(); }
};

/// On while the entity is not in a safe area, and without an entity.
class IsNotInSafeAreaActivator final : public SafeAreaActivator {
protected:
    bool ShouldActivate() const override { return !InSafeArea(); }
};

}  // namespace Korvane
