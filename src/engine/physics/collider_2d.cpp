/*
 * Keeps each active 2D collider mirrored as a shape in its scene's physics world. Enabling builds
 * the settings from the component's fields, its transform and the subclass's shape description,
 * and stores the returned handle; disabling destroys that handle. Setters write the field first
 * and push it to the world only while a handle exists, so values set earlier take effect on
 * enabling. Queries for bounds, overlap and closest point push the current pose before asking the
 * world.
 */
#include "engine/physics/collider_2d.h"

#include "engine/base/describe.h"
#include "engine/physics/finite_input.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_scene_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <map>

DESCRIBE(Engine::Collider2D, Engine::Component,
         PROPERTIES((isTrigger, IsTrigger, SetIsTrigger), (offset, Offset, SetOffset)));
DESCRIBE(Engine::BoxCollider2D, Engine::Collider2D, PROPERTIES((size, Size, SetSize)));
DESCRIBE(Engine::CircleCollider2D, Engine::Collider2D, PROPERTIES((radius, Radius, SetRadius)));
DESCRIBE_ENUM(Engine::CapsuleDirection2D, Vertical, Horizontal);
DESCRIBE(Engine::CapsuleCollider2D, Engine::Collider2D,
         PROPERTIES((size, Size, SetSize), (direction, Direction, SetDirection)));
DESCRIBE_RECORD(Engine::Tilemap2D, FIELDS(origin, cellSize, cells));
DESCRIBE(Engine::TilemapCollider2D, Engine::Collider2D, PROPERTIES((tiles, Tiles, SetTiles)));

namespace Engine {

namespace Detail {
bool ObjectListensForContacts(const SceneObject& object);
Pose2D PoseOf2D(const Transform& transform);
}  // namespace Detail

// Projects the 3D transform onto the x-y plane. The angle is that of the right axis as seen in the
// plane, so right = (0, 1, 0) gives a quarter turn (pi / 2), and any z part of the axis is
// dropped.
Pose2D Detail::PoseOf2D(const Transform& transform)
{
    Vec3 position = transform.Position();
    Vec3 right = transform.Right();
    Vec3 scale = transform.LossyScale();
    return {Vec2(position.x, position.y), std::atan2(right.y, right.x), Vec2(scale.x, scale.y)};
}

void Collider2D::SetIsTrigger(bool trigger)
{
    _isTrigger = trigger;
    if (_id != 0 && _world)
        _world->World().SetTrigger(_id, trigger);
}

void Collider2D::SetOffset(Vec2 offset)
{
    if (Detail::AcceptFinite(offset, "offset", "Collider2D")) {
        _offset = offset;
        ShapeChanged();
    }
}

void Collider2D::OnEnable()
{
    PhysicsScene2D& world = PhysicsScene2D::Of(Owner().GetScene());
    ColliderSettings2D settings;
    settings.shape = Describe();
    settings.pose = Detail::PoseOf2D(GetTransform());
    settings.layer = Owner().Layer();
    settings.trigger = _isTrigger;
    // Decided from the components the object has now; the count and contact knowledge stored below
    // record the state this answer was based on.
    settings.listens = Detail::ObjectListensForContacts(Owner());
    Ref<Rigidbody2D> body = GetComponentInParent<Rigidbody2D>(true);
    settings.moving = body.Get() != nullptr;
    // The world holds a raw pointer to this component, so the handle must not outlive it;
    // OnDisable destroys it.
    settings.user = this;
    _id = world.World().CreateCollider(settings);
    // On failure `_world` stays null and the collider is not added to the scene's physics, so
    // OnDisable has nothing to undo and setters merely store their values.
    if (_id == 0)
        return;
    _world = Ref<PhysicsScene2D>(world);
    _layer = settings.layer;
    _componentCount = Owner().ComponentCount();
    _contactKnowledge = Detail::ComponentClass::ContactKnowledge();
    world.Add(*this);
    // Attaches only to a body on this same object that already has a handle, whereas `moving`
    // above comes from the wider parent lookup.
    if (Ref<Rigidbody2D> own = GetComponent<Rigidbody2D>(); own && own->Id() != 0)
        world.World().AttachCollider(own->Id(), _id);
}

void Collider2D::OnDisable()
{
    if (_world) {
        // Removal comes first, while `_id` still names the live collider; clearing both fields
        // afterwards puts the queries back to their inactive answers.
        _world->Remove(*this);
        if (_id != 0)
            _world->World().DestroyCollider(_id);
    }
    _id = 0;
    _world = nullptr;
}

// Describes the whole shape anew through the subclass's Describe, so any changed dimension takes
// the same path. Without a handle it does nothing, as OnEnable will describe the shape then.
void Collider2D::ShapeChanged()
{
    if (_id != 0 && _world)
        _world->World().SetShape(_id, Describe());
}

void Collider2D::SyncPose()
{
    if (_id != 0 && _world)
        _world->World().SetPose(_id, Detail::PoseOf2D(GetTransform()));
}

Bounds Collider2D::GetBounds() const
{
    if (_id == 0 || !_world)
        return {};
    // The transform may have moved since the last sync, so even this const query writes the
    // current pose to the world before reading.
    const_cast<Collider2D*>(this)->SyncPose();
    return _world->World().GetBounds(_id);
}

bool Collider2D::OverlapPoint(Vec2 point) const
{
    if (_id == 0 || !_world)
        return false;
    const_cast<Collider2D*>(this)->SyncPose();
    return _world->World().OverlapPoint(_id, point);
}

Vec2 Collider2D::ClosestPoint(Vec2 point) const
{
    if (_id == 0 || !_world)
        return point;
    const_cast<Collider2D*>(this)->SyncPose();
    return _world->World().ClosestPoint(_id, point);
}

int Collider2D::Raycast(Vec2 direction, std::span<RaycastHit2D> hits, float distance, std::uint32_t mask) const
{
    if (_id == 0 || !_world || hits.empty())
        return 0;
    // Hits are gathered in a fixed stack buffer, so one call returns at most 64 even if `hits` is
    // longer; a span of 3 limits it to 3. Entries past the returned count are left untouched.
    constexpr std::size_t most = 64;
    std::array<WorldHit2D, most> found;
    std::size_t room = std::min(hits.size(), most);
    // The ray starts at the object's position, without the collider's offset.
    Vec3 position = GetTransform().Position();
    const PhysicsWorld2D& world = _world->World();
    int count = world.RaycastAll(Vec2(position.x, position.y), direction, distance,
                                 std::span<WorldHit2D>(found.data(), room), mask, world.QueriesHitTriggers(), _id);
    for (int i = 0; i < count; ++i)
        hits[static_cast<std::size_t>(i)] = Physics2D::Detail::ToHit(found[static_cast<std::size_t>(i)]);
    return count;
}

// Looked up afresh on each call and independent of the handle, so it can answer while the collider
// is inactive.
Ref<Rigidbody2D> Collider2D::AttachedRigidbody() const
{
    return GetComponentInParent<Rigidbody2D>(true);
}

void BoxCollider2D::SetSize(Vec2 size)
{
    if (Detail::AcceptFinite(size, "size", "BoxCollider2D")) {
        _size = size;
        ShapeChanged();
    }
}

// Size and offset stay in the object's own units; scale reaches the world separately, through the
// pose.
ShapeDesc2D BoxCollider2D::Describe() const
{
    ShapeDesc2D shape;
    shape.type = ShapeType2D::Box;
    shape.offset = Offset();
    shape.size = _size;
    return shape;
}

void CircleCollider2D::SetRadius(float radius)
{
    if (Detail::AcceptFinite(radius, "radius", "CircleCollider2D")) {
        _radius = radius;
        ShapeChanged();
    }
}

ShapeDesc2D CircleCollider2D::Describe() const
{
    ShapeDesc2D shape;
    shape.type = ShapeType2D::Circle;
    shape.offset = Offset();
    shape.radius = _radius;
    return shape;
}

void CapsuleCollider2D::SetSize(Vec2 size)
{
    if (Detail::AcceptFinite(size, "size", "CapsuleCollider2D")) {
        _size = size;
        ShapeChanged();
    }
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction)
{
    _direction = direction;
    ShapeChanged();
}

ShapeDesc2D CapsuleCollider2D::Describe() const
{
    ShapeDesc2D shape;
    shape.type = ShapeType2D::Capsule;
    shape.offset = Offset();
    shape.size = _size;
    // The enum's numeric value is what the world receives, 0 for vertical and 1 for horizontal, so
    // renumbering the enum would change the shape.
    shape.direction = static_cast<int>(_direction);
    return shape;
}

void TilemapCollider2D::SetTiles(Tilemap2D tiles)
{
    // Both vectors are checked before anything is stored, so a refusal keeps the previous map
    // whole. Cells are integers and need no such check.
    if (!Detail::AcceptFinite(tiles.origin, "origin", "TilemapCollider2D") ||
        !Detail::AcceptFinite(tiles.cellSize, "cell size", "TilemapCollider2D"))
        return;
    _tiles = std::move(tiles);
    ShapeChanged();
}

ShapeDesc2D TilemapCollider2D::Describe() const
{
    ShapeDesc2D shape;
    shape.type = ShapeType2D::Boxes;
    shape.offset = Offset();
    // Rows of cells, each row's runs of neighbours merged.
    std::map<int, std::vector<int>> rows;
    for (Vec2i cell : _tiles.cells)
        rows[cell.y].push_back(cell.x);
    Vec2 cell = _tiles.cellSize;
    for (auto& [y, xs] : rows) {
        std::sort(xs.begin(), xs.end());
        // Duplicates must go before merging: with 1, 2, 2, 3 the second 2 is not one more than the
        // first, and the run would split into two overlapping boxes.
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        for (std::size_t i = 0; i < xs.size();) {
            std::size_t j = i;
            // Extends `j` to the last cell of the unbroken run starting at `i`. Sorted cells 1, 2,
            // 3, 5 give the runs 1 to 3 and 5 to 5.
            while (j + 1 < xs.size() && xs[j + 1] == xs[j] + 1)
                ++j;
            float first = static_cast<float>(xs[i]);
            float run = static_cast<float>(xs[j] - xs[i] + 1);
            Vec2 size(run * cell.x, cell.y);
            // Lower corner of the first cell plus half the run's size. For cells 1 to 3 in row 0,
            // with unit cells and a zero origin, the size is (3, 1) and the centre (2.5, 0.5).
            Vec2 center = _tiles.origin + Vec2(first * cell.x, static_cast<float>(y) * cell.y) + size * 0.5f;
            shape.boxes.emplace_back(center.x, center.y, size.x, size.y);
            i = j + 1;
        }
    }
    return shape;
}

}  // namespace Engine
