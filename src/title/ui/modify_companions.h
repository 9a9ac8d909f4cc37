#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/vec4.hpp>

#include <vector>

namespace Engine {
class ImageGraphic;
class LineRenderer;
class MaterialAsset;
class RectTransform;
class Toggle;
class UISprite;
}  // namespace Engine

namespace Korvane {
class SocketEnhancerItem;
class UIModifySocketSelectionManager;
}  // namespace Korvane

namespace Dravel {

class UIModifyController;

/// The look of a slot toggle: its background swaps between two sprites through a short fade, and its logo (the
/// image of its first child) tints to the active or inactive colour. Follows the toggle's value.
class ToggleSkinsAnimate : public Engine::Component {
public:
    Engine::Ref<Engine::UISprite> activeSprite;
    Engine::Ref<Engine::UISprite> deactiveSprite;
    glm::vec4 activeColor{1.0f};
    glm::vec4 deactiveColor{1.0f};
    float _duration = 0.2f;

    void AnimateToggle(bool isOn);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Toggle> _toggle;
    Engine::Ref<Engine::ImageGraphic> _background;
    Engine::Ref<Engine::ImageGraphic> _logo;
};

/// A glowing line effect: its material's emission fades to black when enabled, and AnimateLineGadget slides a line
/// between two anchors and pulses its aura. The other references are kept for the screen's layout only.
class UIGadgetLineController : public Engine::Component {
public:
    Engine::Ref<Engine::MaterialAsset> lineGlow;
    glm::vec4 initialEmissionColor{0.0f};
    Engine::Ref<Engine::RectTransform> _posStartScope, _posStartGrip, _posStartFlashlight, _posStartSuspressor;
    Engine::Ref<Engine::ImageGraphic> iconGlow, frameGlowScope, frameGlowGrip, frameGlowFlashlight,
        frameGlowSusspressor;
    Engine::Ref<UIModifyController> _modifyController;

    void AnimateLineGlow();
    void AnimateLineGadget(const Engine::Ref<Engine::RectTransform>& startPos,
                           const Engine::Ref<Engine::RectTransform>& endPos,
                           const Engine::Ref<Engine::RectTransform>& line);

protected:
    void OnEnable() override;
};

/// Which socket enhancers fit a slot; authored data that nothing reads.
struct AvailableWeaponSocketSetting {
    std::vector<Engine::Ref<Korvane::SocketEnhancerItem>> availableSocket;
};

class AvailableWeaponSocket : public Engine::Component {
public:
    AvailableWeaponSocketSetting MuzzleAvailables;
    AvailableWeaponSocketSetting GripAvailables;
    AvailableWeaponSocketSetting SightAvailables;
    AvailableWeaponSocketSetting FlashLightAvailables;
};

/// A panel whose item selection toggles: the selection manager on its object, added when missing.
class UIModifyAppearanceManager : public Korvane::UIBase {
public:
    Engine::Ref<Korvane::UIModifySocketSelectionManager> ItemSocketSelectionManager();

private:
    Engine::Ref<Korvane::UIModifySocketSelectionManager> _selectionManager;
};

}  // namespace Dravel
