/*
 * Exercises the runtime type descriptions against the classes of the shared fixture. The tests
 * start from a TypeInfo, found by C++ type, by dotted name or from a live object, and go on to its
 * fields, methods and attached extensions. Fields and methods are then applied to real objects
 * through an Instance, which carries the object's address, with values crossing as Engine::Value
 * or std::any. Wrong types are expected to throw TypeError, while a failed lookup by name gives
 * null or an empty result.
 */
#include "engine/base/describe.h"
#include "engine/base/object_io.h"

#include "type_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace TypesFixture;
using Engine::FieldKind;

// Keeps the order of Fields(), so that a test can compare order and content in one step. The names
// are copied into strings, which gives readable output when the comparison fails.
std::vector<std::string> FieldNames(const Engine::TypeInfo& type)
{
    std::vector<std::string> names;
    for (const Engine::FieldInfo* field : type.Fields())
        names.emplace_back(field->Name());
    return names;
}

TEST(Describe, NamesLookupsAndFamily)
{
    const Engine::TypeInfo& weapon = Engine::TypeOf<Weapon>();
    const Engine::TypeInfo& item = Engine::TypeOf<Item>();
    EXPECT_EQ(weapon.FullName(), "TypesFixture.Weapon");
    EXPECT_EQ(weapon.Name(), "Weapon");
    // Descriptions are compared by address here and below: there is one TypeInfo per type, and
    // every way of looking it up has to lead to that same object.
    EXPECT_EQ(weapon.Base(), &item);
    EXPECT_EQ(item.Base(), nullptr);
    EXPECT_EQ(Engine::Types::Find("TypesFixture.Weapon"), &weapon);
    EXPECT_EQ(Engine::Types::Find(typeid(Weapon)), &weapon);
    EXPECT_EQ(Engine::Types::Find("TypesFixture.Nothing"), nullptr);
    EXPECT_TRUE(weapon.IsA(item));
    EXPECT_FALSE(item.IsA(weapon));
    EXPECT_TRUE(weapon.IsObject());
    EXPECT_FALSE(Engine::TypeOf<Stat>().IsObject());

    Weapon live;
    // The cast hides the static type, so the answer has to come from the dynamic type of the
    // object, which is still Weapon.
    EXPECT_EQ(&Engine::TypeOf(static_cast<Engine::Object&>(live)), &weapon);

    const Engine::TypeInfo& effect = Engine::TypeOf<Effect>();
    EXPECT_TRUE(effect.IsAbstract());
    EXPECT_THROW(effect.New(), Engine::TypeError);
}

TEST(Describe, FieldsComeBaseFirstInDeclarationOrderWithTheirKinds)
{
    const Engine::TypeInfo& weapon = Engine::TypeOf<Weapon>();
    // The first nine names belong to Item and the rest to Weapon. Moving a field in the fixture,
    // or adding one, changes this list.
    EXPECT_EQ(FieldNames(weapon),
              (std::vector<std::string>{"title", "price", "serial", "rarity", "stats", "counts", "part", "related",
                                        "onUsed", "damage", "ammo", "clip", "forged", "offset", "bonus"}));
    // One row per checked field. The element is the described type a list, subclass or reference
    // field points to, and null where there is none, as for both map fields. The declaring type
    // stays Item for inherited fields even though the lookup starts at Weapon.
    struct Expected {
        const char* name;
        FieldKind kind;
        const Engine::TypeInfo* declaring;
        const Engine::TypeInfo* element;
    };
    const Expected table[] = {
        {"title", FieldKind::Text, &Engine::TypeOf<Item>(), nullptr},
        {"price", FieldKind::Plain, &Engine::TypeOf<Item>(), nullptr},
        {"rarity", FieldKind::Enum, &Engine::TypeOf<Item>(), nullptr},
        {"stats", FieldKind::List, &Engine::TypeOf<Item>(), &Engine::TypeOf<Stat>()},
        {"counts", FieldKind::Map, &Engine::TypeOf<Item>(), nullptr},
        {"part", FieldKind::Subclass, &Engine::TypeOf<Item>(), &Engine::TypeOf<Part>()},
        {"related", FieldKind::Reference, &Engine::TypeOf<Item>(), &Engine::TypeOf<Item>()},
        {"onUsed", FieldKind::Event, &Engine::TypeOf<Item>(), nullptr},
        {"damage", FieldKind::Plain, &weapon, nullptr},
        {"ammo", FieldKind::List, &weapon, &Engine::TypeOf<Item>()},
        {"clip", FieldKind::Plain, &weapon, nullptr},
        {"bonus", FieldKind::Map, &weapon, nullptr},
    };
    for (const Expected& row : table) {
        SCOPED_TRACE(row.name);
        const Engine::FieldInfo* field = weapon.FindField(row.name);
        // Has to stop the test, because the lines after it dereference the field.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->Kind(), row.kind);
        EXPECT_EQ(&field->DeclaringType(), row.declaring);
        EXPECT_EQ(field->ElementType(), row.element);
    }
    // Field lookup is case-sensitive: the field is called damage.
    EXPECT_EQ(weapon.FindField("DAMAGE"), nullptr);
}

TEST(Describe, GetSetAndDefaultsThroughFields)
{
    const Engine::TypeInfo& weapon = Engine::TypeOf<Weapon>();
    Weapon object;
    const Engine::Instance instance = Engine::InstanceOf(object);
    const Engine::FieldInfo& damage = *weapon.FindField("damage");
    const Engine::FieldInfo& title = *weapon.FindField("title");

    // 7.25 and 3.5 are exact in binary, so the equality checks hold whether the number is kept as
    // a float or a double.
    damage.Set(instance, Engine::Value(7.25));
    EXPECT_EQ(object.damage, 7.25f);
    EXPECT_EQ(damage.Get(instance), Engine::Value(7.25));
    // As gives a reference into the object itself, so the assignment changes object.title
    // directly. It demands the field's exact type, which is why asking for an int from a text
    // field throws.
    title.As<std::string>(instance) = "rifle";
    EXPECT_EQ(object.title, "rifle");
    EXPECT_THROW(title.As<int>(instance), Engine::TypeError);

    EXPECT_EQ(damage.Default(), Engine::Value(3.5));
    EXPECT_EQ(title.Default(), Engine::Value("item"));
    // Inherited by an abstract class: the default comes from the class itself as far as it can be made.
    EXPECT_EQ(Engine::TypeOf<Effect>().FindField("level")->Default(), Engine::Value());

    // New hands over ownership: the instance has to go back to Delete of the same type. The cast
    // of its bare address is valid because Weapon's own description made the object.
    const Engine::Instance made = weapon.New();
    EXPECT_EQ(static_cast<Weapon*>(made.address)->damage, 3.5f);
    weapon.Delete(made);
}

TEST(Describe, EnumNamesBothWays)
{
    EXPECT_EQ(Engine::EnumName(Rarity::Rare), "Rare");
    // A number without an enumerator yields an empty name instead of an error.
    EXPECT_EQ(Engine::EnumName(static_cast<Rarity>(99)), "");
    EXPECT_EQ(Engine::EnumValue<Rarity>("Legendary"), Rarity::Legendary);
    EXPECT_EQ(Engine::EnumValue<Rarity>("legendary"), std::nullopt);
    const Engine::EnumInfo& info = Engine::EnumOf<Rarity>();
    EXPECT_EQ(info.FullName(), "TypesFixture.Rarity");
    // The result is the enumerator's numeric value and not its position: Rarity has three names,
    // yet Legendary is 6.
    EXPECT_EQ(info.ValueOf("Legendary"), 6);
    EXPECT_EQ(info.ValueOfIgnoreCase("legendary"), 6);
    EXPECT_EQ(info.Names().size(), 3u);
}

TEST(Describe, OperationsByNameTakeBoxedArguments)
{
    const Engine::TypeInfo& weapon = Engine::TypeOf<Weapon>();
    Weapon object;
    object.title = "knife";

    const Engine::MethodInfo* use = weapon.FindMethod("Use");
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->ArgumentCount(), 1u);
    EXPECT_EQ(use->Parameters()[0]->CppType(), std::type_index(typeid(int)));
    // Arguments travel as a vector of std::any, one entry per parameter, each holding the
    // parameter's own type.
    std::vector<std::any> arguments{std::any(3)};
    use->Invoke(object, arguments);
    EXPECT_EQ(object.calls, (std::vector<std::string>{"Use 3"}));

    std::vector<std::any> value{std::any(21)};
    EXPECT_EQ(std::any_cast<int>(weapon.FindMethod("Twice")->Invoke(object, value)), 42);

    const Engine::MethodInfo* sum = weapon.FindMethod("Sum");
    ASSERT_TRUE(sum->IsStatic());
    std::vector<std::any> pair{std::any(2), std::any(5)};
    // A static method has no object to work on, so an empty Instance is enough.
    EXPECT_EQ(std::any_cast<int>(sum->Invoke(Engine::Instance{}, pair)), 7);

    // An argument that cannot be copied is passed by reference.
    std::vector<std::string> collected;
    // The std::any holds a reference wrapper, so the method appends to the local vector and the
    // result is visible here. The vector has to outlive the call.
    std::vector<std::any> into{std::any(std::ref(collected))};
    weapon.FindMethod("Collect")->Invoke(object, into);
    EXPECT_EQ(collected, (std::vector<std::string>{"knife"}));

    std::vector<std::any> wrongType{std::any(std::string("three"))};
    // Nothing is converted: a string is not turned into an int. The next line shows that too few
    // arguments are refused with the same error, before the method could read a missing entry.
    EXPECT_THROW(use->Invoke(object, wrongType), Engine::TypeError);
    EXPECT_THROW(use->Invoke(object, {}), Engine::TypeError);
    EXPECT_EQ(weapon.FindMethod("Missing"), nullptr);
}

TEST(Describe, HigherModulesAttachDataWhileDescribing)
{
    // Extensions are found by their C++ type. Item and Weapon each carry their own ItemTypeData,
    // since isWeapon differs between them, and Stat has none, which gives null.
    const auto* weapon = Engine::TypeOf<Weapon>().Extension<ItemTypeData>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->fullName, "TypesFixture.Weapon");
    EXPECT_TRUE(weapon->isWeapon);
    ASSERT_NE(Engine::TypeOf<Item>().Extension<ItemTypeData>(), nullptr);
    EXPECT_FALSE(Engine::TypeOf<Item>().Extension<ItemTypeData>()->isWeapon);
    EXPECT_EQ(Engine::TypeOf<Stat>().Extension<ItemTypeData>(), nullptr);
}

TEST(Describe, DottedNamesFromCompilerNames)
{
    EXPECT_EQ(Engine::Types::DottedName("Korvane::WeaponItem"), "Korvane.WeaponItem");
    // Every :: becomes a dot and the anonymous namespace vanishes from the name, so a type inside
    // one is named as if it stood in the enclosing namespace.
    EXPECT_EQ(Engine::Types::DottedName("Korvane::MMO::(anonymous namespace)::Guild"), "Korvane.MMO.Guild");
    EXPECT_EQ(Engine::Types::DottedName("Lantern"), "Lantern");
}

}  // namespace
