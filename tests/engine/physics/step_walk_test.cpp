// A step visits only the objects whose bounds and the kinematic bodies whose speeds may need it; a world that visits
// every one of them, as the library's own step does, must come out the same to the bit.

#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Testing {
namespace {

constexpr int waterLayer = 4;
constexpr int hitBoxLayer = 5;

/// Writes down everything a step tells, with floats by their bits.
class Log final : public ContactListener {
public:
    std::vector<std::string> lines;

    void Add(std::string line) { lines.push_back(std::move(line)); }
    static std::string Bits(float value) { return std::to_string(std::bit_cast<std::uint32_t>(value)); }
    static std::string Bits(Vec3 value) { return Bits(value.x) + "," + Bits(value.y) + "," + Bits(value.z); }
    static std::string Bits(Quat value) { return Bits(value.w) + "," + Bits(Vec3(value.x, value.y, value.z)); }

    void OnTrigger(ContactPhase phase, ColliderId a, void*, ColliderId b, void*) override
    {
        Add("trigger " + std::to_string(static_cast<int>(phase)) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void OnCollision(ContactPhase phase, ColliderId a, void*, ColliderId b, void*,
                     std::span<const WorldContactPoint> points, Vec3 impulse, Vec3 relativeVelocity) override
    {
        std::string line = "collision " + std::to_string(static_cast<int>(phase)) + " " + std::to_string(a) + " " +
                           std::to_string(b) + " " + Bits(impulse) + " " + Bits(relativeVelocity);
        for (const WorldContactPoint& point : points)
            line += " " + Bits(point.point) + " " + Bits(point.normal) + " " + Bits(point.separation);
        Add(std::move(line));
    }
};

/// Objects too large for the library to set their bounds: none, some made so (a dynamic body, which it stops
/// simulating, a kinematic one and one moved by hand), or two moved by hand that a turn makes so, between two steps
/// each or both between the same two.
enum class Oversized { None, FromTheStart, ByATurn, ByOneTurn };

ColliderSettings BoxAt(Vec3 position, Vec3 size)
{
    ColliderSettings settings;
    settings.shape.type = ShapeType::Box;
    settings.shape.size = size;
    settings.pose.position = position;
    return settings;
}

/// A crowd of characters (a capsule moved by hand and two hit boxes, each a trigger on a kinematic body) that walk,
/// stop, turn and jump about over water, platforms that lift boxes with pauses, boxes that fall and come to rest,
/// and the changes a game makes now and then: speeds set by hand, bodies that change kind, colliders that change
/// layer, listening, shape or body, that come and go, or are placed where they stood, and the layers' table of
/// collisions changed; and `huge` objects. With `uneven` steps, some are of other lengths and some follow another
/// with nothing placed between them, as when a slow frame takes several. Without `loose` bodies, the world holds no
/// dynamic body but while a platform is made one for a while.
std::vector<std::string> RunCrowd(bool walkEveryObject, Oversized huge, bool uneven = false, bool loose = true)
{
    PhysicsWorld world;
    world.SetWalkEveryObject(walkEveryObject);
    Log log;
    world.SetContactListener(&log);

    ColliderSettings ground = BoxAt(Vec3(0.0f, -0.5f, 0.0f), Vec3(120.0f, 1.0f, 120.0f));
    ground.listens = true;
    world.CreateCollider(ground);
    for (int i = 0; i < 8; ++i)
        world.CreateCollider(BoxAt(Vec3(-30.0f + 8.0f * i, 0.5f, 25.0f), Vec3(2.0f, 1.0f, 2.0f)));
    ColliderSettings water = BoxAt(Vec3(10.0f, 0.5f, 0.0f), Vec3(12.0f, 1.0f, 40.0f));
    water.trigger = true;
    water.layer = waterLayer;
    world.CreateCollider(water);

    struct Character {
        ColliderId capsule = 0;
        BodyId boxes[2] = {};
        ColliderId boxColliders[2] = {};
        Vec3 at{0.0f};
        float heading = 0.0f;
    };
    const auto makeHitBox = [&](Character& character, int index) {
        BodySettings body;
        body.kinematic = true;
        body.useGravity = false;
        body.pose.position = character.at + Vec3(0.0f, 0.6f + 0.8f * index, 0.0f);
        character.boxes[index] = world.CreateBody(body);
        ColliderSettings box = BoxAt(body.pose.position, Vec3(0.5f, 0.8f, 0.4f));
        box.trigger = true;
        box.layer = hitBoxLayer;
        character.boxColliders[index] = world.CreateCollider(box);
        world.AttachCollider(character.boxes[index], character.boxColliders[index], Vec3(0.0f), Quat(1, 0, 0, 0));
    };
    std::vector<Character> characters(24);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        Character& character = characters[i];
        character.at = Vec3(-12.0f + 2.5f * static_cast<float>(i % 8), 0.0f, -6.0f + 3.0f * static_cast<float>(i / 8));
        character.heading = 0.7f * static_cast<float>(i);
        ColliderSettings capsule;
        capsule.shape.type = ShapeType::Capsule;
        capsule.shape.radius = 0.3f;
        capsule.shape.height = 1.8f;
        capsule.pose.position = character.at + Vec3(0.0f, 0.9f, 0.0f);
        capsule.moving = true;
        capsule.listensToTriggers = true;
        // Most care for water alone; every fourth for hit boxes as well.
        capsule.triggerLayers = i % 4 == 0 ? LayerMask::everything : LayerMask::Of(waterLayer);
        character.capsule = world.CreateCollider(capsule);
        makeHitBox(character, 0);
        makeHitBox(character, 1);
    }

    // Platforms that lift a box each, and boxes and balls dropped on the ground.
    std::vector<BodyId> platforms, bodies;
    for (int i = 0; i < 3; ++i) {
        BodySettings body;
        body.kinematic = true;
        body.pose.position = Vec3(20.0f + 5.0f * i, 0.25f, -15.0f);
        const BodyId platform = world.CreateBody(body);
        ColliderSettings slab = BoxAt(body.pose.position, Vec3(3.0f, 0.5f, 3.0f));
        slab.listens = true;
        world.AttachCollider(platform, world.CreateCollider(slab), Vec3(0.0f), Quat(1, 0, 0, 0));
        platforms.push_back(platform);
    }
    for (int i = 0; i < (loose ? 8 : 0); ++i) {
        BodySettings body;
        body.pose.position = i < 3 ? Vec3(20.0f + 5.0f * i, 1.2f, -15.0f) : Vec3(-20.0f + 3.0f * i, 3.0f + i, 10.0f);
        const BodyId id = world.CreateBody(body);
        ColliderSettings shape = BoxAt(body.pose.position, Vec3(0.8f));
        if (i % 2 == 1) {
            shape.shape.type = ShapeType::Sphere;
            shape.shape.radius = 0.4f;
        }
        shape.listens = true;
        world.AttachCollider(id, world.CreateCollider(shape), Vec3(0.0f), Quat(1, 0, 0, 0));
        bodies.push_back(id);
    }
    BodyId giant = 0;
    ColliderId handMoved = 0, alone = 0;
    std::vector<ColliderId> turned;

    const float dt = 1.0f / 50.0f;
    for (int step = 0; step < 240; ++step) {
        // The characters walk in spells and stand between them; hit boxes follow, some placed where they stood.
        for (std::size_t i = 0; i < characters.size(); ++i) {
            Character& character = characters[i];
            const int spell = 5 + static_cast<int>(i % 7);
            const bool walks = (step / spell) % 3 != 0;
            if (walks) {
                character.heading += 0.05f * static_cast<float>(i % 3);
                character.at += Vec3(std::cos(character.heading), 0.0f, std::sin(character.heading)) * 0.06f;
            }
            if (step % 97 == static_cast<int>(i))
                character.at += Vec3(0.0f, 0.0f, 9.0f);  // a teleport
            const Quat turn = glm::angleAxis(character.heading, Vec3(0.0f, 1.0f, 0.0f));
            if (walks || step % 11 == 0) {
                Pose pose;
                pose.position = character.at + Vec3(0.0f, 0.9f, 0.0f);
                pose.rotation = turn;
                world.SetPose(character.capsule, pose);
            }
            for (int b = 0; b < 2; ++b) {
                if (character.boxes[b] == 0)
                    continue;
                const float sway = walks ? 0.1f * std::sin(0.4f * static_cast<float>(step) + static_cast<float>(i)) : 0;
                if (walks || (step + b) % 13 == 0)
                    world.SetBodyPose(character.boxes[b], character.at + Vec3(sway, 0.6f + 0.8f * b, 0.0f), turn);
            }
        }
        // The platforms rise and sink with pauses at the top and bottom.
        for (std::size_t i = 0; i < 3; ++i) {
            const int phase = (step + 17 * static_cast<int>(i)) % 80;
            if (phase < 30 || (phase >= 40 && phase < 70)) {
                const float height = phase < 30 ? 0.04f * phase : 0.04f * (70 - phase);
                world.SetBodyPose(platforms[i], Vec3(20.0f + 5.0f * i, 0.25f + height, -15.0f), Quat(1, 0, 0, 0));
            }
        }

        switch (step) {
            case 30: {
                world.SetVelocity(platforms[0], Vec3(0.0f, 2.0f, 0.0f));
                // A kinematic body given a speed before it has a collider, and so before it is in the world.
                BodySettings body;
                body.kinematic = true;
                body.pose.position = Vec3(-25.0f, 2.0f, 5.0f);
                platforms.push_back(world.CreateBody(body));
                world.SetVelocity(platforms.back(), Vec3(1.0f, 0.0f, 0.0f));
                break;
            }
            case 31:
                world.AttachCollider(platforms.back(), world.CreateCollider(BoxAt(Vec3(0.0f), Vec3(1.0f))), Vec3(0.0f),
                                     Quat(1, 0, 0, 0));
                world.SetAngularVelocity(characters[3].boxes[0], Vec3(0.0f, 1.0f, 0.0f));
                break;
            case 45:
                world.DestroyBody(characters[5].boxes[1]);
                characters[5].boxes[1] = 0;
                world.CreateCollider(BoxAt(Vec3(-4.0f, 0.5f, -8.0f), Vec3(1.0f)));
                break;
            case 55: {
                // Made, placed and gone between two steps; and one made and placed at once.
                const ColliderId brief = world.CreateCollider(BoxAt(Vec3(0.0f, 3.0f, 0.0f), Vec3(1.0f)));
                world.DestroyCollider(brief);
                ColliderSettings moved = BoxAt(Vec3(2.0f, 0.5f, -3.0f), Vec3(1.0f));
                moved.moving = true;
                const ColliderId placed = world.CreateCollider(moved);
                Pose pose;
                pose.position = Vec3(2.5f, 0.5f, -3.0f);
                world.SetPose(placed, pose);
                makeHitBox(characters[5], 1);
                break;
            }
            case 70:
                world.SetKinematic(platforms[1], false);
                world.SetLayer(characters[2].capsule, 7);
                world.SetListens(characters[6].capsule, true, false, LayerMask::everything);
                break;
            case 80:
                // Every object joins the broadphase anew, with its shape's bounds alone.
                world.IgnoreLayerCollision(waterLayer, 7, true);
                break;
            case 90:
                world.SetColliderEnabled(characters[7].boxColliders[0], false);
                world.DetachCollider(characters[8].boxColliders[1]);
                break;
            case 100:
                world.SetKinematic(platforms[1], true);
                world.SetColliderEnabled(characters[7].boxColliders[0], true);
                world.AttachCollider(characters[8].boxes[1], characters[8].boxColliders[1], Vec3(0.0f),
                                     Quat(1, 0, 0, 0));
                break;
            case 120:
                if (loose) {
                    world.SetKinematic(bodies[4], true);
                    world.SetVelocity(bodies[5], Vec3(3.0f, 4.0f, 0.0f));
                }
                break;
            case 150:
                if (loose) {
                    world.SetKinematic(bodies[4], false);
                    world.DestroyBody(bodies[6]);
                }
                break;
            case 160:
                // One that joins alone, and leaves alone later.
                alone = world.CreateCollider(BoxAt(Vec3(6.0f, 0.5f, -8.0f), Vec3(1.0f)));
                break;
            case 175:
                world.DestroyCollider(alone);
                break;
            default:
                break;
        }
        if (huge == Oversized::FromTheStart && step == 61) {
            // A falling slab, which the library stops simulating; a kinematic one, whose bounds it keeps setting;
            // and one moved by hand, whose bounds it leaves as they were.
            BodySettings body;
            body.pose.position = Vec3(0.0f, 2.0f, 0.0f);
            const BodyId falling = world.CreateBody(body);
            ColliderSettings wide = BoxAt(body.pose.position, Vec3(3.0e6f, 1.0f, 3.0e6f));
            wide.trigger = true;
            world.AttachCollider(falling, world.CreateCollider(wide), Vec3(0.0f), Quat(1, 0, 0, 0));
            body.kinematic = true;
            giant = world.CreateBody(body);
            world.AttachCollider(giant, world.CreateCollider(wide), Vec3(0.0f), Quat(1, 0, 0, 0));
            wide.moving = true;
            wide.pose.position = Vec3(0.0f, 1.5f, 0.0f);
            handMoved = world.CreateCollider(wide);
        }
        const bool turns = huge == Oversized::ByATurn || huge == Oversized::ByOneTurn;
        if (turns && (step == 62 || step == 63)) {
            // A slab moved by hand that a quarter turn takes past that size, in one step or the next.
            ColliderSettings slab = BoxAt(Vec3(0.0f, 2.5f, 0.0f), Vec3(6.0e5f, 1.0f, 6.0e5f));
            slab.moving = true;
            turned.push_back(world.CreateCollider(slab));
        }
        if (turns && (step == 66 || step == 67)) {
            Pose pose;
            pose.position = Vec3(0.0f, 2.5f, 0.0f);
            pose.rotation = glm::angleAxis(0.785398f, Vec3(0.0f, 1.0f, 0.0f));
            // Made in two steps, the slabs were left in different stages; turned at once, neither may stay among
            // the moving objects.
            if (huge == Oversized::ByATurn)
                world.SetPose(turned[static_cast<std::size_t>(step - 66)], pose);
            else if (step == 67)
                for (ColliderId slab : turned)
                    world.SetPose(slab, pose);
        }
        if (giant != 0 && step % 20 == 0) {
            const float height = -1.0f + 0.05f * static_cast<float>(step % 60);
            world.SetBodyPose(giant, Vec3(0.0f, height, 0.0f), Quat(1, 0, 0, 0));
            Pose pose;
            pose.position = Vec3(0.0f, height + 1.0f, 0.0f);
            world.SetPose(handMoved, pose);
        }

        log.Add("step " + std::to_string(step));
        if (!uneven) {
            world.Step(dt);
        } else {
            world.Step(step % 7 == 3 ? 1.0f / 30.0f : step % 7 == 4 ? 1.0f / 45.0f : dt);
            for (int more = 0; more < (step % 10 == 5 ? 2 : step % 4 == 1 ? 1 : 0); ++more)
                world.Step(more == 1 ? 1.0f / 30.0f : dt);
        }
        log.Add("pairs " + std::to_string(world.OverlappingPairCount()));
        // Speeds are read only now and then, so that some are owed over several steps.
        if (step % 3 == 0)
            for (const Character& character : characters)
                for (BodyId box : character.boxes)
                    if (box != 0)
                        log.Add("box " + Log::Bits(world.Velocity(box)) + " " + Log::Bits(world.AngularVelocity(box)));
        for (BodyId id : platforms)
            log.Add("platform " + Log::Bits(world.BodyPosition(id)) + " " + Log::Bits(world.Velocity(id)));
        for (BodyId id : bodies)
            log.Add("loose " + Log::Bits(world.BodyPosition(id)) + " " + Log::Bits(world.BodyRotation(id)) + " " +
                    Log::Bits(world.Velocity(id)) + " " + Log::Bits(world.AngularVelocity(id)));
        // What the islands' pass leaves on every object, by the ids the world handed out.
        const auto marks = [&](const btCollisionObject& object) {
            log.Add("marks " + std::to_string(object.getIslandTag()) + " " + std::to_string(object.getCompanionId()) +
                    " " + Log::Bits(object.getHitFraction()) + " " + std::to_string(object.getActivationState()));
        };
        for (ColliderId id = 1; id < 400; ++id)
            if (const PhysicsColliderRec* rec = world.ColliderHandleOf(id).rec; rec != nullptr && rec->object)
                marks(*rec->object);
        for (BodyId id = 1; id < 400; ++id)
            if (const PhysicsBodyRec* rec = world.BodyHandleOf(id).rec)
                marks(*rec->body);
        // Queries answer in the broadphase's order.
        PhysicsWorld::CastShape area;
        area.type = ShapeType::Box;
        area.center = Vec3(0.0f, 1.0f, 0.0f);
        area.halfExtents = Vec3(40.0f, 3.0f, 40.0f);
        std::vector<ColliderId> found;
        world.Overlap(area, found, LayerMask::everything, QueryTriggerInteraction::Collide);
        std::string line = "overlap";
        for (ColliderId id : found)
            line += " " + std::to_string(id);
        log.Add(std::move(line));
        std::vector<WorldHit> hits;
        world.RaycastAll(Vec3(-40.0f, 1.2f, -4.0f + 0.05f * static_cast<float>(step % 120)), Vec3(1.0f, 0.0f, 0.0f),
                         80.0f, hits, LayerMask::everything, QueryTriggerInteraction::Collide);
        line = "ray";
        for (const WorldHit& hit : hits)
            line += " " + std::to_string(hit.collider) + ":" + Log::Bits(hit.distance);
        log.Add(std::move(line));
    }
    return log.lines;
}

class StepWalkTest : public EngineTest {};

TEST_F(StepWalkTest, AStepThatVisitsOnlyWhatMayNeedItComesOutAsOneThatVisitsEveryObject)
{
    struct Run {
        Oversized huge;
        bool uneven;
        bool loose;
    };
    const Run runs[] = {{Oversized::None, false, true},    {Oversized::FromTheStart, false, true},
                        {Oversized::ByATurn, false, true}, {Oversized::ByOneTurn, false, true},
                        {Oversized::None, true, true},     {Oversized::FromTheStart, true, true},
                        {Oversized::None, false, false},   {Oversized::None, true, false}};
    for (const auto& [huge, uneven, loose] : runs) {
        SCOPED_TRACE(std::to_string(static_cast<int>(huge)) + (uneven ? " uneven" : "") + (loose ? "" : " no loose"));
        const std::vector<std::string> every = RunCrowd(true, huge, uneven, loose);
        const std::vector<std::string> visited = RunCrowd(false, huge, uneven, loose);
        std::size_t differs = 0;
        while (differs < every.size() && differs < visited.size() && every[differs] == visited[differs])
            ++differs;
        ASSERT_EQ(differs, std::max(every.size(), visited.size()))
            << "first difference after " << (differs > 0 ? every[differs - 1].substr(0, 60) : std::string()) << ":\n  "
            << (differs < every.size() ? every[differs] : "(end)") << "\n  "
            << (differs < visited.size() ? visited[differs] : "(end)");
        // The run has the contacts it is built for.
        const auto count = [&](const std::string& start) {
            return std::count_if(every.begin(), every.end(),
                                 [&](const std::string& line) { return line.starts_with(start); });
        };
        EXPECT_GT(count("trigger 0"), 30);
        EXPECT_GT(count("trigger 2"), 20);
        if (loose) {
            EXPECT_GT(count("collision 0"), 15);
            EXPECT_GT(count("collision 2"), 10);
        }
    }
}

/// Whether the object's entry is in the broadphase's tree of resting objects.
bool Resting(const btCollisionObject& object)
{
    return static_cast<const btDbvtProxy*>(object.getBroadphaseHandle())->stage == btDbvtBroadphase::STAGECOUNT;
}

TEST_F(StepWalkTest, AColliderTooLargeForTheLibraryComesToRestInTheStepItsWalkSendsItThere)
{
    const btQuaternion quarterTurn(btVector3(0.0f, 1.0f, 0.0f), 0.785398f);
    btBoxShape slab(btVector3(3.0e5f, 0.5f, 3.0e5f));
    btBoxShape wide(btVector3(1.0e6f, 0.5f, 1.0e6f));
    for (bool walkEveryObject : {true, false}) {
        SCOPED_TRACE(walkEveryObject);
        // The library itself, with the same colliders placed the same way: one placed and then turned too large
        // between the same two steps, and one made too large.
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld library(&dispatcher, &broadphase, &solver, &configuration);
        btCollisionObject turned, made;
        for (btCollisionObject* object : {&turned, &made}) {
            object->setCollisionShape(object == &turned ? &slab : &wide);
            object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            object->forceActivationState(DISABLE_DEACTIVATION);
        }
        library.addCollisionObject(&turned);

        PhysicsWorld world;
        world.SetWalkEveryObject(walkEveryObject);
        ColliderSettings settings = BoxAt(Vec3(0.0f), Vec3(6.0e5f, 1.0f, 6.0e5f));
        settings.moving = true;
        const ColliderId slabId = world.CreateCollider(settings);
        ColliderId wideId = 0;
        for (int step = 0; step < 8; ++step) {
            if (step == 2) {
                Pose pose;
                pose.position = Vec3(0.0f, 1.0f, 0.0f);
                world.SetPose(slabId, pose);
                turned.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 1.0f, 0.0f)));
                library.updateSingleAabb(&turned);
                pose.rotation = glm::angleAxis(0.785398f, Vec3(0.0f, 1.0f, 0.0f));
                world.SetPose(slabId, pose);
                turned.setWorldTransform(btTransform(quarterTurn, btVector3(0.0f, 1.0f, 0.0f)));
                library.updateSingleAabb(&turned);
            }
            if (step == 4) {
                settings.shape.size = Vec3(2.0e6f, 1.0f, 2.0e6f);
                wideId = world.CreateCollider(settings);
                library.addCollisionObject(&made);
            }
            world.Step(1.0f / 50.0f);
            library.stepSimulation(1.0f / 50.0f, 0);
            SCOPED_TRACE(step);
            EXPECT_EQ(Resting(*world.ColliderHandleOf(slabId).rec->object), Resting(turned));
            if (wideId != 0)
                EXPECT_EQ(Resting(*world.ColliderHandleOf(wideId).rec->object), Resting(made));
        }
        EXPECT_TRUE(Resting(turned) && Resting(made));
        library.removeCollisionObject(&turned);
        library.removeCollisionObject(&made);
    }
}

}  // namespace
}  // namespace Engine::Testing
