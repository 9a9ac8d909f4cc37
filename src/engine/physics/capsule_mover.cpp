#include "engine/physics/capsule_mover.h"

#include "engine/physics/finite_input.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace capsule_mover {

constexpr Vec3 up{0.0f, 1.0f, 0.0f};
constexpr int maxSlides = 5;

struct Mover {
    const PhysicsWorld& world;
    const CapsuleBody& body;
    ColliderId self;
    CapsuleHitSink* sink;
    float walkable;  ///< Cosine of the slope limit.
    CapsuleMoveResult result;
    const PhysicsWorld::Nearby* nearby = nullptr;  ///< What the whole move can reach.

    bool Sweep(Vec3 from, Vec3 direction, float length, WorldHit& hit) const
    {
        return world.Cast(CapsuleShapeAt(body, from), direction, length + body.skinWidth, hit, body.mask,
                          QueryTriggerInteraction::Ignore, self, nearby);
    }

    void Tell(const WorldHit& hit, Vec3 direction, float length)
    {
        if (sink != nullptr)
            sink->OnCapsuleHit({hit.collider, hit.user, hit.point, hit.normal, direction, length});
    }

    void Depenetrate(Vec3& position) const
    {
        // With the skin added, so that a capsule started touching a surface is moved to the gap the sweeps keep.
        CapsuleBody inflated = body;
        inflated.radius += body.skinWidth * 0.5f;
        inflated.height += body.skinWidth;
        for (int i = 0; i < 4; ++i) {
            Vec3 push = world.CapsulePenetration(CapsuleShapeAt(inflated, position), body.mask, self, nearby);
            if (glm::dot(push, push) < 1e-10f)
                return;
            position += push * 1.01f;
        }
    }

    /// Slides `delta` along what it meets. When `walls` is set, steep surfaces are treated as upright walls so that
    /// the capsule cannot climb them.
    Vec3 Slide(Vec3 position, Vec3 delta, bool walls)
    {
        Vec3 remaining = delta;
        Vec3 previousNormal{0.0f};
        bool hasPrevious = false;
        for (int i = 0; i < maxSlides; ++i) {
            float length = glm::length(remaining);
            if (length < 1e-5f)
                break;
            Vec3 direction = remaining / length;
            WorldHit hit;
            if (!Sweep(position, direction, length, hit)) {
                position += remaining;
                break;
            }
            float travel = std::max(hit.distance - body.skinWidth, 0.0f);
            position += direction * travel;
            Tell(hit, direction, length);
            Vec3 normal = hit.normal;
            if (normal.y > 0.0f && hit.point.y < position.y + body.center.y - body.height * 0.5f + body.radius)
                result.flags |= CollidedBelow;
            else if (normal.y < -0.3f)
                result.flags |= CollidedAbove;
            else
                result.flags |= CollidedSides;
            if (walls && normal.y < walkable && normal.y > -0.3f) {
                normal.y = 0.0f;
                float flat = glm::length(normal);
                normal = flat > 1e-4f ? normal / flat : hit.normal;
            }
            remaining = direction * (length - travel);
            remaining -= normal * glm::dot(remaining, normal);
            if (hasPrevious && glm::dot(remaining, previousNormal) < 0.0f) {
                // In a crease between two surfaces: go along it, or stop.
                Vec3 crease = glm::cross(previousNormal, normal);
                float creaseLength = glm::length(crease);
                if (creaseLength < 1e-4f)
                    break;
                crease /= creaseLength;
                remaining = crease * glm::dot(remaining, crease);
            }
            if (glm::dot(remaining, delta) <= 0.0f)
                break;
            previousNormal = normal;
            hasPrevious = true;
        }
        return position;
    }

    /// A rounded capsule resting on the edge of a step touches it at a slant; the face just inside the edge tells
    /// whether it is ground to stand on or a steep slope.
    bool OnWalkableEdge(Vec3 position, const WorldHit& hit) const
    {
        Vec3 axis = position + body.center;
        Vec3 inward{axis.x - hit.point.x, 0.0f, axis.z - hit.point.z};
        float length = glm::length(inward);
        if (length < 1e-4f)
            return false;
        Vec3 probe = hit.point - inward / length * 0.05f + up * 0.05f;
        WorldHit face;
        return world.Raycast(probe, -up, 0.1f, face, body.mask, QueryTriggerInteraction::Ignore) &&
               face.normal.y >= walkable && face.collider != self;
    }

    /// Moves straight down by `length`; lands on walkable ground and slides off steep ground.
    Vec3 Fall(Vec3 position, float length, bool& landed)
    {
        landed = false;
        Vec3 remaining = -up * length;
        for (int i = 0; i < maxSlides; ++i) {
            float distance = glm::length(remaining);
            if (distance < 1e-5f)
                break;
            Vec3 direction = remaining / distance;
            WorldHit hit;
            if (!Sweep(position, direction, distance, hit)) {
                position += remaining;
                break;
            }
            float travel = std::max(hit.distance - body.skinWidth, 0.0f);
            position += direction * travel;
            Tell(hit, direction, distance);
            if (hit.normal.y > 1e-3f) {
                result.flags |= CollidedBelow;
                result.grounded = true;
                result.groundNormal = hit.normal;
                result.ground = hit.collider;
            } else {
                result.flags |= CollidedSides;
            }
            if (hit.normal.y >= walkable || OnWalkableEdge(position, hit)) {
                landed = true;
                if (hit.normal.y < walkable)
                    result.groundNormal = up;
                break;  // walkable: stand, never creep down it
            }
            remaining = direction * (distance - travel);
            remaining -= hit.normal * glm::dot(remaining, hit.normal);
            if (remaining.y >= 0.0f)
                break;
        }
        return position;
    }

    Vec3 Rise(Vec3 position, float length)
    {
        WorldHit hit;
        if (!Sweep(position, up, length, hit))
            return position + up * length;
        Tell(hit, up, length);
        result.flags |= CollidedAbove;
        return position + up * std::max(hit.distance - body.skinWidth, 0.0f);
    }

    Vec3 Move(Vec3 start, Vec3 displacement, float stepUp)
    {
        result = {};
        float vertical = displacement.y;
        Vec3 horizontal{displacement.x, 0.0f, displacement.z};
        Vec3 position = start;
        float lifted = 0.0f;
        if (stepUp > 0.0f) {
            Vec3 raised = Rise(position, stepUp);
            lifted = raised.y - position.y;
            position = raised;
            result.flags &= ~CollidedAbove;
        }
        position = Slide(position, horizontal, true);
        if (vertical > 0.0f)
            position = Rise(position, vertical);
        float down = lifted + std::max(-vertical, 0.0f);
        bool landed = false;
        if (down > 0.0f)
            position = Fall(position, down, landed);
        return position;
    }
};

}  // namespace capsule_mover

PhysicsWorld::CastShape CapsuleShapeAt(const CapsuleBody& body, Vec3 position)
{
    PhysicsWorld::CastShape shape;
    shape.type = ShapeType::Capsule;
    float half = std::max(body.height * 0.5f - body.radius, 0.0f);
    Vec3 middle = position + body.center;
    shape.pointA = middle - capsule_mover::up * half;
    shape.pointB = middle + capsule_mover::up * half;
    shape.radius = body.radius;
    return shape;
}

CapsuleMoveResult MoveCapsule(const PhysicsWorld& world, const CapsuleBody& body, Vec3 position, Vec3 displacement,
                              ColliderId self, CapsuleHitSink* sink, PhysicsWorld::GatherTrail* trail)
{
    CapsuleMoveResult result;
    result.position = position;
    if (!Detail::AcceptFinite(position, "position", "CharacterController.Move") ||
        !Detail::AcceptFinite(displacement, "displacement", "CharacterController.Move"))
        return result;
    float limit = std::clamp(body.slopeLimit, 0.0f, 90.0f);
    capsule_mover::Mover mover{world, body, self, sink, std::cos(glm::radians(limit)) - 1e-4f, {}};
    // The objects within reach of the sweeps below, gathered once. The box is the capsule's at the start widened by
    // the way a plain move goes (the step up, the displacement, a skin for each sweep); a sweep that leaves it (after
    // a push out of something, or sliding off steep ground) asks the whole world.
    thread_local PhysicsWorld::Nearby nearby;
    thread_local bool inUse = false;
    struct Hold {
        bool& held;
        const bool mine = !held;
        ~Hold()
        {
            if (mine)
                held = false;
        }
    } hold{inUse};
    if (hold.mine) {
        inUse = true;
        const PhysicsWorld::CastShape shape = CapsuleShapeAt(body, position);
        const float spare = body.radius + 3.0f * body.skinWidth + 0.02f;
        const float across = std::sqrt(displacement.x * displacement.x + displacement.z * displacement.z) + spare;
        const Vec3 low(-across, std::min(displacement.y, 0.0f) - spare, -across);
        const Vec3 high(across, std::max(body.stepOffset, 0.0f) + std::max(displacement.y, 0.0f) + spare, across);
        world.GatherNearby(glm::min(shape.pointA, shape.pointB) + low, glm::max(shape.pointA, shape.pointB) + high,
                           nearby, trail);
        mover.nearby = &nearby;
    }
    Vec3 start = position;
    mover.Depenetrate(start);
    bool horizontal = displacement.x * displacement.x + displacement.z * displacement.z > 1e-12f;
    float stepUp = horizontal ? std::max(body.stepOffset, 0.0f) : 0.0f;
    Vec3 end = mover.Move(start, displacement, stepUp);
    if (stepUp > 0.0f && end.y > start.y + 1e-4f &&
        (!mover.result.grounded || mover.result.groundNormal.y < mover.walkable)) {
        // The step landed on steep ground or in the air above it: a steep slope is not a stair.
        CapsuleMoveResult stepped = mover.result;
        Vec3 flat = mover.Move(start, displacement, 0.0f);
        if (!stepped.grounded || flat.y <= end.y) {
            end = flat;
        } else {
            mover.result = stepped;
        }
    }
    mover.result.position = end;
    return mover.result;
}

}  // namespace Engine
