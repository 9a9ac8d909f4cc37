/*
 * Awake builds a black image on a canvas under the owner, Start gathers the streaming nodes, and
 * Update waits out the delay and then lowers the opacity frame by frame. A node with a scene in
 * progress resets the fade, which then restarts from full black. At zero the cover is deactivated,
 * and OnDestroy removes it.
 */
#include "game/assets/scene_streaming_fade_out.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/assets/scene_streaming_node.h"

#include <algorithm>
#include <limits>

DESCRIBE(Korvane::SceneStreamingFadeOut, Engine::Component, FIELDS(fadeDelay, fadeSpeed));

namespace Korvane {

void SceneStreamingFadeOut::Awake()
{
    _alpha = 1.0f;
    _countDown = fadeDelay;
    Engine::SceneObject& cover = Engine::CreateObject("Streaming Fade", Owner().GetTransform());
    cover.AddComponent<Engine::RectTransform>();
    Engine::Canvas& canvas = cover.AddComponent<Engine::Canvas>();
    canvas.SetSortingOrder(std::numeric_limits<short>::max());
    Engine::SceneObject& black = Engine::CreateObject("Black", cover.GetTransform());
    auto& rect = black.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin(glm::vec2(0.0f));
    rect.SetAnchorMax(glm::vec2(1.0f));
    rect.SetSizeDelta(glm::vec2(0.0f));
    Engine::ImageGraphic& image = black.AddComponent<Engine::ImageGraphic>();
    // The image stretches over the whole canvas, so as a raycast target it would catch the pointer
    // before the UI beneath it.
    image.SetRaycastTarget(false);
    image.SetColor(glm::vec4(0.0f, 0.0f, 0.0f, _alpha));
    _cover = Engine::RefTo(cover);
    _blackTexture = Engine::RefTo(image);
}

void SceneStreamingFadeOut::Start()
{
    // The list is taken once, so a node created later does not hold the fade.
    _nodes = Engine::FindObjectsOfType<SceneStreamingNode>(true);
}

void SceneStreamingFadeOut::Update()
{
    if (_countDown > 0.0f) {
        _countDown -= Engine::Time::DeltaTime();
        return;
    }
    // A finished fade is final: nodes that start loading later do not bring the cover back.
    if (_alpha <= 0.0f)
        return;
    for (const Engine::Ref<SceneStreamingNode>& node : _nodes)
        if (node && node->IsAnySceneInProgress()) {
            // Held at full black; the drawn opacity stays as it is until the next fade step.
            _alpha = 1.0f;
            return;
        }
    // At the default speed of 0.2 a frame of 0.1 seconds takes 1.0 to 0.98, so a whole fade lasts
    // 5 seconds.
    _alpha = std::max(0.0f, _alpha - Engine::Time::DeltaTime() * fadeSpeed);
    if (_blackTexture)
        _blackTexture->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, _alpha));
    if (_alpha <= 0.0f && _cover)
        _cover->SetActive(false);
}

void SceneStreamingFadeOut::OnDestroy()
{
    if (_cover)
        Engine::Destroy(*_cover);
}

float SceneStreamingFadeOut::DrawnAlpha() const
{
    if (!_cover || !_cover->ActiveSelf() || !_blackTexture)
        return 0.0f;
    // This can differ from _alpha: a hold that begins at 0.6 sets _alpha to 1 while the image
    // still shows 0.6.
    return _blackTexture->Color().w;
}

}  // namespace Korvane
