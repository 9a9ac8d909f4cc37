#include "recorder.h"

#include "engine/scene/contact_events.h"
#include "engine/scene/object_lifetime.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace Engine {
// A stand-in: the physics module defines the real one, in programs that this test is not part of.
class Collider {};
}  // namespace Engine

namespace Engine::Testing {
namespace {

class Sensor : public Component {
public:
    int entered = 0;
    int exited = 0;
    bool throws = false;

protected:
    void OnTriggerEnter(Collider&) override
    {
        ++entered;
        if (throws)
            throw std::runtime_error("sensor broke");
    }
    void OnTriggerExit(Collider&) override { ++exited; }
};

using ContactEventsTest = SceneTest;

TEST_F(ContactEventsTest, ReachEveryWokenComponentOfAnActiveObjectDisabledOnesToo)
{
    Collider other;
    SceneObject& object = CreateObject("o");
    Sensor& first = object.AddComponent<Sensor>();
    Sensor& second = object.AddComponent<Sensor>();
    second.SetEnabled(false);
    first.throws = true;
    ExpectLoggedError("sensor broke");
    ContactEvents::TriggerEnter(object, other);
    EXPECT_EQ(first.entered, 1);
    EXPECT_EQ(second.entered, 1);

    object.SetActive(false);
    ContactEvents::TriggerExit(object, other);
    EXPECT_EQ(first.exited, 0);

    SceneObject& prefab = CreateTemplate("prefab");
    Sensor& dormant = prefab.AddComponent<Sensor>();
    ContactEvents::TriggerEnter(prefab, other);
    EXPECT_EQ(dormant.entered, 0);
}

}  // namespace
}  // namespace Engine::Testing
