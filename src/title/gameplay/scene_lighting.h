#pragma once

#include "engine/base/ref.h"

#include <glm/vec4.hpp>

namespace Engine {
class MaterialAsset;
struct Environment;
}  // namespace Engine

namespace Dravel::SceneLighting {

/// The scene's lighting as it is used: the environment settings component in force, else the render world's own.
/// Every call looks again, so a scene loaded later is followed.
bool IsAmbientFlat();
void SetAmbientFlat();
glm::vec4 AmbientColor();
void SetAmbientColor(const glm::vec4& colour);
bool IsFogOn();
void SetFogOn();
glm::vec4 FogColor();
void SetFogColor(const glm::vec4& colour);
float FogDensity();
void SetFogDensity(float density);
void SetSky(const Engine::Ref<Engine::MaterialAsset>& sky);

}  // namespace Dravel::SceneLighting
