#pragma once

#include "engine/render/render_system.h"
#include "engine/scene/component.h"

#include <cstdint>

namespace Engine {

/// The shared part of the components that put something into the render world. Each keeps its own item (made with
/// the component, so fields set and operations called before it wakes are kept), shown only while the component is
/// active. The item follows the authored fields every frame and the transform only when it moved.
class RenderComponent : public Component {
public:
    /// Copies the fields and the pose into the item now; the Draw phase does it for every active component.
    void SyncNow() { Sync(true); }
    /// The same, with the pose only when the transform moved since the last copy.
    void Sync(bool forcePose);

protected:
    RenderComponent() = default;
    void OnEnable() override;
    void OnDisable() override;

    /// Copies the authored fields (and, when `moved`, the pose) into the item.
    virtual void SyncItem(bool moved) = 0;
    virtual void SetItemEnabled(bool enabled) = 0;

private:
    friend void RenderSystem::Detail::Register(RenderComponent& component);
    friend void RenderSystem::Detail::Unregister(RenderComponent& component) noexcept;
    friend void RenderSystem::Synchronise();

    std::uint32_t _seenPose = 0;
    std::size_t _slot = SIZE_MAX;
};

}  // namespace Engine
