#pragma once

#include "engine/base/ref.h"

namespace Engine {
class SceneObject;
class Transform;
class NetworkIdentity;
}  // namespace Engine

namespace Korvane {

class BaseGameEntity;
struct EntityInfo;

/// What every networked world object offers to rules, searches and views. The implementer is a scene component, so
/// a Ref to it tests false once its object is destroyed (see GameEntityExtensions::IsNull).
class IGameEntity {
public:
    virtual ~IGameEntity() = default;

    /// The entity behind the interface; empty once it is destroyed.
    virtual Engine::Ref<BaseGameEntity> Entity() = 0;
    virtual Engine::Ref<Engine::NetworkIdentity> Identity() const = 0;
    /// Registers the game data the entity refers to with the game instance.
    virtual void PrepareRelatesData() = 0;
    /// Who the entity is and which side it is on, taken now.
    virtual EntityInfo GetInfo() const = 0;
    virtual bool IsHide() const = 0;
    virtual bool IsRevealsHide() const = 0;
    virtual bool IsBlind() const = 0;
};

/// What a controller may aim at or select.
class ITargetableEntity {
public:
    virtual ~ITargetableEntity() = default;

    virtual Engine::Transform& EntityTransform() const = 0;
    virtual Engine::SceneObject& EntityGameObject() const = 0;
    virtual bool SetAsTargetInOneClick() const = 0;
    virtual bool NotBeingSelectedOnClick() const = 0;
};

}  // namespace Korvane
