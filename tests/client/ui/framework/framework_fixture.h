#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/authored_event.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "support/scene_test.h"

#include <string>
#include <vector>

namespace FrameworkTest {

/// What the panels and views of these tests did, in order ("A:Show", "A:hook Show", ...).
std::vector<std::string>& Log();

/// A panel that logs its notifications: its listeners, OnShow/OnHide and the "Show"/"Hide" hooks.
class LoggingPanel : public Korvane::UIBase {
public:
    std::string label = "panel";
    /// Adds listeners to the four events that log with the label.
    void Listen();
    void HookShow() { Log().push_back(label + ":hook Show"); }
    void HookHide() { Log().push_back(label + ":hook Hide"); }

protected:
    void OnShow() override { Log().push_back(label + ":OnShow"); }
    void OnHide() override { Log().push_back(label + ":OnHide"); }
};

struct TestRecord {
    int id = 0;
    std::string name;
};

/// A data view of a record that logs its refreshes and the "UpdateData"/"UpdateUI" hooks, and shows the record's
/// name as its object's name.
class RecordView : public Korvane::UISelectionEntry<TestRecord> {
public:
    std::string label = "view";
    int updateDataCount = 0;
    int updateUICount = 0;
    void HookUpdateData() { Log().push_back(label + ":hook UpdateData"); }
    void HookUpdateUI() { Log().push_back(label + ":hook UpdateUI"); }

protected:
    void UpdateData() override
    {
        ++updateDataCount;
        Log().push_back(label + ":UpdateData " + Data().name);
    }
    void UpdateUI() override
    {
        ++updateUICount;
        Log().push_back(label + ":UpdateUI");
    }
};

class RecordEvent : public Engine::AuthoredEvent<TestRecord> {};
class RecordViewEvent : public Engine::AuthoredEvent<Engine::Ref<RecordView>> {};

class RecordManager : public Korvane::UISelectionManager<TestRecord, RecordView, RecordEvent, RecordViewEvent> {};

/// A shared object that a reference view shows.
class SharedThing : public Engine::Object {
public:
    std::string name;
};
class OtherThing : public Engine::Object {};

class ThingView : public Korvane::UISelectionEntry<Engine::Ref<SharedThing>> {
public:
    int updateDataCount = 0;

protected:
    void UpdateData() override { ++updateDataCount; }
};

/// The scene loop on a hand-stepped clock, with a cleared log.
class FrameworkFixture : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Log().clear();
    }

    /// A component on a new object that is woken only when `active` (fields may be set before activating it).
    template <class T>
    static T& Make(const std::string& name, bool active = true)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.SetActive(false);
        T& component = object.AddComponent<T>();
        if (active)
            object.SetActive(true);
        return component;
    }
};

}  // namespace FrameworkTest
