/*
 * Turns a stats record into display text by lending the view's widgets and format keys to a text
 * generator. UpdateData creates the generator, FillGenerator loads it, an extension hook may
 * adjust it, and GetText then builds the combined text. Widgets are lent as Label adapters owned
 * by _labels, which must outlive the generator and are released after it. Row macros repeat the
 * same per-stat step for filling, clearing and describing the fields.
 */
#include "client/ui/character/ui_character_stats.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/character_stats_text.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"

namespace Korvane {

/// The generator writes through the game's label interface; this forwards to the framework's text wrapper.
class UICharacterStats::Label final : public IColoredTextLabel {
public:
    // An adapter holds a reference that can become empty later, so each method tests it again;
    // reading then gives an empty string and writing does nothing.
    explicit Label(Engine::Ref<TextWrapper> widget) : _widget(std::move(widget)) {}
    std::string Text() const override { return _widget ? _widget->Text() : std::string(); }
    void SetText(std::string_view text) override
    {
        if (_widget)
            _widget->SetText(std::string(text));
    }
    void SetColor(const Engine::Color& color) override
    {
        if (_widget)
            _widget->SetColor(glm::vec4(color.r, color.g, color.b, color.a));
    }

private:
    Engine::Ref<TextWrapper> _widget;
};

// Constructor and destructor are defined here, where Label is complete, because destroying the
// vector of unique_ptr<Label> needs the full type.
UICharacterStats::UICharacterStats() = default;
UICharacterStats::~UICharacterStats() = default;

Engine::Ref<IColoredTextLabel> UICharacterStats::Lend(const Engine::Ref<TextWrapper>& widget)
{
    if (!widget)
        return nullptr;
    // Each adapter has its own heap allocation, so the references already handed out stay valid
    // when the vector grows.
    _labels.push_back(std::make_unique<Label>(widget));
    return Engine::Ref<IColoredTextLabel>(*_labels.back(), *this);
}

void UICharacterStats::FillGenerator(CharacterStatsTextGenerateData& generator)
{
    const bool rate = displayType == DisplayType::Rate;
    generator.isRate = rate;
    generator.isBonus = isBonus;
    generator.numberFormatSimple = numberFormatSimple;
    generator.numberFormatRate = numberFormatRate;
// For a row with suffix Hp this picks formatKeyHpRateStats or formatKeyHpStats by display type and
// lends uiTextHp. The field and style columns are not used here.
#define KORVANE_UI_STATS_COPY(field, Suffix, format, style)                                         \
    generator.format = (rate ? formatKey##Suffix##RateStats : formatKey##Suffix##Stats).ToString(); \
    generator.uiText##Suffix = Lend(uiText##Suffix);
    KORVANE_STATS_TEXT_BEFORE_FLAGS(KORVANE_UI_STATS_COPY)
    KORVANE_STATS_TEXT_AFTER_FLAGS(KORVANE_UI_STATS_COPY)
#undef KORVANE_UI_STATS_COPY
    generator.nightVisionText = LanguageManager::GetText(LookupKeyOf(UITextKeys::UI_LABEL_ABILITY_NIGHT_VISION));
    generator.flashLightText = LanguageManager::GetText(LookupKeyOf(UITextKeys::UI_LABEL_ABILITY_FLASH_LIGHT));
    generator.uiTextNightVision = Lend(uiTextNightVision);
    generator.uiTextFlashLight = Lend(uiTextFlashLight);
}

void UICharacterStats::UpdateData()
{
    std::string text;
    {
        // A new generator each time; the widgets lent to it live until it is gone.
        CharacterStatsTextGenerateData generator;
        generator.data = _data;
        // Filling comes before the hooks, so whatever a hook sets on the generator is not
        // overwritten and still counts in GetText.
        FillGenerator(generator);
        if (displayType == DisplayType::Rate)
            DevExtUtils::InvokeInstanceDevExtMethods(*this, "SetRateStatsGenerateTextData", generator);
        else
            DevExtUtils::InvokeInstanceDevExtMethods(*this, "SetStatsGenerateTextData", generator);
        text = generator.GetText(
            Engine::Color(bonusIncreaseColor.x, bonusIncreaseColor.y, bonusIncreaseColor.z, bonusIncreaseColor.w),
            Engine::Color(bonusDecreaseColor.x, bonusDecreaseColor.y, bonusDecreaseColor.z, bonusDecreaseColor.w));
    }
    // Emptied only after the block above has destroyed the generator, which held references to
    // these adapters.
    _labels.clear();
    if (uiTextStats) {
        // An empty text also deactivates the widget's object, so no blank line is left on screen.
        uiTextStats->SetSceneObjectActive(!text.empty());
        uiTextStats->SetText(text);
    }
}

void UICharacterStats::OnDestroy()
{
    UISelectionEntry<CharacterStats>::OnDestroy();
    _labels.clear();
    uiTextStats = nullptr;
// Only the suffix matters here; both key columns are ignored.
#define KORVANE_UI_STATS_DROP(Suffix, flatKey, rateKey) uiText##Suffix = nullptr;
    KORVANE_UI_STATS_KEYS_BEFORE_FLAGS(KORVANE_UI_STATS_DROP)
    KORVANE_UI_STATS_KEYS_AFTER_FLAGS(KORVANE_UI_STATS_DROP)
#undef KORVANE_UI_STATS_DROP
    uiTextNightVision = nullptr;
    uiTextFlashLight = nullptr;
}

}  // namespace Korvane

// Name and member are built from the same suffix, giving "formatKeyHpStats",
// "formatKeyHpRateStats" and "uiTextHp" for Hp. Renaming a suffix therefore renames the described
// fields too.
#define KORVANE_UI_STATS_DESCRIBE(Suffix, flatKey, rateKey)                                         \
    describer.Field("formatKey" #Suffix "Stats", &DescribedSelf::formatKey##Suffix##Stats);         \
    describer.Field("formatKey" #Suffix "RateStats", &DescribedSelf::formatKey##Suffix##RateStats); \
    describer.Field("uiText" #Suffix, &DescribedSelf::uiText##Suffix);

DESCRIBE_ENUM(Korvane::UICharacterStats::DisplayType, Simple, Rate);
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UICharacterStats,
                            FIELDS(displayType, isBonus, bonusIncreaseColor, bonusDecreaseColor, numberFormatSimple,
                                   numberFormatRate, uiTextStats, uiTextNightVision, uiTextFlashLight),
                            KORVANE_UI_STATS_KEYS_BEFORE_FLAGS(KORVANE_UI_STATS_DESCRIBE)
                                KORVANE_UI_STATS_KEYS_AFTER_FLAGS(KORVANE_UI_STATS_DESCRIBE));
#undef KORVANE_UI_STATS_DESCRIBE
