#pragma once

#include "game/instance/ui_text_keys.h"

#include <string>

namespace Korvane {

/// How a UI label names its format or text: a key (stored by number in authored UI data), a custom key when the
/// key is `UI_CUSTOM`, or a literal text.
struct UILocaleKeySetting {
    bool useCustomValue = false;
    UIFormatKeys localeKey = UIFormatKeys::UI_CUSTOM;
    std::string customKey;
    std::string customValue;

    UILocaleKeySetting() = default;
    explicit UILocaleKeySetting(UIFormatKeys key) : localeKey(key) {}

    /// The lookup key: "K->" + customValue, the custom key, or the key's name (its digits when it names no key).
    std::string ToString() const;
    /// The format to fill: customValue itself, or the text of ToString() in the current language (for a custom key
    /// that no language holds, customValue).
    std::string ToFormat() const;
    /// The text of ToString() in the current language, also for a custom value (then "K->" gives it back unless a
    /// table holds the whole prefixed key).
    std::string GetText() const;
};

}  // namespace Korvane
