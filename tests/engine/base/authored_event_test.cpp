#include "engine/base/authored_event.h"
#include "engine/base/describe.h"
#include "engine/base/json.h"
#include "engine/base/object_io.h"

#include "support/logged_errors.h"
#include "type_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace TypesFixture;

class Counter : public Engine::Object {
public:
    void Add(int value) { total += value; }
    int total = 0;
};

TEST(AuthoredEvent, BoundInContentCallsWithAConstantOrTheEventArgument)
{
    Item source;
    Item listener;
    TableResolver resolver;
    resolver.Add("listener", listener);
    Engine::ReadContext reading(Engine::ReadMode::Content, &resolver, "scene.json");
    Engine::ReadObject(source, Engine::Json::Parse(R"({"onUsed": [
        {"target": "listener", "operation": "Use", "value": 3},
        {"target": "listener", "operation": "Use"},
        {"target": "listener", "operation": "Reset"},
        {"target": "listener", "operation": "Rename", "value": "renamed"},
        {"target": null, "operation": "Use"}]})"),
                       reading);

    source.onUsed.Invoke(8);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"Use 3", "Use 8", "Reset"}));
    EXPECT_EQ(listener.title, "renamed");

    Engine::WriteContext writing(Engine::ReadMode::Content, &resolver);
    const Engine::Value written = Engine::WriteObject(source, writing);
    EXPECT_EQ(written["onUsed"][0]["value"], Engine::Value(3));
    EXPECT_FALSE(written["onUsed"][1].Contains("value"));
}

/// Two forms of one operation: without and with a name.
class Pager : public Engine::Object {
public:
    void Open() { opened.push_back("-"); }
    void Open(const std::string& name) { opened.push_back(name); }
    std::vector<std::string> opened;
};

}  // namespace

// Both forms of Open go by one name, as a page's button bindings do.
#define DRAVEL_TEST_PAGER_FORMS                                                                                        \
    describer.template Method<static_cast<void (DescribedSelf::*)(const std::string&)>(&DescribedSelf::Open)>("Open"); \
    describer.template Method<static_cast<void (DescribedSelf::*)()>(&DescribedSelf::Open)>("Open");
DESCRIBE(Pager, void, DRAVEL_TEST_PAGER_FORMS);
#undef DRAVEL_TEST_PAGER_FORMS

namespace {

/// A binding with a constant calls the form that takes it, one without calls the form that takes nothing.
TEST(AuthoredEvent, AConstantPicksTheFormOfAnOperationThatTakesIt)
{
    Item source;
    Pager pager;
    TableResolver resolver;
    resolver.Add("pager", pager);
    Engine::ReadContext reading(Engine::ReadMode::Content, &resolver, "scene.json");
    Engine::ReadObject(source, Engine::Json::Parse(R"({"onUsed": [
        {"target": "pager", "operation": "Open", "value": "shop"},
        {"target": "pager", "operation": "Open"}]})"),
                       reading);
    source.onUsed.Invoke(1);
    EXPECT_EQ(pager.opened, (std::vector<std::string>{"shop", "-"}));
}

TEST(AuthoredEvent, BadBindingsAreContentErrors)
{
    const char* cases[] = {
        R"({"onUsed": [{"target": "listener", "operation": "Fly"}]})",
        R"({"onUsed": [{"target": "listener", "operation": "Use", "value": "three"}]})",
        R"({"onUsed": [{"target": "listener", "operation": "Sum"}]})",
        R"({"onUsed": [{"target": "listener"}]})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        Item source;
        Item listener;
        TableResolver resolver;
        resolver.Add("listener", listener);
        Engine::ReadContext reading(Engine::ReadMode::Content, &resolver, "scene.json");
        EXPECT_THROW(Engine::ReadObject(source, Engine::Json::Parse(json), reading), Engine::ContentError);
    }
}

TEST(AuthoredEvent, RemovingAListenerRemovesEveryEqualRegistration)
{
    Engine::AuthoredEvent<int> event;
    Counter counter;
    event.AddListener(counter, &Counter::Add);
    event.AddListener(counter, &Counter::Add);
    event.Invoke(2);
    EXPECT_EQ(counter.total, 4) << "the same listener twice runs twice";
    EXPECT_TRUE(event.RemoveListener(counter, &Counter::Add));
    EXPECT_EQ(event.ListenerCount(), 0u);
    event.Invoke(2);
    EXPECT_EQ(counter.total, 4);
    EXPECT_FALSE(event.RemoveListener(counter, &Counter::Add));
}

TEST(AuthoredEvent, DeadTargetsAndFailingListenersEndOnlyTheirCall)
{
    Engine::AuthoredEvent<int> event;
    Counter after;
    {
        Item dying;
        event.AddListener(dying, &Item::Use);
        event.Bind({Engine::Ref<Engine::Object>(dying), "Use", std::nullopt});
    }
    Engine::Testing::ExpectLoggedError("listener failed");
    event.AddListener(after, [](int) { throw std::runtime_error("listener failed"); });
    event.AddListener(after, &Counter::Add);
    event.Invoke(5);
    EXPECT_EQ(after.total, 5);
    EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST(AuthoredEvent, AListenerMayDestroyTheEvent)
{
    auto owner = std::make_unique<Item>();
    Item listener;
    owner->onUsed.AddListener(listener, [&owner](int) { owner.reset(); });
    owner->onUsed.Bind({Engine::Ref<Engine::Object>(listener), "Use", std::nullopt});
    owner->onUsed.Invoke(1);
    EXPECT_EQ(owner, nullptr);
    EXPECT_TRUE(listener.calls.empty()) << "the raise stopped with its event";
}

}  // namespace
