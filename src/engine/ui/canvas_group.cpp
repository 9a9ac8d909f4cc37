/*
 * Works out the combined effect of nested groups on an object and tells the UI when a group
 * changes. The static queries walk from the object up through its ancestors, reading the enabled
 * groups afresh on each call, so no combined value is cached. Setters that really change a value,
 * and enabling or disabling, go through Changed, which marks the drawing canvas dirty and then
 * notifies the behaviours on the object and below.
 */
#include "engine/ui/canvas_group.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"

#include <algorithm>

DESCRIBE(Engine::CanvasGroup, Engine::UIBehaviour,
         PROPERTIES((alpha, Alpha, SetAlpha), (interactable, Interactable, SetInteractable),
                    (blocksRaycasts, BlocksRaycasts, SetBlocksRaycasts),
                    (ignoreParentGroups, IgnoreParentGroups, SetIgnoreParentGroups)));

namespace Engine {

namespace canvas_group {

/// Visits the enabled groups from `object` up, stopping after one that ignores its parents.
template <class Visit>
void ForGroups(const SceneObject& object, const Visit& visit)
{
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        const SceneObject& owner = at->Owner();
        for (std::size_t i = 0; i < owner.ComponentCount(); ++i) {
            auto* group = dynamic_cast<CanvasGroup*>(&owner.ComponentAt(i));
            if (group == nullptr || !group->IsActiveAndEnabled())
                continue;
            // The group that ignores its parents is itself still visited; only what comes after it
            // is skipped.
            if (!visit(*group) || group->IgnoreParentGroups())
                return;
        }
    }
}

}  // namespace canvas_group

void CanvasGroup::NotifyGroupChanged(const SceneObject& object)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<UIBehaviour*>(&object.ComponentAt(i)))
            behaviour->OnCanvasGroupChanged();
}

void CanvasGroup::SetAlpha(float alpha)
{
    // Clamping comes before the comparison, so setting 1.5 on a group already at 1 counts as no
    // change and triggers no rebuild.
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha == _alpha)
        return;
    _alpha = alpha;
    Changed();
}

void CanvasGroup::SetInteractable(bool interactable)
{
    if (interactable == _interactable)
        return;
    _interactable = interactable;
    Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool blocks)
{
    if (blocks == _blocksRaycasts)
        return;
    _blocksRaycasts = blocks;
    Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore)
{
    if (ignore == _ignoreParentGroups)
        return;
    _ignoreParentGroups = ignore;
    Changed();
}

float CanvasGroup::GroupAlpha(const SceneObject& object)
{
    float alpha = 1.0f;
    // The visitor never stops the walk itself: groups of 0.5 and 0.5 give 0.25, and an object
    // without groups gives 1.
    canvas_group::ForGroups(object, [&alpha](const CanvasGroup& group) {
        alpha *= group.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const SceneObject& object)
{
    bool allowed = true;
    canvas_group::ForGroups(object, [&allowed](const CanvasGroup& group) {
        // Returning the flag ends the walk at the first group that refuses, so a later group
        // cannot overwrite false with true.
        allowed = group.Interactable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::GroupsAllowRaycast(const SceneObject& object)
{
    bool allowed = true;
    canvas_group::ForGroups(object, [&allowed](const CanvasGroup& group) {
        allowed = group.BlocksRaycasts();
        return allowed;
    });
    return allowed;
}

void CanvasGroup::OnEnable()
{
    Changed();
}

void CanvasGroup::OnDisable()
{
    Changed();
}

void CanvasGroup::Changed()
{
    if (Ref<Canvas> canvas = Canvas::DrawingCanvasOf(Owner()))
        canvas->MarkDirty();
    NotifyGroupChanged(Owner());
    // The descendants are notified too because their effective alpha and flags depend on this
    // group.
    GetTransform().VisitDescendants(false, [](const SceneObject& object) {
        NotifyGroupChanged(object);
        return true;
    });
}

}  // namespace Engine
