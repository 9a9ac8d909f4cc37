/*
 * Applies one authored setting to this object: parent, place among siblings, local pose, then
 * anchored position.
 */
#include "client/components/setup_by_aspect_ratio.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

#include <limits>

namespace Korvane {

void TransformSetupByAspectRatio::ApplySetting(const SetupByAspectRatioTransformSetting& setting)
{
    Engine::Transform& transform = GetTransform();
    // The parent comes first, because sibling order and local pose are both relative to it.
    if (setting.setParent)
        transform.SetParent(setting.parent, true);
    Engine::SceneObject& owner = Owner();
    // The three sibling options run in order and the last one set wins: an explicit index
    // overrides both first and last.
    if (setting.setAsFirstSibling)
        owner.SetSiblingIndex(0);
    if (setting.setAsLastSibling)
        owner.SetSiblingIndex(std::numeric_limits<int>::max());
    if (setting.setSiblingIndex)
        owner.SetSiblingIndex(setting.siblingIndex);
    transform.SetLocalPosition(setting.position);
    transform.SetLocalEulerAngles(setting.rotation);
    transform.SetLocalScale(setting.scale);
    // Comes after the local position, since both move a rect transform and the later write
    // decides.
    if (setting.setAnchoredPosition)
        if (const Engine::Ref<Engine::RectTransform> rect = GetComponent<Engine::RectTransform>())
            rect->SetAnchoredPosition(setting.anchoredPosition);
}

}  // namespace Korvane
