/*
 * Exercises hooks that are registered by name for a class and fired on an object, a plain value or
 * a static class name. The sample classes and functions write to one shared list, calls, and the
 * tests compare it to see which hooks ran and in what order. Registration happens at namespace
 * scope, so the hooks are there for all the tests, and the order of those lines is part of what is
 * tested. The last test covers the chained form, where the result of one hook is handed on to the
 * next.
 */
#include "game/core/dev_ext_utils.h"
#include "engine/base/ref.h"
#include "support/engine_test.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Korvane {
namespace {

using Engine::Testing::EngineTest;

// Shared by all hooks and tests in this file; the fixture empties it before each test.
std::vector<std::string> calls;

class Creature : public Engine::Object {
public:
    // The comparison is written as 1 or 0, so an entry ending in 1 shows that the hook ran on an
    // object with a positive id.
    void Awake_Shared() { calls.push_back("Creature.shared:" + std::to_string(InstanceId() > 0)); }
    void Awake_Hidden() { calls.push_back("Creature.hidden"); }
    void Awake_Throws() { throw std::runtime_error("hook broke"); }
    // Takes a writable int and a string, which makes it the measure for arguments that fit and
    // arguments that do not.
    void Count(int& counter, const std::string& text)
    {
        ++counter;
        calls.push_back(text);
    }
};

class Zombie final : public Creature {
public:
    void Awake_Zombie() { calls.push_back("Zombie.own"); }
    // Returns the next object, as the chained form demands; an empty next is how a test makes the
    // hook give no object.
    Engine::Ref<Zombie> Next()
    {
        calls.push_back("Zombie.next:" + name);
        return next;
    }

    std::string name;
    Engine::Ref<Zombie> next;
};

struct Score {
    int points = 0;
};

// Its int result is not a Score, so it suits the plain form, where the tests look only at the fact
// that it ran.
int AddTen(Score& score)
{
    calls.push_back("AddTen");
    return score.points + 10;
}

// Together with PlusOne this shows the order: 3 doubled and then raised is 7, the other way round
// it would be 8.
Score Doubled(Score& score)
{
    return {score.points * 2};
}

Score PlusOne(Score& score)
{
    return {score.points + 1};
}

// Writes through its reference, to show whether the caller's value can be reached.
void Spoil(Score& score)
{
    score.points = -1;
}

// The second parameter is an output, so the caller's own string has to arrive here and not a copy.
void CopyName(const std::string& from, std::string& to)
{
    to = from + "!";
}

// Registered as an add-on would: beside the code, not inside the classes.
DEV_EXT_INSTANCE_HOOK(Creature, "Awake", &Creature::Awake_Shared);
// Private limits this hook to objects whose class is Creature itself; a Zombie does not run it.
DEV_EXT_INSTANCE_HOOK(Creature, "Awake", &Creature::Awake_Hidden, DevExtAccess::Private);
DEV_EXT_INSTANCE_HOOK(Zombie, "Awake", &Zombie::Awake_Zombie);
// Must be registered before the next line: the throwing hook runs first, and the test checks that
// the one after it stays silent.
DEV_EXT_INSTANCE_HOOK(Creature, "Fail", &Creature::Awake_Throws);
DEV_EXT_INSTANCE_HOOK(Creature, "Fail", &Creature::Awake_Shared);
DEV_EXT_INSTANCE_HOOK(Creature, "Count", &Creature::Count);
DEV_EXT_INSTANCE_HOOK(Zombie, "Chain", &Zombie::Next);
// Doubled has to come before PlusOne, or the chained result changes.
DEV_EXT_INSTANCE_HOOK(Score, "Grow", &Doubled);
DEV_EXT_INSTANCE_HOOK(Score, "Grow", &PlusOne);
DEV_EXT_INSTANCE_HOOK(Score, "Tally", &AddTen);
DEV_EXT_INSTANCE_HOOK(Score, "Spoil", &Spoil);
DEV_EXT_STATIC_HOOK("Korvane.TestDataExtensions", "CloneTo", &CopyName);

class DevExtUtilsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The list is global and would otherwise still hold the entries of the test before.
        calls.clear();
    }
};

TEST_F(DevExtUtilsTest, HooksOfTheClassAndItsBasesRunInRegistrationOrder)
{
    Engine::Ref<Creature> creature = Engine::MakeShared<Creature>();
    // Passes the reference holder, while the Zombie calls below pass the object itself; both forms
    // are accepted.
    DevExtUtils::InvokeInstanceDevExtMethods(creature, "Awake");
    EXPECT_EQ(calls, (std::vector<std::string>{"Creature.shared:1", "Creature.hidden"}));

    calls.clear();
    Engine::Ref<Zombie> zombie = Engine::MakeShared<Zombie>();
    DevExtUtils::InvokeInstanceDevExtMethods(*zombie, "Awake");
    DevExtUtils::InvokeInstanceDevExtMethods(*zombie, "Awake");  // served from the cache the same way
    EXPECT_EQ(calls, (std::vector<std::string>{"Creature.shared:1", "Zombie.own", "Creature.shared:1", "Zombie.own"}))
        << "a private hook of the base does not run for a derived class";

    calls.clear();
    Creature& seenAsBase = *zombie;
    DevExtUtils::InvokeInstanceDevExtMethods(seenAsBase, "Awake");
    EXPECT_EQ(calls, (std::vector<std::string>{"Creature.shared:1", "Zombie.own"})) << "the object's own class decides";
}

// Covers a null pointer, an empty reference, a name without hooks and a class without hooks. The
// unknown name is fired twice so that the repeated lookup is covered as well.
TEST_F(DevExtUtilsTest, MissingTargetsAndUnknownNamesDoNothing)
{
    DevExtUtils::InvokeInstanceDevExtMethods(static_cast<Creature*>(nullptr), "Awake");
    DevExtUtils::InvokeInstanceDevExtMethods(Engine::Ref<Creature>(), "Awake");
    Engine::Ref<Creature> creature = Engine::MakeShared<Creature>();
    DevExtUtils::InvokeInstanceDevExtMethods(creature, "NobodyJoins");
    DevExtUtils::InvokeInstanceDevExtMethods(creature, "NobodyJoins");
    DevExtUtils::InvokeStaticDevExtMethods("Korvane.Nobody", "CloneTo");
    EXPECT_TRUE(calls.empty());
}

TEST_F(DevExtUtilsTest, AFailingHookIsLoggedAndEndsOnlyThatFiring)
{
    Engine::Testing::ExpectLoggedError("hook broke");
    Engine::Ref<Creature> creature = Engine::MakeShared<Creature>();
    DevExtUtils::InvokeInstanceDevExtMethods(creature, "Fail");
    // The second firing must stop at the same hook, so the list is still empty after both.
    DevExtUtils::InvokeInstanceDevExtMethods(creature, "Fail");
    EXPECT_TRUE(calls.empty()) << "the hook after the failing one does not run";
}

TEST_F(DevExtUtilsTest, ArgumentsReachHooksByReferenceAndMismatchesAreLogged)
{
    Engine::Ref<Creature> creature = Engine::MakeShared<Creature>();
    int counter = 0;
    DevExtUtils::InvokeInstanceDevExtMethods(creature, "Count", counter, std::string("first"));
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});

    // Covers the three calls that follow. None of them may run the hook, which the unchanged
    // counter confirms at the end.
    Engine::Testing::ExpectLoggedError("does not take");
    DevExtUtils::InvokeInstanceDevExtMethods(creature, "Count", counter);       // too few
    // 2.5 is a double and the literal is a character array, so neither matches the hook's int and
    // string.
    DevExtUtils::InvokeInstanceDevExtMethods(creature, "Count", 2.5, "wrong");  // wrong types
    const int fixed = 0;
    DevExtUtils::InvokeInstanceDevExtMethods(creature, "Count", fixed, std::string("const"));  // needs a writable int
    EXPECT_EQ(counter, 1);

    std::string to;
    DevExtUtils::InvokeStaticDevExtMethods("Korvane.TestDataExtensions", "CloneTo", std::string("Ann"), to);
    EXPECT_EQ(to, "Ann!");
}

TEST_F(DevExtUtilsTest, ValueTargetsAndLateRegistrations)
{
    Score score{5};
    DevExtUtils::InvokeInstanceDevExtMethods(score, "Tally");
    EXPECT_EQ(calls, std::vector<std::string>{"AddTen"});
    // AddTen is registered a second time, so the next firing runs it twice. The list grows by 1,
    // then 2, then 1 again after the removal, which makes 4.
    const DevExtUtils::HookId late = DevExtUtils::RegisterInstanceHook<Score>("Tally", &AddTen);
    DevExtUtils::InvokeInstanceDevExtMethods(score, "Tally");
    DevExtUtils::RemoveHook(late);
    DevExtUtils::InvokeInstanceDevExtMethods(score, "Tally");
    EXPECT_EQ(calls.size(), 4u) << "a hook added later joins, and one removed leaves";

    DevExtUtils::InvokeInstanceDevExtMethods(score, "Spoil");
    EXPECT_EQ(score.points, 5) << "a plain value's hooks work on a copy of it";
}

TEST_F(DevExtUtilsTest, TheChainedFormRunsEachHookOnThePreviousResult)
{
    EXPECT_EQ(DevExtUtils::InvokeInstanceDevExtMethodsLoopItself(Score{3}, "Grow").points, 7) << "(3 * 2) + 1";
    // Without hooks the value that was passed in comes back unchanged.
    EXPECT_EQ(DevExtUtils::InvokeInstanceDevExtMethodsLoopItself(Score{3}, "NoHooks").points, 3);

    Engine::Ref<Zombie> first = Engine::MakeShared<Zombie>();
    Engine::Ref<Zombie> second = Engine::MakeShared<Zombie>();
    first->name = "first";
    second->name = "second";
    first->next = second;
    // The result is the object returned by the one Chain hook; that hook is not run again on
    // second, as the single entry in the list shows.
    EXPECT_EQ(DevExtUtils::InvokeInstanceDevExtMethodsLoopItself(first, "Chain"), second);
    EXPECT_EQ(calls, std::vector<std::string>{"Zombie.next:first"});
    EXPECT_EQ(DevExtUtils::InvokeInstanceDevExtMethodsLoopItself(Engine::Ref<Zombie>(), "Chain"), nullptr);

    Engine::Testing::ExpectLoggedError("must return the next object");
    // second has an empty next, so its hook returns nothing and the object passed in is what comes
    // back.
    EXPECT_EQ(DevExtUtils::InvokeInstanceDevExtMethodsLoopItself(second, "Chain"), second)
        << "a hook that gives no object ends the chain with the last good one";
    first->next = nullptr;  // break the cycle of shared records
}

}  // namespace
}  // namespace Korvane
