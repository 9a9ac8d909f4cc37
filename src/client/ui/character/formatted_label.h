#pragma once

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/format.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>

namespace Korvane {

/// The one way the character and item views write a text: a format key of the current language filled with
/// values that are already text. A missing label is skipped.
namespace FormattedLabel {

/// Integer with group separators; a float is rounded.
std::string N0(int32_t value);
std::string N0(int64_t value);
std::string N0(double value);
/// Two decimals with group separators.
std::string N2(double value);

template <class... Args>
std::string Text(const UILocaleKeySetting& formatKey, const Args&... values)
{
    return Engine::Strings::Format(formatKey.ToFormat(), values...);
}

/// Writes the filled pattern; the label's activity is left as it is.
template <class... Args>
void Set(const Engine::Ref<TextWrapper>& label, const UILocaleKeySetting& formatKey, const Args&... values)
{
    if (label)
        label->SetText(Text(formatKey, values...));
}

/// Activates the label and writes the pattern when `shown`, else only deactivates it.
template <class... Args>
void Show(const Engine::Ref<TextWrapper>& label, bool shown, const UILocaleKeySetting& formatKey, const Args&... values)
{
    if (!label)
        return;
    label->SetSceneObjectActive(shown);
    if (shown)
        label->SetText(Text(formatKey, values...));
}

void SetActive(const Engine::Ref<TextWrapper>& label, bool active);

}  // namespace FormattedLabel

}  // namespace Korvane
