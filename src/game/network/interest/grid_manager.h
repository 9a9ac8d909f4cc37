#pragma once

#include "engine/base/ref.h"
#include "engine/net/interest_manager.h"
#include "engine/net/network_types.h"
#include "game/network/interest/spatial_shapes.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Engine {
class NetworkIdentity;
}

namespace Korvane {

/// Which two world axes form the plane in which visibility is measured.
enum class EAxisMode : uint8_t { XZ = 0, XY = 1 };

/// One spawned object of a refresh: its id and the circle of its visible range around its plane position.
struct CellObject {
    Engine::ObjectId objectId = 0;
    Circle shape;
};

/// The server's interest manager: once in every `updateInterval` it refreshes each ready player: it puts each
/// spawned object's visible-range circle into a fresh grid and gives every object of that player the objects whose
/// circle holds that player object's plane position (range boundary included), as far as the layer's own check
/// allows. The range is the seen object's. So that no one update takes a crowd of players at once, the N players
/// ready when an interval begins are refreshed in T = ceil(N / `playersPerTurn`) turns of as even a size as may be:
/// turn k (from 1) at the first update by which k/T of the interval has passed, the last one at the interval's end,
/// with every player that became ready meanwhile. Up to `playersPerTurn` players that is one refresh of all at the
/// interval's end. The players go in the order of their last refreshes (those refreshed together, and those not yet
/// refreshed, in the layer's order of connections), and none waits for its turn past the interval and the turns'
/// spacing (interval / T) after its last refresh: when fewer turns follow more (many left), a player whose turn has
/// moved later is refreshed at that moment ahead of its turn, and keeps that spacing until it reaches its turn. So
/// the gap between two refreshes of a player is at most an interval, a spacing and an update, whoever joins or
/// leaves. Between its refreshes a player's subscriptions do not change.
/// Put it on the network manager's object; the layer finds it, sets it up and calls it, nothing else does.
///
/// An object at a position that is not finite (or too far out to share a finite grid with others) takes no part;
/// a player object there sees nothing. The grid's cells grow when a wide spread of objects would need too many.
class GridManager : public Engine::InterestManager {
public:
    float cellSize = 100;
    float updateInterval = 1;
    /// Authored, but the process-wide AxisMode decides; set-up leaves it alone.
    EAxisMode axisMode = EAxisMode::XZ;
    /// The most players one turn of an interval refreshes (each turn builds its own grid); at least 1.
    int playersPerTurn = 50;

    /// The most cells a refresh's grid may have.
    static constexpr int64_t kMaxCells = 1 << 16;

    GridManager() { _cellObjects.reserve(1024); }

    static EAxisMode AxisMode();
    static void SetAxisMode(EAxisMode mode);

    void Setup(Engine::NetworkManager& manager) override;
    /// Counts down and refreshes the players whose turn has come; at the interval's end the overshoot is dropped. A
    /// cell size of 0 or less, or infinite, fails the refresh with the grid's error before any subscription changes.
    void UpdateInterestManagement(float deltaTime) override;

    /// The plane position of an object: (x, z) under XZ, (x, y) under XY.
    static glm::vec2 GetPosition(const Engine::NetworkIdentity& object);
    static glm::vec3 GetTopLeft(const IGridDimensions2D& grid);
    static glm::vec3 GetCellSize(const IGridDimensions2D& grid);
    static glm::vec3 GetOffsets(const IGridDimensions2D& grid, int32_t x, int32_t y);

private:
    /// Refreshes these players (those of them still ready) from a grid of the objects as they are now.
    void Refresh(const std::vector<Engine::ConnectionId>& players);
    /// When the player must be refreshed next at the latest; never for one not refreshed since set-up.
    double LatestOf(Engine::ConnectionId player) const;

    float _updateCountDown = 0;
    bool _roundOpen = false;                   ///< Whether _turns holds the players of the current interval.
    std::vector<Engine::ConnectionId> _turns;  ///< The players ready when the interval began, in turn.
    std::size_t _nextTurn = 0;                 ///< The first of _turns not yet refreshed in this interval.
    std::vector<Engine::ConnectionId> _due;    ///< The players of one update's refresh.
    /// When a player's next refresh must come at the latest, and the spacing of the turns that set it.
    struct Latest {
        double by = 0;
        double spacing = 0;
    };
    double _clock = 0;  ///< The seconds updates have counted since set-up.
    std::unordered_map<Engine::ConnectionId, Latest> _latest;
    std::vector<CellObject> _cellObjects;
    std::vector<Engine::Ref<Engine::NetworkIdentity>> _cellIdentities;  ///< Beside _cellObjects, place for place.
};

/// A visible-checker with nothing of its own; the grid manager does not look for it.
class GridVisibleChecker : public Engine::VisibleChecker {};

}  // namespace Korvane
