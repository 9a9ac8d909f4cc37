#pragma once

#include "game/character/storage_ids.h"
#include "game/entities/activatable_entity.h"

#include "engine/base/authored_event.h"
#include "engine/scene/component.h"

namespace Korvane {

/// The answers shared by the client-side scene objects that a player walks to and activates; they are no networked
/// entities. A distance of 0 or less takes the game instance's conversation distance.
class ActivatableSceneObject : public Engine::Component, public virtual IActivatableEntity {
public:
    float activatableDistance = 0;

    Engine::Transform& EntityTransform() const override;
    Engine::SceneObject& EntityGameObject() const override;
    bool SetAsTargetInOneClick() const override { return true; }
    bool NotBeingSelectedOnClick() const override { return false; }
    float GetActivatableDistance() const override;
    bool ShouldClearTargetAfterActivated() const override { return true; }
    bool ShouldBeAttackTarget() const override { return false; }
    bool ShouldNotActivateAfterFollowed() const override { return false; }
    bool CanActivate() const override { return true; }
};

/// Raises its authored event when the player activates it.
class GenericActivatableEntity : public ActivatableSceneObject {
public:
    Engine::AuthoredEvent<> onActivate;

    void OnActivate() override { onActivate.Invoke(); }
};

/// Asks the server to open one of the player's storages; the answer's message is shown to the player and the
/// storage screens follow the opened event. May also be bound to a button.
class StorageOpener : public Engine::Component {
public:
    StorageType storageType = StorageType::None;

    /// False when the request could not be sent (not connected).
    bool Open();
};

/// A storage opener that the player walks to.
class StorageOpenerEntity : public StorageOpener, public virtual IActivatableEntity {
public:
    float activatableDistance = 0;

    Engine::Transform& EntityTransform() const override;
    Engine::SceneObject& EntityGameObject() const override;
    bool SetAsTargetInOneClick() const override { return true; }
    bool NotBeingSelectedOnClick() const override { return false; }
    float GetActivatableDistance() const override;
    bool ShouldClearTargetAfterActivated() const override { return true; }
    bool ShouldBeAttackTarget() const override { return false; }
    bool ShouldNotActivateAfterFollowed() const override { return false; }
    bool CanActivate() const override { return true; }
    void OnActivate() override { Open(); }
};

/// Kept out of melee overlaps, raycast damage and the construction aim.
class UnHittable : public Engine::Component, public IUnHittable {};

}  // namespace Korvane
