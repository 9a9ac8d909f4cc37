#pragma once

#include "title/gameplay/pet_data.h"

#include "engine/base/ref.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class ImageGraphic;
class SceneObject;
}  // namespace Engine

namespace Korvane {
class ExpTable;
class TextWrapper;
}  // namespace Korvane

namespace Dravel {

class UIValueGauge;

/// Small steps that the pet screens share; each skips a missing widget.
namespace PetScreenParts {

constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};

void SetText(const Engine::Ref<Korvane::TextWrapper>& text, const std::string& value);
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active);
/// The table's thresholds; none without a table.
std::vector<std::int32_t> Thresholds(const Engine::Ref<Korvane::ExpTable>& table);
/// Threshold `index`, held to the table's ends; 0 for no thresholds.
std::int32_t At(const std::vector<std::int32_t>& thresholds, std::int32_t index);
/// Both bars of a leveling gauge get the range, and the value when one is given; bar 1 is the preview.
void SetBars(const Engine::Ref<UIValueGauge>& gauge, float min, float max, std::optional<float> value = std::nullopt);
void SetBar(const Engine::Ref<UIValueGauge>& gauge, int bar, float value);
/// Animated while the gauge is shown; a hidden one (its page still waking) is set at once.
void AnimateBar(const Engine::Ref<UIValueGauge>& gauge, int bar, float value);
/// Loads the icon into the image, detached; with hideWithout the image shows only with a picture.
void ShowIcon(const Engine::Ref<Engine::ImageGraphic>& image, const PetSkin& skin, bool hideWithout);
void ShowIcon(const Engine::Ref<Engine::ImageGraphic>& image, const PetAffinity& affinity, bool hideWithout);

}  // namespace PetScreenParts
}  // namespace Dravel
