#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/base/vector.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class NetworkIdentity;
class SceneObject;
}  // namespace Engine

namespace Korvane {

class BaseCharacterEntity;
class BaseGameEntity;
class GameInstance;

/// One life of a drop lying on the ground, kept by the server for item and reward drops alike: when it appeared and
/// whether it has been picked up. Looters may take it at once, anybody else once the game's loot lock time has
/// passed. The static helpers are the steps both kinds of drop take to appear, spawn and come back.
class DropLife {
public:
    /// Starts a life now: not picked up, the loot lock counted from now.
    void Start();
    bool IsPickedUp() const { return _isPickedUp; }
    float DropTime() const { return _dropTime; }
    /// Seconds since the life started.
    float Age() const;
    bool IsAbleToLoot(const std::vector<std::string>& looters, const BaseCharacterEntity& character) const;
    /// False when the life was already picked up; a drop hands its contents out once.
    bool MarkPickedUp();

    /// The unscaled clock that drop times are read on.
    static float Now();
    static bool Is2D(const GameInstance* instance);
    static Engine::Quat RandomYaw();
    /// Replaces `into` with the ids of `looters` in their order, without repeats.
    static void SetLooters(std::vector<std::string>& into, const std::vector<std::string>& looters);
    /// Where a 3D drop lands below `position` on the drop ground layers; 2D positions stay as they are.
    static Engine::Vec3 GroundedPosition(Engine::Vec3 position);
    /// A fresh copy of the template from the server's network manager (the template is registered when it is not
    /// yet known); none without a server or a networked template.
    static Engine::Ref<Engine::NetworkIdentity> Instantiate(Engine::SceneObject& prefab, Engine::Vec3 position,
                                                            Engine::Quat rotation);
    /// Throws away a copy that is not the kind of drop that was asked for.
    static void Discard(Engine::NetworkIdentity& identity);
    /// Spawns the copy on the server; a non-negative appear duration removes it after that many seconds.
    static bool Spawn(Engine::NetworkIdentity& identity, float appearDuration);
    /// Brings a scene drop back after `delay` seconds: `restart` starts its new life, then it is turned (a random
    /// yaw in 3D) and spawned again as the same scene object. Nothing happens when the drop is gone by then.
    static Engine::Task<> RespawnSceneDrop(BaseGameEntity& drop, float delay, std::function<void()> restart);

private:
    bool _isPickedUp = false;
    float _dropTime = 0;
};

}  // namespace Korvane
