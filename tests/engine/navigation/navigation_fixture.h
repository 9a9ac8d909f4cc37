#pragma once

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/engine_test.h"

#include <string>

namespace Engine::Testing {

/// The real frame loop on the hand-stepped clock; level pieces are static box colliders, baked when first needed.
class NavigationTest : public EngineTest {
protected:
    void Frames(int count, double seconds = 1.0 / 30.0)
    {
        for (int i = 0; i < count; ++i) {
            Clock().Advance(seconds);
            FrameLoop::Step();
        }
    }

    static BoxCollider& Box(const std::string& name, Vec3 position, Vec3 size, Vec3 eulerDegrees = Vec3(0.0f))
    {
        SceneObject& object = CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(eulerDegrees);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }

    /// A 30 by 30 floor with its top at y = 0, centred on the origin.
    static void Floor() { Box("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(30.0f, 1.0f, 30.0f)); }

    static NavMeshAgent& Agent(Vec3 position)
    {
        SceneObject& object = CreateObject("agent");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<NavMeshAgent>();
    }
};

}  // namespace Engine::Testing
