/*
 * Exercises the run-time type descriptions and the helpers used with them: searching object graphs
 * for attributes or field types, parsing enum texts, listing objects by class, checking null
 * references and reading authored values from JSON. The graph tests build chests and holders, pass
 * the root to a search and compare the hits in order. That order follows the FIELDS lists, and a
 * hit names both the field and the object or record that holds it. Cycles are built on purpose and
 * opened again before the test ends.
 */
#include "game/core/reflection_utils.h"
#include "engine/base/describe.h"
#include "engine/base/json.h"
#include "engine/base/object_io.h"
#include "engine/scene/object_lifetime.h"
#include "game/core/component_collector.h"
#include "game/core/enum_ext.h"
#include "game/core/incremental_values.h"
#include "game/core/inspector_attributes.h"
#include "game/core/inspector_fields.h"
#include "game/core/movement_state.h"
#include "game/core/test_ext.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Korvane::CoreTests {

/// Marks what a patch export would pick up.
class PatchMark : public ReflectionAttribute {
public:
    explicit PatchMark(std::string label) : label(std::move(label)) {}
    std::string label;
};

// Held by value, so a hit on one of its fields reports the address of the record inside the chest
// or the vector.
struct Reward {
    std::string title;
    int32_t amount = 0;
    MinMaxInt range;
};

class Chest : public Engine::Object {
public:
    std::string name;
    int32_t gold = 0;
    Reward bonus;
    std::vector<Reward> rewards;
    Engine::Ref<Chest> linked;
};

class Crate : public Engine::Object {
public:
    int32_t weight = 0;
};
// Adds no field, so its field list consists of the weight it inherits.
class IronCrate final : public Crate {};

// Covers the cases the type search tells apart: a reference to the derived type, one to exactly
// the type sought, lists of both, and further holders to walk into.
class Holder : public Engine::Object {
public:
    Engine::Ref<IronCrate> iron;
    Engine::Ref<Crate> plain;
    std::vector<Engine::Ref<IronCrate>> stack;
    Engine::Ref<Holder> inner;
    std::vector<Engine::Ref<Crate>> crates;
    std::vector<Engine::Ref<Holder>> holders;
};

// The values are single bits, so names can be combined, and the byte beneath makes 255 the largest
// number that fits.
enum class Surface : uint8_t { None = 0, Grass = 1, Stone = 2, Metal = 4 };

// Reordering a FIELDS list changes the order of the search hits, which the tests compare.
DESCRIBE_RECORD(Reward, FIELDS(title, amount, range));
DESCRIBE(Chest, void, FIELDS(name, gold, bonus, rewards, linked));
DESCRIBE(Crate, void, FIELDS(weight));
DESCRIBE(IronCrate, Crate);
DESCRIBE(Holder, void, FIELDS(iron, plain, stack, inner, crates, holders));
DESCRIBE_ENUM(Surface, None, Grass, Stone, Metal);

namespace {

using Engine::Testing::SceneTest;
class ReflectionUtilsTest : public SceneTest {};

// Runs once while the program initialises its globals. In SetUp it would add the same attributes
// again for every test.
const bool marked = [] {
    ReflectionUtils::AddFieldAttribute(Engine::TypeOf<Chest>(), "gold", std::make_shared<PatchMark>("gold"));
    ReflectionUtils::AddFieldAttribute(Engine::TypeOf<Chest>(), "bonus", std::make_shared<PatchMark>("bonus"));
    ReflectionUtils::AddFieldAttribute(Engine::TypeOf<Reward>(), "amount", std::make_shared<PatchMark>("amount"));
    ReflectionUtils::AddFieldAttribute(Engine::TypeOf<Reward>(), "title", std::make_shared<ReadOnlyFieldAttribute>());
    ReflectionUtils::AddTypeAttribute(Engine::TypeOf<Reward>(), std::make_shared<CategoryAttribute>("Rewards"));
    return true;
}();

TEST_F(ReflectionUtilsTest, TheAttributeSearchWalksTheGraphOnce)
{
    ASSERT_TRUE(marked);
    Engine::Ref<Chest> a = Engine::MakeShared<Chest>();
    Engine::Ref<Chest> b = Engine::MakeShared<Chest>();
    a->rewards = {Reward{"x", 1, {}}, Reward{"y", 2, {}}};
    a->linked = b;
    b->linked = a;  // a cycle
    // b has no rewards and its link leads back to a, which was visited already, so the walk ends
    // with b's bonus.
    const auto found = ReflectionUtils::FindFieldsWithAttribute<PatchMark>(Engine::InstanceOf(*a));
    std::vector<std::string> labels;
    for (const auto& hit : found)
        labels.push_back(hit.AttributeInstance->label + "@" + (hit.Source.address == a.Get() ? "a" : "other"));
    // a's gold and bonus (not entered), the amounts of its two rewards, then b's gold and bonus; each once.
    EXPECT_EQ(labels, (std::vector<std::string>{"gold@a", "bonus@a", "amount@other", "amount@other", "gold@other",
                                                "bonus@other"}));
    // Opens the cycle so that the two chests do not keep each other alive.
    b->linked = nullptr;

    const Engine::FieldInfo& title = *Engine::TypeOf<Reward>().FindField("title");
    EXPECT_TRUE(ReflectionUtils::HasAttribute<ReadOnlyFieldAttribute>(title));
    EXPECT_FALSE(ReflectionUtils::HasAttribute<PatchMark>(title));
    EXPECT_TRUE(ReflectionUtils::HasAttribute<CategoryAttribute>(Engine::TypeOf<Reward>(), false));
    EXPECT_TRUE(ReflectionUtils::HasAttribute<ReflectionAttribute>(Engine::TypeOf<Reward>(), true))
        << "base attribute classes";
    EXPECT_FALSE(ReflectionUtils::HasAttribute<CategoryAttribute>(Engine::TypeOf<Chest>(), true));
    EXPECT_TRUE(ReflectionUtils::HasInterface<Engine::Object>(Engine::TypeOf<Chest>()));
    EXPECT_THROW(ReflectionUtils::AddFieldAttribute(Engine::TypeOf<Chest>(), "missing", nullptr), Engine::TypeError);
}

TEST_F(ReflectionUtilsTest, TheTypeSearchFindsFieldsOfDerivedTypes)
{
    Engine::Ref<Holder> outer = Engine::MakeShared<Holder>();
    Engine::Ref<Holder> inner = Engine::MakeShared<Holder>();
    Engine::Ref<IronCrate> crate = Engine::MakeShared<IronCrate>();
    outer->iron = crate;
    outer->stack = {crate};
    outer->inner = inner;
    // inner->iron was never assigned and is still reported: fields match by declared type,
    // whatever they hold. The field plain is left out because its type is exactly Crate.
    const auto found = ReflectionUtils::FindFieldsOfType<Crate>(Engine::InstanceOf(*outer));
    std::vector<std::string> names;
    for (const FieldSourceInfo& hit : found)
        names.emplace_back(hit.Field->Name());
    // The type itself is excluded; list elements are walked, not matched; the inner holder is searched too.
    EXPECT_EQ(names, (std::vector<std::string>{"iron", "iron"}));
    EXPECT_EQ(found[1].Source.address, inner.Get());
    EXPECT_EQ(ReflectionUtils::GetAllFields(Engine::TypeOf<IronCrate>()).size(), 1u);

    // In a list only elements of exactly the type count, once each; other elements are searched, and a cycle of
    // holders is searched once.
    Engine::Ref<Holder> far = Engine::MakeShared<Holder>();
    far->iron = crate;
    far->holders = {outer};
    // Of these four, the two plain crates count; the iron one is of a derived type and the null is
    // passed over.
    outer->crates = {Engine::MakeShared<Crate>(), crate, nullptr, Engine::MakeShared<Crate>()};
    // outer is in its own list and far points back to it, so only far adds a hit, its iron.
    outer->holders = {far, outer};
    const auto listed = ReflectionUtils::FindFieldsOfType<Crate>(Engine::InstanceOf(*outer));
    names.clear();
    for (const FieldSourceInfo& hit : listed)
        names.emplace_back(hit.Field->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"iron", "iron", "crates", "crates", "iron"}));
    EXPECT_EQ(listed[4].Source.address, far.Get());
    outer->holders.clear();
    far->holders.clear();
}

TEST_F(ReflectionUtilsTest, EnumTextsParseLikeTheirNames)
{
    Surface surface = Surface::Metal;
    EXPECT_TRUE(EnumExt::TryConvertStringToEnum("stone", surface));
    EXPECT_EQ(surface, Surface::Stone);
    EXPECT_TRUE(EnumExt::TryConvertStringToEnum("  GRASS ", surface));
    EXPECT_EQ(surface, Surface::Grass);
    // Names joined by a comma are combined: 1 | 4 = 5.
    EXPECT_TRUE(EnumExt::TryConvertStringToEnum("Grass, metal", surface));
    EXPECT_EQ(static_cast<int>(surface), 5);
    EXPECT_TRUE(EnumExt::TryConvertStringToEnum("7", surface));
    EXPECT_EQ(static_cast<int>(surface), 7) << "a number passes, named or not";
    // A failed parse overwrites the target with None, so a caller cannot keep its former value
    // through a failure.
    EXPECT_FALSE(EnumExt::TryConvertStringToEnum("Sand", surface));
    EXPECT_EQ(surface, Surface::None);
    EXPECT_FALSE(EnumExt::TryConvertStringToEnum("", surface));
    EXPECT_FALSE(EnumExt::TryConvertStringToEnum("4x", surface));
    EXPECT_FALSE(EnumExt::TryConvertStringToEnum("256", surface)) << "more than a byte holds";
    EXPECT_FALSE(EnumExt::TryConvertStringToEnum("-1", surface));
    EXPECT_EQ(surface, Surface::None);
}

TEST_F(ReflectionUtilsTest, TheCollectorListsObjectsByTheirOwnClass)
{
    Engine::Ref<Chest> chest = Engine::MakeShared<Chest>();
    EXPECT_FALSE(ComponentCollector::Remove(*chest)) << "never added";
    ComponentCollector::Add(*chest);
    // Listed twice on purpose: Remove takes out one entry per call, so two calls succeed and the
    // third finds nothing.
    ComponentCollector::Add(*chest);
    EXPECT_EQ(ComponentCollector::Get(typeid(Chest)).size(), 2u);
    EXPECT_TRUE(ComponentCollector::Remove(*chest));
    EXPECT_TRUE(ComponentCollector::Remove(*chest));
    EXPECT_FALSE(ComponentCollector::Remove(*chest));
    EXPECT_TRUE(ComponentCollector::Get(typeid(Reward)).empty());
}

TEST_F(ReflectionUtilsTest, NullReferenceChecks)
{
    int ran = 0;
    Engine::Ref<Engine::SceneObject> present(Engine::CreateObject("here"));
    TestExt::ErrorNullRefCheck(present, [&] { ++ran; });
    EXPECT_EQ(ran, 0);
    // Has to come before the check, since the error is logged during that call.
    Engine::Testing::ExpectLoggedError("ERROR: Null ref from obj");
    TestExt::ErrorNullRefCheck(Engine::Ref<Engine::SceneObject>(), [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    // This reference outlives its object. The transform of the first object is still loaded, which
    // is what lets the check succeed.
    Engine::Ref<Engine::Transform> gone(Engine::CreateObject("gone").GetTransform());
    Engine::DestroyImmediate(gone->Owner());
    EXPECT_TRUE(TestExt::AutoFindNullRefCheck(gone)) << "another transform is loaded";
    EXPECT_TRUE(TestExt::AutoFindNullRefCheck(present));
}

TEST_F(ReflectionUtilsTest, InspectorFields)
{
    LayerField layer(5);
    EXPECT_EQ(layer.Mask(), 32u);
    // This call and the next are ignored, so the layer stays 5; 31 is accepted.
    layer.Set(0);
    layer.Set(32);
    EXPECT_EQ(static_cast<int32_t>(layer), 5);
    layer.Set(31);
    EXPECT_EQ(layer.LayerIndex(), 31);
    // Unlike Set, the constructor takes a number beyond 31: 37 is 32 + 5, which gives 1 << 5 = 32.
    EXPECT_EQ(LayerField(37).Mask(), 32u) << "the index wraps into 32 bits";

    TagField tag("Vehicle");
    const std::string& text = tag;
    EXPECT_EQ(text, "Vehicle");

    SceneAssetField scene;
    EXPECT_FALSE(scene.IsSet());
    scene.SetSceneName("harbour");
    EXPECT_TRUE(scene.IsSet());

    const float grey[] = {0.5f, 0.5f, 0.5f};
    EXPECT_EQ(ArrayElementTitleAttribute::GetColor(grey), Engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Four numbers are used as they are and the fifth is ignored; three get an alpha of 1, and two
    // give black.
    const float four[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.9f};
    EXPECT_EQ(ArrayElementTitleAttribute::GetColor(four), Engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(ArrayElementTitleAttribute::GetColor(std::span<const float>(four, 2)), Engine::Color::Black());
    EXPECT_EQ(ArrayElementTitleAttribute("title", grey, grey).nullColor, Engine::Color::Black());
}

TEST_F(ReflectionUtilsTest, AuthoredValuesReadFromContent)
{
    const Engine::Value record = Engine::Json::Parse(R"({
        "baseAmount": 10, "amountIncreaseEachLevel": 2,
        "amountIncreaseEachLevelByLevels": [{"minLevel": 3, "amountIncreaseEachLevel": 5}]})");
    IncrementalFloat value;
    Engine::ReadContext context;
    Engine::ReadInto(value, record, context);
    // Two steps of 2 before level 3 and two of 5 from there on: 10 + 4 + 10 = 24.
    EXPECT_EQ(value.GetAmount(4), 24.0f);

    LayerField layer;
    Engine::ReadInto(layer, Engine::Json::Parse(R"({"layerIndex": 9})"), context);
    EXPECT_EQ(layer.Mask(), 512u);
    EXPECT_EQ(Engine::EnumValue<MovementState>("IsClimbing"), MovementState::IsClimbing);
    EXPECT_THROW(Engine::ReadInto(value, Engine::Json::Parse(R"({"baseAmout": 1})"), context), std::exception)
        << "a misspelt field is refused";
}

}  // namespace
}  // namespace Korvane::CoreTests
