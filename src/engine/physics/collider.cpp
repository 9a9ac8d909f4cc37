/*
 * Ties collider components to the colliders of their scene's physics world. Join gathers shape,
 * pose, layer and contact interest and creates the world collider, whose id stays 0 while there is
 * none; OnDisable removes it again. Derived classes supply Describe, and their shape setters store
 * a value and call ShapeChanged, which updates the live shape or tries to join. Bounds, closest
 * point and ray queries run SyncPose first, so they answer for the transform as it stands now.
 */
#include "engine/physics/collider.h"

#include "engine/base/describe.h"
#include "engine/physics/finite_input.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

DESCRIBE(Engine::Collider, Engine::Component,
         PROPERTIES((isTrigger, IsTrigger, SetIsTrigger), (materialName, MaterialName, SetMaterialName)));
DESCRIBE(Engine::BoxCollider, Engine::Collider, PROPERTIES((center, Center, SetCenter), (size, Size, SetSize)));
DESCRIBE(Engine::SphereCollider, Engine::Collider,
         PROPERTIES((center, Center, SetCenter), (radius, Radius, SetRadius)));
DESCRIBE(Engine::CapsuleCollider, Engine::Collider,
         PROPERTIES((center, Center, SetCenter), (radius, Radius, SetRadius), (height, Height, SetHeight),
                    (direction, Direction, SetDirection)));
// Only the source is listed as a property; triangles given directly through SetMesh are not.
DESCRIBE(Engine::MeshCollider, Engine::Collider,
         PROPERTIES((mesh, MeshSource, SetMeshSource), (convex, Convex, SetConvex)));
DESCRIBE_RECORD(Engine::HeightField, FIELDS(columns, rows, heights, size));
DESCRIBE(Engine::TerrainCollider, Engine::Collider, PROPERTIES((heights, Heights, SetHeights)));

namespace Engine {

namespace collider {
Pose PoseOf(const Transform& transform)
{
    return {transform.Position(), transform.Rotation(), transform.LossyScale()};
}
}  // namespace collider

void Collider::SetIsTrigger(bool trigger)
{
    // Stored first, so that a collider outside the world keeps the value for Join to use.
    _isTrigger = trigger;
    if (_id != 0 && _world && _world->World().Exists(_id)) {
        _world->World().SetTrigger(_id, trigger);
        _isTrigger = _world->World().IsTrigger(_id);  // a mesh whose hull cannot be built stays what it was
    }
}

bool Collider::Moves() const
{
    // Looked up anew on each call, but Join reads it only once, when it creates the world
    // collider.
    return GetComponentInParent<Rigidbody>(true).Get() != nullptr;
}

void Collider::OnEnable()
{
    Join();
}

// Runs on enabling and again from ShapeChanged while there is no id, so each early return must
// leave the component ready for another try.
void Collider::Join()
{
    // A carried state from an earlier stay in the world would let SyncPose skip the new collider.
    _carried = false;
    ColliderSettings settings;
    settings.shape = Describe();
    // A mesh or terrain collider given no geometry yet has nothing to add; it joins when it gets some.
    if ((settings.shape.type == ShapeType::Mesh && !settings.shape.mesh) ||
        (settings.shape.type == ShapeType::HeightField && !settings.shape.heightField))
        return;
    PhysicsScene& world = PhysicsScene::Of(Owner().GetScene());
    settings.pose = collider::PoseOf(GetTransform());
    settings.layer = Owner().Layer();
    settings.trigger = _isTrigger;
    const Detail::ContactInterest interest = Detail::ObjectContactInterest(Owner(), false);
    settings.listensToTriggers = interest.triggers;
    settings.triggerLayers = interest.triggerLayers;
    settings.listens = interest.collisions;
    settings.moving = Moves();
    // The world hands this raw pointer back with its hits, so the collider must leave the world
    // before the component dies; OnDisable sees to that.
    settings.user = this;
    _id = world.World().CreateCollider(settings);
    // A refused shape leaves the component active but outside the world, with `_world` unset. A
    // later shape change tries again.
    if (_id == 0)
        return;
    _handle = world.World().ColliderHandleOf(_id);
    _world = Ref<PhysicsScene>(world);
    // These three values record the state in which listening was decided, so that a later change
    // of layer, components or known callbacks can be noticed.
    _layer = settings.layer;
    _componentCount = Owner().ComponentCount();
    _contactKnowledge = Detail::ComponentClass::ContactKnowledge();
    world.Add(*this);
    // Body and collider share one transform here, hence the zero offset and identity rotation. A
    // body that has no id yet is passed over.
    if (Ref<Rigidbody> body = GetComponent<Rigidbody>(); body && body->Id() != 0)
        world.World().AttachCollider(body->Id(), _id, Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Collider::OnDisable()
{
    // Empty if Join never succeeded. Removal from the scene comes first, while the id and handle
    // are still set; clearing them afterwards makes queries give their inactive answers.
    if (_world) {
        _world->Remove(*this);
        if (_id != 0)
            _world->World().DestroyCollider(_id);
    }
    _id = 0;
    _handle = {};
    _world = nullptr;
}

void Collider::ShapeChanged()
{
    // A live collider gets its shape replaced in place and keeps its id. A disabled one does
    // nothing, as Join will call Describe when it wakes.
    if (_id != 0 && _world)
        _world->World().SetShape(_id, Describe());
    else if (_id == 0 && IsActiveAndEnabled())
        Join();  // it had no usable shape when it woke
}

void Collider::SyncPose()
{
    if (_id == 0 || !_world)
        return;
    // While no scale or parent anywhere has changed since it was last taken, the scale is what it was then.
    Detail::PendingMoves::Settle();
    const std::uint64_t scales = Detail::SceneChanges::scales;
    // The cheapest way out, taken without reading the transform. A collider that no body carries
    // does not take it and sends its pose on each call.
    if (_carried && scales == _carriedScales)
        return;
    const Transform& transform = GetTransform();
    const Vec3 scale = transform.LossyScale();
    // Stored even if this collider's own scale turns out the same. Say another object is rescaled
    // and the count goes from 7 to 8: this sync compares scales once and returns, and the next one
    // already stops at the check above.
    _carriedScales = scales;
    if (_carried && scale == _carriedScale)
        return;
    const Pose pose{transform.Position(), transform.Rotation(), scale};
    // The world's answer decides whether later syncs may be skipped; the scale is kept beside it
    // because a carried collider must still report a new one.
    _carried = _world->World().SetPose(_handle, pose) == PhysicsWorld::PoseTaken::CarriedByBody;
    _carriedScale = scale;
}

Bounds Collider::GetBounds() const
{
    if (_id == 0 || !_world)
        return {};
    // Const for callers, yet the sync may write the cached scale and the world's pose.
    const_cast<Collider*>(this)->SyncPose();
    return _world->World().GetBounds(_id);
}

Vec3 Collider::ClosestPoint(Vec3 position) const
{
    if (_id == 0 || !_world)
        return position;
    const_cast<Collider*>(this)->SyncPose();
    return _world->World().ClosestPoint(_id, position);
}

bool Collider::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) const
{
    if (_id == 0 || !_world)
        return false;
    const_cast<Collider*>(this)->SyncPose();
    WorldHit found;
    // On a miss `hit` is left as the caller passed it.
    if (!_world->World().RaycastCollider(_id, origin, direction, maxDistance, found))
        return false;
    hit = Physics::Detail::ToHit(found);
    return true;
}

Ref<Rigidbody> Collider::AttachedRigidbody() const
{
    return GetComponentInParent<Rigidbody>(true);
}

void BoxCollider::SetCenter(Vec3 center)
{
    // A refused value changes nothing: the old centre and the live shape both stay. The other
    // setters that use AcceptFinite work the same way.
    if (Engine::Detail::AcceptFinite(center, "centre", "BoxCollider")) {
        _center = center;
        ShapeChanged();
    }
}

void BoxCollider::SetSize(Vec3 size)
{
    if (Engine::Detail::AcceptFinite(size, "size", "BoxCollider")) {
        _size = size;
        ShapeChanged();
    }
}

ShapeDesc BoxCollider::Describe() const
{
    ShapeDesc shape;
    shape.type = ShapeType::Box;
    shape.center = _center;
    shape.size = _size;
    return shape;
}

void SphereCollider::SetCenter(Vec3 center)
{
    if (Engine::Detail::AcceptFinite(center, "centre", "SphereCollider")) {
        _center = center;
        ShapeChanged();
    }
}

void SphereCollider::SetRadius(float radius)
{
    if (Engine::Detail::AcceptFinite(radius, "radius", "SphereCollider")) {
        _radius = radius;
        ShapeChanged();
    }
}

ShapeDesc SphereCollider::Describe() const
{
    ShapeDesc shape;
    shape.type = ShapeType::Sphere;
    shape.center = _center;
    shape.radius = _radius;
    return shape;
}

void CapsuleCollider::SetCenter(Vec3 center)
{
    if (Engine::Detail::AcceptFinite(center, "centre", "CapsuleCollider")) {
        _center = center;
        ShapeChanged();
    }
}

void CapsuleCollider::SetRadius(float radius)
{
    if (Engine::Detail::AcceptFinite(radius, "radius", "CapsuleCollider")) {
        _radius = radius;
        ShapeChanged();
    }
}

void CapsuleCollider::SetHeight(float height)
{
    if (Engine::Detail::AcceptFinite(height, "height", "CapsuleCollider")) {
        _height = height;
        ShapeChanged();
    }
}

void CapsuleCollider::SetDirection(int direction)
{
    // Clamped to a valid axis rather than refused: -3 becomes 0 (x) and 7 becomes 2 (z).
    _direction = direction < 0 ? 0 : direction > 2 ? 2 : direction;
    ShapeChanged();
}

ShapeDesc CapsuleCollider::Describe() const
{
    ShapeDesc shape;
    shape.type = ShapeType::Capsule;
    shape.center = _center;
    shape.radius = _radius;
    shape.height = _height;
    shape.direction = _direction;
    return shape;
}

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh)
{
    // Dropped so that MeshSource does not name a source whose triangles are no longer the ones in
    // use.
    _source = nullptr;
    _mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetMeshSource(Ref<TriangleSource> source)
{
    std::shared_ptr<const TriangleMesh> triangles = source ? source->Triangles() : nullptr;
    // A source without triangles counts as no mesh, which is what Join tests for before it waits.
    // The source itself is still remembered below.
    _mesh = triangles && !triangles->indices.empty() ? std::move(triangles) : nullptr;
    _source = std::move(source);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex)
{
    _convex = convex;
    ShapeChanged();
}

ShapeDesc MeshCollider::Describe() const
{
    ShapeDesc shape;
    shape.type = ShapeType::Mesh;
    shape.mesh = _mesh;
    shape.convex = _convex;
    return shape;
}

void TerrainCollider::SetHeights(std::shared_ptr<const HeightField> heights)
{
    // The height field is shared, not copied. While it is null, Join adds nothing; setting one on
    // an active collider outside the world makes it join.
    _heights = std::move(heights);
    ShapeChanged();
}

ShapeDesc TerrainCollider::Describe() const
{
    ShapeDesc shape;
    shape.type = ShapeType::HeightField;
    shape.heightField = _heights;
    return shape;
}

}  // namespace Engine
