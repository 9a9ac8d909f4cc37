#pragma once

#include "game/entities/game_entity_interfaces.h"
#include "game/instance/ui_text_keys.h"

namespace Korvane {

class BaseCharacterEntity;

/// What a player controller may walk to and use. The server accepts an activation or pick-up command only within the
/// target's activatable distance + 1.0 of the commanding character.
class IBaseActivatableEntity : public virtual ITargetableEntity {
public:
    virtual float GetActivatableDistance() const = 0;
    virtual bool ShouldClearTargetAfterActivated() const = 0;
};

class IActivatableEntity : public virtual IBaseActivatableEntity {
public:
    virtual bool ShouldBeAttackTarget() const = 0;
    virtual bool ShouldNotActivateAfterFollowed() const = 0;
    virtual bool CanActivate() const = 0;
    virtual void OnActivate() = 0;
};

class IHoldActivatableEntity : public virtual IBaseActivatableEntity {
public:
    virtual bool CanHoldActivate() const = 0;
    virtual void OnHoldActivate() = 0;
};

class IPickupActivatableEntity : public virtual IBaseActivatableEntity {
public:
    virtual bool CanPickupActivate() const = 0;
    virtual void OnPickupActivate() = 0;
    /// Server: checks looting rights and room, adds the contents to the character and removes the drop.
    virtual bool ProceedPickingUpAtServer(BaseCharacterEntity& character, UITextKeys& message) = 0;
};

/// Marks an object that attacks and damage entities ignore.
class IUnHittable {
public:
    virtual ~IUnHittable() = default;
};

}  // namespace Korvane
