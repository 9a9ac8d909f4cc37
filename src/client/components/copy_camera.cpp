/*
 * Mirrors one camera's settings onto another, or its picture onto an image. The two copying
 * components share CopyProperties and differ in which switches they pass and in whether the
 * transform follows. The capturer stands apart: it acts only when the screen size differs from the
 * one it last recorded.
 */
#include "client/components/copy_camera.h"

#include "engine/base/describe.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "engine/ui/raw_image.h"

DESCRIBE(Korvane::CopyCamera, Engine::Component,
         FIELDS(copyFromCamera, copyToCamera, copyOrthographic, copyOrthographicSize, copyNearClipPlane,
                copyFarClipPlane, copyFieldOfView, copyRect, copyUsePhysicalProperties, copyFocalLength, copySensorSize,
                copyLensShift));
DESCRIBE(Korvane::CopyScopeCamera, Engine::Component, FIELDS(copyFromCamera, copyToCamera));
DESCRIBE(Korvane::RTCameraCapturer, Engine::Component, FIELDS(srcCamera, dstImage));

namespace Korvane {

namespace copy_camera {

// One switch per copied property, all on by default. CopyCamera fills it by position, so the order
// here must match the order of its initialiser; a swapped pair of bools would still compile.
struct Switches {
    bool orthographic = true;
    bool orthographicSize = true;
    bool nearClipPlane = true;
    bool farClipPlane = true;
    bool fieldOfView = true;
    bool rect = true;
    bool usePhysicalProperties = true;
    bool focalLength = true;
    bool sensorSize = true;
    bool lensShift = true;
};

// Assigns each switched-on property and leaves the others on the target as they are, so a switch
// turned off later keeps the last copied value and does not restore an earlier one.
void CopyProperties(const Engine::Camera& from, Engine::Camera& to, const Switches& copy)
{
    if (copy.orthographic)
        to.orthographic = from.orthographic;
    if (copy.orthographicSize)
        to.orthographicSize = from.orthographicSize;
    if (copy.nearClipPlane)
        to.nearClipPlane = from.nearClipPlane;
    if (copy.farClipPlane)
        to.farClipPlane = from.farClipPlane;
    if (copy.fieldOfView)
        to.fieldOfView = from.fieldOfView;
    if (copy.rect)
        to.rect = from.rect;
    if (copy.usePhysicalProperties)
        to.usePhysicalProperties = from.usePhysicalProperties;
    if (copy.focalLength)
        to.focalLength = from.focalLength;
    if (copy.sensorSize)
        to.sensorSize = from.sensorSize;
    if (copy.lensShift)
        to.lensShift = from.lensShift;
}

}  // namespace copy_camera

void CopyCamera::Update()
{
    // Both cameras are dereferenced below, so either one missing skips the frame.
    if (!copyFromCamera || !copyToCamera)
        return;
    // Rebuilt from the public fields each frame, so switches changed at run time take effect on
    // the next update.
    copy_camera::CopyProperties(
        *copyFromCamera, *copyToCamera,
        {copyOrthographic, copyOrthographicSize, copyNearClipPlane, copyFarClipPlane, copyFieldOfView, copyRect,
         copyUsePhysicalProperties, copyFocalLength, copySensorSize, copyLensShift});
}

void CopyScopeCamera::Update()
{
    if (!copyFromCamera || !copyToCamera)
        return;
    const Engine::Transform& from = copyFromCamera->GetTransform();
    copyToCamera->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    // The empty braces keep the default of every switch, so all ten properties are copied.
    copy_camera::CopyProperties(*copyFromCamera, *copyToCamera, {});
}

void RTCameraCapturer::Update()
{
    const glm::ivec2 size = Engine::Input::ScreenSize();
    // The recorded size starts at 0 x 0, so the first update with a real screen size gets past
    // this test.
    if (size.x == _dirtyWidth && size.y == _dirtyHeight)
        return;
    _dirtyWidth = size.x;
    _dirtyHeight = size.y;
    if (!srcCamera || !dstImage)
        return;
    // Colour and a depth buffer; the previous texture goes with its last holder, which this replaces.
    Engine::Ref<Engine::TextureAsset> rt = Engine::TextureAsset::MakeRenderTexture(size.x, size.y, true);
    rt->Texture()->SetName("__rt");
    // The camera draws into the same texture the image shows, so both must be given the new one
    // together.
    srcCamera->targetTexture = rt;
    dstImage->SetTexture(rt);
    // Keeps a reference for RenderTarget(), which returns an empty one until the first texture is
    // made.
    _rt = rt;
}

}  // namespace Korvane
