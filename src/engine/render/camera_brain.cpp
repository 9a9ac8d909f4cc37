/*
 * Steps the active virtual cameras, takes the first in their list as the live one and writes its
 * state, mixed with an earlier view during a blend, to this object's transform and Camera.
 * LateUpdate and ManualUpdate both go through Step, which ends in Apply unless there is no live
 * camera. Apply keeps what it wrote in _output, and the next change of live camera starts its
 * blend from there.
 */
#include "engine/render/camera_brain.h"

#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"

#include <algorithm>

DESCRIBE(Engine::CameraBrain, Engine::Component, FIELDS(defaultBlend));

namespace Engine {
namespace camera_brain {

CameraState Mix(const CameraState& a, const CameraState& b, float t)
{
    CameraState out;
    out.position = glm::mix(a.position, b.position, t);
    out.rotation = Rotation::Slerp(a.rotation, b.rotation, t);
    out.lens.fieldOfView = glm::mix(a.lens.fieldOfView, b.lens.fieldOfView, t);
    out.lens.nearClipPlane = glm::mix(a.lens.nearClipPlane, b.lens.nearClipPlane, t);
    out.lens.farClipPlane = glm::mix(a.lens.farClipPlane, b.lens.farClipPlane, t);
    out.lens.orthographicSize = glm::mix(a.lens.orthographicSize, b.lens.orthographicSize, t);
    return out;
}

float EaseInOut(float t)
{
    // The clamp keeps a ratio above 1 from overshooting. 0.25 gives 0.0625 * 2.5 = 0.156, a slow
    // start; 0.5 stays 0.5.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace camera_brain

void CameraBrain::LateUpdate()
{
    Step(Time::DeltaTime(), true);
}

void CameraBrain::Step(float dt, bool oncePerFrame)
{
    const std::vector<Ref<VirtualCamera>> cameras = VirtualCamera::ActiveCameras();
    for (const Ref<VirtualCamera>& camera : cameras)
        if (camera && (!oncePerFrame || camera->LastUpdateFrame() != Time::FrameCount()))
            camera->UpdateCameraState(dt);
    const Ref<VirtualCamera> live = cameras.empty() ? Ref<VirtualCamera>() : cameras.front();
    if (!live) {
        _live = nullptr;
        return;
    }
    if (live != _live) {
        // Blend from the view as it stands, or cut when there was none yet.
        const bool blend = _hasOutput && defaultBlend > 0.0f;
        _blendFrom = _output;
        // Must run before the duration and elapsed time are reset, as IsBlending() reads both. A
        // change in the middle of a blend starts from the fixed _blendFrom, since the view was
        // then a mix and not one camera's pose.
        _previous = blend && !IsBlending() ? _live : Ref<VirtualCamera>();
        _blendDuration = blend ? defaultBlend : 0.0f;
        _blendElapsed = 0.0f;
        _live = live;
    } else if (IsBlending()) {
        // Time does not advance on the frame of the change itself, so that frame still shows the
        // outgoing view.
        _blendElapsed += std::max(dt, 0.0f);
    }

    CameraState state = live->State();
    if (IsBlending()) {
        // The outgoing camera keeps moving while the view leaves it, as long as it is still enabled.
        const bool fromLive = _previous && _previous->IsActiveAndEnabled();
        const CameraState from = fromLive ? _previous->State() : _blendFrom;
        state = camera_brain::Mix(from, state, camera_brain::EaseInOut(_blendElapsed / _blendDuration));
    }
    Apply(state);
}

void CameraBrain::Apply(const CameraState& state)
{
    _output = state;
    _hasOutput = true;
    GetTransform().SetPositionAndRotation(state.position, state.rotation);
    if (Ref<Camera> camera = GetComponent<Camera>()) {
        camera->fieldOfView = state.lens.fieldOfView;
        camera->nearClipPlane = state.lens.nearClipPlane;
        camera->farClipPlane = state.lens.farClipPlane;
        camera->orthographicSize = state.lens.orthographicSize;
    }
}

}  // namespace Engine
