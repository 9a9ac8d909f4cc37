/*
 * Checks how trigger and collision events find their way to the components of an object. One test
 * reads the record kept for each component class, which tells the callbacks it leaves to its base
 * from those it may override, and this must be read before an event is delivered. The other sends
 * events to active, disabled, inactive and template objects and counts what arrives. The small
 * component classes differ in which callbacks they override and in whether they inherit them.
 */
#include "recorder.h"

#include "engine/base/describe.h"
#include "engine/base/type.h"
#include "engine/scene/contact_events.h"
#include "engine/scene/object_lifetime.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
        // Counted before the throw, so a sensor that fails still shows that the event reached it.
        ++entered;
        if (throws)
            throw std::runtime_error("sensor broke");
    }
    void OnTriggerExit(Collider&) override { ++exited; }
};

/// Leaves every contact callback to its base.
class Silent : public Component {};

/// Adds nothing of its own to a class that listens.
class SensorKin : public Sensor {};

/// Uses a trigger callback and a collision callback.
class Toucher : public Component {
protected:
    void OnTriggerStay(Collider&) override {}
    void OnCollisionEnter(const Collision&) override {}
};

}  // namespace

/// Made from its description, as content makes components.
class DescribedSilent : public Component {};

namespace {

using ContactEventsTest = SceneTest;

TEST_F(ContactEventsTest, AClassIsKnownToLeaveTheCallbacksItDoesNotOverrideBeforeAnyDelivery)
{
    using Contact = Detail::ComponentClass::Contact;
    using Overrides = Detail::ComponentClass::Overrides;
    SceneObject& object = CreateObject("o");
    // The callbacks of a family lie side by side in the order enter, stay, exit. Counting from
    // TriggerEnter, phase 1 is the stay slot and phase 2 the exit slot.
    const auto at = [](Contact enter, int phase) { return static_cast<Contact>(static_cast<int>(enter) + phase); };
    const TypeInfo* described = Types::Find(typeid(DescribedSilent));
    // The cases below dereference this pointer, so a missing description has to end the test here.
    ASSERT_NE(described, nullptr);
    struct Case {
        const char* name;
        Component& component;
        std::vector<Contact> overridden;  ///< Left to the first delivery; every other callback is known unused.
    };
    const Case cases[] = {
        {"no callback of its own", object.AddComponent<Silent>(), {}},
        {"described, made by content", object.AddComponent(*described), {}},
        {"trigger enter and exit",
         object.AddComponent<Sensor>(),
         {Contact::TriggerEnter, at(Contact::TriggerEnter, 2)}},
        {"inherits its base's overrides",
         object.AddComponent<SensorKin>(),
         {Contact::TriggerEnter, at(Contact::TriggerEnter, 2)}},
        {"one of each family", object.AddComponent<Toucher>(), {at(Contact::TriggerEnter, 1), Contact::CollisionEnter}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Detail::ComponentClass& record = Detail::ComponentClass::Of(c.component);
        // Walks through all the slots, so a callback wrongly taken for overridden is caught as
        // well as one that is missed.
        for (int slot = 0; slot < static_cast<int>(Contact::Count); ++slot) {
            const bool overridden =
                std::find(c.overridden.begin(), c.overridden.end(), static_cast<Contact>(slot)) != c.overridden.end();
            // Before a delivery an overridden callback reads as Unknown, not as a yes. No is the
            // one firm answer at this point.
            EXPECT_EQ(record.ContactOverridesOf(static_cast<Contact>(slot)),
                      overridden ? Overrides::Unknown : Overrides::No)
                << "slot " << slot;
        }
    }

    // An overridden callback is still delivered.
    Collider other;
    ContactEvents::TriggerExit(object, other);
    // Index 2 is the plain Sensor row, and the cast relies on that, so a case added above it must
    // move the index too.
    EXPECT_EQ(static_cast<Sensor&>(cases[2].component).exited, 1);
}

TEST_F(ContactEventsTest, ReachEveryWokenComponentOfAnActiveObjectDisabledOnesToo)
{
    Collider other;
    SceneObject& object = CreateObject("o");
    Sensor& first = object.AddComponent<Sensor>();
    Sensor& second = object.AddComponent<Sensor>();
    // Switched off after it has woken, which does not stop contact events from reaching it.
    second.SetEnabled(false);
    // The throwing sensor comes first, so the count on the second shows that delivery goes on
    // after an error.
    first.throws = true;
    ExpectLoggedError("sensor broke");
    ContactEvents::TriggerEnter(object, other);
    EXPECT_EQ(first.entered, 1);
    EXPECT_EQ(second.entered, 1);

    object.SetActive(false);
    // With the object inactive the event is dropped, and the exit count stays at 0.
    ContactEvents::TriggerExit(object, other);
    EXPECT_EQ(first.exited, 0);

    SceneObject& prefab = CreateTemplate("prefab");
    // A component on a template has not woken, so it is passed over.
    Sensor& dormant = prefab.AddComponent<Sensor>();
    ContactEvents::TriggerEnter(prefab, other);
    EXPECT_EQ(dormant.entered, 0);
}

}  // namespace
}  // namespace Engine::Testing

// The lookup by type in the first test finds its class through this description.
DESCRIBE(Engine::Testing::DescribedSilent, Engine::Component);
