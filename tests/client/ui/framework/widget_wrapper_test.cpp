/*
 * Checks the wrappers that put one interface over a legacy and a rich widget: label, input field
 * and dropdown. Writes normally reach both widgets, text is read from the legacy one while it
 * exists, and a wrapper without widgets answers with fixed defaults. The tests build widgets on a
 * canvas, act through the wrapper and then look at each widget directly. The last test covers the
 * registers that list wrappers by type.
 */
#include "client/ui/framework/component_register.h"
#include "client/ui/framework/dropdown_wrapper.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text_graphic.h"
#include "canvas_fixture.h"

#include <gtest/gtest.h>

namespace ScreenTest {

using Korvane::DropdownWrapper;
using Korvane::InputFieldWrapper;
using Korvane::TextWrapper;

class WidgetWrapperTest : public CanvasFixture {};

TEST_F(WidgetWrapperTest, TextWrapperWritesBothAndReadsLegacyAlsoBeforeItWakes)
{
    Engine::RectTransform& rect = Rect("Label", {200, 40});
    // The object is off while its components are added, so the wrapper has not woken when SetText
    // is called and has to find its widgets by itself.
    rect.Owner().SetActive(false);
    auto& legacy = rect.Owner().AddComponent<Engine::Text>();
    auto& rich = rect.Owner().AddComponent<Engine::RichText>();
    auto& wrapper = rect.Owner().AddComponent<TextWrapper>();
    wrapper.SetText("before waking");
    rect.Owner().SetActive(true);
    EXPECT_EQ(legacy.GetText(), "before waking");
    EXPECT_EQ(rich.GetText(), "before waking");

    wrapper.SetColor({1, 0, 0, 1});
    EXPECT_EQ(rich.Color(), glm::vec4(1, 0, 0, 1));
    // Written past the wrapper to make the two widgets differ; otherwise a read could not show
    // which one it came from.
    rich.SetText("rich only");
    EXPECT_EQ(wrapper.Text(), "before waking") << "reads come from the legacy widget";
    Engine::Destroy(legacy);
    StepFrame();
    EXPECT_EQ(wrapper.Text(), "rich only") << "a destroyed widget counts as absent";
}

TEST_F(WidgetWrapperTest, SetSceneObjectActiveReachesTheWidgetsOwnObjects)
{
    Engine::RectTransform& holder = Rect("Holder", {10, 10});
    // The label lives on another object, outside the wrapper's hierarchy, so hiding the wrapper's
    // object alone would leave it on screen.
    Engine::RectTransform& labelRect = Rect("Label", {10, 10}, {}, &holder);
    auto& label = labelRect.Owner().AddComponent<Engine::Text>();
    Engine::RectTransform& wrapperRect = Rect("Wrapper", {10, 10});
    auto& wrapper = wrapperRect.Owner().AddComponent<TextWrapper>();
    wrapper.legacyText = Engine::Ref<Engine::Text>(label);
    wrapper.SetSceneObjectActive(false);
    EXPECT_FALSE(labelRect.Owner().ActiveSelf());
    EXPECT_FALSE(wrapperRect.Owner().ActiveSelf());
}

TEST_F(WidgetWrapperTest, InputFieldWrapperNotifiesSilentSetterAndTypeTables)
{
    Engine::RectTransform& rect = Box("Field", {300, 40}, {0, 100});
    auto& legacy = rect.Owner().AddComponent<Engine::InputField>();
    Engine::RectTransform& richRect = Box("RichField", {300, 40}, {0, -100});
    auto& rich = richRect.Owner().AddComponent<Engine::RichInputField>();
    Engine::RectTransform& richLabel = Rect("Text", {300, 40}, {}, &richRect);
    rich.SetTextComponent(Engine::Ref<Engine::TextGraphic>(richLabel.Owner().AddComponent<Engine::RichText>()));
    auto& wrapper = rect.Owner().AddComponent<InputFieldWrapper>();
    // The rich field is on another object and is assigned by hand, while the legacy field is found
    // on the wrapper's own object.
    wrapper.richInputField = Engine::Ref<Engine::RichInputField>(rich);
    ASSERT_NE(wrapper.OnValueChanged(), nullptr);
    // The event is the legacy field's own and not a copy, so a listener added through the wrapper
    // is added to that field.
    EXPECT_EQ(wrapper.OnValueChanged(), &legacy.onValueChanged);
    std::vector<std::string> seen;
    wrapper.OnValueChanged()->AddListener(wrapper, [&](const std::string& text) { seen.push_back(text); });

    wrapper.SetText("12");
    wrapper.SetText("12");
    EXPECT_EQ(seen, std::vector<std::string>{"12"}) << "notified once, only on change";
    wrapper.SetTextWithoutNotify("34");
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(rich.Text(), "34");

    wrapper.SetContentType(Engine::InputContentType::Password);
    EXPECT_EQ(legacy.ContentType(), Engine::InputContentType::Password);
    EXPECT_EQ(rich.ContentType(), Engine::InputContentType::Password);
    // 12 is a value the wrapper cannot translate for the rich field, which therefore keeps
    // Password from the call before.
    wrapper.SetContentType(static_cast<Engine::InputContentType>(12));
    EXPECT_EQ(static_cast<int>(legacy.ContentType()), 12) << "outside the table: the legacy field only";
    EXPECT_EQ(rich.ContentType(), Engine::InputContentType::Password);
    wrapper.SetCharacterLimit(5);
    EXPECT_EQ(rich.CharacterLimit(), 5);

    EXPECT_FALSE(wrapper.IsFocused());
    // Only the rich field is activated, so a wrapper that asked the legacy field alone would
    // answer false.
    rich.ActivateInputField();
    StepFrame();
    EXPECT_TRUE(wrapper.IsFocused()) << "asks both fields";
}

TEST_F(WidgetWrapperTest, InputFieldWrapperWithoutFieldsKeepsItsText)
{
    Engine::SceneObject& bare = Rect("Bare", {10, 10}).Owner();
    auto& wrapper = bare.AddComponent<InputFieldWrapper>();
    EXPECT_EQ(bare.AddComponent<TextWrapper>().Color(), glm::vec4(0.0f)) << "transparent black without a widget";
    // With no field to hold it the wrapper stores the text itself, but only from SetText; the
    // silent setter drops its value.
    wrapper.SetText("kept");
    wrapper.SetTextWithoutNotify("ignored");
    EXPECT_EQ(wrapper.Text(), "kept");
    // Null means there is no event to listen to, so a caller has to test the pointer before adding
    // a listener.
    EXPECT_EQ(wrapper.OnValueChanged(), nullptr);
    EXPECT_EQ(wrapper.ContentType(), Engine::InputContentType::Standard);
    EXPECT_EQ(wrapper.GetLineType(), Engine::LineType::SingleLine);
    EXPECT_FALSE(wrapper.Interactable());
    EXPECT_EQ(wrapper.CharacterLimit(), 0);
}

TEST_F(WidgetWrapperTest, DropdownWrapperCopiesOptionsAndRaisesChangeOnce)
{
    Engine::RectTransform& rect = Box("Choice", {200, 40});
    auto& legacy = rect.Owner().AddComponent<Engine::Dropdown>();
    auto& rich = rect.Owner().AddComponent<Engine::RichDropdown>();
    auto& wrapper = rect.Owner().AddComponent<DropdownWrapper>();
    wrapper.SetOptions(std::vector<DropdownWrapper::OptionData>{DropdownWrapper::OptionData("Low"),
                                                                DropdownWrapper::OptionData("High")});
    ASSERT_EQ(rich.Options().size(), 2u);
    EXPECT_EQ(legacy.Options()[1].text, "High");
    std::optional<std::vector<DropdownWrapper::OptionData>> read = wrapper.Options();
    ASSERT_TRUE(read);
    read->clear();
    EXPECT_EQ(legacy.Options().size(), 2u) << "the read list is a copy";

    int changes = 0;
    wrapper.OnValueChanged()->AddListener(wrapper, [&](int) { ++changes; });
    // The second call sets the value already held, and the first counts once although two widgets
    // are written.
    wrapper.SetValue(1);
    wrapper.SetValue(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(rich.Value(), 1);
    // When writing, no list is treated as an empty one. When reading, the two differ: without a
    // widget Options has no value at all, as the bare wrapper below shows.
    wrapper.SetOptions(std::nullopt);
    EXPECT_TRUE(legacy.Options().empty());

    auto& bare = Rect("Bare", {10, 10}).Owner().AddComponent<DropdownWrapper>();
    EXPECT_FALSE(bare.Options().has_value());
    EXPECT_EQ(bare.OnValueChanged(), nullptr);
}

TEST_F(WidgetWrapperTest, RegistersListWrappersWhileTheirObjectLives)
{
    const auto& list = Korvane::ComponentCollector::Get(typeid(TextWrapper));
    const std::size_t before = list.size();
    Engine::SceneObject& object = Rect("Registered", {10, 10}).Owner();
    object.AddComponent<TextWrapper>();
    // The wrapper does not list itself. The list gets one entry per register, so it can name the
    // same wrapper twice.
    object.AddComponent<Korvane::TextWrapperRegister>();
    object.AddComponent<Korvane::TextWrapperRegister>();
    EXPECT_EQ(Korvane::ComponentCollector::Get(typeid(TextWrapper)).size(), before + 2) << "two registers, twice";
    // Both entries have to go with the object, or the list would be left naming a destroyed
    // wrapper.
    Engine::Destroy(object);
    StepFrame();
    EXPECT_EQ(Korvane::ComponentCollector::Get(typeid(TextWrapper)).size(), before);
    EXPECT_TRUE(Korvane::ComponentCollector::Get(typeid(DropdownWrapper)).empty());
}

}  // namespace ScreenTest
