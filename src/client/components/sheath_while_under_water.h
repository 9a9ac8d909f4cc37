#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Korvane {

class BasePlayerCharacterEntity;

/// On the client that owns the player entity on this object: sheathes its weapons on entering water, keeps them
/// sheathed while under water (an unsheathe is undone on the next frame) and unsheathes once on leaving it.
/// Without a player entity on its object the component switches itself off at start.
class SheathWhileUnderWater : public Engine::Component {
protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<BasePlayerCharacterEntity> _entity;
    bool _previouslyUnderWater = false;
};

}  // namespace Korvane
