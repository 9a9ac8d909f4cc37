#pragma once

#include "engine/base/ref.h"

namespace Engine {
class SceneObject;
}

namespace Korvane {

/// Gives the game floor the web-service clients on an online instance's object: mission reports and combat
/// statistics go through its MissionRestClient and UserRestClient, benefits through its SubscriptionRestClient,
/// each found when it is needed, so a role without one skips that step. Several objects may be linked; the first
/// that holds a client serves. Unlink when the object goes.
namespace UserWebServiceLink {
void Link(Engine::SceneObject& services);
void Unlink(Engine::SceneObject& services);
}  // namespace UserWebServiceLink

}  // namespace Korvane
