/*
 * Lets the player choose the window's size and refresh rate from a dropdown or with previous and
 * next buttons. UpdateOptions builds two parallel lists, labels and resolutions, in which one
 * index means the same entry, and marks the entry that matches the window. A pick goes through
 * OnValueChanged, which moves the index and may call Apply; Apply stores the resolution and hands
 * it to the screen. Load restores the stored resolution without needing a component. If no offered
 * entry matches the window, a custom entry is added at the end and stays until another one is
 * applied.
 */
#include "client/ui/scenes/settings_screen_resolution.h"

#include "engine/base/describe.h"
#include "engine/base/number_format.h"
#include "engine/render/graphics_settings.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text_graphic.h"

#include <algorithm>

DESCRIBE(Korvane::GraphicSettings::ScreenResolutionSetting, Engine::Component,
         FIELDS(dropdown, richDropdown, text, richText, format, customFormat, applyImmediately),
         METHODS(Apply, OnValueChanged, OnClickPrevious, OnClickNext));

namespace Korvane::GraphicSettings {

namespace settings_screen_resolution_cpp {

void ReplaceAll(std::string& text, std::string_view marker, const std::string& value)
{
    // The search goes on behind the inserted text, so a value that contained the marker itself
    // could not cause an endless loop. Repeated markers are all replaced.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}

template <class Control>
void Fill(const Engine::Ref<Control>& control, const std::vector<std::string>& options, int chosen)
{
    if (!control)
        return;
    control->ClearOptions();
    control->AddOptions(options);
    // Set without notifying, since a notification would come back through OnValueChanged and could
    // apply a resolution while the list is merely being filled. The options go in first so that
    // the index has an entry to refer to.
    control->SetValueWithoutNotify(chosen);
}

}  // namespace settings_screen_resolution_cpp

bool ScreenResolutionSetting::SameRefreshRate(const Engine::Resolution& a, const Engine::Resolution& b)
{
    // A denominator of 0 means there is no usable rate: two such rates count as equal, but one
    // never equals a real rate.
    if (a.refreshDenominator == 0 && b.refreshDenominator == 0)
        return true;
    if (a.refreshDenominator == 0 || b.refreshDenominator == 0)
        return false;
    // Cross-multiplying compares the fractions exactly, without rounding: 60000/1001 and
    // 120000/2002 both give 120120000. The 64-bit type keeps the product of two ints from
    // overflowing.
    return std::int64_t(a.refreshNumerator) * b.refreshDenominator ==
           std::int64_t(b.refreshNumerator) * a.refreshDenominator;
}

void ScreenResolutionSetting::Load()
{
    const std::optional<int> width = Stored::Int(SAVE_KEY_SCREEN_WIDTH);
    const std::optional<int> height = Stored::Int(SAVE_KEY_SCREEN_HEIGHT);
    const std::optional<int> numerator = Stored::Int(SAVE_KEY_REFRESH_RATE_RATIO_NUMERATOR);
    const std::optional<int> denominator = Stored::Int(SAVE_KEY_REFRESH_RATE_RATIO_DENOMINATOR);
    // The four numbers count only together; if one is missing, the current resolution stays.
    if (!width || !height || !numerator || !denominator)
        return;
    // The size must be positive, but a rate part may be 0, as SameRefreshRate can deal with a rate
    // that has no denominator.
    if (*width <= 0 || *height <= 0 || *numerator < 0 || *denominator < 0)
        return;
    Target::SetResolution(Engine::Resolution{*width, *height, *numerator, *denominator});
}

void ScreenResolutionSetting::Start()
{
    if (dropdown)
        dropdown->onValueChanged.AddListener(*this, &ScreenResolutionSetting::OnValueChanged);
    if (richDropdown)
        richDropdown->onValueChanged.AddListener(*this, &ScreenResolutionSetting::OnValueChanged);
    UpdateOptions();
    // Remembered after the first fill, so that Update rebuilds the list only when the mode differs
    // from this one.
    _dirtyFullScreenMode = Target::Settings().ScreenMode();
}

void ScreenResolutionSetting::OnDestroy()
{
    if (dropdown)
        dropdown->onValueChanged.RemoveListener(*this, &ScreenResolutionSetting::OnValueChanged);
    if (richDropdown)
        richDropdown->onValueChanged.RemoveListener(*this, &ScreenResolutionSetting::OnValueChanged);
}

// Watches the screen mode by comparing it on each update. A change rebuilds the whole list, which
// also drops a pick that was not applied yet.
void ScreenResolutionSetting::Update()
{
    const int mode = Target::Settings().ScreenMode();
    if (mode == _dirtyFullScreenMode)
        return;
    _dirtyFullScreenMode = mode;
    UpdateOptions();
}

std::string ScreenResolutionSetting::Label(const std::string& pattern, const Engine::Resolution& resolution) const
{
    std::string label = pattern;
    settings_screen_resolution_cpp::ReplaceAll(label, "{0}", std::to_string(resolution.width));
    settings_screen_resolution_cpp::ReplaceAll(label, "{1}", std::to_string(resolution.height));
    settings_screen_resolution_cpp::ReplaceAll(label, "{2}",
                                               Engine::Strings::FormatNumber(resolution.RefreshRate(), "N2"));
    return label;
}

void ScreenResolutionSetting::UpdateOptions()
{
    _currentSetting = -1;
    _hasCustomResolution = false;
    _options.clear();
    _resolutions.clear();
    const Engine::Resolution window = Target::WindowResolution();
    const std::optional<int> numerator = Stored::Int(SAVE_KEY_REFRESH_RATE_RATIO_NUMERATOR);
    const std::optional<int> denominator = Stored::Int(SAVE_KEY_REFRESH_RATE_RATIO_DENOMINATOR);
    for (const Engine::Resolution& offered : Target::Resolutions()) {
        _options.push_back(Label(format, offered));
        _resolutions.push_back(offered);
        if (offered.width != window.width || offered.height != window.height)
            continue;
        // Without a stored rate the size alone decides. The loop does not stop at a match, so the
        // last fitting entry wins: if 1920x1080 is offered at two rates and none is stored, the
        // later one is marked. With a stored rate, an entry of the right size but another rate is
        // passed over.
        if (!numerator || !denominator || SameRefreshRate(Engine::Resolution{0, 0, *numerator, *denominator}, offered))
            _currentSetting = static_cast<int>(_resolutions.size()) - 1;
    }
    if (_currentSetting < 0) {
        // Has to be the last entry, because Apply removes it with pop_back and the indices of the
        // others must not shift.
        _options.push_back(Label(customFormat, window));
        _resolutions.push_back(window);
        _hasCustomResolution = true;
        _currentSetting = static_cast<int>(_resolutions.size()) - 1;
    }
    FillControls();
}

void ScreenResolutionSetting::FillControls()
{
    settings_screen_resolution_cpp::Fill(dropdown, _options, _currentSetting);
    settings_screen_resolution_cpp::Fill(richDropdown, _options, _currentSetting);
    ShowLabels();
}

void ScreenResolutionSetting::ShowLabels()
{
    if (_currentSetting < 0 || _currentSetting >= static_cast<int>(_options.size()))
        return;
    const std::string& label = _options[static_cast<std::size_t>(_currentSetting)];
    if (text)
        text->SetText(label);
    if (richText)
        richText->SetText(label);
}

void ScreenResolutionSetting::OnValueChanged(int index)
{
    // An empty list would give the clamp below an upper limit of -1, under its lower limit of 0,
    // which std::clamp does not allow.
    if (_options.empty())
        return;
    _currentSetting = std::clamp(index, 0, static_cast<int>(_options.size()) - 1);
    ShowLabels();
    if (applyImmediately)
        Apply();
}

void ScreenResolutionSetting::OnClickPrevious()
{
    // Relies on the clamp in OnValueChanged, so the buttons stop at the ends instead of wrapping:
    // at index 0 this passes -1 and stays at 0.
    OnValueChanged(_currentSetting - 1);
}

void ScreenResolutionSetting::OnClickNext()
{
    OnValueChanged(_currentSetting + 1);
}

void ScreenResolutionSetting::Apply()
{
    // With three offered resolutions the custom entry has index 3. Picking index 1 removes it,
    // while applying the custom entry itself keeps it. The chosen index lies below the removed
    // one, so it stays valid for FillControls.
    if (_hasCustomResolution && _currentSetting < static_cast<int>(_resolutions.size()) - 1) {
        // The custom entry goes from both lists and from the dropdowns, so every label still has its resolution.
        _resolutions.pop_back();
        _options.pop_back();
        _hasCustomResolution = false;
        FillControls();
    }
    if (_currentSetting < 0 || _currentSetting >= static_cast<int>(_resolutions.size()))
        return;
    const Engine::Resolution chosen = _resolutions[static_cast<std::size_t>(_currentSetting)];
    // The rate is stored along with the size because UpdateOptions reads it back to tell entries
    // of equal size apart.
    Stored::SetInt(SAVE_KEY_SCREEN_WIDTH, chosen.width);
    Stored::SetInt(SAVE_KEY_SCREEN_HEIGHT, chosen.height);
    Stored::SetInt(SAVE_KEY_REFRESH_RATE_RATIO_NUMERATOR, chosen.refreshNumerator);
    Stored::SetInt(SAVE_KEY_REFRESH_RATE_RATIO_DENOMINATOR, chosen.refreshDenominator);
    Target::SetResolution(chosen);
    Stored::Save();
}

}  // namespace Korvane::GraphicSettings
