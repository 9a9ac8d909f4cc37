/*
 * Checks that values kept behind a getter and a setter take part in description, reading, writing,
 * copying and patching just as plain fields do. The lamp types are registered through the DESCRIBE
 * macros, and the tests then handle them through their type information instead of calling their
 * accessors by name. Six setters of Lamp raise one counter, which shows whether a value came in
 * through its setter, how often, or not at all. References to other lamps travel through records
 * as text keys, so reading and writing share a resolver that knows which lamp stands behind each
 * key.
 */
#include "engine/base/describe.h"
#include "engine/base/json.h"
#include "engine/base/object_copy.h"
#include "engine/base/object_io.h"
#include "engine/base/patch.h"

#include "type_fixture.h"

#include <gtest/gtest.h>

namespace PropertyFixture {

enum class Beam { Narrow, Wide };

// The defaults matter: the round trip reads only `rings` and expects `focus` still to be 1.
struct Lens {
    float focus = 1.0f;
    int rings = 2;
};

/// Keeps its state private, as a component whose values must reach a library does; `pushed` counts what the
/// setters handed on.
class Lamp : public Engine::Object {
public:
    // A plain public field beside the properties: writing it goes through no setter, so it never
    // raises `pushed`.
    float power = 1.0f;

    float Range() const { return _range; }
    void SetRange(float range)
    {
        // Negative input is stored as zero, so setting -4 reads back as 0. The call still counts
        // as a push.
        _range = range < 0.0f ? 0.0f : range;
        ++pushed;
    }
    const std::string& Label() const { return _label; }
    void SetLabel(std::string label)
    {
        _label = std::move(label);
        ++pushed;
    }
    Beam BeamKind() const { return _beam; }
    void SetBeamKind(Beam beam)
    {
        _beam = beam;
        ++pushed;
    }
    const Lens& LensSettings() const { return _lens; }
    void SetLensSettings(const Lens& lens)
    {
        _lens = lens;
        ++pushed;
    }
    Engine::Ref<Lamp> Partner() const { return _partner; }
    void SetPartner(Engine::Ref<Lamp> partner)
    {
        _partner = std::move(partner);
        ++pushed;
    }
    glm::vec3 Tint() const { return _tint; }
    void SetTint(glm::vec3 tint)
    {
        _tint = tint;
        ++pushed;
    }

    // Nothing resets this, so a test that expects an exact count must start from a fresh lamp.
    int pushed = 0;

private:
    float _range = 10.0f;
    std::string _label = "lamp";
    Beam _beam = Beam::Narrow;
    Lens _lens;
    Engine::Ref<Lamp> _partner;
    glm::vec3 _tint{1.0f};
};

class StreetLamp : public Lamp {
public:
    int Height() const { return _height; }
    // Does not raise `pushed`. A StreetLamp with all seven of its properties set therefore counts
    // six, not seven.
    void SetHeight(int height) { _height = height; }

private:
    int _height = 4;
};

}  // namespace PropertyFixture

// Values are read by these names: the text "Wide" becomes Beam::Wide, and a name not listed here
// is a content error.
DESCRIBE_ENUM(PropertyFixture::Beam, Narrow, Wide);
DESCRIBE_RECORD(PropertyFixture::Lens, FIELDS(focus, rings));
// Each property entry gives the name used in records, then the getter, then the setter. The order
// written here is the order in which the type lists them, plain fields first. The second argument
// is the described base, void for Lamp; StreetLamp names Lamp there and so inherits these seven
// entries ahead of its own.
DESCRIBE(PropertyFixture::Lamp, void, FIELDS(power),
         PROPERTIES((range, Range, SetRange), (label, Label, SetLabel), (beam, BeamKind, SetBeamKind),
                    (lens, LensSettings, SetLensSettings), (partner, Partner, SetPartner), (tint, Tint, SetTint)));
DESCRIBE(PropertyFixture::StreetLamp, PropertyFixture::Lamp, PROPERTIES((height, Height, SetHeight)));

namespace {

using PropertyFixture::Beam;
using PropertyFixture::Lamp;
using PropertyFixture::StreetLamp;

TEST(Property, ListedWithFieldsInOrderWithTheirKinds)
{
    const Engine::TypeInfo& type = Engine::TypeOf<StreetLamp>();
    struct Expected {
        const char* name;
        Engine::FieldKind kind;
        bool property;
    };
    // Inherited entries come first, so `height` is last. A float, an int and a glm::vec3 all count
    // as Plain; `power` is the one entry that is not a property.
    const Expected table[] = {
        {"power", Engine::FieldKind::Plain, false}, {"range", Engine::FieldKind::Plain, true},
        {"label", Engine::FieldKind::Text, true},   {"beam", Engine::FieldKind::Enum, true},
        {"lens", Engine::FieldKind::Record, true},  {"partner", Engine::FieldKind::Reference, true},
        {"tint", Engine::FieldKind::Plain, true},   {"height", Engine::FieldKind::Plain, true},
    };
    // Has to be an assertion that stops the test, because the loop below indexes Fields() by the
    // length of the table.
    ASSERT_EQ(type.Fields().size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        SCOPED_TRACE(table[i].name);
        const Engine::FieldInfo& field = *type.Fields()[i];
        EXPECT_EQ(field.Name(), table[i].name);
        EXPECT_EQ(field.Kind(), table[i].kind);
        EXPECT_EQ(field.IsProperty(), table[i].property);
    }
    // Compared by address, which works because a type has a single TypeInfo. An inherited entry
    // still reports the type that declared it, even when it is looked up through the derived one.
    EXPECT_EQ(&type.FindField("height")->DeclaringType(), &type);
    EXPECT_EQ(&type.FindField("range")->DeclaringType(), &Engine::TypeOf<Lamp>());
    // The default is the member's initial value, 10.0f, held in a Value as a double.
    EXPECT_EQ(type.FindField("range")->Default(), Engine::Value(10.0));

    // A property has no storage to point at; its value is reached through a FieldValue.
    StreetLamp lamp;
    const Engine::Instance instance = Engine::InstanceOf(lamp);
    EXPECT_THROW(type.FindField("range")->Address(instance), Engine::TypeError);
    EXPECT_THROW(type.FindField("range")->As<float>(instance), Engine::TypeError);
    // Holds a copy taken from the getter, 10 at first. Writing 3 through Address() changes that
    // copy alone, and Commit() hands it to SetRange.
    const Engine::FieldValue range(*type.FindField("range"), instance);
    *static_cast<float*>(range.Address()) = 3.0f;
    EXPECT_EQ(lamp.Range(), 10.0f) << "the copy reaches the object only when committed";
    range.Commit();
    EXPECT_EQ(lamp.Range(), 3.0f);
}

TEST(Property, ContentRoundTripsThroughTheSetters)
{
    Lamp partner;
    TypesFixture::TableResolver resolver;
    resolver.Add("lamps/partner.json", partner);
    const Engine::Value record = Engine::Json::Parse(R"({
        "power": 2, "range": 25, "label": "porch", "beam": "Wide", "lens": {"rings": 5},
        "partner": "lamps/partner.json", "tint": [1, 0.5, 0.25], "height": 7
    })");

    StreetLamp read;
    Engine::ReadContext reading(Engine::ReadMode::Content, &resolver, "lamps/porch.json");
    Engine::ReadObject(read, record, reading);
    // The record names all six counted properties. `power` is a field and `height` does not count,
    // so neither adds to the six.
    EXPECT_EQ(read.pushed, 6) << "each property present reached its setter once";
    EXPECT_EQ(read.power, 2.0f);
    EXPECT_EQ(read.Range(), 25.0f);
    EXPECT_EQ(read.Label(), "porch");
    EXPECT_EQ(read.BeamKind(), Beam::Wide);
    EXPECT_EQ(read.LensSettings().rings, 5);
    // The record starts from what the getter returns, {1, 2}. Only `rings` is replaced, and {1, 5}
    // is then handed to the setter as a whole.
    EXPECT_EQ(read.LensSettings().focus, 1.0f) << "a record read in part keeps the rest of its current value";
    EXPECT_EQ(read.Partner().Get(), &partner);
    EXPECT_EQ(read.Tint(), glm::vec3(1, 0.5f, 0.25f));
    EXPECT_EQ(read.Height(), 7);

    // The writer needs the resolver as well, to turn the partner back into its key.
    Engine::WriteContext writing(Engine::ReadMode::Content, &resolver);
    const Engine::Value written = Engine::WriteObject(read, writing);
    StreetLamp again;
    Engine::ReadContext rereading(Engine::ReadMode::Content, &resolver, "lamps/porch.json");
    Engine::ReadObject(again, written, rereading);
    // Compares the written forms, not the lamps: reading what was written and writing it again
    // must change nothing.
    EXPECT_EQ(Engine::WriteObject(again, writing), written);
    EXPECT_EQ(written.Find("lens")->Find("focus")->AsDouble(), 1.0);

    // An absent reference is left out, as for a field.
    EXPECT_FALSE(Engine::WriteObject(partner, writing).Contains("partner"));

    // The setter decides what is kept.
    Engine::ReadContext clamped(Engine::ReadMode::Content, nullptr, "lamps/porch.json");
    // `again` holds 25 from the record before, so 0 can only come from the clamp. No resolver is
    // needed, as this record has no reference.
    Engine::ReadObject(again, Engine::Json::Parse(R"({"range": -4})"), clamped);
    EXPECT_EQ(again.Range(), 0.0f);

    // The web form takes names as declared, skips other spellings and skips nulls.
    Lamp lenient;
    Engine::ReadContext web(Engine::ReadMode::Lenient);
    Engine::ReadObject(lenient, Engine::Json::Parse(R"({"RANGE": 9, "range": 3, "label": null})"), web);
    EXPECT_EQ(lenient.Range(), 3.0f);
    EXPECT_EQ(lenient.Label(), "lamp");
}

TEST(Property, StrictErrorsNameTheFileAndTheProperty)
{
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message gives the file passed to the context, the path of the field with a dot for each
    // level, and the reason. The last case shows that names are matched by exact case and that an
    // unknown one is an error in this mode, whereas the lenient mode skips it.
    const Case cases[] = {
        {R"({"range": "far"})", "lamps/porch.json: field `range`: expected a number, got a text"},
        {R"({"lens": {"rings": "many"}})", "lamps/porch.json: field `lens.rings`: expected an integer, got a text"},
        {R"({"beam": "Spot"})", "lamps/porch.json: field `beam`: no value 'Spot' in PropertyFixture.Beam"},
        {R"({"partner": "lamps/none.json"})", "lamps/porch.json: field `partner`: no such asset 'lamps/none.json'"},
        {R"({"Range": 3})", "lamps/porch.json: field `Range`: no such field in PropertyFixture.Lamp"},
    };
    TypesFixture::TableResolver resolver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new lamp for each case, so the count checked below belongs to that case alone.
        Lamp lamp;
        Engine::ReadContext reading(Engine::ReadMode::Content, &resolver, "lamps/porch.json");
        try {
            Engine::ReadObject(lamp, Engine::Json::Parse(c.json), reading);
            // Without this, a read that throws nothing would go unnoticed, since the message is
            // only checked in the handler.
            ADD_FAILURE() << "no error";
        } catch (const Engine::ContentError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // This covers the nested case too: when `rings` fails, the half-read lens is not handed on
        // either.
        EXPECT_EQ(lamp.pushed, 0) << "a value that failed to read never reaches the setter";
    }
}

TEST(Property, CopiesRemapInnerReferencesAndPatchesApply)
{
    // A template of two lamps partnered with each other, and one partnered with a lamp outside it.
    Lamp outside;
    StreetLamp first;
    Lamp second;
    first.SetPartner(Engine::Ref<Lamp>(second));
    first.SetLabel("first");
    first.SetHeight(9);
    second.SetPartner(Engine::Ref<Lamp>(outside));

    StreetLamp firstCopy;
    Lamp secondCopy;
    Engine::CopyContext context;
    // Both pairs are mapped before anything is copied, because `first` refers to `second`, whose
    // copy has not been filled yet. A reference to a mapped lamp is switched to its copy;
    // `outside` has no pair, so the reference to it is kept as it is.
    context.Map(Engine::Ref<Engine::Object>(first), Engine::Ref<Engine::Object>(firstCopy));
    context.Map(Engine::Ref<Engine::Object>(second), Engine::Ref<Engine::Object>(secondCopy));
    Engine::CopyFields(Engine::InstanceOf(firstCopy), Engine::InstanceOf(first), context);
    Engine::CopyFields(Engine::InstanceOf(secondCopy), Engine::InstanceOf(second), context);
    EXPECT_EQ(firstCopy.Partner().Get(), &secondCopy);
    EXPECT_EQ(secondCopy.Partner().Get(), &outside);
    EXPECT_EQ(firstCopy.Label(), "first");
    EXPECT_EQ(firstCopy.Height(), 9);
    // Only the label and the partner were changed on `first`, yet all six counted setters run:
    // values still at their default are copied too.
    EXPECT_EQ(firstCopy.pushed, 6) << "a copy reaches every setter";

    TypesFixture::TableResolver resolver;
    resolver.Add("outside", outside);
    const Engine::Value patch = Engine::Patch::Export(Engine::InstanceOf(second), &resolver);
    Lamp patched;
    EXPECT_TRUE(Engine::Patch::Apply(Engine::InstanceOf(patched), patch, &resolver));
    EXPECT_EQ(patched.Partner().Get(), &outside);
    // Exporting from the patched lamp must give the same patch again, which shows that nothing was
    // lost or added on the way.
    EXPECT_EQ(Engine::Patch::Export(Engine::InstanceOf(patched), &resolver), patch);
}

}  // namespace
