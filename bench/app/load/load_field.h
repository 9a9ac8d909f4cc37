#pragma once

#include <glm/vec2.hpp>

#include <filesystem>

/// The benchmark's field: a flat square laid around the town's middle, large enough that a player sees about 30
/// moving entities, and cut into square cells that each hold one group of players and zombies.
struct LoadField {
    /// The town's middle, which the field is laid around.
    static constexpr glm::vec2 Centre{5.0f, 22.0f};
    /// How many moving entities a player is to see.
    static constexpr float EntitiesInSight = 30.0f;
    float halfSide = 45.0f;
    int cellsPerSide = 1;

    /// Sized for `entities` moving entities that are seen from `sightRange` metres: one entity per
    /// (pi r^2 / 30) square metres, about 30 in one cell.
    static LoadField For(int entities, float sightRange);

    int Cells() const { return cellsPerSide * cellsPerSide; }
    float CellHalfSide() const;
    /// The middle of cell `cell` (any index; it wraps round the cells).
    glm::vec2 CellCentre(int cell) const;
};

/// How far the content's zombies are seen: the visible range of the walker's network identity, which the host's
/// interest management uses for it (the interest manager's own default of 80 m when the template names none).
float ContentSightRange(const std::filesystem::path& content);
