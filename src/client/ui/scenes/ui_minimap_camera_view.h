#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class RawImage;
}

namespace Korvane {

class UIMinimapRenderer;

/// Shows the playing controller's minimap camera in the HUD minimap: `cameraView` holds the camera's render texture
/// (and is hidden while there is none), and the camera's view is sized so that one world unit covers as many UI
/// units as on `minimap`'s markers, so the ground and the markers agree. Put it on an object that stays active:
/// the view's own object is switched on and off.
class UIMinimapCameraView : public Engine::Component {
public:
    Engine::Ref<Engine::RawImage> cameraView;
    Engine::Ref<UIMinimapRenderer> minimap;  ///< Optional: without it the camera keeps its authored size.

protected:
    void Update() override;
};

}  // namespace Korvane
