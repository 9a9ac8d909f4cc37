/*
 * Pins down how Engine::Event orders, skips, drops and frees its listeners, above all when the
 * list changes or an owner dies while a raise is under way. Listeners write short entries into a
 * shared journal, and each test compares the journal with the exact sequence it expects. An entry
 * is usually a name followed by the raised value, so b2 means that b heard 2. Weak pointers and
 * use counts show when the event lets go of what a listener captured.
 */
#include "engine/base/event.h"
#include "engine/base/ref.h"

#include "support/engine_test.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class EventTest : public Engine::Testing::EngineTest {};

// Global because PlainListener is a bare function and has no object through which to reach the
// test. It is set only while an EventJournal test runs and is null otherwise, so a listener must
// not be called outside one.
std::vector<std::string>* journal = nullptr;

// An owner whose two methods share one signature, so that tests can register either and check that
// removal tells them apart.
class Listener : public Engine::Object {
public:
    explicit Listener(std::string name) : name(std::move(name)) {}
    void Hear(int value) { journal->push_back(name + std::to_string(value)); }
    void Throw(int) { throw std::runtime_error("listener " + name + " broke"); }
    std::string name;
};

void PlainListener(int value)
{
    journal->push_back("plain" + std::to_string(value));
}

// Points the global journal at a fresh vector for each test. The base SetUp runs first and the
// base TearDown last, so the engine fixture surrounds the whole time in which the journal is in
// use.
class EventJournal : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        journal = &lines;
    }
    void TearDown() override
    {
        journal = nullptr;
        EventTest::TearDown();
    }
    std::vector<std::string> lines;
};

TEST_F(EventJournal, RunsInOrderOfAddingAndTwiceAddedRunsTwice)
{
    Engine::Event<int> event;
    Listener a("a"), b("b");
    event.AddListener(a, &Listener::Hear);
    event.AddListener(PlainListener);
    event.AddListener(b, &Listener::Hear);
    event.AddListener(a, &Listener::Hear);
    event.AddListener(b, [](int value) { journal->push_back("lambda" + std::to_string(value)); });
    event.Invoke(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a1", "plain1", "b1", "a1", "lambda1"}));
}

TEST_F(EventJournal, RemovingTakesTheLastEqualRegistration)
{
    Engine::Event<int> event;
    Listener a("a"), b("b");
    event.AddListener(a, &Listener::Hear);
    event.AddListener(b, &Listener::Hear);
    event.AddListener(a, &Listener::Hear);
    event.AddListener(PlainListener);
    event.AddListener(a, &Listener::Throw);
    // The list is a, b, a, plain, throw. Taking the last equal entry leaves a, b, plain, throw;
    // taking the first would leave b ahead of a, and the journal would then read b2, a2.
    EXPECT_TRUE(event.RemoveListener(a, &Listener::Hear));
    EXPECT_TRUE(event.RemoveListener(PlainListener));
    EXPECT_TRUE(event.RemoveListener(a, &Listener::Throw));
    // Its one registration is already gone, so there is nothing left to remove and the answer is
    // false.
    EXPECT_FALSE(event.RemoveListener(PlainListener));
    event.Invoke(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"a2", "b2"}));

    // Removes whatever the owner still has registered, without naming a function.
    event.RemoveListeners(a);
    event.Invoke(3);
    EXPECT_EQ(lines.back(), "b3");
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(EventJournal, ADeadOwnersListenersAreSkippedAndDropped)
{
    Engine::Event<int> event;
    auto* doomed = new Listener("d");
    Listener kept("k");
    event.AddListener(*doomed, &Listener::Hear);
    event.AddListener(*doomed, [](int) { journal->push_back("doomed lambda"); });
    event.AddListener(kept, &Listener::Hear);
    Engine::Dispose(*doomed);
    // Both registrations of the dead owner stop counting at once, before any raise has had a
    // chance to drop them.
    EXPECT_EQ(event.ListenerCount(), 1u);
    event.Invoke(4);
    EXPECT_EQ(lines, (std::vector<std::string>{"k4"}));
}

TEST_F(EventJournal, ARaiseWalksTheListAsItWasWhenItBegan)
{
    Engine::Event<int> event;
    Listener a("a"), b("b"), c("c");
    event.AddListener(a, [&](int value) {
        journal->push_back("a" + std::to_string(value));
        event.RemoveListener(b, &Listener::Hear);  // not run yet: skipped
        event.AddListener(c, &Listener::Hear);     // runs from the next raise
    });
    event.AddListener(b, &Listener::Hear);
    // At this point the list is a's lambda and b. The lambda removes b before its turn and adds c
    // behind the walk, so only a1 is written. In the second raise a's lambda removes nothing and
    // adds c again, but only the c from the first raise runs, giving a2 and c2.
    event.Invoke(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a1"}));
    lines.clear();
    event.Invoke(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"a2", "c2"}));
}

TEST_F(EventJournal, AListenerMayDisposeTheEventsOwnerOrItselfDuringTheRaise)
{
    struct Owner : Engine::Object {
        Engine::Event<int> changed;
    };
    auto* owner = new Owner;
    auto* self = new Listener("s");
    Listener after("after");
    // The lambda captures a raw pointer and does not touch it after Dispose.
    owner->changed.AddListener(*self, [self](int) {
        journal->push_back("self");
        Engine::Dispose(*self);  // inside its own callback
    });
    owner->changed.AddListener(after, [owner](int) {
        journal->push_back("disposing owner");
        Engine::Dispose(*owner);
    });
    owner->changed.AddListener(after, &Listener::Hear);
    // Disposing self affects just its own entry, so the walk goes on. Disposing the owner of the
    // event ends the walk: Hear stands third in the list and never writes after5.
    owner->changed.Invoke(5);
    EXPECT_EQ(lines, (std::vector<std::string>{"self", "disposing owner"}));
}

TEST_F(EventJournal, AnExceptionIsLoggedWithItsOwnerAndTheRestStillRun)
{
    Engine::Event<int> event;
    Listener thrower("t"), after("z");
    event.AddListener(thrower, &Listener::Throw);
    event.AddListener(after, &Listener::Hear);
    // The expectation has to be registered before the raise that logs the error.
    Engine::Testing::ExpectLoggedError("listener t broke");
    event.Invoke(6);
    EXPECT_EQ(lines, (std::vector<std::string>{"z6"}));

    // Disposed by its own listener before it threw: logged without touching the object.
    auto* gone = new Listener("g");
    Engine::Event<int> other;
    // The exception leaves the callback after its owner is gone, so the log entry cannot take
    // anything from the owner at that moment.
    other.AddListener(*gone, [gone](int) {
        Engine::Dispose(*gone);
        throw std::runtime_error("after disposing");
    });
    Engine::Testing::ExpectLoggedError("after disposing");
    other.Invoke(7);
}

// A listener that removes itself, or is removed by a raise inside its own call, keeps what it holds until its call
// returns and then lets go of it; the same when the event itself goes in a nested raise.
TEST_F(EventJournal, AListenerRemovedWhileItRunsKeepsItsFunctionUntilItsCallReturns)
{
    Engine::Event<int> event;
    Listener a("a"), b("b");
    auto held = std::make_shared<std::string>("kept");
    std::weak_ptr<std::string> watch = held;
    event.AddListener(a, [&event, held](int value) {
        if (value == 1) {
            event.Invoke(2);  // the inner raise removes this very listener
            journal->push_back("after inner " + *held);
        }
    });
    event.AddListener(b, [&event, &a](int value) {
        journal->push_back("b" + std::to_string(value));
        if (value == 2)
            event.RemoveListeners(a);
    });
    // Gives up the test's own share. From here on the captured copy alone keeps the string alive,
    // so the weak pointer tells exactly when the listener's function is destroyed.
    held.reset();
    EXPECT_FALSE(watch.expired());
    // The outer raise calls a with 1, which raises 2. Inside, a does nothing, b writes b2 and
    // removes a. Back in a's first call the captured string must still be readable, and then b
    // hears 1. Freeing the function at the moment of removal would leave a running on destroyed
    // captures.
    event.Invoke(1);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(lines, (std::vector<std::string>{"b2", "after inner kept", "b1"}));
    EXPECT_EQ(event.ListenerCount(), 1u);
    lines.clear();
    event.Invoke(3);
    EXPECT_EQ(lines, (std::vector<std::string>{"b3"}));

    // Removing itself in a raise inside its own call: the outer call still runs on what it holds.
    Engine::Event<int> nested;
    Listener n("n");
    auto inner = std::make_shared<std::string>("still here");
    std::weak_ptr<std::string> innerWatch = inner;
    // Here the inner call of the same lambda does the removing, so the function is on the call
    // stack twice when its registration goes.
    nested.AddListener(n, [&nested, &n, inner](int value) {
        if (value == 1) {
            nested.Invoke(2);
            journal->push_back(*inner);
        } else {
            nested.RemoveListeners(n);
        }
    });
    inner.reset();
    nested.Invoke(1);
    EXPECT_TRUE(innerWatch.expired());
    EXPECT_EQ(lines.back(), "still here");
    EXPECT_EQ(nested.ListenerCount(), 0u);

    // Removed by itself and then throwing: logged with its owner, freed after.
    Engine::Event<int> other;
    Listener t("t");
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> tokenWatch = token;
    // The token is read after the removal and before the throw, so the function has to survive
    // both and still be freed once the exception has been handled.
    other.AddListener(t, [&other, &t, token](int) {
        other.RemoveListeners(t);
        journal->push_back("token " + std::to_string(*token));
        throw std::runtime_error("removed then broke");
    });
    token.reset();
    Engine::Testing::ExpectLoggedError("removed then broke");
    other.Invoke(0);
    EXPECT_TRUE(tokenWatch.expired());
    EXPECT_EQ(lines.back(), "token 7");
    EXPECT_EQ(other.ListenerCount(), 0u);

    // The event's owner goes in a nested raise: both raises stop, and the list goes with the outer one.
    struct Owner : Engine::Object {
        Engine::Event<int> changed;
    };
    auto* owner = new Owner;
    Listener c("c");
    auto last = std::make_shared<int>(0);
    std::weak_ptr<int> lastWatch = last;
    owner->changed.AddListener(c, [owner, last](int value) {
        journal->push_back("c" + std::to_string(value));
        if (value == 0)
            owner->changed.Invoke(1);
        else
            Engine::Dispose(*owner);
    });
    owner->changed.AddListener(c, &Listener::Hear);
    last.reset();
    lines.clear();
    // The call with 0 writes c0 and raises 1, whose call writes c1 and disposes the owner. Hear is
    // next in both raises, and neither reaches it, so the journal ends after two entries.
    owner->changed.Invoke(0);
    EXPECT_TRUE(lastWatch.expired());
    EXPECT_EQ(lines, (std::vector<std::string>{"c0", "c1"}));
}

// A long list whose owners die between raises: their listeners are dropped by a raise, and the rest still run in
// order.
TEST_F(EventJournal, ALongListDropsTheListenersOfOwnersThatDied)
{
    Engine::Event<int> event;
    std::vector<Listener*> owners;
    for (int i = 0; i < 20; ++i) {
        owners.push_back(new Listener(std::to_string(i)));
        event.AddListener(*owners.back(), &Listener::Hear);
    }
    // Picks the first entry, the last one and a run of three neighbours, the places where dropping
    // entries from a list in one pass could go wrong.
    for (int i : {0, 3, 4, 5, 19})
        Engine::Dispose(*owners[static_cast<std::size_t>(i)]);
    // Owner names are numbers, so owner 12 hearing 1 writes 121. Fifteen of the twenty owners are
    // left, in their old order.
    event.Invoke(1);
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i)
        if (i != 0 && (i < 3 || i > 5) && i != 19)
            expected.push_back(std::to_string(i) + "1");
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(event.ListenerCount(), 15u);
    // The same condition as above, so owners that are already disposed are not disposed a second
    // time.
    for (std::size_t i = 0; i < owners.size(); ++i)
        if (i != 0 && (i < 3 || i > 5) && i != 19)
            Engine::Dispose(*owners[i]);
    event.Invoke(2);
    EXPECT_EQ(event.ListenerCount(), 0u);
    // The second raise found no living owner and added nothing to the journal.
    EXPECT_EQ(lines.size(), expected.size());
}

TEST_F(EventJournal, ARemovedListenerLetsGoOfWhatItHoldsAtOnce)
{
    // Many owners leave a long list one by one (as frame phase handlers do): each runs no more, and what its
    // function held is freed at once, though the list itself is tidied later.
    Engine::Event<int> event;
    std::vector<std::unique_ptr<Listener>> owners;
    for (int i = 0; i < 8; ++i) {
        owners.push_back(std::make_unique<Listener>(std::to_string(i)));
        event.AddListener(*owners.back(), &Listener::Hear);
    }
    auto held = std::make_shared<int>(0);
    event.AddListener(*owners[3], [held](int) { journal->push_back("held"); });
    event.RemoveListeners(*owners[3]);
    // Only the local pointer is left, so the captured copy was destroyed by the removal itself and
    // not by a later raise.
    EXPECT_EQ(held.use_count(), 1);
    event.RemoveListeners(*owners[5]);
    EXPECT_TRUE(event.RemoveListener(*owners[0], &Listener::Hear));
    // The entry may still be in the list until it is tidied, but it must not be found again.
    // Removing owner 5 twice has to be harmless for the same reason.
    EXPECT_FALSE(event.RemoveListener(*owners[0], &Listener::Hear));
    event.RemoveListeners(*owners[5]);
    // Nine registrations were made. Owner 3 lost two, owners 5 and 0 one each, which leaves five.
    EXPECT_EQ(event.ListenerCount(), 5u);
    event.Invoke(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"11", "21", "41", "61", "71"}));
    // Adds to a list that has just been through removals and a raise, so that clearing it has to
    // cover new entries as well as old ones.
    event.AddListener(*owners[3], &Listener::Hear);
    event.RemoveAllListeners();
    EXPECT_EQ(event.ListenerCount(), 0u);
    event.Invoke(2);
    EXPECT_EQ(lines.size(), 5u);
}

}  // namespace
