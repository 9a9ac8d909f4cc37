#pragma once

// Inside the physics module only: the Box2D side of PhysicsWorld2D.

#include "engine/physics/contact_ledger.h"
#include "engine/physics/physics_world_2d.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {

struct Physics2DBodyRec;

struct Physics2DColliderRec {
    ColliderId id = 0;
    void* user = nullptr;
    ShapeDesc2D desc;
    Pose2D pose;
    int layer = 0;
    bool trigger = false;
    bool listens = false;
    bool moving = false;
    b2Body* body = nullptr;             ///< Its own still body, or the rigid body's.
    Physics2DBodyRec* rigid = nullptr;  ///< Set when on a rigid body.
    std::vector<b2Fixture*> fixtures;   ///< Several for a capsule or a tile map.
};

struct Physics2DBodyRec {
    BodyId id = 0;
    BodySettings2D settings;
    std::uint32_t constraints = 0;
    b2Body* body = nullptr;
    std::vector<Physics2DColliderRec*> colliders;
    Vec2 held{0.0f};  ///< Position at the start of a step, for frozen axes.
};

struct PhysicsWorld2D::Impl {
    struct Filter final : b2ContactFilter {
        Impl* impl = nullptr;
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    } filter;
    struct Impulses final : b2ContactListener {
        Impl* impl = nullptr;
        void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    } impulses;

    b2World world{b2Vec2(0.0f, -9.81f)};
    std::uint32_t layerIgnore[LayerMask::layerCount] = {};
    std::unordered_set<std::uint64_t> ignoredPairs;
    std::unordered_map<ColliderId, std::unique_ptr<Physics2DColliderRec>> colliders;
    std::unordered_map<BodyId, std::unique_ptr<Physics2DBodyRec>> bodies;
    ColliderId nextCollider = 1;
    BodyId nextBody = 1;

    ContactLedger<2> contacts;
    std::unordered_map<std::uint64_t, Vec2> stepImpulses;
    mutable std::vector<b2Fixture*> found;  ///< Reused by queries.
    std::vector<Physics2DColliderRec*> triggerScratch;
    std::vector<b2Fixture*> candidateScratch;

    Impl();

    Physics2DColliderRec* Find(ColliderId id) const;
    Physics2DBodyRec* FindBody(BodyId id) const;
    static Physics2DColliderRec* RecOf(const b2Fixture* fixture);
    static std::uint64_t PairKey(ColliderId a, ColliderId b) { return ContactLedger<2>::Key(a, b); }
    bool Accepts(const Physics2DColliderRec& rec, std::uint32_t mask, bool hitTriggers, ColliderId ignore) const;
    bool PairAllowed(const Physics2DColliderRec& a, const Physics2DColliderRec& b) const;
    /// Builds the collider's fixtures on its body from its shape and pose.
    bool BuildFixtures(Physics2DColliderRec& rec);
    void DropFixtures(Physics2DColliderRec& rec);
    void ApplyMass(Physics2DBodyRec& body);
    void FindTriggerPairs();
    void FindSolidPairs();
    /// Fills `found` with the fixtures whose boxes touch `box`.
    void Query(const b2AABB& box) const;
};

inline b2Vec2 ToB2(Vec2 v)
{
    return {v.x, v.y};
}

inline Vec2 FromB2(const b2Vec2& v)
{
    return {v.x, v.y};
}

}  // namespace Engine
