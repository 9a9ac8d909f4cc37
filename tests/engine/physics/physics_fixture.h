/*
 * Lets physics tests build a scene from boxes, run real frames of a chosen length and count the
 * trigger callbacks an object gets.
 */
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/engine_test.h"

#include <string>

namespace Engine::Testing {

/// Counts the trigger callbacks its object receives.
class TriggerCounter : public Component {
public:
    int enters = 0;
    int stays = 0;
    int exits = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

/// The real frame loop on the hand-stepped clock, with helpers that place level pieces.
class PhysicsTest : public EngineTest {
protected:
    // The clock moves before the step, so this step already sees the new time; the other way
    // round, a frame would run on the advance of the one before it.
    void Frame(double seconds)
    {
        Clock().Advance(seconds);
        FrameLoop::Step();
    }
    void Frames(int count, double seconds)
    {
        for (int i = 0; i < count; ++i)
            Frame(seconds);
    }

    // The turn is in degrees. The returned reference lasts only as long as the object created
    // here, so it must not be used after that object is destroyed.
    static BoxCollider& Box(const std::string& name, Vec3 position, Vec3 size, Vec3 eulerDegrees = Vec3(0.0f))
    {
        SceneObject& object = CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(eulerDegrees);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
};

}  // namespace Engine::Testing
