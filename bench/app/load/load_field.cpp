// The field that the load benchmark spreads its crowd over.

#include "load/load_field.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

float LoadField::MeanAreaWithin(float side, float radius)
{
    // A point of the circle at offset (dx, dz) from its middle lies in the square for (side - |dx|)(side - |dz|)
    // of the middle's places; that integrated over the circle, over the square's area.
    const float r = radius;
    if (r <= side)
        return std::numbers::pi_v<float> * r * r - 8.0f * r * r * r / (3.0f * side) +
               r * r * r * r / (2.0f * side * side);
    // A circle wider than the square: the same integral, summed over a grid of the offsets within reach.
    constexpr int steps = 200;
    const float step = std::min(r, side) / steps;
    double sum = 0.0;
    for (int i = 0; i < steps; ++i)
        for (int j = 0; j < steps; ++j) {
            const float dx = (static_cast<float>(i) + 0.5f) * step;
            const float dz = (static_cast<float>(j) + 0.5f) * step;
            if (dx * dx + dz * dz <= r * r)
                sum += static_cast<double>((side - dx) * (side - dz));
        }
    return static_cast<float>(4.0 * sum * static_cast<double>(step * step) / static_cast<double>(side * side));
}

LoadField LoadField::For(int players, int zombies, float sightRange)
{
    const float count = static_cast<float>(std::max(players + zombies, 1));
    LoadField field;
    field.cellsPerSide = std::max(1, static_cast<int>(std::lround(std::sqrt(count / EntitiesInSight))));
    const float cells = static_cast<float>(field.cellsPerSide);
    // The others a player sees on a field of side `side`: everyone spread evenly over it, less what the bots keep
    // down, and less the player itself, who stands in its own cell.
    const float spread =
        static_cast<float>(std::max(players, 0)) + static_cast<float>(std::max(zombies, 0)) * (1.0f - ZombiesDownShare);
    auto seen = [&](float side) {
        const float cell = side / cells;
        const float self = players > 0 ? MeanAreaWithin(cell, sightRange) / (cell * cell) : 0.0f;
        return spread * MeanAreaWithin(side, sightRange) / (side * side) - self;
    };
    float side = std::sqrt(std::numbers::pi_v<float> * sightRange * sightRange * count / EntitiesInSight);
    if (seen(sightRange) > EntitiesInSight) {
        // What a player sees falls as the side grows (from a side of one sight range on): halve the bracket.
        float low = sightRange, high = 2.0f * side + sightRange;
        for (int i = 0; i < 60; ++i) {
            const float middle = 0.5f * (low + high);
            (seen(middle) > EntitiesInSight ? low : high) = middle;
        }
        side = 0.5f * (low + high);
    }
    field.halfSide = 0.5f * side;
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
