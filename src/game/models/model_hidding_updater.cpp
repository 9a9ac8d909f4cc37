/*
 * Switches a model's objects and renderers between shown and hidden, either at once or with a fade
 * of the renderers' alpha. Both updaters share the object switch, so objects change in the same
 * call either way. The fading one starts a routine for each live renderer, and that routine sets
 * the forced-off flag only when its fade has ended.
 */
#include "game/models/model_hidding_updater.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

#include <algorithm>

namespace Korvane {

namespace model_hidding_updater_cpp {
void SwitchObjects(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool isHidding)
{
    for (const auto& object : objects)
        if (object)
            object->SetActive(!isHidding);
}

// Prepares a material for blending by its alpha. Fade reads the _Mode value written here to tell
// whether this has already been done.
void MakeTransparent(Engine::Material& material)
{
    material.SetFloat("_Mode", 3);
    for (const char* keyword : {"_DISABLE_DECALS", "_DISABLE_SSR_TRANSPARENT", "_ENABLE_FOG_ON_TRANSPARENT",
                                "_SURFACE_TYPE_TRANSPARENT", "_ALPHAPREMULTIPLY_ON"})
        material.EnableKeyword(keyword);
    material.SetFloat("_SurfaceType", 1);
    material.SetFloat("_SrcBlend", 1);
    material.SetFloat("_DstBlend", 10);
    material.SetFloat("_ZWrite", 1);
    material.DisableKeyword("_ALPHATEST_ON");
    material.DisableKeyword("_ALPHABLEND_ON");
    material.SetRenderQueue(3000);
}
}  // namespace model_hidding_updater_cpp

void ModelHiddingUpdater::SetHiddingObjectsAndRenderers(
    const std::vector<Engine::Ref<Engine::SceneObject>>& objects,
    const std::vector<Engine::Ref<Engine::BaseMeshRenderer>>& renderers, bool isHidding)
{
    model_hidding_updater_cpp::SwitchObjects(objects, isHidding);
    for (const auto& renderer : renderers)
        if (renderer)
            renderer->forceRenderingOff = isHidding;
}

void FadeModelHiddingUpdater::SetHiddingObjectsAndRenderers(
    const std::vector<Engine::Ref<Engine::SceneObject>>& objects,
    const std::vector<Engine::Ref<Engine::BaseMeshRenderer>>& renderers, bool isHidding)
{
    model_hidding_updater_cpp::SwitchObjects(objects, isHidding);
    for (const auto& renderer : renderers)
        if (renderer)
            StartRoutine(Fade(renderer, isHidding));
}

Engine::Task<> FadeModelHiddingUpdater::Fade(Engine::Ref<Engine::BaseMeshRenderer> renderer, bool isHidding)
{
    std::shared_ptr<Engine::Material> material = renderer->Material(0);
    if (!material)
        co_return;
    glm::vec4 color = material->Color();
    float elapsed = 0;
    // Starting from the present alpha lets a half-faded renderer go on from where it is instead of
    // jumping.
    const float start = color.w;
    const float goal = isHidding ? 0.0f : 1.0f;
    // Drawing must be on during either fade: a fade-in begins on a renderer that an earlier hide
    // forced off.
    renderer->forceRenderingOff = false;
    if (isHidding && material->GetFloat("_Mode") != 3)
        model_hidding_updater_cpp::MakeTransparent(*material);
    const float duration = m_TimeAnimate;
    while (elapsed < duration) {
        // Fading out from 1 over 0.1 seconds, an elapsed time of 0.05 gives 1 + 0.5 * (0 - 1) =
        // 0.5.
        color.w = start + std::clamp(elapsed / duration, 0.0f, 1.0f) * (goal - start);
        const float delta = Engine::Time::DeltaTime();
        if (delta < 0.33f)
            elapsed += delta;
        // The pass that reaches the duration writes the goal itself, so the end value is set
        // before the last wait.
        if (elapsed >= duration)
            color.w = goal;
        material->SetColor(color);
        co_await Engine::Wait::NextFrame();
        // The renderer may be destroyed during the wait, so it is tested again before the next
        // use.
        if (!renderer)
            co_return;
    }
    // Also reached directly when the duration is zero or less: the loop is skipped and the goal
    // applies at once.
    material->SetColor(glm::vec4(glm::vec3(color), goal));
    renderer->forceRenderingOff = isHidding;
    // Leaving mode 3 makes the next hide run MakeTransparent again.
    if (!isHidding)
        material->SetFloat("_Mode", 0);
}

}  // namespace Korvane

DESCRIBE(Korvane::ModelHiddingUpdater, Engine::Component);
DESCRIBE(Korvane::FadeModelHiddingUpdater, Korvane::ModelHiddingUpdater, FIELDS(m_TimeAnimate));
