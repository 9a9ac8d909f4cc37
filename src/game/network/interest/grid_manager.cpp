#include "game/network/interest/grid_manager.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/transform.h"
#include "game/network/interest/static_grid_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace Korvane {

namespace grid_manager {

EAxisMode& ProcessAxisMode()
{
    static EAxisMode mode = EAxisMode::XZ;
    return mode;
}

const Engine::ProcessReset::Registration reset{"grid interest axis mode", [] { ProcessAxisMode() = EAxisMode::XZ; }};

// Two positions within this bound always lie a finite distance apart.
constexpr float kFarthest = std::numeric_limits<float>::max() / 4;

bool Usable(glm::vec2 position)
{
    return std::isfinite(position.x) && std::isfinite(position.y) && std::abs(position.x) <= kFarthest &&
           std::abs(position.y) <= kFarthest;
}

glm::vec3 ToWorld(glm::vec2 plane)
{
    switch (GridManager::AxisMode()) {
        case EAxisMode::XZ:
            return {plane.x, 0, plane.y};
        case EAxisMode::XY:
            return {plane.x, plane.y, 0};
    }
    return {0, 0, 0};
}

// The configured side, made larger until the box with one spare row and column needs no more than the bound of
// cells. An unusable side is left for the grid to refuse.
float BoundedCellSize(float cellSize, float width, float height)
{
    if (!(cellSize > 0) || std::isinf(cellSize))
        return cellSize;
    auto cellsFor = [&](double side) {
        return std::ceil(static_cast<double>(width) / side + 1) * std::ceil(static_cast<double>(height) / side + 1);
    };
    constexpr auto bound = static_cast<double>(GridManager::kMaxCells);
    if (cellsFor(cellSize) <= bound)
        return cellSize;
    double side = std::max<double>(cellSize, std::sqrt(static_cast<double>(width) * height / bound));
    while (cellsFor(side) > bound)
        side *= 2;
    return static_cast<float>(side);
}

}  // namespace grid_manager

EAxisMode GridManager::AxisMode()
{
    return grid_manager::ProcessAxisMode();
}

void GridManager::SetAxisMode(EAxisMode mode)
{
    grid_manager::ProcessAxisMode() = mode;
}

void GridManager::Setup(Engine::NetworkManager& manager)
{
    InterestManager::Setup(manager);
    _updateCountDown = updateInterval;
    _roundOpen = false;
    _turns.clear();
    _nextTurn = 0;
    _clock = 0;
    _latest.clear();
}

double GridManager::LatestOf(Engine::ConnectionId player) const
{
    auto latest = _latest.find(player);
    return latest == _latest.end() ? std::numeric_limits<double>::infinity() : latest->second.by;
}

void GridManager::UpdateInterestManagement(float deltaTime)
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    if (!manager)
        return;
    _clock += static_cast<double>(deltaTime);
    if (!_roundOpen) {
        _turns.clear();
        for (Engine::ConnectionId player : manager->ConnectionIds())
            if (manager->IsReady(player))
                _turns.push_back(player);
        // The most pressing first; those never refreshed keep the layer's order behind them.
        std::stable_sort(_turns.begin(), _turns.end(), [this](Engine::ConnectionId left, Engine::ConnectionId right) {
            return LatestOf(left) < LatestOf(right);
        });
        std::erase_if(_latest, [this](const auto& entry) {
            return std::find(_turns.begin(), _turns.end(), entry.first) == _turns.end();
        });
        _nextTurn = 0;
        _roundOpen = true;
    }
    _updateCountDown -= deltaTime;
    const bool ends = _updateCountDown <= 0;
    const std::size_t players = _turns.size();
    const auto perTurn = static_cast<std::size_t>(std::max(1, playersPerTurn));
    const std::size_t turns = (players + perTurn - 1) / perTurn;
    const double spacing = static_cast<double>(updateInterval) / static_cast<double>(std::max<std::size_t>(1, turns));
    std::size_t inTurn = players;
    std::size_t until = players;
    if (!ends) {
        // Turn k of T is due once k/T of the interval has passed; it ends before player floor(k N / T).
        const double passed = 1.0 - static_cast<double>(_updateCountDown) / static_cast<double>(updateInterval);
        const auto done =
            std::min(turns, static_cast<std::size_t>(std::max(0.0, std::floor(passed * static_cast<double>(turns)))));
        inTurn = std::max(_nextTurn, turns == 0 ? 0 : done * players / turns);
        // Those whose latest moment has come go now, ahead of their turn.
        until = inTurn;
        while (until < players && LatestOf(_turns[until]) <= _clock)
            ++until;
    }
    _due.clear();
    for (std::size_t place = _nextTurn; place < until; ++place) {
        const Engine::ConnectionId player = _turns[place];
        // Ahead of its turn a player keeps the spacing it had, so that it reaches its turn a spacing at a time.
        const double own = place < inTurn ? spacing : _latest[player].spacing;
        _latest[player] = {_clock + static_cast<double>(updateInterval) + own, own};
        _due.push_back(player);
    }
    _nextTurn = std::max(_nextTurn, until);
    if (ends) {
        // Those who became ready during the interval are refreshed at its end, as all were when it began.
        for (Engine::ConnectionId player : manager->ConnectionIds())
            if (manager->IsReady(player) && std::find(_turns.begin(), _turns.end(), player) == _turns.end()) {
                _latest[player] = {_clock + static_cast<double>(updateInterval) + spacing, spacing};
                _due.push_back(player);
            }
        _updateCountDown = updateInterval;
        _roundOpen = false;
    }
    if (!_due.empty())
        Refresh(_due);
}

glm::vec2 GridManager::GetPosition(const Engine::NetworkIdentity& object)
{
    glm::vec3 position = object.GetTransform().Position();
    switch (AxisMode()) {
        case EAxisMode::XZ:
            return {position.x, position.z};
        case EAxisMode::XY:
            return {position.x, position.y};
    }
    return {0, 0};
}

glm::vec3 GridManager::GetTopLeft(const IGridDimensions2D& grid)
{
    return grid_manager::ToWorld(grid.TopLeft());
}

glm::vec3 GridManager::GetCellSize(const IGridDimensions2D& grid)
{
    return grid_manager::ToWorld(grid.CellSize());
}

glm::vec3 GridManager::GetOffsets(const IGridDimensions2D& grid, int32_t x, int32_t y)
{
    return grid_manager::ToWorld(
        {grid.CellSize().x * static_cast<float>(x), grid.CellSize().y * static_cast<float>(y)});
}

void GridManager::Refresh(const std::vector<Engine::ConnectionId>& players)
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    if (!manager)
        return;
    _cellObjects.clear();
    _cellIdentities.clear();
    constexpr float largest = std::numeric_limits<float>::max();
    float minX = largest, minY = largest, maxX = -largest, maxY = -largest;
    const std::vector<Engine::Ref<Engine::NetworkIdentity>> spawned = manager->SpawnedObjects();
    // The refreshed players' own objects, in spawn order, from one walk rather than one per player.
    std::unordered_map<Engine::ConnectionId, std::vector<std::size_t>> ownedBy;
    for (Engine::ConnectionId player : players)
        ownedBy.try_emplace(player);
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        const Engine::NetworkIdentity& object = *spawned[i];
        if (auto owner = ownedBy.find(object.OwnerConnectionId()); owner != ownedBy.end())
            owner->second.push_back(i);
        glm::vec2 position = GetPosition(object);
        if (!grid_manager::Usable(position))
            continue;
        _cellObjects.push_back({object.GetObjectId(), Circle(position, VisibleRangeOf(object))});
        _cellIdentities.push_back(spawned[i]);
        minX = std::min(minX, position.x);
        minY = std::min(minY, position.y);
        maxX = std::max(maxX, position.x);
        maxY = std::max(maxY, position.y);
    }
    float height = maxY - minY;
    if (!(height > 0))
        return;
    float width = maxX - minX;
    if (!(width > 0))
        return;

    // One spare cell past the far edges: a position on the box's far edge, where rounding may put it at the very
    // end of the last cell, still lies inside the cells its circle covers. The grid holds places in _cellObjects.
    float side = grid_manager::BoundedCellSize(cellSize, width, height);
    float spare = side > 0 && std::isfinite(side) ? side : 0;
    StaticGrid2D<uint32_t> grid({minX, minY}, width + spare, height + spare, side);
    grid.Reserve(_cellObjects.size());
    for (std::size_t i = 0; i < _cellObjects.size(); ++i)
        grid.Add(static_cast<uint32_t>(i), _cellObjects[i].shape);

    std::vector<Engine::ObjectId> seen;
    for (Engine::ConnectionId player : players) {
        if (!manager->IsReady(player))
            continue;
        auto owned = ownedBy.find(player);
        if (owned == ownedBy.end())
            continue;
        for (std::size_t index : owned->second) {
            const Engine::Ref<Engine::NetworkIdentity>& subscriber = spawned[index];
            if (!subscriber)
                continue;
            seen.clear();
            glm::vec2 position = GetPosition(*subscriber);
            if (grid_manager::Usable(position)) {
                grid.Contact(Point(position), [&](uint32_t place) {
                    const Engine::Ref<Engine::NetworkIdentity>& target = _cellIdentities[place];
                    if (target && ShouldSubscribe(*subscriber, *target, false))
                        seen.push_back(_cellObjects[place].objectId);
                });
            }
            manager->SetSubscriptions(*subscriber, seen);
        }
    }
}

}  // namespace Korvane

DESCRIBE(Korvane::GridManager, Engine::InterestManager, FIELDS(cellSize, updateInterval, axisMode));
DESCRIBE(Korvane::GridVisibleChecker, Engine::VisibleChecker);
DESCRIBE_ENUM(Korvane::EAxisMode, XZ, XY);
