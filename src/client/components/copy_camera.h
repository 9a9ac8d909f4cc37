#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>

namespace Engine {
class Camera;
class RawImage;
class TextureAsset;
}  // namespace Engine

namespace Korvane {

/// Every frame copies the switched-on projection properties of `copyFromCamera` to `copyToCamera`.
class CopyCamera : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> copyFromCamera;
    Engine::Ref<Engine::Camera> copyToCamera;
    bool copyOrthographic = true;
    bool copyOrthographicSize = true;
    bool copyNearClipPlane = true;
    bool copyFarClipPlane = true;
    bool copyFieldOfView = true;
    bool copyRect = true;
    bool copyUsePhysicalProperties = true;
    bool copyFocalLength = true;
    bool copySensorSize = true;
    bool copyLensShift = true;

protected:
    void Update() override;
};

/// Every frame puts `copyToCamera` where `copyFromCamera` is and copies all its projection properties (a scope or
/// overlay view drawn over the first).
class CopyScopeCamera : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> copyFromCamera;
    Engine::Ref<Engine::Camera> copyToCamera;

protected:
    void Update() override;
};

/// Renders `srcCamera` into a texture of the screen's size that `dstImage` shows; a new texture is made only when
/// the screen size changes, and the old one let go in the same frame. Pitfall: the size is recorded even while the
/// camera or image is missing, so one set later is hooked up only at the next size change.
class RTCameraCapturer : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> srcCamera;
    Engine::Ref<Engine::RawImage> dstImage;

    const Engine::Ref<Engine::TextureAsset>& RenderTarget() const { return _rt; }

protected:
    void Update() override;

private:
    std::int32_t _dirtyWidth = 0;
    std::int32_t _dirtyHeight = 0;
    Engine::Ref<Engine::TextureAsset> _rt;
};

}  // namespace Korvane
