/*
 * Wraps a Box2D world behind ids: colliders and rigid bodies live as heap records in two maps, and
 * each fixture carries a pointer back to its collider record. A collider starts on a static body
 * of its own and moves its fixtures to a rigid body's when attached, so one BuildFixtures serves
 * both cases. Solid contacts pass through the library's filter and listener, while trigger pairs
 * are found separately after the library has stepped. Step holds frozen axes around the library's
 * step, gathers the touching pairs and then delivers them to the listener. Incoming vectors,
 * angles and sizes are checked for being finite before they are stored or reach the library.
 */
#include "engine/physics/physics_world_2d.h"

#include "engine/base/log.h"
#include "engine/physics/finite_input.h"
#include "engine/physics/physics_world_2d_impl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace physics_world_2d {

bool AcceptPose(const Pose2D& pose, std::string_view where)
{
    return Detail::AcceptFinite(pose.position, "position", where) && Detail::AcceptFinite(pose.angle, "angle", where) &&
           Detail::AcceptFinite(pose.scale, "scale", where);
}

// Checks the fields whatever the shape type is, so a circle with a non-finite size is refused too,
// although a circle reads only its offset and radius.
bool AcceptShape(const ShapeDesc2D& shape, std::string_view where)
{
    if (!Detail::AcceptFinite(shape.offset, "offset", where) || !Detail::AcceptFinite(shape.size, "size", where) ||
        !Detail::AcceptFinite(shape.radius, "radius", where))
        return false;
    // Each entry packs one tile: x and y are its centre relative to the shape's offset, z and w
    // its full size.
    for (const Vec4& box : shape.boxes)
        if (!Detail::AcceptFinite(Vec2(box.x, box.y), "tile", where) ||
            !Detail::AcceptFinite(Vec2(box.z, box.w), "tile size", where))
            return false;
    return true;
}

// Lower limit for half extents and radii, applied after scaling. A size or scale of zero therefore
// still gives a shape with area, which a Box2D polygon needs.
constexpr float smallest = 0.005f;

/// Maps a point of the collider's own space (scaled) into its body's space.
struct Placement {
    // Maps the scaled collider space to the space of the body that carries the fixtures. It is the
    // identity when the collider has its own body.
    b2Transform local;
    Vec2 scale;
    // Scale comes first, then rotation and translation. With scale (2, 1) and a local offset of
    // (3, 1) without rotation, the point (1, 0) becomes (2, 0) and then (5, 1).
    b2Vec2 Point(Vec2 p) const { return b2Mul(local, b2Vec2(p.x * scale.x, p.y * scale.y)); }
};

void AddBox(std::vector<b2PolygonShape>& boxes, const Placement& place, Vec2 center, Vec2 size)
{
    // The sign of size and scale is dropped here, but the centre goes through Point with its sign,
    // so a mirrored collider moves its boxes across without turning them inside out. Size (2, 0)
    // at scale (-3, 1) gives half extents (3, 0.005).
    Vec2 half = glm::max(glm::abs(size * place.scale) * 0.5f, Vec2(smallest));
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y, place.Point(center), place.local.q.GetAngle());
    boxes.push_back(box);
}

}  // namespace physics_world_2d

// Called by Box2D before it makes a contact for two fixtures, and again for existing contacts
// after Refilter. Changes to layers or ignored pairs must therefore refilter the fixtures
// concerned, or old contacts would go on.
bool PhysicsWorld2D::Impl::Filter::ShouldCollide(b2Fixture* a, b2Fixture* b)
{
    // Trigger pairs are found by the world itself; only solids touch through the library.
    if (a->IsSensor() || b->IsSensor())
        return false;
    const Physics2DColliderRec* recA = RecOf(a);
    const Physics2DColliderRec* recB = RecOf(b);
    return recA != nullptr && recB != nullptr && recA != recB && impl->PairAllowed(*recA, *recB);
}

// Sums the impulse by collider pair, not by contact. A capsule or tile shape has several fixtures,
// so one pair can arrive here more than once in a step. Two contact points with impulses 3 and 2
// along the normal (0, 1) add (0, 5).
void PhysicsWorld2D::Impl::Impulses::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse)
{
    const Physics2DColliderRec* a = RecOf(contact->GetFixtureA());
    const Physics2DColliderRec* b = RecOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr)
        return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    float total = 0.0f;
    for (int i = 0; i < impulse->count; ++i)
        total += impulse->normalImpulses[i];
    impl->stepImpulses[PairKey(a->id, b->id)] += FromB2(manifold.normal) * total;
}

// The world keeps raw pointers to the filter and listener, and both point back at this object, so
// an Impl must stay at one address for as long as its world is in use.
PhysicsWorld2D::Impl::Impl()
{
    filter.impl = this;
    impulses.impl = this;
    world.SetContactFilter(&filter);
    world.SetContactListener(&impulses);
}

Physics2DColliderRec* PhysicsWorld2D::Impl::Find(ColliderId id) const
{
    auto found = colliders.find(id);
    return found != colliders.end() ? found->second.get() : nullptr;
}

Physics2DBodyRec* PhysicsWorld2D::Impl::FindBody(BodyId id) const
{
    auto found = bodies.find(id);
    return found != bodies.end() ? found->second.get() : nullptr;
}

// Reads back the pointer that BuildFixtures stored. The const is cast away only to reach
// GetUserData; the fixture is not changed.
Physics2DColliderRec* PhysicsWorld2D::Impl::RecOf(const b2Fixture* fixture)
{
    return reinterpret_cast<Physics2DColliderRec*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// Filter for a single collider: its layer must be in the mask, triggers count only if asked for,
// and one id can be left out of the results.
bool PhysicsWorld2D::Impl::Accepts(const Physics2DColliderRec& rec, std::uint32_t mask, bool hitTriggers,
                                   ColliderId ignore) const
{
    return rec.id != ignore && (mask & LayerMask::Of(rec.layer)) != 0 && (hitTriggers || !rec.trigger);
}

// Colliders on the same body never pair, so the parts of a compound body do not push each other
// apart. Only the row of a's layer is read, which is enough because IgnoreLayerCollision writes
// both rows.
bool PhysicsWorld2D::Impl::PairAllowed(const Physics2DColliderRec& a, const Physics2DColliderRec& b) const
{
    if (a.body == b.body)
        return false;
    if ((layerIgnore[a.layer & 31] & LayerMask::Of(b.layer)) != 0)
        return false;
    return !ignoredPairs.contains(PairKey(a.id, b.id));
}

// The fixtures belong to rec.body, so this has to run before rec.body is pointed at another body.
// Destroying them also makes Box2D recompute the body's mass, so callers on a rigid body follow up
// with ApplyMass.
void PhysicsWorld2D::Impl::DropFixtures(Physics2DColliderRec& rec)
{
    for (b2Fixture* fixture : rec.fixtures)
        rec.body->DestroyFixture(fixture);
    rec.fixtures.clear();
}

// Throws the old fixtures away and makes new ones from the stored shape and pose. Call it after
// rec.desc, rec.pose, rec.body and rec.rigid have been set, since it reads all four.
bool PhysicsWorld2D::Impl::BuildFixtures(Physics2DColliderRec& rec)
{
    DropFixtures(rec);
    physics_world_2d::Placement place;
    place.scale = rec.pose.scale;
    if (rec.rigid != nullptr) {
        b2Transform bodyPose = rec.body->GetTransform();
        b2Transform own(ToB2(rec.pose.position), b2Rot(rec.pose.angle));
        // Both poses are in world space; the product with the inverse body pose expresses the
        // collider in body space. An unrotated body at (2, 0) with a collider at (5, 1) gives a
        // local offset of (3, 1).
        place.local = b2MulT(bodyPose, own);
    } else {
        // The collider's own static body already stands at its position and angle, so only the
        // scale is left to apply.
        place.local.SetIdentity();
    }
    const ShapeDesc2D& desc = rec.desc;
    std::vector<b2PolygonShape> boxes;
    std::vector<b2CircleShape> circles;
    Vec2 scale = glm::abs(rec.pose.scale);
    switch (desc.type) {
        case ShapeType2D::Box:
            physics_world_2d::AddBox(boxes, place, desc.offset, desc.size);
            break;
        case ShapeType2D::Circle: {
            b2CircleShape circle;
            circle.m_p = place.Point(desc.offset);
            // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (-2,
            // 3) becomes 1.5.
            circle.m_radius = std::max(std::abs(desc.radius) * std::max(scale.x, scale.y), physics_world_2d::smallest);
            circles.push_back(circle);
            break;
        }
        case ShapeType2D::Capsule: {
            // A capsule is built as a box with a circle at each end. For a vertical size of (1,
            // 3), the width is 1, the radius 0.5 and the straight part 2, so the circles sit at 1
            // above and below the centre.
            bool vertical = desc.direction == 0;
            Vec2 size = glm::abs(desc.size);
            float width = vertical ? size.x : size.y;
            // Length is never less than width. A vertical size of (2, 1) is treated as (2, 2): the
            // straight part is 0, no box is added, and both caps fall together into one circle of
            // radius 1.
            float length = std::max(vertical ? size.y : size.x, width);
            float radius = width * 0.5f;
            float middle = length - width;
            Vec2 along = vertical ? Vec2(0.0f, 1.0f) : Vec2(1.0f, 0.0f);
            if (middle > 1e-4f)
                physics_world_2d::AddBox(boxes, place, desc.offset,
                                         vertical ? Vec2(width, middle) : Vec2(middle, width));
            // Only the scale across the capsule changes the cap radius, which keeps the caps as
            // wide as the box between them. The scale along it moves the cap centres through
            // Point.
            float scaled = std::max(radius * (vertical ? scale.x : scale.y), physics_world_2d::smallest);
            for (float side : {-1.0f, 1.0f}) {
                b2CircleShape cap;
                cap.m_p = place.Point(desc.offset + along * (middle * 0.5f * side));
                cap.m_radius = scaled;
                circles.push_back(cap);
            }
            break;
        }
        // An empty tile list is accepted and leaves the collider without fixtures. GetBounds then
        // returns an empty result and ClosestPoint gives the point back.
        case ShapeType2D::Boxes:
            for (const Vec4& box : desc.boxes)
                physics_world_2d::AddBox(boxes, place, desc.offset + Vec2(box.x, box.y), Vec2(box.z, box.w));
            break;
    }
    // CreateFixture clones the shape, so passing the address of a local one is enough. Triggers
    // get density as well and so count in the body's centre of mass and inertia.
    auto add = [&](const b2Shape& shape) {
        b2FixtureDef def;
        def.shape = &shape;
        def.isSensor = rec.trigger;
        def.density = 1.0f;
        def.friction = 0.4f;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rec);
        rec.fixtures.push_back(rec.body->CreateFixture(&def));
    };
    for (const b2PolygonShape& box : boxes)
        add(box);
    for (const b2CircleShape& circle : circles)
        add(circle);
    // Box2D derives mass from density as fixtures are added, so the mass set by the user has to be
    // put back.
    if (rec.rigid != nullptr)
        ApplyMass(*rec.rigid);
    return true;
}

// Gives a dynamic body its configured mass while keeping the centre of mass and the spread that
// its shapes imply. It must run after anything that makes Box2D recompute mass: adding or removing
// fixtures, changing the type or fixing the rotation.
void PhysicsWorld2D::Impl::ApplyMass(Physics2DBodyRec& body)
{
    if (body.body->GetType() != b2_dynamicBody)
        return;
    // Starts again from the fixtures, because the body may still hold values from an earlier
    // SetMassData, and scaling those would miss changed shapes.
    body.body->ResetMassData();
    b2MassData data;
    body.body->GetMassData(&data);
    // Zero or negative masses are raised to 0.0001, so the division below and the body's inverse
    // mass stay finite.
    float mass = std::max(body.settings.mass, 1e-4f);
    if (data.mass > 0.0f) {
        // Inertia grows in proportion to mass for an unchanged shape. Shapes weighing 4 with
        // inertia 2, set to mass 10, give a factor of 2.5 and an inertia of 5.
        data.I *= mass / data.mass;
    } else {
        // With no shape mass to scale, the body still gets some inertia so that it can turn: mass
        // 2 gives 0.2 about its origin.
        data.I = mass * 0.1f;
        data.center.SetZero();
    }
    data.mass = mass;
    body.body->SetMassData(&data);
}

PhysicsWorld2D::PhysicsWorld2D() : _impl(std::make_unique<Impl>()) {}

// Unhooks both callbacks first, since the filter and listener are members of the Impl that is
// destroyed right after this body.
PhysicsWorld2D::~PhysicsWorld2D()
{
    _impl->world.SetContactListener(nullptr);
    _impl->world.SetContactFilter(nullptr);
}

Vec2 PhysicsWorld2D::Gravity() const
{
    return FromB2(_impl->world.GetGravity());
}

void PhysicsWorld2D::SetGravity(Vec2 gravity)
{
    if (Detail::AcceptFinite(gravity, "gravity", "Physics2D"))
        _impl->world.SetGravity(ToB2(gravity));
}

// Layers wrap to 0..31, so 33 means layer 1. The rule is written in both directions, since lookups
// read one row only.
void PhysicsWorld2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    int a = layerA & 31, b = layerB & 31;
    if (ignore) {
        _impl->layerIgnore[a] |= LayerMask::Of(b);
        _impl->layerIgnore[b] |= LayerMask::Of(a);
    } else {
        _impl->layerIgnore[a] &= ~LayerMask::Of(b);
        _impl->layerIgnore[b] &= ~LayerMask::Of(a);
    }
    // The tables are consulted only when a contact is made or refiltered, so the colliders on
    // either layer are refiltered for the change to reach pairs that already touch or overlap.
    for (auto& [id, rec] : _impl->colliders)
        if (rec->layer == a || rec->layer == b)
            for (b2Fixture* fixture : rec->fixtures)
                fixture->Refilter();
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    return (_impl->layerIgnore[layerA & 31] & LayerMask::Of(layerB)) != 0;
}

void PhysicsWorld2D::IgnoreCollision(ColliderId a, ColliderId b, bool ignore)
{
    if (ignore)
        _impl->ignoredPairs.insert(Impl::PairKey(a, b));
    else
        _impl->ignoredPairs.erase(Impl::PairKey(a, b));
    for (ColliderId id : {a, b})
        if (Physics2DColliderRec* rec = _impl->Find(id))
            for (b2Fixture* fixture : rec->fixtures)
                fixture->Refilter();
}

bool PhysicsWorld2D::GetIgnoreCollision(ColliderId a, ColliderId b) const
{
    return _impl->ignoredPairs.contains(Impl::PairKey(a, b));
}

// Returns 0 if the pose or shape is refused, and nothing has been created in that case.
ColliderId PhysicsWorld2D::CreateCollider(const ColliderSettings2D& settings)
{
    if (!physics_world_2d::AcceptPose(settings.pose, "Collider2D") ||
        !physics_world_2d::AcceptShape(settings.shape, "Collider2D"))
        return 0;
    auto rec = std::make_unique<Physics2DColliderRec>();
    rec->id = _impl->nextCollider++;
    rec->user = settings.user;
    rec->desc = settings.shape;
    rec->pose = settings.pose;
    rec->layer = settings.layer & 31;
    rec->trigger = settings.trigger;
    rec->listens = settings.listens;
    rec->moving = settings.moving;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(settings.pose.position);
    def.angle = settings.pose.angle;
    rec->body = _impl->world.CreateBody(&def);
    _impl->BuildFixtures(*rec);
    ColliderId id = rec->id;
    // Fixtures already point at the record. Moving the unique_ptr into the map leaves the record
    // at the same address, so those pointers stay valid.
    _impl->colliders.emplace(id, std::move(rec));
    return id;
}

void PhysicsWorld2D::DestroyCollider(ColliderId id)
{
    Physics2DColliderRec* rec = _impl->Find(id);
    if (rec == nullptr)
        return;
    // On a rigid body only this collider's fixtures go and the body's mass is worked out again.
    // Otherwise the body is the collider's own, and destroying it takes the fixtures along.
    if (rec->rigid != nullptr) {
        _impl->DropFixtures(*rec);
        std::erase(rec->rigid->colliders, rec);
        _impl->ApplyMass(*rec->rigid);
    } else {
        _impl->world.DestroyBody(rec->body);
    }
    // No exit for a destroyed collider: its pairs end quietly.
    _impl->contacts.Forget(id);
    _impl->colliders.erase(id);
}

bool PhysicsWorld2D::SetShape(ColliderId id, const ShapeDesc2D& shape)
{
    Physics2DColliderRec* rec = _impl->Find(id);
    if (rec == nullptr || !physics_world_2d::AcceptShape(shape, "Collider2D"))
        return false;
    rec->desc = shape;
    return _impl->BuildFixtures(*rec);
}

void PhysicsWorld2D::SetTrigger(ColliderId id, bool trigger)
{
    if (Physics2DColliderRec* rec = _impl->Find(id); rec != nullptr && rec->trigger != trigger) {
        rec->trigger = trigger;
        for (b2Fixture* fixture : rec->fixtures)
            fixture->SetSensor(trigger);
    }
}

void PhysicsWorld2D::SetLayer(ColliderId id, int layer)
{
    if (Physics2DColliderRec* rec = _impl->Find(id)) {
        rec->layer = layer & 31;
        for (b2Fixture* fixture : rec->fixtures)
            fixture->Refilter();
    }
}

void PhysicsWorld2D::SetListens(ColliderId id, bool listens)
{
    if (Physics2DColliderRec* rec = _impl->Find(id))
        rec->listens = listens;
}

void PhysicsWorld2D::SetMoving(ColliderId id, bool moving)
{
    if (Physics2DColliderRec* rec = _impl->Find(id))
        rec->moving = moving;
}

// A collider on its own body is simply moved, and its fixtures are rebuilt only when the scale
// changed, because scale is baked into the shapes.
bool PhysicsWorld2D::SetPose(ColliderId id, const Pose2D& pose)
{
    Physics2DColliderRec* rec = _impl->Find(id);
    if (rec == nullptr || !physics_world_2d::AcceptPose(pose, "Collider2D"))
        return false;
    bool rescaled = pose.scale != rec->pose.scale;
    rec->pose = pose;
    if (rec->rigid != nullptr) {
        _impl->BuildFixtures(*rec);  // placed relative to its body
        return true;
    }
    rec->body->SetTransform(ToB2(pose.position), pose.angle);
    if (rescaled)
        _impl->BuildFixtures(*rec);
    return true;
}

void* PhysicsWorld2D::User(ColliderId id) const
{
    Physics2DColliderRec* rec = _impl->Find(id);
    return rec != nullptr ? rec->user : nullptr;
}

Bounds PhysicsWorld2D::GetBounds(ColliderId id) const
{
    Physics2DColliderRec* rec = _impl->Find(id);
    if (rec == nullptr || rec->fixtures.empty())
        return {};
    Bounds bounds;
    bool first = true;
    for (b2Fixture* fixture : rec->fixtures) {
        const b2Shape& shape = *fixture->GetShape();
        for (int child = 0; child < shape.GetChildCount(); ++child) {
            b2AABB box;
            shape.ComputeAABB(&box, rec->body->GetTransform(), child);
            if (shape.GetType() == b2Shape::e_polygon) {
                // Less the library's skin round polygons: the box the collider was given.
                b2Vec2 skin(shape.m_radius, shape.m_radius);
                box.lowerBound += skin;
                box.upperBound -= skin;
            }
            Bounds piece;
            piece.SetMinMax(Vec3(box.lowerBound.x, box.lowerBound.y, 0.0f),
                            Vec3(box.upperBound.x, box.upperBound.y, 0.0f));
            // The first piece replaces the default Bounds instead of being merged with it, which
            // would let the default value widen the result.
            if (first)
                bounds = piece;
            else
                bounds.Encapsulate(piece);
            first = false;
        }
    }
    return bounds;
}

bool PhysicsWorld2D::OverlapPoint(ColliderId id, Vec2 point) const
{
    Physics2DColliderRec* rec = _impl->Find(id);
    if (rec == nullptr || !Detail::AcceptFinite(point, "point", "Collider2D.OverlapPoint"))
        return false;
    return std::any_of(rec->fixtures.begin(), rec->fixtures.end(),
                       [&](b2Fixture* fixture) { return fixture->TestPoint(ToB2(point)); });
}

// Returns the point itself if it lies inside the collider, if the id is unknown or if the point is
// refused. Otherwise it measures from a circle of radius zero to every fixture and keeps the
// nearest surface point.
Vec2 PhysicsWorld2D::ClosestPoint(ColliderId id, Vec2 point) const
{
    Physics2DColliderRec* rec = _impl->Find(id);
    if (rec == nullptr || !Detail::AcceptFinite(point, "point", "Collider2D.ClosestPoint"))
        return point;
    b2CircleShape probe;
    probe.m_radius = 0.0f;
    b2DistanceInput input;
    input.proxyB.Set(&probe, 0);
    input.transformB.Set(ToB2(point), 0.0f);
    float nearest = std::numeric_limits<float>::max();
    Vec2 result = point;
    for (b2Fixture* fixture : rec->fixtures) {
        if (fixture->TestPoint(ToB2(point)))
            return point;
        const b2Shape* shape = fixture->GetShape();
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            input.proxyA.Set(shape, child);
            // A circle is a point and its radius; polygons carry only a thin contact skin, which is not surface.
            input.useRadii = shape->GetType() == b2Shape::e_circle;
            input.transformA = fixture->GetBody()->GetTransform();
            b2SimplexCache cache;
            // A count of zero tells b2Distance to start afresh; it reads the cache before filling
            // it.
            cache.count = 0;
            b2DistanceOutput output;
            b2Distance(&output, &cache, &input);
            // Both values are in world space. For a circle of radius 1 at the origin and the point
            // (3, 0), the distance is 2 and the surface point (1, 0).
            if (output.distance < nearest) {
                nearest = output.distance;
                result = Vec2(output.pointA.x, output.pointA.y);
            }
        }
    }
    return result;
}

BodyId PhysicsWorld2D::CreateBody(const BodySettings2D& settings)
{
    if (!physics_world_2d::AcceptPose(settings.pose, "Rigidbody2D") ||
        !Detail::AcceptFinite(settings.gravityScale, "gravity scale", "Rigidbody2D") ||
        !Detail::AcceptFinite(settings.mass, "mass", "Rigidbody2D"))
        return 0;
    auto rec = std::make_unique<Physics2DBodyRec>();
    rec->id = _impl->nextBody++;
    rec->settings = settings;
    b2BodyDef def;
    def.type = settings.kinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = ToB2(settings.pose.position);
    def.angle = settings.pose.angle;
    def.gravityScale = settings.gravityScale;
    // Without sleep, a resting body reacts at once when gravity, its support or its constraints
    // change, and nothing here has to wake it.
    def.allowSleep = false;
    rec->body = _impl->world.CreateBody(&def);
    // The new body has no fixtures yet, so this sets a provisional inertia, which is replaced when
    // a collider is attached.
    _impl->ApplyMass(*rec);
    BodyId id = rec->id;
    _impl->bodies.emplace(id, std::move(rec));
    return id;
}

void PhysicsWorld2D::DestroyBody(BodyId id)
{
    Physics2DBodyRec* rec = _impl->FindBody(id);
    if (rec == nullptr)
        return;
    // Walks a copy, since DetachCollider erases from rec->colliders. The colliders outlive the
    // body, each on a static body of its own again.
    for (Physics2DColliderRec* collider : std::vector<Physics2DColliderRec*>(rec->colliders))
        DetachCollider(collider->id);
    _impl->world.DestroyBody(rec->body);
    _impl->bodies.erase(id);
}

void PhysicsWorld2D::AttachCollider(BodyId bodyId, ColliderId colliderId)
{
    Physics2DBodyRec* body = _impl->FindBody(bodyId);
    Physics2DColliderRec* rec = _impl->Find(colliderId);
    if (body == nullptr || rec == nullptr || rec->rigid == body)
        return;
    // Detaching gives the collider its own static body again. Without it, the DestroyBody below
    // would destroy the rigid body it was attached to before.
    if (rec->rigid != nullptr)
        DetachCollider(colliderId);
    _impl->DropFixtures(*rec);
    _impl->world.DestroyBody(rec->body);
    rec->body = body->body;
    rec->rigid = body;
    body->colliders.push_back(rec);
    // Needs the new body and rigid already set: the placement is worked out from where the
    // collider and the body stand now, and then moves with the body.
    _impl->BuildFixtures(*rec);
}

void PhysicsWorld2D::DetachCollider(ColliderId colliderId)
{
    Physics2DColliderRec* rec = _impl->Find(colliderId);
    if (rec == nullptr || rec->rigid == nullptr)
        return;
    Physics2DBodyRec* body = rec->rigid;
    _impl->DropFixtures(*rec);
    std::erase(body->colliders, rec);
    rec->rigid = nullptr;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(rec->pose.position);
    def.angle = rec->pose.angle;
    rec->body = _impl->world.CreateBody(&def);
    _impl->BuildFixtures(*rec);
    // BuildFixtures no longer sees a rigid body on this record, so the body that lost the collider
    // is brought up to date here.
    _impl->ApplyMass(*body);
}

// Places the body directly without touching its velocity, so a moving body carries on from the new
// place.
bool PhysicsWorld2D::SetBodyPose(BodyId id, Vec2 position, float angle)
{
    Physics2DBodyRec* rec = _impl->FindBody(id);
    if (rec == nullptr || !Detail::AcceptFinite(position, "position", "Rigidbody2D") ||
        !Detail::AcceptFinite(angle, "angle", "Rigidbody2D"))
        return false;
    rec->body->SetTransform(ToB2(position), angle);
    return true;
}

Vec2 PhysicsWorld2D::BodyPosition(BodyId id) const
{
    Physics2DBodyRec* rec = _impl->FindBody(id);
    return rec != nullptr ? FromB2(rec->body->GetPosition()) : Vec2(0.0f);
}

float PhysicsWorld2D::BodyAngle(BodyId id) const
{
    Physics2DBodyRec* rec = _impl->FindBody(id);
    return rec != nullptr ? rec->body->GetAngle() : 0.0f;
}

void PhysicsWorld2D::SetKinematic(BodyId id, bool kinematic)
{
    if (Physics2DBodyRec* rec = _impl->FindBody(id)) {
        rec->settings.kinematic = kinematic;
        rec->body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
        // SetType recomputes mass from density. Turning dynamic again also applies a mass that was
        // set while the body was kinematic.
        _impl->ApplyMass(*rec);
    }
}

void PhysicsWorld2D::SetGravityScale(BodyId id, float scale)
{
    if (Physics2DBodyRec* rec = _impl->FindBody(id); rec && Detail::AcceptFinite(scale, "gravity scale", "Rigidbody2D"))
        rec->body->SetGravityScale(scale);
}

void PhysicsWorld2D::SetMass(BodyId id, float mass)
{
    if (Physics2DBodyRec* rec = _impl->FindBody(id); rec && Detail::AcceptFinite(mass, "mass", "Rigidbody2D")) {
        rec->settings.mass = mass;
        // Has no effect on a kinematic body; the mass waits in the settings until SetKinematic
        // makes the body dynamic. Mass reports 0 until then.
        _impl->ApplyMass(*rec);
    }
}

float PhysicsWorld2D::Mass(BodyId id) const
{
    Physics2DBodyRec* rec = _impl->FindBody(id);
    return rec != nullptr ? rec->body->GetMass() : 0.0f;
}

// Only rotation is handed to the library. Frozen position axes are just recorded here and enforced
// by Step.
void PhysicsWorld2D::SetConstraints(BodyId id, std::uint32_t constraints)
{
    if (Physics2DBodyRec* rec = _impl->FindBody(id)) {
        rec->constraints = constraints;
        rec->body->SetFixedRotation((constraints & FreezeRotation2D) != 0);
        if ((constraints & FreezeRotation2D) != 0)
            rec->body->SetAngularVelocity(0.0f);
        // SetFixedRotation resets the mass to the density-based one, so the configured mass is
        // applied again.
        _impl->ApplyMass(*rec);
    }
}

Vec2 PhysicsWorld2D::Velocity(BodyId id) const
{
    Physics2DBodyRec* rec = _impl->FindBody(id);
    return rec != nullptr ? FromB2(rec->body->GetLinearVelocity()) : Vec2(0.0f);
}

void PhysicsWorld2D::SetVelocity(BodyId id, Vec2 velocity)
{
    if (Physics2DBodyRec* rec = _impl->FindBody(id); rec && Detail::AcceptFinite(velocity, "velocity", "Rigidbody2D"))
        rec->body->SetLinearVelocity(ToB2(velocity));
}

float PhysicsWorld2D::AngularVelocity(BodyId id) const
{
    Physics2DBodyRec* rec = _impl->FindBody(id);
    return rec != nullptr ? rec->body->GetAngularVelocity() : 0.0f;
}

void PhysicsWorld2D::SetAngularVelocity(BodyId id, float radiansPerSecond)
{
    if (Physics2DBodyRec* rec = _impl->FindBody(id);
        rec && Detail::AcceptFinite(radiansPerSecond, "angular velocity", "Rigidbody2D"))
        rec->body->SetAngularVelocity(radiansPerSecond);
}

// An impulse changes velocity at once: 6 on a mass of 2 adds 3. A force is collected and takes
// effect during the next Step. Box2D ignores both on kinematic bodies.
void PhysicsWorld2D::AddForce(BodyId id, Vec2 force, bool impulse)
{
    Physics2DBodyRec* rec = _impl->FindBody(id);
    if (rec == nullptr || !Detail::AcceptFinite(force, "force", "Rigidbody2D"))
        return;
    if (impulse)
        rec->body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        rec->body->ApplyForceToCenter(ToB2(force), true);
}

void PhysicsWorld2D::Step(float dt)
{
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(dt > 0.0f))
        return;
    for (auto& [id, body] : _impl->bodies) {
        // Remembers where the body stood, so that frozen axes can be put back after the library
        // has moved it.
        body->held = FromB2(body->body->GetPosition());
        b2Vec2 velocity = body->body->GetLinearVelocity();
        if ((body->constraints & FreezePositionX2D) != 0)
            velocity.x = 0.0f;
        if ((body->constraints & FreezePositionY2D) != 0)
            velocity.y = 0.0f;
        body->body->SetLinearVelocity(velocity);
        if ((body->constraints & FreezeRotation2D) != 0)
            body->body->SetAngularVelocity(0.0f);
    }
    // Emptied just before the library's step, so the sums filled in by PostSolve cover this step
    // alone.
    _impl->stepImpulses.clear();
    _impl->world.Step(dt, 8, 3);
    // Clearing velocity beforehand is not enough: gravity, forces and contacts act inside the
    // library's step. With x frozen at 2 and a contact pushing the body to 2.03, x returns to 2
    // with no velocity while y keeps its result.
    for (auto& [id, body] : _impl->bodies) {
        if ((body->constraints & FreezePosition2D) == 0)
            continue;
        b2Vec2 position = body->body->GetPosition();
        b2Vec2 velocity = body->body->GetLinearVelocity();
        if ((body->constraints & FreezePositionX2D) != 0)
            position.x = body->held.x, velocity.x = 0.0f;
        if ((body->constraints & FreezePositionY2D) != 0)
            position.y = body->held.y, velocity.y = 0.0f;
        body->body->SetTransform(position, body->body->GetAngle());
        body->body->SetLinearVelocity(velocity);
    }
    // Pairs are gathered after frozen bodies are back in place, so touches are judged from the
    // final positions.
    _impl->contacts.BeginStep();
    _impl->FindTriggerPairs();
    _impl->FindSolidPairs();
    // Exits follow the step's touches; a collider destroyed by an earlier callback gets no report.
    _impl->contacts.EndStep([](const auto&) { return false; });
    // Delivery comes last, when the Box2D world is no longer locked, so a callback may create or
    // destroy colliders. Records are looked up by id at this point, because a pointer kept from
    // earlier could belong to one already destroyed.
    _impl->contacts.Deliver(_listener, [this](ColliderId id) { return _impl->Find(id); });
}

}  // namespace Engine
