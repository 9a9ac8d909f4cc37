/*
 * Checks how described objects are written to Values and JSON text and read back. WriteObject
 * builds a Value, ReadObject fills an object that exists, and ReadNew makes one in the class that
 * $type names. The context carries the mode, the resolver between assets and their paths, and the
 * file name used in errors. Content mode is strict and reports a problem as a ContentError with
 * the path of the field, while Lenient mode passes over unknown members, nulls and missing assets.
 * Enums are written by name in the first mode and as numbers in the second.
 */
#include "engine/base/object_io.h"
#include "engine/base/json.h"

#include "type_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace TypesFixture;

Engine::Value ReadJson(std::string_view text)
{
    return Engine::Json::Parse(text);
}

class ObjectIo : public testing::Test {
protected:
    ObjectIo()
    {
        // These paths are the exact texts that stand for the two items in the JSON below.
        resolver.Add("data/items/bullet.json", bullet);
        resolver.Add("data/items/shell.json", shell);
    }

    Item bullet;
    Item shell;
    TableResolver resolver;
};

TEST_F(ObjectIo, ContentRoundTripsThroughValueAndText)
{
    Weapon weapon;
    weapon.title = "pistol";
    // The two ends of the 64-bit ranges: the largest unsigned value would be rounded if it went
    // through a double.
    weapon.price = std::numeric_limits<std::int64_t>::min();
    weapon.serial = std::numeric_limits<std::uint64_t>::max();
    weapon.rarity = Rarity::Rare;
    weapon.stats = {{"accuracy", 4}, {"range", 9}};
    // Deliberately not in alphabetical order, to show that reading does not sort the map.
    weapon.counts = {{"b", 2}, {"a", 1}};
    auto scope = std::make_unique<Scope>();
    scope->zoom = 4;
    scope->weight = 0.25f;
    // The field is declared as a Part, so the written record needs $type for the reader to know
    // that it must make a Scope.
    weapon.part = std::move(scope);
    weapon.related = Engine::Ref<Item>(bullet);
    weapon.ammo = {Engine::Ref<Item>(bullet), Engine::Ref<Item>(shell)};
    weapon.clip = 12;
    // A leap day with 250 milliseconds: the text ends in .25 because trailing zeros are dropped.
    // FromParts gives an optional, which may be dereferenced here since the date exists.
    weapon.forged = *Engine::DateTime::FromParts(2024, 2, 29, 13, 5, 9, 250);
    weapon.offset = {0.1f, -2, 3};
    weapon.bonus = {{Rarity::Legendary, 1.5f}};
    // Has no exact binary form. It must be written as 0.1 and not with the digits that appear when
    // the float is widened to a double.
    weapon.damage = 0.1f;

    Engine::WriteContext writing(Engine::ReadMode::Content, &resolver);
    const Engine::Value written = Engine::WriteObject(weapon, writing);
    const std::string text = Engine::Json::Write(written, Engine::Json::Style::Pretty);
    EXPECT_NE(text.find("\"rarity\": \"Rare\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"damage\": 0.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"serial\": 18446744073709551615"), std::string::npos) << text;
    EXPECT_NE(text.find("\"$type\": \"TypesFixture.Scope\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"forged\": \"2024-02-29T13:05:09.25Z\""), std::string::npos) << text;
    EXPECT_EQ(text.find("onUsed"), std::string::npos) << "an event with no bindings is absent";

    Weapon read;
    Engine::ReadContext reading(Engine::ReadMode::Content, &resolver, "content/data/items/pistol.json");
    // Reads from the text and not from the Value, so the JSON writer and parser are part of the
    // round trip.
    Engine::ReadObject(read, ReadJson(text), reading);
    EXPECT_EQ(read.title, "pistol");
    EXPECT_EQ(read.price, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(read.serial, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(read.rarity, Rarity::Rare);
    ASSERT_EQ(read.stats.size(), 2u);
    EXPECT_EQ(read.stats[1].name, "range");
    EXPECT_EQ(read.stats[1].amount, 9);
    EXPECT_EQ(read.counts.begin()->first, "b") << "maps keep their order";
    // The dynamic_cast shows that the class survived, not only the fields of Part.
    auto* readScope = dynamic_cast<Scope*>(read.part.get());
    ASSERT_NE(readScope, nullptr);
    EXPECT_EQ(readScope->zoom, 4);
    EXPECT_EQ(readScope->weight, 0.25f);
    EXPECT_EQ(read.related.Get(), &bullet);
    ASSERT_EQ(read.ammo.size(), 2u);
    EXPECT_EQ(read.ammo[1].Get(), &shell);
    EXPECT_EQ(read.clip, 12);
    EXPECT_EQ(read.forged, weapon.forged);
    EXPECT_EQ(read.offset, weapon.offset);
    EXPECT_EQ(read.bonus.at(Rarity::Legendary), 1.5f);
    EXPECT_EQ(read.damage, 0.1f);
    // Writing the read object again must give the same record, which also covers the fields not
    // compared one by one.
    EXPECT_EQ(Engine::WriteObject(read, writing), written);
}

TEST_F(ObjectIo, AbsentMembersKeepDefaultsAndAbsentValuesAreLeftOut)
{
    Weapon read;
    Engine::ReadContext reading(Engine::ReadMode::Content, &resolver);
    Engine::ReadObject(read, ReadJson(R"({"title": "axe"})"), reading);
    EXPECT_EQ(read.title, "axe");
    EXPECT_EQ(read.damage, 3.5f);
    EXPECT_EQ(read.price, 10);

    Engine::WriteContext writing(Engine::ReadMode::Content, &resolver);
    const Engine::Value written = Engine::WriteObject(read, writing);
    // An empty reference, a missing part and a clip without a value leave no member at all,
    // instead of a null that strict reading could refuse. A list has no such absent state and is
    // written.
    EXPECT_FALSE(written.Contains("related"));
    EXPECT_FALSE(written.Contains("part"));
    EXPECT_FALSE(written.Contains("clip"));
    EXPECT_TRUE(written.Contains("stats"));
    // Declaration order, base fields first.
    EXPECT_EQ(written.AsObject().begin()->first, "title");
    EXPECT_EQ((written.AsObject().end() - 1)->first, "bonus");
}

TEST_F(ObjectIo, StrictErrorsNameTheFileAndTheFieldPath)
{
    struct Case {
        const char* json;
        const char* message;
    };
    // A path joins members with dots and gives list positions in brackets, counted from zero:
    // stats[1].amount is the amount of the second element. A $type is checked twice, first that
    // the type exists and then that it fits the declared field, so Sight and Item fail with
    // different messages.
    const Case cases[] = {
        {R"({"related": "data/weapon_types/pistl.json"})",
         "content/data/items/pistol.json: field `related`: no such asset 'data/weapon_types/pistl.json'"},
        {R"({"ammo": ["data/items/bullet.json", "data/items/nothing.json"]})",
         "content/data/items/pistol.json: field `ammo[1]`: no such asset 'data/items/nothing.json'"},
        {R"({"wheels": 4})", "content/data/items/pistol.json: field `wheels`: no such field in TypesFixture.Weapon"},
        {R"({"stats": [{"name": "a"}, {"amount": "many"}]})",
         "content/data/items/pistol.json: field `stats[1].amount`: expected an integer, got a text"},
        {R"({"rarity": "Epic"})",
         "content/data/items/pistol.json: field `rarity`: no value 'Epic' in TypesFixture.Rarity"},
        {R"({"part": {"$type": "TypesFixture.Sight"}})",
         "content/data/items/pistol.json: field `part.$type`: no such type 'TypesFixture.Sight'"},
        {R"({"part": {"$type": "TypesFixture.Item"}})",
         "content/data/items/pistol.json: field `part.$type`: TypesFixture.Item is no TypesFixture.Part"},
        {R"({"price": 1.5})", "content/data/items/pistol.json: field `price`: 1.5 is no 64-bit integer"},
        {R"({"forged": "yesterday"})",
         "content/data/items/pistol.json: field `forged`: 'yesterday' is no ISO 8601 date"},
        {R"({"title": null})", "content/data/items/pistol.json: field `title`: expected a text, got null"},
        {R"({"$type": "TypesFixture.Item"})",
         "content/data/items/pistol.json: field `$type`: this is a TypesFixture.Weapon, not TypesFixture.Item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Reading may stop halfway through an object, so each case starts with a new one.
        Weapon read;
        Engine::ReadContext reading(Engine::ReadMode::Content, &resolver, "content/data/items/pistol.json");
        try {
            Engine::ReadObject(read, ReadJson(c.json), reading);
            ADD_FAILURE() << "no error";
        } catch (const Engine::ContentError& error) {
            // The whole message is compared, so a change to the wording or to the form of the path
            // has to be made here too.
            EXPECT_STREQ(error.what(), c.message);
            EXPECT_EQ(error.File(), "content/data/items/pistol.json");
        }
    }
}

TEST_F(ObjectIo, LenientReadingSkipsUnknownAndNullAndKeepsTheDeclaredNames)
{
    Weapon read;
    // Set beforehand, so that a null that cleared the title would be noticed.
    read.title = "kept";
    Engine::ReadContext reading(Engine::ReadMode::Lenient, &resolver);
    // Each member tries one tolerance: a null, names in the wrong case, unknown members with
    // nested content, an enum given as a number and a path to no asset. The serial is 2^53 + 1,
    // the first whole number that a double cannot hold.
    Engine::ReadObject(read, ReadJson(R"({"title": null, "DAMAGE": 9, "damage": 4, "unknown": {"deep": [1]},
                                   "rarity": 6, "stats": [{"NAME": "y", "name": "x", "amount": 3, "extra": true}],
                                   "related": "data/items/missing.json", "serial": 9007199254740993})"),
                       reading);
    EXPECT_EQ(read.title, "kept");
    EXPECT_EQ(read.damage, 4.0f) << "a member spelled in another case is another, unknown member";
    EXPECT_EQ(read.rarity, Rarity::Legendary);
    ASSERT_EQ(read.stats.size(), 1u);
    EXPECT_EQ(read.stats[0].name, "x");
    EXPECT_EQ(read.stats[0].amount, 3);
    // In Content mode a path to no asset is an error; here the reference just stays empty.
    EXPECT_FALSE(read.related);
    EXPECT_EQ(read.serial, 9007199254740993u) << "beyond a double's precision, still exact";

    // Made without a resolver, which is enough here because the object holds no reference to name.
    Engine::WriteContext web(Engine::ReadMode::Lenient);
    EXPECT_EQ(Engine::WriteObject(read, web)["rarity"], Engine::Value(6)) << "enums are numbers on the web";
}

TEST_F(ObjectIo, PolymorphicObjectsAreMadeByTheirName)
{
    Engine::ReadContext reading(Engine::ReadMode::Content, &resolver, "x.json");
    // Item is the declared type, but $type asks for a Weapon, and the returned Instance tells
    // which class was made.
    const Engine::Instance made =
        Engine::ReadNew(Engine::TypeOf<Item>(), ReadJson(R"({"$type": "TypesFixture.Weapon", "damage": 2})"), reading);
    // The address carries no type of its own, so the casts below are right only if this holds.
    ASSERT_EQ(made.type, &Engine::TypeOf<Weapon>());
    EXPECT_EQ(static_cast<Weapon*>(made.address)->damage, 2.0f);
    // ReadNew leaves the object to the caller, who deletes it through its own type.
    made.type->Delete(made);

    // Without $type only the declared class could be made, and for Effect that is refused with an
    // error instead of an empty result.
    EXPECT_THROW(Engine::ReadNew(Engine::TypeOf<Effect>(), ReadJson(R"({"level": 2})"), reading), Engine::ContentError);
}

}  // namespace
