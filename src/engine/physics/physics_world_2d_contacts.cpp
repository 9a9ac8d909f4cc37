/*
 * Finds which 2D colliders touch after a step and records each pair as an Enter or Stay event.
 * Trigger pairs come from a box query around each trigger followed by an exact shape test, while
 * solid pairs are read from the contact list Box2D already keeps. Both paths go through the same
 * contact ledger under a key made from the two collider ids, and that key limits a pair to one
 * event per step. Query leaves its result in the shared `found` buffer, which the next call
 * overwrites.
 */
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/physics_world_2d_impl.h"

#include <algorithm>

namespace Engine {

namespace physics_world_2d_contacts {

// A kinematic body counts as moving because only its type is looked at, not its speed; a collider
// on no rigid body moves only when flagged so.
bool Moves(const Physics2DColliderRec& rec)
{
    return rec.moving || (rec.rigid != nullptr && rec.body->GetType() != b2_staticBody);
}

// Tests every child of every fixture pair at the bodies' current transforms and stops at the first
// overlap. A collider without fixtures overlaps nothing.
bool Overlapping(const Physics2DColliderRec& a, const Physics2DColliderRec& b)
{
    for (const b2Fixture* fa : a.fixtures)
        for (const b2Fixture* fb : b.fixtures) {
            const b2Shape& sa = *fa->GetShape();
            const b2Shape& sb = *fb->GetShape();
            for (int ca = 0; ca < sa.GetChildCount(); ++ca)
                for (int cb = 0; cb < sb.GetChildCount(); ++cb)
                    if (b2TestOverlap(&sa, ca, &sb, cb, a.body->GetTransform(), b.body->GetTransform()))
                        return true;
        }
    return false;
}

}  // namespace physics_world_2d_contacts

void PhysicsWorld2D::Impl::Query(const b2AABB& box) const
{
    struct Collect final : b2QueryCallback {
        std::vector<b2Fixture*>* found = nullptr;
        bool ReportFixture(b2Fixture* fixture) override
        {
            found->push_back(fixture);
            return true;
        }
    } collect;
    // Clearing keeps the capacity, so repeated queries settle into not allocating. The result
    // holds candidates only, as the boxes Box2D compares are larger than the shapes.
    found.clear();
    collect.found = &found;
    world.QueryAABB(&collect, box);
}

void PhysicsWorld2D::Impl::FindTriggerPairs()
{
    std::vector<Physics2DColliderRec*>& triggers = triggerScratch;
    triggers.clear();
    for (auto& [id, rec] : colliders)
        if (rec->trigger && !rec->fixtures.empty())
            triggers.push_back(rec.get());
    // The map has no fixed iteration order; sorting by id keeps the order of events repeatable.
    std::sort(triggers.begin(), triggers.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (Physics2DColliderRec* trigger : triggers) {
        b2AABB box;
        // b2AABB starts uninitialised, so the first piece must be assigned before others can be
        // combined with it.
        bool first = true;
        for (b2Fixture* fixture : trigger->fixtures)
            for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
                b2AABB piece;
                fixture->GetShape()->ComputeAABB(&piece, trigger->body->GetTransform(), child);
                if (first)
                    box = piece;
                else
                    box.Combine(piece);
                first = false;
            }
        Query(box);
        std::vector<b2Fixture*>& candidates = candidateScratch;
        // Copied out so that this loop does not depend on `found`, which any further Query would
        // clear.
        candidates.assign(found.begin(), found.end());
        for (b2Fixture* fixture : candidates) {
            Physics2DColliderRec* other = RecOf(fixture);
            if (other == nullptr || other == trigger || !PairAllowed(*trigger, *other))
                continue;
            if (!physics_world_2d_contacts::Moves(*trigger) && !physics_world_2d_contacts::Moves(*other))
                continue;
            if (!trigger->listens && !other->listens)
                continue;
            std::uint64_t key = PairKey(trigger->id, other->id);
            if (contacts.SeenThisStep(key))
                continue;  // found from the other side, or through another of its pieces
            // The exact test comes last, after the cheap rejections.
            if (!physics_world_2d_contacts::Overlapping(*trigger, *other))
                continue;
            auto [pair, begins] = contacts.Touch(key, trigger->id, other->id, true);
            auto& event = contacts.events.emplace_back();
            event.a = pair.a;
            event.b = pair.b;
            event.trigger = true;
            event.phase = begins ? ContactPhase::Enter : ContactPhase::Stay;
        }
    }
}

void PhysicsWorld2D::Impl::FindSolidPairs()
{
    for (b2Contact* contact = world.GetContactList(); contact != nullptr; contact = contact->GetNext()) {
        // A contact exists as soon as two boxes overlap, so it may not be touching yet.
        if (!contact->IsTouching() || !contact->IsEnabled())
            continue;
        Physics2DColliderRec* a = RecOf(contact->GetFixtureA());
        Physics2DColliderRec* b = RecOf(contact->GetFixtureB());
        if (a == nullptr || b == nullptr || (!a->listens && !b->listens))
            continue;
        std::uint64_t key = PairKey(a->id, b->id);
        // A capsule or tile map can have several contacts with the same collider; the first
        // touching one supplies the event.
        if (contacts.SeenThisStep(key))
            continue;
        ContactLedger<2>::Event event;
        event.a = a->id;
        event.b = b->id;
        // If the pair began as (5, 9) and Box2D now gives A = 9 and B = 5, `flipped` is true: the
        // ids are swapped back, and the normal from 9 to 5 already points toward the first
        // collider, so it keeps its sign.
        auto [pair, begins] = contacts.Touch(key, a->id, b->id, false);
        // Reported in the order the pair began with.
        const bool flipped = pair.a != a->id;
        event.phase = begins ? ContactPhase::Enter : ContactPhase::Stay;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        int count = std::min(contact->GetManifold()->pointCount, 2);
        // The manifold's normal points from A to B; as seen from the first collider it points toward it.
        Vec2 normal = FromB2(manifold.normal) * (flipped ? 1.0f : -1.0f);
        for (int i = 0; i < count; ++i)
            event.points[static_cast<std::size_t>(i)] = {Vec3(FromB2(manifold.points[i]), 0.0f), Vec3(normal, 0.0f),
                                                         manifold.separations[i]};
        event.pointCount = count;
        if (flipped)
            std::swap(event.a, event.b);
        auto impulse = stepImpulses.find(key);
        if (impulse != stepImpulses.end())
            event.impulse = Vec3(impulse->second, 0.0f);
        // Velocity is taken at the contact point so that spin counts. The difference is the second
        // collider's velocity minus the first's, in reported order.
        b2Vec2 at = count > 0 ? manifold.points[0] : a->body->GetPosition();
        Vec2 velocityA = FromB2(a->body->GetLinearVelocityFromWorldPoint(at));
        Vec2 velocityB = FromB2(b->body->GetLinearVelocityFromWorldPoint(at));
        event.relativeVelocity = Vec3(flipped ? velocityA - velocityB : velocityB - velocityA, 0.0f);
        contacts.events.push_back(event);
    }
}

}  // namespace Engine
