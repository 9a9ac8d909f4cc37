#pragma once

#include "engine/base/ref.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace Engine {
class Button;
class Canvas;
class Dropdown;
class Font;
class InputField;
class ScrollRect;
class Slider;
class Toggle;
}  // namespace Engine

namespace Korvane {
class NavigationGroup;
}

namespace GalleryTest {

/// The widgets of the gallery that the tests work and check.
struct Gallery {
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Korvane::NavigationGroup> controls;
    Engine::Ref<Engine::Button> play;
    Engine::Ref<Engine::Button> locked;
    Engine::Ref<Engine::Toggle> sound;
    Engine::Ref<Engine::Toggle> easy;
    Engine::Ref<Engine::Toggle> hard;
    Engine::Ref<Engine::Slider> volume;
    Engine::Ref<Engine::InputField> name;
    Engine::Ref<Engine::InputField> pin;
    Engine::Ref<Engine::Dropdown> quality;
    Engine::Ref<Engine::ScrollRect> list;
    std::shared_ptr<int> playClicks = std::make_shared<int>(0);
};

/// The look every gallery widget shares: a dark panel, lighter controls, one warm accent.
namespace Look {
inline constexpr glm::vec4 background{0.055f, 0.06f, 0.07f, 1.0f};
inline constexpr glm::vec4 panel{0.11f, 0.12f, 0.135f, 0.97f};
inline constexpr glm::vec4 control{0.19f, 0.21f, 0.235f, 1.0f};
inline constexpr glm::vec4 accent{0.93f, 0.56f, 0.18f, 1.0f};
inline constexpr glm::vec4 text{0.9f, 0.91f, 0.92f, 1.0f};
inline constexpr glm::vec4 muted{0.55f, 0.58f, 0.62f, 1.0f};
}  // namespace Look

/// Builds every engine widget and the framework's navigable controls on a root canvas scaled from 1280 x 720, in
/// three panels: controls (a navigation group), text and pictures, and a scrolling list with a grid of slots.
Gallery BuildGallery(const Engine::Ref<Engine::Font>& font);

}  // namespace GalleryTest
