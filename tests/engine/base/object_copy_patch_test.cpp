/*
 * Checks copying the described fields of one object into another, and exporting them to and
 * applying them from patch records. CopyFields follows the type descriptions, and a CopyContext
 * maps originals to their copies, so that references between mapped objects lead to the copies
 * while others keep their target. Patch::Export turns an object into a Value tree marked with
 * __PATCHING, and Patch::Apply writes such a tree into an object. A resolver translates between
 * referenced objects and their ids in both directions.
 */
#include "engine/base/object_copy.h"
#include "engine/base/patch.h"

#include "type_fixture.h"

#include <gtest/gtest.h>

namespace object_copy_test {

// Code state that lies first in the object, so that the described part starts at an offset of its own.
struct Ledger {
    virtual ~Ledger() = default;
    double entries[3] = {1, 2, 3};
};

// With Ledger as the first base, the Weapon part lies at another address than the whole object.
// Code that took the address of a Carbine for that of its Weapon without adjusting it would write
// into Ledger's data.
class Carbine : public Ledger, public TypesFixture::Weapon {
public:
    int sling = 0;
    std::vector<std::unique_ptr<TypesFixture::Part>> parts;
};

}  // namespace object_copy_test

// Weapon is named as the base and Ledger is not, so entries is unknown to the copying.
DESCRIBE(object_copy_test::Carbine, TypesFixture::Weapon, FIELDS(sling, parts));

namespace {

using namespace TypesFixture;

TEST(ObjectCopy, InnerReferencesPointIntoTheCopyOthersStay)
{
    // A template of two items that refer to each other (a cycle) and to an outside item.
    Item outside;
    Weapon first;
    Item second;
    first.related = Engine::Ref<Item>(second);
    first.ammo = {Engine::Ref<Item>(second), Engine::Ref<Item>(outside), nullptr};
    first.stats = {{"a", 1}};
    first.part = std::make_unique<Barrel>();
    // No fixed argument is bound, so the value given to Invoke reaches the method: Invoke(5) below
    // is recorded as "Use 5".
    first.onUsed.Bind({Engine::Ref<Engine::Object>(second), "Use", std::nullopt});
    second.related = Engine::Ref<Item>(first);

    Weapon firstCopy;
    Item secondCopy;
    Engine::CopyContext context;
    // Both pairs are mapped before anything is copied. The two items refer to each other, so
    // whichever is copied first already needs the entry of the other.
    context.Map(Engine::Ref<Engine::Object>(first), Engine::Ref<Engine::Object>(firstCopy));
    context.Map(Engine::Ref<Engine::Object>(second), Engine::Ref<Engine::Object>(secondCopy));
    // The destination comes first, the source second.
    Engine::CopyFields(Engine::InstanceOf(firstCopy), Engine::InstanceOf(first), context);
    Engine::CopyFields(Engine::InstanceOf(secondCopy), Engine::InstanceOf(second), context);

    EXPECT_EQ(firstCopy.related.Get(), &secondCopy);
    EXPECT_EQ(secondCopy.related.Get(), &firstCopy);
    ASSERT_EQ(firstCopy.ammo.size(), 3u);
    EXPECT_EQ(firstCopy.ammo[0].Get(), &secondCopy);
    // outside was never mapped, so the copy refers to the same item as the original.
    EXPECT_EQ(firstCopy.ammo[1].Get(), &outside);
    EXPECT_TRUE(firstCopy.ammo[2].IsEmpty());
    EXPECT_EQ(firstCopy.stats[0].name, "a");
    ASSERT_NE(firstCopy.part, nullptr);
    EXPECT_NE(firstCopy.part.get(), first.part.get()) << "nested objects are copied, not shared";
    // The field is declared as a Part, yet the copy is made in the class of the object it holds.
    EXPECT_NE(dynamic_cast<Barrel*>(firstCopy.part.get()), nullptr);
    ASSERT_EQ(firstCopy.onUsed.Bindings().size(), 1u);
    EXPECT_EQ(firstCopy.onUsed.Bindings()[0].target.Get(), &secondCopy);

    // Only the copied event is invoked, so a call recorded in second would mean that its binding
    // still led to the original.
    firstCopy.onUsed.Invoke(5);
    EXPECT_EQ(secondCopy.calls, (std::vector<std::string>{"Use 5"}));
    EXPECT_TRUE(second.calls.empty());
}

// Each class's fields are copied at that class's own place in the object, for every class of a chain, and the parts
// of a list of mixed classes each get their own class's fields.
TEST(ObjectCopy, EachClassOfAChainIsCopiedWhereItLies)
{
    using object_copy_test::Carbine;
    // The second round copies the same type again with the price 251 instead of 250, so anything
    // wrongly kept from the first round would show.
    for (int round = 0; round < 2; ++round) {
        Carbine original;
        original.entries[0] = 7;
        original.title = "carbine";
        original.price = 250 + round;
        original.stats = {{"a", 4}, {"b", 5}};
        original.damage = 9.5f;
        original.clip = 30;
        original.sling = 3;
        // Two Scopes with a Barrel between them: each element needs its own class looked up, and
        // the two zooms, 4 and 8, tell the Scopes apart.
        original.parts.push_back(std::make_unique<Scope>());
        original.parts.push_back(std::make_unique<Barrel>());
        original.parts.push_back(std::make_unique<Scope>());
        static_cast<Scope&>(*original.parts[0]).zoom = 4;
        static_cast<Barrel&>(*original.parts[1]).length = 0.75f;
        original.parts[1]->weight = 2;
        static_cast<Scope&>(*original.parts[2]).zoom = 8;

        Carbine copy;
        Engine::CopyContext context;
        Engine::CopyFields(Engine::InstanceOf(copy), Engine::InstanceOf(original), context);
        EXPECT_EQ(copy.entries[0], 1) << "code state is not described, so not copied";
        EXPECT_EQ(copy.title, "carbine");
        EXPECT_EQ(copy.price, 250 + round);
        ASSERT_EQ(copy.stats.size(), 2u);
        EXPECT_EQ(copy.stats[1].name, "b");
        EXPECT_EQ(copy.stats[1].amount, 5);
        EXPECT_EQ(copy.damage, 9.5f);
        EXPECT_EQ(copy.clip, 30);
        EXPECT_EQ(copy.sling, 3);
        ASSERT_EQ(copy.parts.size(), 3u);
        // Asserted first, because the static_cast below is valid only if the part really is a
        // Scope.
        ASSERT_NE(dynamic_cast<Scope*>(copy.parts[0].get()), nullptr);
        EXPECT_EQ(static_cast<Scope&>(*copy.parts[0]).zoom, 4);
        ASSERT_NE(dynamic_cast<Barrel*>(copy.parts[1].get()), nullptr);
        EXPECT_EQ(static_cast<Barrel&>(*copy.parts[1]).length, 0.75f);
        EXPECT_EQ(copy.parts[1]->weight, 2);
        ASSERT_NE(dynamic_cast<Scope*>(copy.parts[2].get()), nullptr);
        EXPECT_EQ(static_cast<Scope&>(*copy.parts[2]).zoom, 8);
    }
}

TEST(ObjectCopy, CopyNewMakesTheSourcesOwnClass)
{
    Engine::Ref<Engine::Object> original = Engine::TypeOf<Weapon>().NewShared();
    auto& weapon = static_cast<Weapon&>(*original);
    weapon.damage = 11;
    weapon.title = "copy me";
    Engine::CopyContext context;
    // The copy belongs to the caller and comes as a bare address with its type; no Ref holds it.
    const Engine::Instance copy = Engine::CopyNew(Engine::InstanceOf(weapon), context);
    ASSERT_EQ(copy.type, &Engine::TypeOf<Weapon>());
    EXPECT_EQ(static_cast<Weapon*>(copy.address)->damage, 11.0f);
    EXPECT_EQ(static_cast<Weapon*>(copy.address)->title, "copy me");
    // Deleting through the type of the copy destroys it as the class it was made in.
    copy.type->Delete(copy);
}

class PatchTest : public testing::Test {
protected:
    PatchTest()
    {
        resolver.Add("bullet", bullet);
        resolver.Add("shell", shell);
    }
    Item bullet;
    Item shell;
    // Left out of the resolver on purpose, so Export finds no id for it.
    Item nameless;
    TableResolver resolver;
};

TEST_F(PatchTest, ExportHoldsFieldsAsPatchRecords)
{
    Weapon weapon;
    weapon.related = Engine::Ref<Item>(bullet);
    weapon.ammo = {Engine::Ref<Item>(bullet), nullptr, Engine::Ref<Item>(nameless)};
    weapon.stats = {{"a", 1}, {"b", 2}};
    weapon.part = std::make_unique<Scope>();

    const Engine::Value record = Engine::Patch::Export(Engine::InstanceOf(weapon), &resolver);
    EXPECT_EQ(record["__PATCHING"], Engine::Value(true));
    EXPECT_EQ(record["damage"], Engine::Value(3.5));
    EXPECT_EQ(record["related"]["__TYPE"], Engine::Value("TypesFixture.Item"));
    EXPECT_EQ(record["related"]["__ID"], Engine::Value("bullet"));
    // Of the three entries only bullet has an id, so the list shrinks and positions in the record
    // need not match those in the object.
    EXPECT_EQ(record["ammo"].Size(), 1u) << "absent and unnamed references are dropped";
    EXPECT_EQ(record["stats"][1]["amount"], Engine::Value(2));
    // Nested records carry the mark as well, so Apply accepts them in turn.
    EXPECT_EQ(record["stats"][1]["__PATCHING"], Engine::Value(true));
    EXPECT_EQ(record["part"]["__TYPE"], Engine::Value("TypesFixture.Scope"));
    EXPECT_FALSE(record.Contains("onUsed"));
}

TEST_F(PatchTest, ApplyWritesNamedFieldsOnlyWithTheMark)
{
    Weapon weapon;
    weapon.part = std::make_unique<Scope>();
    Engine::Value patch = Engine::Value::MakeObject();
    patch.Set("damage", 8);
    patch.Set("title", "patched");
    // Neither this unknown name nor the text given for price makes Apply fail: once the mark is
    // set, it returns true and writes the remaining fields.
    patch.Set("nothing", 1);
    patch.Set("price", "not a number");

    EXPECT_FALSE(Engine::Patch::Apply(Engine::InstanceOf(weapon), patch));
    EXPECT_EQ(weapon.damage, 3.5f) << "no mark, no change";

    patch.Set("__PATCHING", true);
    Engine::Value stat = Engine::Value::MakeObject();
    stat.Set("__PATCHING", true);
    // Only amount is given, which leaves the name of each new element at its default.
    stat.Set("amount", 7);
    Engine::Value stats = Engine::Value::MakeArray();
    stats.Push(stat);
    stats.Push(stat);
    patch.Set("stats", stats);
    Engine::Value part = Engine::Value::MakeObject();
    part.Set("__PATCHING", true);
    // No __TYPE is given, so the class comes from the Scope that the weapon already holds.
    part.Set("zoom", 9);
    patch.Set("part", part);
    Engine::Value related = Engine::Value::MakeObject();
    // A reference is written as a type name and an id, which the resolver turns back into the
    // object.
    related.Set("__TYPE", "TypesFixture.Item");
    related.Set("__ID", "shell");
    patch.Set("related", related);

    EXPECT_TRUE(Engine::Patch::Apply(Engine::InstanceOf(weapon), patch, &resolver));
    EXPECT_EQ(weapon.damage, 8.0f);
    EXPECT_EQ(weapon.title, "patched");
    EXPECT_EQ(weapon.price, 10) << "a value of the wrong shape is skipped";
    ASSERT_EQ(weapon.stats.size(), 2u);
    EXPECT_EQ(weapon.stats[1].amount, 7);
    EXPECT_EQ(weapon.stats[1].name, "") << "new elements start from their defaults";
    EXPECT_EQ(static_cast<Scope*>(weapon.part.get())->zoom, 9);
    EXPECT_EQ(weapon.related.Get(), &shell);

    // Without a resolver, references stay as they were.
    related.Set("__ID", "bullet");
    // The patch holds its own copy of related, so the changed id takes effect only when it is set
    // again.
    patch.Set("related", related);
    Engine::Patch::Apply(Engine::InstanceOf(weapon), patch);
    EXPECT_EQ(weapon.related.Get(), &shell);
}

TEST_F(PatchTest, ExportThenApplyRestoresAnObject)
{
    Weapon original;
    original.title = "source";
    original.damage = 1.25f;
    original.stats = {{"x", 3}};
    original.related = Engine::Ref<Item>(bullet);
    const Engine::Value record = Engine::Patch::Export(Engine::InstanceOf(original), &resolver);

    Weapon target;
    ASSERT_TRUE(Engine::Patch::Apply(Engine::InstanceOf(target), record, &resolver));
    // Comparing two exports covers every exported field at once, including those that the test
    // does not name.
    EXPECT_EQ(Engine::Patch::Export(Engine::InstanceOf(target), &resolver), record);
}

}  // namespace
