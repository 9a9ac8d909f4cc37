#pragma once

#include "engine/base/ref.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/component.h"

namespace Engine {

class Camera;

/// Drives the real camera on its object from the virtual cameras: each LateUpdate, after the other components'
/// late updates (so targets have moved), it updates every enabled virtual camera and copies the pose and lens of the
/// live one (the highest priority) to its transform and Camera. When the live camera changes it blends from where the
/// view was over `defaultBlend` seconds, easing in and out; 0 cuts. With no virtual camera the view stays as it is.
class CameraBrain final : public Component {
public:
    float defaultBlend = 0.5f;

    Ref<VirtualCamera> ActiveVirtualCamera() const { return _live; }
    bool IsBlending() const { return _blendDuration > 0.0f && _blendElapsed < _blendDuration; }
    /// The state last put on the camera.
    const CameraState& CurrentState() const { return _output; }
    /// The update that LateUpdate runs, with `dt` seconds, for stepping by hand; it also steps the virtual cameras
    /// that another brain already moved this frame.
    void ManualUpdate(float dt) { Step(dt, false); }

protected:
    void LateUpdate() override;
    std::int32_t ExecutionOrder() const override { return 10000; }

private:
    void Step(float dt, bool oncePerFrame);
    void Apply(const CameraState& state);

    Ref<VirtualCamera> _live;
    Ref<VirtualCamera> _previous;
    CameraState _blendFrom;
    CameraState _output;
    float _blendDuration = 0.0f;
    float _blendElapsed = 0.0f;
    bool _hasOutput = false;
};

}  // namespace Engine
