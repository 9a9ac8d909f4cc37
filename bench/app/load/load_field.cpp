// The field that the load benchmark spreads its crowd over.

#include "load/load_field.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

LoadField LoadField::For(int entities, float sightRange)
{
    const float count = static_cast<float>(std::max(entities, 1));
    const float perEntity = std::numbers::pi_v<float> * sightRange * sightRange / EntitiesInSight;
    LoadField field;
    field.halfSide = 0.5f * std::sqrt(perEntity * count);
    field.cellsPerSide = std::max(1, static_cast<int>(std::lround(std::sqrt(count / EntitiesInSight))));
    return field;
}

float LoadField::CellHalfSide() const
{
    return halfSide / static_cast<float>(cellsPerSide);
}

glm::vec2 LoadField::CellCentre(int cell) const
{
    const int index = ((cell % Cells()) + Cells()) % Cells();
    const float side = 2.0f * CellHalfSide();
    return Centre - glm::vec2(halfSide) +
           side * glm::vec2(static_cast<float>(index % cellsPerSide) + 0.5f,
                            static_cast<float>(index / cellsPerSide) + 0.5f);
}

float ContentSightRange(const std::filesystem::path& content)
{
    constexpr float interestDefault = 80.0f;
    std::ifstream in(content / "templates" / "characters" / "zombie_walker.json");
    const nlohmann::json walker = nlohmann::json::parse(in, nullptr, false);
    if (walker.is_discarded())
        return interestDefault;
    for (const auto& component : walker.value("components", nlohmann::json::array()))
        if (component.value("$type", "") == "Engine.NetworkIdentity") {
            const float range = component.value("visibleRange", 0.0f);
            return range > 0.0f ? range : interestDefault;
        }
    return interestDefault;
}
