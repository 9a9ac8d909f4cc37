/*
 * Keeps colliders and bodies as records found by id and mirrors them as Bullet collision objects,
 * whose user pointers lead back to the records. A change of shape, layer, trigger or attachment
 * rebuilds the Bullet side: a collider outside a body gets an object of its own through AddObject,
 * an attached one is sorted by RebuildBody into the body's compound or made to follow it. SumUp
 * condenses a record into PairTraits, which the broadphase and the pair filter read to choose
 * pairs, so it has to run before an object joins the world. Calls with an unknown id do nothing or
 * return a neutral value.
 */
#include "engine/physics/physics_world.h"

#include "engine/base/log.h"
#include "engine/physics/finite_input.h"
#include "engine/physics/physics_world_impl.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace Engine {

namespace physics_world {

/// The lever arm, in metres, of a body's resistance to rolling and spinning on what it touches (mixed with the other
/// side's friction): a grenade of 6 cm stops within a couple of metres, a ball of a metre rolls on for some more.
constexpr float rollingFriction = 0.1f;

// The checks are chained, so the first value refused ends them. Callers test this before they
// touch a record, and a refused pose changes nothing.
bool AcceptPose(const Pose& pose, std::string_view where)
{
    return Detail::AcceptFinite(pose.position, "position", where) &&
           Detail::AcceptFinite(pose.rotation, "rotation", where) && Detail::AcceptFinite(pose.scale, "scale", where);
}

// Covers only the plain numbers of the description. Mesh vertices and terrain heights are checked
// in BuildShape, which walks them anyway.
bool AcceptShape(const ShapeDesc& shape, std::string_view where)
{
    return Detail::AcceptFinite(shape.center, "centre", where) && Detail::AcceptFinite(shape.size, "size", where) &&
           Detail::AcceptFinite(shape.radius, "radius", where) && Detail::AcceptFinite(shape.height, "height", where);
}

// Bullet expects unit quaternions. One of length 2 is divided down to length 1, and one too short
// to have a direction, such as all zeros, becomes the identity instead of a division by nearly
// zero.
Quat SafeRotation(Quat rotation)
{
    float length = glm::length(rotation);
    return length > 1e-6f ? rotation / length : Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

/// Bullet's capsules are built along one axis; `direction` picks it.
std::unique_ptr<btCollisionShape> MakeCapsule(int direction, float radius, float height)
{
    // Bullet counts only the straight part between the caps: height 2 and radius 0.5 leave a
    // cylinder of 1. A height below twice the radius gives 0, which is a sphere of that radius.
    float cylinder = std::max(height - 2.0f * radius, 0.0f);
    switch (direction) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

}  // namespace physics_world

// The sign of the user index tells what the user pointer is: CreateBody stores the negated body
// id, AddObject the positive collider id. Casting without looking at the sign would read one
// record type as the other. An object without a user pointer has no traits.
const PairTraits* TraitsOf(const btCollisionObject& object)
{
    const void* user = object.getUserPointer();
    if (user == nullptr)
        return nullptr;
    return object.getUserIndex() < 0 ? &static_cast<const PhysicsBodyRec*>(user)->traits
                                     : &static_cast<const PhysicsColliderRec*>(user)->traits;
}

// Finds the objects whose possible partners can be read from the lists instead of searched in the
// tree. Such an object is not dynamic and listens for nothing, so a pair can come about only
// through the other side, which is then a listener or a dynamic body. It must also stand on
// exactly one layer, because setAabb looks up a single listener list by that layer. Null means
// that the ordinary search is needed.
const PairTraits* PhysicsBroadphase::Partnered(const btDbvtProxy& proxy)
{
    const PairTraits* traits = TraitsOf(*static_cast<const btCollisionObject*>(proxy.m_clientObject));
    if (traits == nullptr || !traits->valid || traits->dynamic || traits->listensFor != 0 ||
        !std::has_single_bit(traits->layers))
        return nullptr;
    return traits;
}

// Besides making the proxy, enters it in the lists that setAabb offers partners from: once among
// the dynamic ones, and once for each layer it listens for. The traits must be summed up before
// the object joins the world, since they are read here and not again until the proxy is made anew.
btBroadphaseProxy* PhysicsBroadphase::createProxy(const btVector3& low, const btVector3& high, int shapeType,
                                                  void* user, int group, int mask, btDispatcher* dispatcher)
{
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(low, high, shapeType, user, group, mask, dispatcher);
    const PairTraits* traits = TraitsOf(*static_cast<const btCollisionObject*>(user));
    if (traits == nullptr || !traits->valid || (!traits->dynamic && traits->listensFor == 0))
        return proxy;
    auto* entry = static_cast<btDbvtProxy*>(proxy);
    // Remembers under what the proxy was listed. The record's traits may be summed up again while
    // the proxy lives, and destroyProxy has to clear the lists it was really put in.
    _listed[proxy] = {traits->listensFor, traits->dynamic};
    if (traits->dynamic)
        _dynamic.push_back(entry);
    for (int layer = 0; layer < LayerMask::layerCount; ++layer)
        if ((traits->listensFor & LayerMask::Of(layer)) != 0)
            _listeners[static_cast<std::size_t>(layer)].push_back(entry);
    return proxy;
}

// Clears the lists before the base class frees the proxy, as they hold plain pointers to it.
void PhysicsBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    if (auto listed = _listed.find(proxy); listed != _listed.end()) {
        auto unlist = [proxy](std::vector<btDbvtProxy*>& list) {
            // The last entry takes the place of the removed one, so removal shifts nothing, but
            // the order of a list means nothing either.
            if (auto found = std::find(list.begin(), list.end(), proxy); found != list.end()) {
                *found = list.back();
                list.pop_back();
            }
        };
        if (listed->second.dynamic)
            unlist(_dynamic);
        for (int layer = 0; layer < LayerMask::layerCount; ++layer)
            if ((listed->second.listensFor & LayerMask::Of(layer)) != 0)
                unlist(_listeners[static_cast<std::size_t>(layer)]);
        _listed.erase(listed);
    }
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

// The stage lists are Bullet's record of how recently a proxy moved. One in the current stage's
// list stays in the tree of moving objects through the next search.
void PhysicsBroadphase::KeepCurrent(btDbvtProxy& proxy)
{
    MoveToStage(proxy, m_stageCurrent);
}

// The next search makes this stage the current one and moves what its list holds to the resting
// tree, so a proxy put here counts as resting from then on, unless the stages are held for that
// search.
void PhysicsBroadphase::KeepForResting(btDbvtProxy& proxy)
{
    MoveToStage(proxy, (m_stageCurrent + 1) % STAGECOUNT);
}

// Takes the proxy out of one doubly linked list and puts it at the head of another; links[0] is
// the entry before it, links[1] the one after. The root of the old list is changed only when the
// proxy was its head. Moving within the same list works too, because unlinking is complete before
// the new root is read.
void PhysicsBroadphase::MoveToStage(btDbvtProxy& proxy, int stage)
{
    btDbvtProxy*& from = m_stageRoots[proxy.stage];
    if (proxy.links[0] != nullptr)
        proxy.links[0]->links[1] = proxy.links[1];
    else
        from = proxy.links[1];
    if (proxy.links[1] != nullptr)
        proxy.links[1]->links[0] = proxy.links[0];
    // The stage number must name the list the proxy hangs in, as the next unlinking finds its root
    // by it.
    proxy.stage = stage;
    btDbvtProxy*& to = m_stageRoots[stage];
    proxy.links[0] = nullptr;
    proxy.links[1] = to;
    if (to != nullptr)
        to->links[0] = &proxy;
    to = &proxy;
}

// Runs Bullet's pair search, and when the stages are held does so without letting anything sink
// into the resting tree. The hold lasts for one search.
void PhysicsBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher)
{
    if (!_holdStages) {
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
        return;
    }
    _holdStages = false;
    // The search first makes the next stage the current one and moves what that stage's list holds to the resting
    // tree: the list is taken aside meanwhile and comes back as the current stage's, its entries' stage being so.
    btDbvtProxy*& next = m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT];
    // The reference was bound before the search advances the current stage, so it names the same
    // slot afterwards. With Bullet's two stages and stage 0 current, the list of slot 1 is set
    // aside, the search makes 1 current and finds it empty, and slot 1 gets its list back.
    btDbvtProxy* held = next;
    next = nullptr;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    next = held;
}

// Moves the proxy's leaf to the new bounds and returns whether the box in the tree changed, which
// is when new pairs may have come about. It compares with the bounds still stored in the proxy, so
// the caller stores the new ones only afterwards.
bool PhysicsBroadphase::UpdateTreeBox(btDbvtProxy& proxy, const btVector3& low, const btVector3& high)
{
    ATTRIBUTE_ALIGNED16(btDbvtVolume) box = btDbvtVolume::FromMM(low, high);
    // STAGECOUNT as a stage marks a proxy in the tree of resting objects. Its leaf is made anew,
    // so the old leaf pointer is void after this.
    if (proxy.stage == STAGECOUNT) {
        // From the tree of resting objects into that of moving ones.
        m_sets[FIXED_SET].remove(proxy.leaf);
        proxy.leaf = m_sets[DYNAMIC_SET].insert(box, &proxy);
        return true;
    }
    ++m_updates_call;
    if (!Intersect(proxy.leaf->volume, box)) {
        m_sets[DYNAMIC_SET].update(proxy.leaf, box);  // a jump: no room ahead
        ++m_updates_done;
        return true;
    }
    const btVector3 delta = low - proxy.m_aabbMin;
    // The room ahead is half the object's extent times the prediction, pointing the way it moved.
    // A box 2 wide with a prediction of 0.5 gets 0.5 more on the side it moves towards, and an
    // axis with a negative delta gets it on the low side.
    btVector3 ahead((proxy.m_aabbMax - proxy.m_aabbMin) / 2 * m_prediction);
    for (int axis = 0; axis < 3; ++axis)
        if (delta[axis] < 0.0f)
            ahead[axis] = -ahead[axis];
    // Bullet refuses the update while the enlarged box still contains the new bounds. Nothing in
    // the tree changed then, and no search is due.
    if (!m_sets[DYNAMIC_SET].update(proxy.leaf, box, ahead, gDbvtMargin))
        return false;
    ++m_updates_done;
    return true;
}

// Pairs the proxy with those partners whose tree boxes meet its own. The enlarged leaf boxes are
// compared rather than the exact bounds, as the tree search does, because a proxy is not offered
// again until it outgrows its box. Whether the pair is wanted at all is left to the pair filter.
void PhysicsBroadphase::Offer(btDbvtProxy& proxy, const std::vector<btDbvtProxy*>& partners)
{
    for (btDbvtProxy* partner : partners) {
        if (partner == &proxy || !Intersect(partner->leaf->volume, proxy.leaf->volume))
            continue;
        btDbvtProxy* first = &proxy;
        btDbvtProxy* second = partner;
        // The lower id goes first, so a pair is named the same way whichever of the two moved.
        if (first->m_uniqueId > second->m_uniqueId)
            std::swap(first, second);
        m_paircache->addOverlappingPair(first, second);
        ++m_newpairs;
    }
}

// Takes over Bullet's bounds update for objects with few possible partners: the tree is still
// updated, but its search for pairs is replaced by a walk over the lists. The stage, the stored
// bounds and the cleanup flag are kept as the base class keeps them, since its later searches rely
// on them.
void PhysicsBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& low, const btVector3& high,
                                btDispatcher* dispatcher)
{
    ++boundsSet;
    auto& proxy = *static_cast<btDbvtProxy*>(absProxy);
    // When Bullet puts off its pair search, pairs must not be made here either, so the ordinary
    // path is taken.
    const PairTraits* traits = m_deferedcollide ? nullptr : Partnered(proxy);
    // A trigger pairs with a listener only; a solid also with a dynamic body, which it may push or stop.
    const std::vector<btDbvtProxy*>* listeners =
        traits != nullptr ? &_listeners[static_cast<std::size_t>(std::countr_zero(traits->layers))] : nullptr;
    const bool solid = traits != nullptr && !traits->trigger;
    // Walking the lists pays only while they are short. A trigger does not count the dynamic
    // bodies, as it is not offered to them.
    if (listeners == nullptr || listeners->size() + (solid ? _dynamic.size() : 0) > partnerLimit) {
        btDbvtBroadphase::setAabb(absProxy, low, high, dispatcher);
        return;
    }
    const bool search = UpdateTreeBox(proxy, low, high);
    KeepCurrent(proxy);
    proxy.m_aabbMin = low;
    proxy.m_aabbMax = high;
    // The box in the tree still covers the object, so it meets nothing new by this move. A partner
    // that moves towards it does its own search.
    if (!search)
        return;
    m_needcleanup = true;
    Offer(proxy, *listeners);
    if (solid)
        Offer(proxy, _dynamic);
}

// The boxes in the tree are larger than the objects, so the tree reports some that the queried box
// does not reach. Each is tested against its own bounds before the caller's callback sees it. A
// miss returns true, which tells the tree to go on.
void PhysicsBroadphase::aabbTest(const btVector3& low, const btVector3& high, btBroadphaseAabbCallback& callback)
{
    struct Meeting final : btBroadphaseAabbCallback {
        btBroadphaseAabbCallback& inner;
        const btVector3& low;
        const btVector3& high;
        Meeting(btBroadphaseAabbCallback& c, const btVector3& l, const btVector3& h) : inner(c), low(l), high(h) {}
        bool process(const btBroadphaseProxy* proxy) override
        {
            return !TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax) || inner.process(proxy);
        }
    } meeting(callback, low, high);
    btDbvtBroadphase::aabbTest(low, high, meeting);
}

// Does for rays and swept boxes what aabbTest does for boxes: objects met only through the spare
// room of their tree box are dropped before the caller's callback runs.
void PhysicsBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                                const btVector3& low, const btVector3& high)
{
    // The tree's own test of a node, made on the object's bounds.
    struct Crossing final : btBroadphaseRayCallback {
        btBroadphaseRayCallback& inner;
        const btVector3& from;
        const btVector3& low;
        const btVector3& high;
        Crossing(btBroadphaseRayCallback& c, const btVector3& f, const btVector3& l, const btVector3& h)
            : inner(c), from(f), low(l), high(h)
        {
            // The base class reads the inverse direction, signs and length from the callback it is
            // handed, which is now this wrapper, so they must be copied from the caller's.
            m_rayDirectionInverse = c.m_rayDirectionInverse;
            m_signs[0] = c.m_signs[0];
            m_signs[1] = c.m_signs[1];
            m_signs[2] = c.m_signs[2];
            m_lambda_max = c.m_lambda_max;
        }
        bool process(const btBroadphaseProxy* proxy) override
        {
            // Sweeping a box is the same as casting a ray against bounds grown by that box. An
            // object from 4 to 6 on x and a cast box from -1 to 1 give 3 to 7. For a plain ray
            // both corners are zero and the bounds stay as they are.
            const btVector3 bounds[2] = {proxy->m_aabbMin - high, proxy->m_aabbMax - low};
            btScalar entry = 1.0f;
            return !btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, entry, 0.0f, m_lambda_max) ||
                   inner.process(proxy);
        }
    } crossing(callback, from, low, high);
    btDbvtBroadphase::rayTest(from, to, crossing, low, high);
}

// Decides whether two overlapping proxies become a pair. The broadphase asks when a pair begins
// and not at each step, so a change of anything read here must make the objects join again or drop
// the pair, as SetListens, SetLayer and IgnoreLayerCollision do.
bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const
{
    auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    const bool ofBodyA = objectA->getUserIndex() < 0;
    const bool ofBodyB = objectB->getUserIndex() < 0;
    if (objectA->getUserPointer() == nullptr || objectB->getUserPointer() == nullptr)
        return false;
    const PairTraits& traitsA = ofBodyA ? static_cast<const PhysicsBodyRec*>(objectA->getUserPointer())->traits
                                        : static_cast<const PhysicsColliderRec*>(objectA->getUserPointer())->traits;
    const PairTraits& traitsB = ofBodyB ? static_cast<const PhysicsBodyRec*>(objectB->getUserPointer())->traits
                                        : static_cast<const PhysicsColliderRec*>(objectB->getUserPointer())->traits;
    if (!traitsA.valid || !traitsB.valid || objectA == objectB)
        return false;
    // One row of the table is enough, because IgnoreLayerCollision writes both.
    if ((impl->layerIgnore[traitsA.layer] & LayerMask::Of(traitsB.layer)) != 0)
        return false;
    // Two objects that stand still cannot begin to touch, so level geometry makes no pairs with
    // itself.
    if (!traitsA.moving && !traitsB.moving)
        return false;
    const bool trigger = traitsA.trigger || traitsB.trigger;
    if (!trigger && !traitsA.dynamic && !traitsB.dynamic)
        return false;  // two kinematic or hand-moved solids: no response and nobody to tell
    // A side listens for the other's sake when one of its colliders cares for a layer the other stands on.
    if (trigger && (traitsA.listensFor & traitsB.layers) == 0 && (traitsB.listensFor & traitsA.layers) == 0)
        return false;
    // Ignored pairs name single colliders. A body's proxy stands for all the colliders in its
    // compound, so one ignored pair cannot decide for it here.
    if (!ofBodyA && !ofBodyB &&
        impl->ignoredPairs.contains(PairKey(static_cast<const PhysicsColliderRec*>(objectA->getUserPointer())->id,
                                            static_cast<const PhysicsColliderRec*>(objectB->getUserPointer())->id)))
        return false;
    return true;
}

// Sums up a collider that has an object of its own. It is not dynamic even when attached to a
// dynamic body, as it only follows that body and has no response of its own, but it does count as
// moving.
void PhysicsWorld::Impl::SumUp(PhysicsColliderRec& rec)
{
    PairTraits& traits = rec.traits;
    traits.valid = true;
    traits.moving = rec.moving || rec.body != nullptr;
    traits.trigger = rec.trigger;
    traits.dynamic = false;
    traits.layer = rec.layer;
    traits.layers = LayerMask::Of(rec.layer);
    // The layers are kept only if the collider listens, so elsewhere a zero alone means that it
    // does not.
    traits.listensFor = rec.listensToTriggers ? rec.triggerLayers : 0;
}

// Sums up a body over the colliders in its compound; those that follow it on their own have traits
// of their own. The trigger flag is read from Bullet's collision flags, so RebuildBody must set
// them first.
void PhysicsWorld::Impl::SumUp(PhysicsBodyRec& body)
{
    PairTraits& traits = body.traits;
    // A body with nothing in its compound takes part in no pair.
    traits.valid = !body.byChild.empty();
    traits.moving = true;
    traits.trigger = (body.body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    traits.dynamic = !body.settings.kinematic;
    traits.layer = body.layer;
    traits.layers = LayerMask::Of(body.layer);
    traits.listensFor = 0;
    // The body listens for whatever one of its colliders listens for, and stands on all their
    // layers. Colliders on layers 3 and 5 give a layer mask of 8 + 32 = 40, which keeps the body
    // out of the one-layer shortcut of Partnered.
    for (const PhysicsColliderRec* child : body.byChild) {
        traits.layers |= LayerMask::Of(child->layer);
        if (child->listensToTriggers)
            traits.listensFor |= child->triggerLayers;
    }
}

PhysicsWorld::Impl::Impl()
{
    filter.impl = this;
    world.impl = this;
    // The world asks this filter through a plain pointer, so the filter has to live as long as the
    // world uses its pair cache.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // When a moved object outgrows its box in the broadphase tree, the new box reaches a quarter of its size further
    // on each axis, on the side it moved towards, so a walking character's colliders are placed anew in the tree (and
    // search it for pairs) every few frames rather than every frame. Contacts and queries test the shapes themselves.
    broadphase.setVelocityPrediction(0.5f);
    // A moved object's box is put back into the tree of moving ones from one level above the part of the tree that
    // its removal changed, not from the root: it has moved a little and belongs near where it was, and the tree's
    // steady rebalancing, which puts some of its objects back from the root every step, keeps the whole in shape.
    tree.m_sets[btDbvtBroadphase::DYNAMIC_SET].m_lkhd = 1;
}

PhysicsColliderRec* PhysicsWorld::Impl::Find(ColliderId id) const
{
    auto found = colliders.find(id);
    return found != colliders.end() ? found->second.get() : nullptr;
}

PhysicsBodyRec* PhysicsWorld::Impl::FindBody(BodyId id) const
{
    auto found = bodies.find(id);
    return found != bodies.end() ? found->second.get() : nullptr;
}

// Leads from a Bullet hit back to a collider. For a body the child index is the place in the
// compound, which RebuildBody keeps equal to the place in byChild. An index out of range, such as
// the -1 of a hit that names no child, gives the first collider.
PhysicsColliderRec* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int childIndex) const
{
    if (object == nullptr)
        return nullptr;
    if (object->getUserIndex() < 0) {
        auto* body = static_cast<PhysicsBodyRec*>(object->getUserPointer());
        if (body->byChild.empty())
            return nullptr;
        std::size_t index = childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->byChild.size()
                                ? static_cast<std::size_t>(childIndex)
                                : 0;
        return body->byChild[index];
    }
    return static_cast<PhysicsColliderRec*>(object->getUserPointer());
}

// Makes the Bullet shape for the record's description, scale and trigger flag, and sets the offset
// from the object's origin to the shape's centre. On false the record may hold a changed offset
// and an empty mesh, which is why SetShape keeps the earlier ones to put back.
bool PhysicsWorld::Impl::BuildShape(PhysicsColliderRec& rec)
{
    const ShapeDesc& desc = rec.desc;
    // Extents take the size of the scale without its sign, while the centre takes the signed one:
    // a centre at x = 1 under a scale of -2 lies at -2, and a box of size 1 becomes 2 wide. The
    // small lower bounds below keep a flat or zero-sized shape from vanishing.
    Vec3 scale = glm::abs(rec.pose.scale);
    rec.offset.setIdentity();
    rec.offset.setOrigin(ToBt(desc.center * rec.pose.scale));
    rec.mesh.reset();
    switch (desc.type) {
        case ShapeType::Box: {
            Vec3 half = glm::max(glm::abs(desc.size) * scale * 0.5f, Vec3(1e-4f));
            rec.shape = std::make_unique<btBoxShape>(ToBt(half));
            break;
        }
        case ShapeType::Sphere: {
            // A sphere stays a sphere under uneven scale and takes the largest axis: a radius of
            // 0.5 at scale (1, 2, 3) becomes 1.5.
            float radius = std::max(std::abs(desc.radius) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
            rec.shape = std::make_unique<btSphereShape>(radius);
            break;
        }
        case ShapeType::Capsule: {
            int axis = std::clamp(desc.direction, 0, 2);
            // The two axes across the capsule set its radius, the axis along it its height. With
            // direction 1 these are z and x; a scale of (2, 3, 1) turns radius 0.5 and height 2
            // into radius 1 and height 6.
            int other1 = (axis + 1) % 3, other2 = (axis + 2) % 3;
            float radius = std::max(std::abs(desc.radius) * std::max(scale[other1], scale[other2]), 1e-4f);
            float height = std::abs(desc.height) * scale[axis];
            rec.shape = physics_world::MakeCapsule(axis, radius, height);
            break;
        }
        case ShapeType::Mesh: {
            if (!desc.mesh || desc.mesh->indices.size() < 3 || desc.mesh->vertices.empty()) {
                Log::Error("physics", "a mesh collider needs at least one triangle");
                return false;
            }
            // Bullet reads the vertices by these indices without checking, so one past the end
            // would read foreign memory.
            for (std::uint32_t index : desc.mesh->indices)
                if (index >= desc.mesh->vertices.size()) {
                    Log::Error("physics", "a mesh collider's triangle names vertex {} of {}", index,
                               desc.mesh->vertices.size());
                    return false;
                }
            for (const Vec3& vertex : desc.mesh->vertices)
                if (!Detail::AcceptFinite(vertex, "mesh vertex", "MeshCollider"))
                    return false;
            // A trigger gets the hull even when the mesh is not marked convex, so the kind of
            // shape depends on the trigger flag and SetTrigger has to build it again.
            if (desc.convex || rec.trigger) {
                auto hull = std::make_unique<btConvexHullShape>();
                // The bounds are left alone for each point and worked out once after the loop,
                // which would otherwise go over all points again for each one added.
                for (const Vec3& vertex : desc.mesh->vertices)
                    hull->addPoint(ToBt(vertex), false);
                hull->recalcLocalAabb();
                hull->setLocalScaling(ToBt(rec.pose.scale));
                rec.shape = std::move(hull);
                break;
            }
            // Colliders with the same mesh share one triangle tree, which is costly to build. The
            // map holds it weakly: the records own it, and it goes with the last collider that
            // uses it.
            std::shared_ptr<PhysicsMeshData> data = meshes[desc.mesh.get()].lock();
            if (!data) {
                data = std::make_shared<PhysicsMeshData>();
                // Bullet keeps pointers into the mesh's own index and vertex arrays instead of
                // copying them, so the mesh must live as long as the tree.
                data->source = desc.mesh;
                const TriangleMesh& mesh = *desc.mesh;
                btIndexedMesh part;
                part.m_numTriangles = static_cast<int>(mesh.indices.size() / 3);
                part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices.data());
                part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
                part.m_numVertices = static_cast<int>(mesh.vertices.size());
                part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.vertices.data());
                part.m_vertexStride = sizeof(Vec3);
                part.m_indexType = PHY_INTEGER;
                part.m_vertexType = PHY_FLOAT;
                data->triangles = std::make_unique<btTriangleIndexVertexArray>();
                data->triangles->addIndexedMesh(part, PHY_INTEGER);
                data->tree = std::make_unique<btBvhTriangleMeshShape>(data->triangles.get(), true);
                meshes[desc.mesh.get()] = data;
            }
            // The scaled shape points at the shared tree without owning it, so the record holds
            // the tree too. The scale sits in this thin wrapper, which lets colliders of different
            // scales use one tree.
            rec.mesh = data;
            rec.shape = std::make_unique<btScaledBvhTriangleMeshShape>(data->tree.get(), ToBt(rec.pose.scale));
            break;
        }
        case ShapeType::HeightField: {
            const HeightField* field = desc.heightField.get();
            if (field == nullptr || field->columns < 2 || field->rows < 2 ||
                field->heights.size() != static_cast<std::size_t>(field->columns) * field->rows) {
                Log::Error("physics", "a height field needs at least 2 x 2 samples, as many as its grid");
                return false;
            }
            // Scaled aside: the shape in use reads the collider's heights until this one has been built.
            std::vector<float> heights = field->heights;
            // The range starts at zero, so it includes zero whatever the samples are: heights from
            // 2 to 5 give a range of 0 to 5. The same two numbers must go into the shape and into
            // the middle below, or the terrain would sit too high or too low.
            float low = 0.0f, high = 0.0f;
            for (float& h : heights) {
                if (!Detail::AcceptFinite(h, "height", "TerrainCollider"))
                    return false;
                h *= field->size.y;
                low = std::min(low, h);
                high = std::max(high, h);
            }
            auto terrain = std::make_unique<btHeightfieldTerrainShape>(field->columns, field->rows, heights.data(),
                                                                       1.0f, low, high, 1, PHY_FLOAT, false);
            // Bullet spaces samples one unit apart, so the cell size becomes the scale: 101
            // columns over 100 metres are 1 metre apart. Height has 1 here because the samples
            // were already multiplied by the size.
            Vec3 cell{field->size.x / static_cast<float>(field->columns - 1), 1.0f,
                      field->size.z / static_cast<float>(field->rows - 1)};
            terrain->setLocalScaling(ToBt(cell * scale));
            // Bullet centres a terrain on the middle of its grid and of its height range, while
            // ours starts at a corner. A field of 100 by 100 with heights from 0 to 10 is moved by
            // (50, 5, 50).
            Vec3 middle{field->size.x * 0.5f, (low + high) * 0.5f, field->size.z * 0.5f};
            rec.offset.setOrigin(ToBt((desc.center + middle) * rec.pose.scale));
            rec.heights = std::move(heights);  // the buffer moves with them, where the shape reads it
            rec.shape = std::move(terrain);
            break;
        }
    }
    rec.shape->setUserIndex(static_cast<int>(rec.id));
    return true;
}

// Works out where the body has carried the collider's object. The offset is left out because the
// pose is that of the object and not of the shape's centre; the scale stays as it was. It reads
// the body, so it must run before the link to the body is cut.
void PhysicsWorld::Impl::TakeBodyPose(Pose& pose, const PhysicsColliderRec& rec)
{
    const btTransform placed = rec.body->body->getWorldTransform() * rec.local;
    pose.position = FromBt(placed.getOrigin());
    pose.rotation = FromBt(placed.getRotation());
}

btTransform PhysicsWorld::Impl::WorldTransformOf(const PhysicsColliderRec& rec) const
{
    // An attached collider is given the poses of its object only for its scale; its body places it.
    if (rec.body != nullptr)
        return rec.body->body->getWorldTransform() * rec.local * rec.offset;
    btTransform pose(ToBt(physics_world::SafeRotation(rec.pose.rotation)), ToBt(rec.pose.position));
    return pose * rec.offset;
}

// Gives the collider a Bullet object of its own and adds it to the world if enabled. A disabled
// collider still gets the object, but without a broadphase handle, and that is how the rest of the
// code tells the two apart. An earlier object has to leave through RemoveObject first, since the
// world keeps plain pointers to what is in it.
void PhysicsWorld::Impl::AddObject(PhysicsColliderRec& rec)
{
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.shape.get());
    rec.object->setUserPointer(&rec);
    rec.object->setUserIndex(static_cast<int>(rec.id));
    rec.object->setWorldTransform(WorldTransformOf(rec));
    // The library multiplies the two sides' restitution; colliders without a body pass a body's bounce on whole.
    rec.object->setRestitution(1.0f);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (rec.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A moving collider is kinematic rather than static, as Bullet takes static objects to stay
    // where they are.
    if (rec.moving)
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    rec.object->setCollisionFlags(flags);
    rec.object->forceActivationState(DISABLE_DEACTIVATION);
    // Has to come before the object joins, because createProxy and the pair filter read the traits
    // while it is being added.
    SumUp(rec);
    if (rec.body != nullptr)
        rec.body->mayHaveFollowers = true;
    if (rec.enabled)
        world.addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Does nothing for a collider within a body's compound, which has no object, and skips the world
// for a disabled one, which is not in it. Callers may therefore use it without asking first.
void PhysicsWorld::Impl::RemoveObject(PhysicsColliderRec& rec)
{
    if (rec.object) {
        if (rec.object->getBroadphaseHandle() != nullptr)
            world.removeCollisionObject(rec.object.get());
        rec.object.reset();
    }
}

void PhysicsWorld::Impl::PlaceObject(PhysicsColliderRec& rec)
{
    if (!rec.object)
        return;
    rec.object->setWorldTransform(WorldTransformOf(rec));
    if (rec.object->getBroadphaseHandle() != nullptr)
        world.PlaceBounds(*rec.object);
}

// Builds the body's Bullet side anew from its settings and colliders. It leaves the world, its
// compound is emptied and filled, flags, mass and factors are set, and it joins again last, so the
// broadphase sees the finished state. Calling it after a change that needs less costs time but
// leaves the same result.
void PhysicsWorld::Impl::RebuildBody(PhysicsBodyRec& body)
{
    world.SettleSpeeds(body);
    if (body.inWorld) {
        world.removeRigidBody(body.body.get());
        body.inWorld = false;
    }
    while (body.compound->getNumChildShapes() > 0)
        body.compound->removeChildShapeByIndex(body.compound->getNumChildShapes() - 1);
    body.byChild.clear();
    body.mayHaveFollowers = false;
    bool anySolid = std::any_of(body.children.begin(), body.children.end(),
                                [](const PhysicsColliderRec* c) { return !c->trigger && c->enabled; });
    for (PhysicsColliderRec* child : body.children) {
        // With a solid among the enabled colliders, the solids form the compound and the triggers
        // follow on their own: a box and a trigger sphere give a compound of one box and one
        // follower. If there are only triggers, they form the compound themselves and the whole
        // body has no contact response.
        bool inCompound = child->enabled && child->trigger != anySolid;
        if (inCompound) {
            RemoveObject(*child);
            // The number is the collider's place both in byChild and in the compound, so both must
            // be filled in the same order. ColliderOf depends on it.
            child->child = static_cast<int>(body.byChild.size());
            body.compound->addChildShape(child->local * child->offset, child->shape.get());
            body.byChild.push_back(child);
        } else {
            child->child = -1;
            // One that follows the body on its own is added anew where it was not, or was enabled or disabled since.
            if (!child->object || (child->object->getBroadphaseHandle() != nullptr) != child->enabled) {
                RemoveObject(*child);
                // A follower is kinematic whatever was asked for the collider, because the body
                // moves it. The collider's own setting is put back, as it counts again once it is
                // detached.
                bool moving = child->moving;
                child->moving = true;
                AddObject(*child);
                child->moving = moving;
            } else {
                SumUp(*child);  // it stays, and its layer or trigger may have changed
                body.mayHaveFollowers = true;
            }
        }
    }
    // The whole body is filtered by the layer of the first collider in its compound. With an empty
    // compound the earlier layer stays.
    if (!body.byChild.empty())
        body.layer = body.byChild.front()->layer;
    body.compound->LocalBox(body.boxHalf, body.boxCentre);
    btRigidBody& rigid = *body.body;
    world.ForgetKinematicState(body);
    int flags =
        rigid.getCollisionFlags() & ~(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                      btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (!anySolid)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body.settings.kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    // Bullet takes a mass of 0 for an immovable object, which suits a kinematic body. The lower
    // bound keeps a dynamic body from turning into one when it was created with a mass of 0.
    float mass = body.settings.kinematic ? 0.0f : std::max(body.settings.mass, 1e-4f);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass > 0.0f && body.compound->getNumChildShapes() > 0)
        body.compound->calculateLocalInertia(mass, inertia);
    rigid.setMassProps(mass, inertia);
    rigid.updateInertiaTensor();
    rigid.setRestitution(body.settings.bounciness);
    rigid.setFriction(body.settings.friction);
    // Without rolling resistance a ball on the ground rolls on at the same speed for ever.
    rigid.setRollingFriction(physics_world::rollingFriction);
    rigid.setSpinningFriction(physics_world::rollingFriction);
    SetSweep(body);
    // Comes after the flags it reads and before the body joins the world, where the traits are
    // read.
    SumUp(body);
    // A factor of 0 takes all forces and impulses off an axis. Freezing only Y gives a linear
    // factor of (1, 0, 1).
    std::uint32_t c = body.constraints;
    rigid.setLinearFactor(btVector3((c & FreezePositionX) ? 0.0f : 1.0f, (c & FreezePositionY) ? 0.0f : 1.0f,
                                    (c & FreezePositionZ) ? 0.0f : 1.0f));
    rigid.setAngularFactor(btVector3((c & FreezeRotationX) ? 0.0f : 1.0f, (c & FreezeRotationY) ? 0.0f : 1.0f,
                                     (c & FreezeRotationZ) ? 0.0f : 1.0f));
    // Forced, because Bullet's ordinary setter does not leave the state that forbids sleeping, and
    // a body that turned dynamic could otherwise not come to rest. A rebuilt dynamic body is
    // awake.
    if (body.settings.kinematic)
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    else
        rigid.forceActivationState(ACTIVE_TAG);
    // A body without shapes stays out of the world until a collider is attached or enabled.
    if (body.compound->getNumChildShapes() > 0) {
        world.addRigidBody(&rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Has to follow the joining, since Bullet gives a dynamic body the world's gravity when it
        // is added.
        rigid.setGravity(body.settings.useGravity && !body.settings.kinematic ? world.getGravity()
                                                                              : btVector3(0.0f, 0.0f, 0.0f));
        body.inWorld = true;
    }
    // Both calls come last: the lists depend on whether the body joined, and followers need
    // placing as their local pose or offset may have changed.
    ListBody(body);
    PlaceFollowers(body);
}

// Keeps the body in the list that fits its state: the dynamic one, the kinematic one, or neither
// while it is out of the world. The listed flags make repeated calls harmless, with no double
// entries and no search when nothing changed.
void PhysicsWorld::Impl::ListBody(PhysicsBodyRec& body)
{
    auto list = [&body](std::vector<PhysicsBodyRec*>& bodies, bool& listed, bool wanted) {
        if (wanted == listed)
            return;
        listed = wanted;
        if (wanted)
            bodies.push_back(&body);
        else
            std::erase(bodies, &body);
    };
    list(dynamicBodies, body.listedDynamic, body.inWorld && !body.settings.kinematic);
    list(kinematicBodies, body.listedKinematic, body.inWorld && body.settings.kinematic);
    if (body.listedKinematic)
        world.OweSpeeds(body);  // joined since the last step, or its speeds forgotten meanwhile
    else
        world.DropSpeeds(body);
}

// The lighter way when only the listening of a collider changed: the body leaves and joins to have
// its pairs chosen again, but shapes, mass and flags stay. The body must be in the world when this
// is called.
void PhysicsWorld::Impl::RejoinBody(PhysicsBodyRec& body)
{
    btRigidBody& rigid = *body.body;
    SumUp(body);
    // Joining sets the world's gravity on a dynamic body, which would undo a body's own setting,
    // so it is carried across.
    const btVector3 gravity = rigid.getGravity();
    world.removeRigidBody(&rigid);
    world.addRigidBody(&rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rigid.setGravity(gravity);
}

// Moves the colliders that have objects of their own to where the body is now. Those in the
// compound move with it and are skipped. Whatever places a body has to call this, or its triggers
// stay behind.
void PhysicsWorld::Impl::PlaceFollowers(PhysicsBodyRec& body)
{
    if (!body.mayHaveFollowers)
        return;
    const btTransform& pose = body.body->getWorldTransform();
    for (PhysicsColliderRec* child : body.children) {
        if (!child->object)
            continue;
        child->object->setWorldTransform(pose * child->local * child->offset);
        if (child->object->getBroadphaseHandle() != nullptr)
            world.PlaceBounds(*child->object);
    }
}

// The common test of queries: a mask of 5 takes colliders on layers 0 and 2, and triggers pass
// only if the query wants them.
bool PhysicsWorld::Impl::Accepts(const PhysicsColliderRec& rec, std::uint32_t mask, bool hitTriggers) const
{
    return rec.enabled && (mask & LayerMask::Of(rec.layer)) != 0 && (hitTriggers || !rec.trigger);
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

// The objects leave the world while their records still exist, because the world and the
// broadphase lists point at them.
PhysicsWorld::~PhysicsWorld()
{
    for (auto& [id, body] : _impl->bodies)
        if (body->inWorld)
            _impl->world.removeRigidBody(body->body.get());
    for (auto& [id, rec] : _impl->colliders)
        _impl->RemoveObject(*rec);
}

Vec3 PhysicsWorld::Gravity() const
{
    return FromBt(_impl->world.getGravity());
}

// Bullet keeps gravity per body, so it is handed on to the dynamic ones that use it. Bodies
// outside the world get the new value in RebuildBody when they join.
void PhysicsWorld::SetGravity(Vec3 gravity)
{
    if (!Detail::AcceptFinite(gravity, "gravity", "Physics.gravity"))
        return;
    _impl->world.setGravity(ToBt(gravity));
    for (auto& [id, body] : _impl->bodies)
        if (body->inWorld && body->settings.useGravity && !body->settings.kinematic)
            body->body->setGravity(ToBt(gravity));
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (layerA < 0 || layerA >= LayerMask::layerCount || layerB < 0 || layerB >= LayerMask::layerCount) {
        Log::Error("physics", "IgnoreLayerCollision: layers are 0 to 31, not {} and {}", layerA, layerB);
        return;
    }
    if (ignore) {
        _impl->layerIgnore[layerA] |= LayerMask::Of(layerB);
        _impl->layerIgnore[layerB] |= LayerMask::Of(layerA);
    } else {
        _impl->layerIgnore[layerA] &= ~LayerMask::Of(layerB);
        _impl->layerIgnore[layerB] &= ~LayerMask::Of(layerA);
    }
    // Rare (a project sets its table once): every proxy is made again, so that pairs are found anew.
    btCollisionObjectArray& objects = _impl->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        _impl->world.refreshBroadphaseProxy(objects[i]);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    if (layerA < 0 || layerA >= LayerMask::layerCount || layerB < 0 || layerB >= LayerMask::layerCount)
        return false;
    return (_impl->layerIgnore[layerA] & LayerMask::Of(layerB)) != 0;
}

// The table stores what is ignored, the mask what may collide, hence the inversion: a layer that
// ignores only layer 5 gives 0xFFFFFFDF. An unknown layer collides with everything.
std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const
{
    if (layer < 0 || layer >= LayerMask::layerCount)
        return LayerMask::everything;
    return ~_impl->layerIgnore[layer];
}

// Records the pair for the filter and also tells Bullet's own check on the two objects, since the
// filter does not look at ignored pairs where a body takes part. Two colliders carried by the same
// body object need no entry there.
void PhysicsWorld::IgnoreCollision(ColliderId a, ColliderId b, bool ignore)
{
    PhysicsColliderRec* recA = _impl->Find(a);
    PhysicsColliderRec* recB = _impl->Find(b);
    if (recA == nullptr || recB == nullptr || a == b)
        return;
    if (ignore)
        _impl->ignoredPairs.insert(Impl::PairKey(a, b));
    else
        _impl->ignoredPairs.erase(Impl::PairKey(a, b));
    auto objectOf = [](PhysicsColliderRec& rec) -> btCollisionObject* {
        return rec.object ? rec.object.get() : rec.body != nullptr ? rec.body->body.get() : nullptr;
    };
    btCollisionObject* objectA = objectOf(*recA);
    btCollisionObject* objectB = objectOf(*recB);
    if (objectA != nullptr && objectB != nullptr && objectA != objectB) {
        objectA->setIgnoreCollisionCheck(objectB, ignore);
        objectB->setIgnoreCollisionCheck(objectA, ignore);
        // The filter is asked only when a pair begins, so one that already exists is taken out by
        // hand.
        if (ignore && objectA->getBroadphaseHandle() != nullptr && objectB->getBroadphaseHandle() != nullptr)
            _impl->world.getPairCache()->removeOverlappingPair(objectA->getBroadphaseHandle(),
                                                               objectB->getBroadphaseHandle(), &_impl->dispatcher);
    }
}

bool PhysicsWorld::GetIgnoreCollision(ColliderId a, ColliderId b) const
{
    return _impl->ignoredPairs.contains(Impl::PairKey(a, b));
}

// Returns 0 if the pose, the shape's numbers or the shape itself are refused. The id is used up
// only after the shape was built, so a failure leaves no gap.
ColliderId PhysicsWorld::CreateCollider(const ColliderSettings& settings)
{
    ++_impl->colliderSetSerial;
    if (!physics_world::AcceptPose(settings.pose, "CreateCollider") ||
        !physics_world::AcceptShape(settings.shape, "CreateCollider"))
        return 0;
    auto rec = std::make_unique<PhysicsColliderRec>();
    rec->id = _impl->nextCollider;
    rec->user = settings.user;
    rec->desc = settings.shape;
    rec->pose = settings.pose;
    rec->pose.rotation = physics_world::SafeRotation(rec->pose.rotation);
    rec->layer = std::clamp(settings.layer, 0, LayerMask::layerCount - 1);
    rec->trigger = settings.trigger;
    rec->listens = settings.listens;
    rec->listensToTriggers = settings.listensToTriggers;
    rec->triggerLayers = settings.triggerLayers;
    rec->moving = settings.moving;
    if (!_impl->BuildShape(*rec))
        return 0;
    ++_impl->nextCollider;
    _impl->AddObject(*rec);
    ColliderId id = rec->id;
    // Bullet already points at the record by now. Moving the owning pointer into the map does not
    // move the record, so that address stays good until the collider is destroyed.
    _impl->colliders.emplace(id, std::move(rec));
    return id;
}

// Detaching comes first, so the body is rebuilt without the collider while its shape still exists.
// Detaching gives the collider an object of its own again, which then has to be removed as well.
void PhysicsWorld::DestroyCollider(ColliderId id)
{
    ++_impl->colliderSetSerial;
    PhysicsColliderRec* rec = _impl->Find(id);
    if (rec == nullptr)
        return;
    DetachCollider(id);
    _impl->RemoveObject(*rec);
    // A key holds one id in its upper and one in its lower 32 bits, so both halves are looked at.
    // Destroying either 3 or 7 drops the pair of 3 and 7.
    for (auto it = _impl->ignoredPairs.begin(); it != _impl->ignoredPairs.end();)
        it = ((*it >> 32) == id || (*it & 0xFFFFFFFFu) == id) ? _impl->ignoredPairs.erase(it) : std::next(it);
    _impl->colliders.erase(id);
}

// Goes up with the calls that may change colliders, their shapes, layers or bodies, even if such a
// call is then refused. Two equal readings mean that none of them ran in between; SetListens and
// SetMoving do not count.
std::uint64_t PhysicsWorld::ColliderSetSerial() const noexcept
{
    return _impl->colliderSetSerial;
}

bool PhysicsWorld::Exists(ColliderId id) const
{
    return _impl->Find(id) != nullptr;
}

// Swaps the shape, or leaves the collider as it was and returns false. SetPose and SetTrigger also
// call it with the record's own description, to build the same shape for a new scale or trigger
// flag.
bool PhysicsWorld::SetShape(ColliderId id, const ShapeDesc& shape)
{
    ++_impl->colliderSetSerial;
    PhysicsColliderRec* rec = _impl->Find(id);
    if (rec == nullptr || !physics_world::AcceptShape(shape, "Collider shape"))
        return false;
    ShapeDesc previous = rec->desc;
    rec->desc = shape;
    bool inObject = rec->object != nullptr;
    _impl->RemoveObject(*rec);
    // The old shape and its mesh data are held until the end: they are put back on failure, and a
    // body's compound goes on pointing at the old shape until RebuildBody has emptied it.
    std::unique_ptr<btCollisionShape> old = std::move(rec->shape);
    std::shared_ptr<PhysicsMeshData> oldMesh = rec->mesh;
    const btTransform oldOffset = rec->offset;
    if (!_impl->BuildShape(*rec)) {
        rec->desc = previous;
        rec->shape = std::move(old);
        rec->mesh = oldMesh;
        rec->offset = oldOffset;
        if (rec->body != nullptr)
            _impl->RebuildBody(*rec->body);  // a child that follows the body on its own rejoins as one
        else if (inObject)
            _impl->AddObject(*rec);
        return false;
    }
    if (rec->body != nullptr)
        _impl->RebuildBody(*rec->body);
    else
        _impl->AddObject(*rec);
    return true;
}

const ShapeDesc* PhysicsWorld::Shape(ColliderId id) const
{
    PhysicsColliderRec* rec = _impl->Find(id);
    return rec != nullptr ? &rec->desc : nullptr;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool trigger)
{
    ++_impl->colliderSetSerial;
    PhysicsColliderRec* rec = _impl->Find(id);
    if (rec == nullptr || rec->trigger == trigger)
        return;
    rec->trigger = trigger;
    if (rec->desc.type == ShapeType::Mesh && !rec->desc.convex) {
        // A trigger mesh is its hull. Where the new shape cannot be built the old one stays, and so does what the
        // collider is.
        if (!SetShape(id, rec->desc)) {
            // SetShape put the old shape back but joined the collider with the new flag, so after
            // the flag is turned back it has to join once more.
            rec->trigger = !trigger;
            if (rec->body != nullptr) {
                _impl->RebuildBody(*rec->body);
            } else if (rec->object) {
                _impl->RemoveObject(*rec);
                _impl->AddObject(*rec);
            }
        }
        return;
    }
    if (rec->body != nullptr) {
        _impl->RebuildBody(*rec->body);
    } else {
        _impl->RemoveObject(*rec);
        _impl->AddObject(*rec);
    }
}

bool PhysicsWorld::IsTrigger(ColliderId id) const
{
    PhysicsColliderRec* rec = _impl->Find(id);
    return rec != nullptr && rec->trigger;
}

// Unlike CreateCollider, which clamps the layer, this ignores one outside 0 to 31. An attached
// collider needs its body rebuilt, as the body's layer and layer mask come from its colliders.
void PhysicsWorld::SetLayer(ColliderId id, int layer)
{
    ++_impl->colliderSetSerial;
    PhysicsColliderRec* rec = _impl->Find(id);
    if (rec == nullptr || layer < 0 || layer >= LayerMask::layerCount || rec->layer == layer)
        return;
    rec->layer = layer;
    if (rec->body != nullptr) {
        _impl->RebuildBody(*rec->body);
    } else if (rec->object) {
        _impl->RemoveObject(*rec);
        _impl->AddObject(*rec);
    }
}

std::size_t PhysicsWorld::OverlappingPairCount() const
{
    return static_cast<std::size_t>(_impl->world.getPairCache()->getNumOverlappingPairs());
}

void PhysicsWorld::SetWalkEveryObject(bool walk)
{
    _impl->world.walkEveryObject = walk;
}

void PhysicsWorld::SetListens(ColliderId id, bool listensToTriggers, bool listensToCollisions,
                              std::uint32_t triggerLayers)
{
    PhysicsColliderRec* rec = _impl->Find(id);
    if (rec == nullptr || (rec->listensToTriggers == listensToTriggers && rec->listens == listensToCollisions &&
                           rec->triggerLayers == triggerLayers))
        return;
    rec->listensToTriggers = listensToTriggers;
    rec->listens = listensToCollisions;
    rec->triggerLayers = triggerLayers;
    // Pairs are chosen when they begin: the collider's object or body joins the broadphase again to choose anew.
    if (rec->object) {
        _impl->RemoveObject(*rec);
        _impl->AddObject(*rec);
    } else if (rec->body != nullptr && rec->body->inWorld) {
        // A collider without an object is part of the compound, so it is the body that has to
        // choose its pairs again. If the body is out of the world, the new values are read when it
        // joins.
        _impl->RejoinBody(*rec->body);
    }
}

// For a collider within a compound only the flag is stored. AddObject reads it once the collider
// stands alone.
void PhysicsWorld::SetMoving(ColliderId id, bool moving)
{
    if (PhysicsColliderRec* rec = _impl->Find(id); rec != nullptr && rec->moving != moving) {
        rec->moving = moving;
        if (rec->object) {
            _impl->RemoveObject(*rec);
            _impl->AddObject(*rec);
        }
    }
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled)
{
    ++_impl->colliderSetSerial;
    PhysicsColliderRec* rec = _impl->Find(id);
    if (rec == nullptr || rec->enabled == enabled)
        return;
    // The body is rebuilt because switching off its last solid changes which colliders make up the
    // compound. A collider of its own gets a new object either way, and AddObject lets it join
    // only if enabled.
    rec->enabled = enabled;
    if (rec->body != nullptr) {
        _impl->RebuildBody(*rec->body);
        return;
    }
    _impl->RemoveObject(*rec);
    _impl->AddObject(*rec);
}

PhysicsWorld::ColliderHandle PhysicsWorld::ColliderHandleOf(ColliderId id) const
{
    return {_impl->Find(id)};
}

PhysicsWorld::BodyHandle PhysicsWorld::BodyHandleOf(BodyId id) const
{
    return {_impl->FindBody(id)};
}

namespace physics_world {
// Asks the processor for the memory ahead of its use, one 64-byte cache line at a time: 200 bytes
// take the lines at 0, 64, 128 and 192. Nothing is read, so this changes only timing.
template <class T>
void PrefetchLines(const T* at, std::size_t bytes) noexcept
{
    if (at == nullptr)
        return;
    const char* start = reinterpret_cast<const char*>(at);
    for (std::size_t line = 0; line < bytes; line += 64)
        __builtin_prefetch(start + line);
}
}  // namespace physics_world

// The prefetches form a chain: record, object, broadphase entry, tree node. Each later one really
// reads a pointer from what the one before it fetched, so over a batch they pay off in that order,
// with other work in between.
void PhysicsWorld::PrefetchRecord(BodyHandle body) noexcept
{
    physics_world::PrefetchLines(body.rec, sizeof(PhysicsBodyRec));
}

void PhysicsWorld::PrefetchRecord(ColliderHandle collider) noexcept
{
    physics_world::PrefetchLines(collider.rec, sizeof(PhysicsColliderRec));
}

// The object's pose, flags and broadphase handle lie in its first lines.
void PhysicsWorld::PrefetchObject(BodyHandle body) noexcept
{
    if (body.rec != nullptr)
        physics_world::PrefetchLines(body.rec->body.get(), sizeof(btCollisionObject));
}

void PhysicsWorld::PrefetchObject(ColliderHandle collider) noexcept
{
    if (collider.rec != nullptr)
        physics_world::PrefetchLines(collider.rec->object.get(), sizeof(btCollisionObject));
}

namespace physics_world {
void PrefetchEntry(const btCollisionObject* object) noexcept
{
    // An object outside the world has a null handle, which PrefetchLines passes over.
    if (object != nullptr)
        PrefetchLines(object->getBroadphaseHandle(), sizeof(btDbvtProxy));
}

void PrefetchNode(const btCollisionObject* object) noexcept
{
    if (object == nullptr)
        return;
    if (const auto* entry = static_cast<const btDbvtProxy*>(object->getBroadphaseHandle()))
        PrefetchLines(entry->leaf, sizeof(btDbvtNode));
}
}  // namespace physics_world

void PhysicsWorld::PrefetchEntry(BodyHandle body) noexcept
{
    if (body.rec != nullptr)
        physics_world::PrefetchEntry(body.rec->body.get());
}

void PhysicsWorld::PrefetchEntry(ColliderHandle collider) noexcept
{
    if (collider.rec != nullptr)
        physics_world::PrefetchEntry(collider.rec->object.get());
}

void PhysicsWorld::PrefetchNode(BodyHandle body) noexcept
{
    if (body.rec != nullptr)
        physics_world::PrefetchNode(body.rec->body.get());
}

void PhysicsWorld::PrefetchNode(ColliderHandle collider) noexcept
{
    if (collider.rec != nullptr)
        physics_world::PrefetchNode(collider.rec->object.get());
}

PhysicsWorld::PoseTaken PhysicsWorld::SetPose(ColliderId id, const Pose& pose)
{
    return SetPose(ColliderHandle{_impl->Find(id)}, pose);
}

// Takes the new pose and says what became of it. Placed means that the collider stands there now.
// CarriedByBody means that only the scale was used, as the body decides where an attached collider
// is.
PhysicsWorld::PoseTaken PhysicsWorld::SetPose(ColliderHandle collider, const Pose& pose)
{
    PhysicsColliderRec* rec = collider.rec;
    if (rec == nullptr || !physics_world::AcceptPose(pose, "Collider pose"))
        return PoseTaken::Refused;
    // Scale is built into the shape, so a change of it needs a new one, while position and
    // rotation only move the object. The comparison is exact, so even a tiny change of scale
    // rebuilds.
    bool rescale = pose.scale != rec->pose.scale;
    rec->pose = pose;
    rec->pose.rotation = physics_world::SafeRotation(pose.rotation);
    if (rescale && !SetShape(rec->id, rec->desc))
        return PoseTaken::Refused;
    if (rec->body != nullptr)
        return PoseTaken::CarriedByBody;
    // After a rescale SetShape has already made the object anew at this pose.
    if (!rescale)
        _impl->PlaceObject(*rec);
    return PoseTaken::Placed;
}

// For an attached collider position and rotation come from its body, as the stored pose is not
// updated while the body moves. The scale is the last one given.
Pose PhysicsWorld::GetPose(ColliderId id) const
{
    PhysicsColliderRec* rec = _impl->Find(id);
    if (rec == nullptr)
        return Pose{};
    if (rec->body == nullptr)
        return rec->pose;
    Pose pose = rec->pose;
    Impl::TakeBodyPose(pose, *rec);
    return pose;
}

void* PhysicsWorld::User(ColliderId id) const
{
    PhysicsColliderRec* rec = _impl->Find(id);
    return rec != nullptr ? rec->user : nullptr;
}

// The body starts empty and out of the world; the first attached collider brings it in through
// RebuildBody, which also sets the mass and flags that are left at zero here.
BodyId PhysicsWorld::CreateBody(const BodySettings& settings)
{
    if (!physics_world::AcceptPose(settings.pose, "CreateBody") ||
        !Detail::AcceptFinite(settings.mass, "mass", "CreateBody"))
        return 0;
    auto body = std::make_unique<PhysicsBodyRec>();
    body->id = _impl->nextBody++;
    body->settings = settings;
    body->compound = std::make_unique<PhysicsCompound>();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body->compound.get());
    body->body = std::make_unique<btRigidBody>(info);
    body->body->setUserPointer(body.get());
    // The negative sign is what marks a body wherever a Bullet object is told apart from a
    // collider's.
    body->body->setUserIndex(-static_cast<int>(body->id));
    body->body->setWorldTransform(
        btTransform(ToBt(physics_world::SafeRotation(settings.pose.rotation)), ToBt(settings.pose.position)));
    body->body->setInterpolationWorldTransform(body->body->getWorldTransform());
    BodyId id = body->id;
    // Counts dynamic bodies whether or not they are in the world. SetKinematic and DestroyBody
    // keep the number in step.
    if (!settings.kinematic)
        ++_dynamicBodies;
    _impl->bodies.emplace(id, std::move(body));
    return id;
}

// The colliders outlive the body: each stays where the body had brought it and gets an object of
// its own.
void PhysicsWorld::DestroyBody(BodyId id)
{
    ++_impl->colliderSetSerial;
    PhysicsBodyRec* body = _impl->FindBody(id);
    if (body == nullptr)
        return;
    if (body->inWorld)
        _impl->world.removeRigidBody(body->body.get());
    body->inWorld = false;
    _impl->ListBody(*body);
    std::vector<PhysicsColliderRec*> children = body->children;
    body->children.clear();
    body->byChild.clear();
    for (PhysicsColliderRec* child : children) {
        // Needs the link to the body, so it comes before that is cut. The body's record is erased
        // only at the end for the same reason.
        Impl::TakeBodyPose(child->pose, *child);
        child->body = nullptr;
        child->child = -1;
        _impl->RemoveObject(*child);
        _impl->AddObject(*child);
    }
    std::erase(_movedBodies, id);
    if (!body->settings.kinematic)
        --_dynamicBodies;
    _impl->bodies.erase(id);
}

// The local pose is relative to the body. Attaching again to the same body only changes that pose,
// without a second entry among the children; a collider of another body leaves that one first.
void PhysicsWorld::AttachCollider(BodyId bodyId, ColliderId colliderId, Vec3 localPosition, Quat localRotation)
{
    ++_impl->colliderSetSerial;
    PhysicsBodyRec* body = _impl->FindBody(bodyId);
    PhysicsColliderRec* rec = _impl->Find(colliderId);
    if (body == nullptr || rec == nullptr || !Detail::AcceptFinite(localPosition, "position", "AttachCollider") ||
        !Detail::AcceptFinite(localRotation, "rotation", "AttachCollider"))
        return;
    if (rec->body != nullptr && rec->body != body)
        DetachCollider(colliderId);
    rec->local = btTransform(ToBt(physics_world::SafeRotation(localRotation)), ToBt(localPosition));
    if (rec->body == nullptr) {
        rec->body = body;
        body->children.push_back(rec);
    }
    // The collider's own object goes, so that RebuildBody decides afresh whether it joins the
    // compound or follows with a new one.
    _impl->RemoveObject(*rec);
    _impl->RebuildBody(*body);
}

void PhysicsWorld::DetachCollider(ColliderId colliderId)
{
    ++_impl->colliderSetSerial;
    PhysicsColliderRec* rec = _impl->Find(colliderId);
    if (rec == nullptr || rec->body == nullptr)
        return;
    PhysicsBodyRec* body = rec->body;
    Impl::TakeBodyPose(rec->pose, *rec);
    std::erase(body->children, rec);
    rec->body = nullptr;
    rec->child = -1;
    _impl->RemoveObject(*rec);
    // The old body is rebuilt while the collider has no object, and only then does the collider
    // join alone, at the pose taken from the body above.
    _impl->RebuildBody(*body);
    _impl->AddObject(*rec);
}

bool PhysicsWorld::SetBodyPose(BodyId id, Vec3 position, Quat rotation)
{
    return SetBodyPose(BodyHandle{_impl->FindBody(id)}, position, rotation);
}

bool PhysicsWorld::SetBodyPose(BodyHandle handle, Vec3 position, Quat rotation)
{
    PhysicsBodyRec* body = handle.rec;
    if (body == nullptr || !Detail::AcceptFinite(position, "position", "Rigidbody pose") ||
        !Detail::AcceptFinite(rotation, "rotation", "Rigidbody pose"))
        return false;
    btTransform pose(ToBt(physics_world::SafeRotation(rotation)), ToBt(position));
    body->body->setWorldTransform(pose);
    // A dynamic body is set down at the new place, so its interpolation pose jumps too. A
    // kinematic one keeps the earlier pose, as Bullet derives its speed from the difference: 0.1
    // metres in a step of 0.02 seconds are 5 metres per second.
    if (!body->settings.kinematic)
        body->body->setInterpolationWorldTransform(pose);
    else
        _impl->world.OweSpeeds(*body);
    if (body->inWorld) {
        // A dynamic body's bounds also cover its motion, which the step works out.
        if (body->settings.kinematic)
            _impl->world.PlaceBodyBounds(*body);
        else
            _impl->world.UpdateBounds(*body->body);
        body->body->activate(true);
    }
    _impl->PlaceFollowers(*body);
    return true;
}

Vec3 PhysicsWorld::BodyPosition(BodyId id) const
{
    PhysicsBodyRec* body = _impl->FindBody(id);
    return body != nullptr ? FromBt(body->body->getWorldTransform().getOrigin()) : Vec3(0.0f);
}

Quat PhysicsWorld::BodyRotation(BodyId id) const
{
    PhysicsBodyRec* body = _impl->FindBody(id);
    return body != nullptr ? FromBt(body->body->getWorldTransform().getRotation()) : Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic)
{
    if (PhysicsBodyRec* body = _impl->FindBody(id); body != nullptr && body->settings.kinematic != kinematic) {
        // Speeds are settled while the body still is what it was, before the flag changes. One
        // that turns kinematic then drops its speed, so it does not carry on what it had from
        // falling.
        _impl->world.SettleSpeeds(*body);
        body->settings.kinematic = kinematic;
        _dynamicBodies = kinematic ? _dynamicBodies - 1 : _dynamicBodies + 1;
        if (kinematic) {
            body->body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            body->body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        }
        _impl->RebuildBody(*body);
    }
}

// The setting is stored even while the body is out of the world or kinematic, and RebuildBody
// applies it later. Waking is needed because a sleeping body would hang where it is when gravity
// returns.
void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity)
{
    if (PhysicsBodyRec* body = _impl->FindBody(id); body != nullptr) {
        body->settings.useGravity = useGravity;
        body->body->setGravity(useGravity && !body->settings.kinematic ? _impl->world.getGravity()
                                                                       : btVector3(0.0f, 0.0f, 0.0f));
        body->body->activate(true);
    }
}

void PhysicsWorld::SetMass(BodyId id, float mass)
{
    PhysicsBodyRec* body = _impl->FindBody(id);
    if (body == nullptr || !Detail::AcceptFinite(mass, "mass", "Rigidbody.mass"))
        return;
    if (mass <= 0.0f) {
        Log::Error("physics", "Rigidbody.mass: {} is not a positive mass", mass);
        return;
    }
    body->settings.mass = mass;
    // Inertia depends on mass and shapes together, so it is worked out again by the rebuild.
    _impl->RebuildBody(*body);
}

float PhysicsWorld::Mass(BodyId id) const
{
    PhysicsBodyRec* body = _impl->FindBody(id);
    return body != nullptr ? body->settings.mass : 0.0f;
}

void PhysicsWorld::SetBounciness(BodyId id, float bounciness)
{
    if (PhysicsBodyRec* body = _impl->FindBody(id);
        body != nullptr && Detail::AcceptFinite(bounciness, "bounciness", "Rigidbody")) {
        // Bounce is multiplied with the other side's. A body of 0.5 keeps 0.5 on a plain collider,
        // which has 1, and two such bodies give 0.25. No rebuild is needed.
        body->settings.bounciness = std::clamp(bounciness, 0.0f, 1.0f);
        body->body->setRestitution(body->settings.bounciness);
    }
}

void PhysicsWorld::SetConstraints(BodyId id, std::uint32_t constraints)
{
    if (PhysicsBodyRec* body = _impl->FindBody(id); body != nullptr) {
        body->constraints = constraints;
        _impl->RebuildBody(*body);
    }
}

Vec3 PhysicsWorld::Velocity(BodyId id) const
{
    PhysicsBodyRec* body = _impl->FindBody(id);
    if (body == nullptr)
        return Vec3(0.0f);
    // Settling comes before reading, here and in AngularVelocity, so that the speed returned is up
    // to date. A const query may therefore still write to the body.
    _impl->world.SettleSpeeds(*body);
    return FromBt(body->body->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(BodyId id, Vec3 velocity)
{
    if (PhysicsBodyRec* body = _impl->FindBody(id);
        body != nullptr && Detail::AcceptFinite(velocity, "velocity", "Rigidbody.velocity")) {
        _impl->world.SettleSpeeds(*body);
        // Bullet applies the factor to forces but not to a speed set directly. With Y frozen, (3,
        // 2, 1) becomes (3, 0, 1).
        body->body->setLinearVelocity(ToBt(velocity) * body->body->getLinearFactor());
        _impl->world.ForgetKinematicState(*body);
        body->body->activate(true);
    }
}

Vec3 PhysicsWorld::AngularVelocity(BodyId id) const
{
    PhysicsBodyRec* body = _impl->FindBody(id);
    if (body == nullptr)
        return Vec3(0.0f);
    _impl->world.SettleSpeeds(*body);
    return FromBt(body->body->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 velocity)
{
    if (PhysicsBodyRec* body = _impl->FindBody(id);
        body != nullptr && Detail::AcceptFinite(velocity, "angular velocity", "Rigidbody.angularVelocity")) {
        _impl->world.SettleSpeeds(*body);
        body->body->setAngularVelocity(ToBt(velocity) * body->body->getAngularFactor());
        _impl->world.ForgetKinematicState(*body);
        body->body->activate(true);
    }
}

// Force and Acceleration act over the coming step, Impulse and VelocityChange at once. On a body
// of 2 kg, a force of 10 over a step of 0.02 seconds adds 0.1 metres per second, and an impulse of
// 10 adds 5. Kinematic bodies take none of them.
void PhysicsWorld::AddForce(BodyId id, Vec3 force, ForceMode mode)
{
    PhysicsBodyRec* body = _impl->FindBody(id);
    if (body == nullptr || body->settings.kinematic || !Detail::AcceptFinite(force, "force", "Rigidbody.AddForce"))
        return;
    btRigidBody& rigid = *body->body;
    switch (mode) {
        case ForceMode::Force:
            rigid.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels the division Bullet makes later: an inverse mass of
            // 0.5 doubles the force. The lower bound avoids dividing by 0 for a body that has had
            // no collider yet and so no mass in Bullet.
            rigid.applyCentralForce(ToBt(force) * (1.0f / std::max(rigid.getInvMass(), 1e-6f)));
            break;
        case ForceMode::Impulse:
            rigid.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            rigid.setLinearVelocity(rigid.getLinearVelocity() + ToBt(force) * rigid.getLinearFactor());
            break;
    }
    rigid.activate(true);
}

}  // namespace Engine
