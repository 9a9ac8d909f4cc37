#pragma once

#include "engine/base/ref.h"

namespace Korvane {

class PlayerCharacterBuildingComponent;

/// What the activatable buildings share on the client.
namespace BuildingActivation {

/// The building component of the player this client owns; none without one.
Engine::Ref<PlayerCharacterBuildingComponent> LocalBuildingComponent();

}  // namespace BuildingActivation

}  // namespace Korvane
