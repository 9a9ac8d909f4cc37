#pragma once

#include <glm/vec2.hpp>

#include <filesystem>

/// The benchmark's field: a flat square laid around the town's middle, dense enough that a player sees about 30
/// moving entities, and cut into square cells that each hold one group of players and zombies.
struct LoadField {
    /// The town's middle, which the field is laid around.
    static constexpr glm::vec2 Centre{5.0f, 22.0f};
    /// How many moving entities a player is to see.
    static constexpr float EntitiesInSight = 30.0f;
    /// The share of the zombies in a player's sight that the bots' fire keeps down: each bot shoots the zombies
    /// that come near it, and one killed is missing until its area brings the next (measured on this field at
    /// 100/500 and 200/1000: about 6 %).
    static constexpr float ZombiesDownShare = 0.06f;
    /// Churn: this many of each cell's zombies (at most half of them) stand in a pack in a square of this side at the
    /// cell's middle, where the bots that walk into danger enter: claws enough round each of them, where a lone
    /// zombie's blows land too seldom to kill within a short run.
    static constexpr int PackZombies = 12;
    static constexpr float PackSide = 3.0f;
    float halfSide = 45.0f;
    int cellsPerSide = 1;

    /// Sized for `players` and `zombies` spread evenly over its cells and seen from `sightRange` metres: cells of
    /// about 30 entities, and the side at which a player anywhere on the field has on average 30 others within
    /// that range. Counted in that: the part of the player's circle beyond the field's edge, which is empty; the
    /// player's own place among its cell's players, which no other takes; the zombies that the bots keep down.
    /// Too few entities to give 30 are spread at one per (pi r^2 / 30) square metres.
    static LoadField For(int players, int zombies, float sightRange);

    /// The mean area of a circle of radius `radius` that lies within a square of side `side`, the circle's middle
    /// anywhere in the square.
    static float MeanAreaWithin(float side, float radius);

    int Cells() const { return cellsPerSide * cellsPerSide; }
    float CellHalfSide() const;
    /// The middle of cell `cell` (any index; it wraps round the cells).
    glm::vec2 CellCentre(int cell) const;
};

/// How far the content's zombies are seen: the visible range of the walker's network identity, which the host's
/// interest management uses for it (the interest manager's own default of 80 m when the template names none).
float ContentSightRange(const std::filesystem::path& content);
