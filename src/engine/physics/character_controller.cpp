/*
 * Drives an upright capsule through the physics world on request and reports what it touched. The
 * setters keep cleaned values in one CapsuleBody in object units; WorldBody scales it for a move,
 * while Describe hands the same capsule to the collider base. Move runs the mover, writes the
 * transform, synchronises the collider, stores the results and only then raises the hit events.
 * SimpleMove builds on Move and relies on the ground state that the previous move left.
 */
#include "engine/physics/character_controller.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/physics/finite_input.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <utility>

DESCRIBE(Engine::CharacterController, Engine::Collider,
         PROPERTIES((center, Center, SetCenter), (radius, Radius, SetRadius), (height, Height, SetHeight),
                    (stepOffset, StepOffset, SetStepOffset), (slopeLimit, SlopeLimit, SetSlopeLimit),
                    (skinWidth, SkinWidth, SetSkinWidth)));

namespace Engine {

namespace character_controller {

// Stores hits while the mover runs and calls nobody, since a sink must not change the world but
// event handlers may. The vector must outlive it.
class Hits final : public CapsuleHitSink {
public:
    explicit Hits(std::vector<ControllerColliderHit>& hits) : _hits(hits) {}
    void OnCapsuleHit(const CapsuleHit& hit) override
    {
        ControllerColliderHit& out = _hits.emplace_back();
        // Join passes the Collider as the user pointer, so this cast gets it back. With a null
        // pointer both references stay empty, but the contact is still recorded.
        if (auto* collider = static_cast<Collider*>(hit.user)) {
            out.collider = Ref<Collider>(*collider);
            out.transform = Ref<Transform>(collider->GetTransform());
        }
        out.point = hit.point;
        out.normal = hit.normal;
        out.moveDirection = hit.moveDirection;
        out.moveLength = hit.moveLength;
    }

private:
    std::vector<ControllerColliderHit>& _hits;
};

}  // namespace character_controller

void CharacterController::SetCenter(Vec3 center)
{
    if (Detail::AcceptFinite(center, "centre", "CharacterController")) {
        _body.center = center;
        ShapeChanged();
    }
}

void CharacterController::SetRadius(float radius)
{
    if (Detail::AcceptFinite(radius, "radius", "CharacterController")) {
        _body.radius = std::max(radius, 1e-3f);
        ShapeChanged();
    }
}

void CharacterController::SetHeight(float height)
{
    if (Detail::AcceptFinite(height, "height", "CharacterController")) {
        // Zero is allowed because Describe and WorldBody raise the height to twice the radius:
        // radius 0.5 with height 0.4 gives 1.0, a sphere.
        _body.height = std::max(height, 0.0f);
        ShapeChanged();
    }
}

void CharacterController::SetStepOffset(float offset)
{
    // No ShapeChanged here: Describe does not read the step offset, and the next Move takes it
    // from the body.
    if (Detail::AcceptFinite(offset, "step offset", "CharacterController"))
        _body.stepOffset = std::max(offset, 0.0f);
}

void CharacterController::SetSlopeLimit(float degrees)
{
    if (Detail::AcceptFinite(degrees, "slope limit", "CharacterController"))
        _body.slopeLimit = std::clamp(degrees, 0.0f, 180.0f);
}

void CharacterController::SetSkinWidth(float width)
{
    if (Detail::AcceptFinite(width, "skin width", "CharacterController"))
        _body.skinWidth = std::max(width, 1e-4f);
}

ShapeDesc CharacterController::Describe() const
{
    ShapeDesc shape;
    shape.type = ShapeType::Capsule;
    shape.center = _body.center;
    shape.radius = _body.radius;
    shape.height = std::max(_body.height, 2.0f * _body.radius);
    shape.direction = 1;
    return shape;
}

CapsuleBody CharacterController::WorldBody() const
{
    // Absolute scale keeps a mirrored object from giving a negative radius. With scale (2, 1, 3),
    // radius 0.5 becomes 1.5, and height 2 is raised to 3.
    Vec3 scale = glm::abs(GetTransform().LossyScale());
    CapsuleBody body = _body;
    body.radius = _body.radius * std::max(scale.x, scale.z);
    body.height = std::max(_body.height * scale.y, 2.0f * body.radius);
    body.center = _body.center * scale;
    return body;
}

void CharacterController::PrefetchMove() noexcept
{
    PhysicsWorld::PrefetchTrail(_trail);
    _trailFetched = true;
}

std::uint32_t CharacterController::Move(Vec3 displacement)
{
    // Cleared before the early returns, so one prefetch counts for one call, even a refused one.
    const bool fetched = std::exchange(_trailFetched, false);
    if (!IsActiveAndEnabled() || Id() == 0)
        return 0;
    if (!fetched)
        PhysicsWorld::PrefetchTrail(_trail);
    if (!Detail::AcceptFinite(displacement, "displacement", "CharacterController.Move"))
        return 0;
    PhysicsScene* world = PhysicsScene::Find(&Owner().GetScene());
    if (world == nullptr)
        return 0;
    // The skeleton that the new position marks is fetched while the capsule moves.
    _moveTrail.Prefetch();
    Transform& transform = GetTransform();
    Vec3 start = transform.Position();
    CapsuleBody body = WorldBody();
    // Layers the project's table keeps apart from the controller's own layer do not block it.
    body.mask = world->World().LayerCollisionMask(Owner().Layer());
    // Taken out while in use: a handler below may move this controller again.
    std::vector<ControllerColliderHit> hits = std::move(_hitScratch);
    hits.clear();
    character_controller::Hits sink(hits);
    CapsuleMoveResult result = MoveCapsule(world->World(), body, start, displacement, Id(), &sink, &_trail);
    {
        const MoveTrail::Scope noting(_moveTrail);
        transform.SetPosition(result.position);
    }
    // Done before the handlers run, so their queries find the collider at its new place.
    SyncPose();
    float dt = Time::DeltaTime();
    // Measured from the distance covered, not the one asked for: stopped after 0.25 units in 0.05
    // s, it is 5 units a second.
    _velocity = dt > 0.0f ? (result.position - start) / dt : Vec3(0.0f);
    _grounded = result.grounded;
    _flags = result.flags;
    for (const ControllerColliderHit& hit : hits)
        onColliderHit.Invoke(hit);
    hits.clear();  // the hits hold references to the touched objects
    // A nested Move may have left a larger buffer here; the larger one is kept.
    if (hits.capacity() > _hitScratch.capacity())
        _hitScratch = std::move(hits);
    return _flags;
}

bool CharacterController::SimpleMove(Vec3 speed)
{
    if (!IsActiveAndEnabled() || Id() == 0)
        return false;
    if (!Detail::AcceptFinite(speed, "speed", "CharacterController.SimpleMove"))
        return false;
    PhysicsScene* world = PhysicsScene::Find(&Owner().GetScene());
    if (world == nullptr)
        return false;
    float dt = Time::DeltaTime();
    // Gravity is added even after this reset, so a grounded capsule is still pressed down and
    // finds its ground again. With gravity -10 and dt 0.1 it moves by -0.1; in the air the next
    // steps are -0.2, -0.3.
    if (_grounded)
        _fallVelocity = Vec3(0.0f);
    _fallVelocity += world->World().Gravity() * dt;
    Move((Vec3(speed.x, 0.0f, speed.z) + _fallVelocity) * dt);
    return _grounded;
}

}  // namespace Engine
