/*
 * Ties a render item to its component's enabling and re-copies the pose only after a change.
 */
#include "engine/render/render_component.h"

#include "engine/scene/transform.h"

namespace Engine {

void RenderComponent::Sync(bool forcePose)
{
    const std::uint32_t pose = GetTransform().PoseVersion();
    const bool moved = forcePose || pose != _seenPose;
    _seenPose = pose;
    SyncItem(moved);
}

void RenderComponent::OnEnable()
{
    RenderSystem::Detail::Register(*this);
    // Forced before showing, as the transform may have moved while disabled.
    SyncNow();
    SetItemEnabled(true);
}

void RenderComponent::OnDisable()
{
    SetItemEnabled(false);
    RenderSystem::Detail::Unregister(*this);
}

}  // namespace Engine
