#include "game/instance/ui_locale_key_setting.h"

#include "engine/base/describe.h"
#include "game/instance/language_manager.h"

DESCRIBE_RECORD(Korvane::UILocaleKeySetting, FIELDS(useCustomValue, localeKey, customKey, customValue));

namespace Korvane {

std::string UILocaleKeySetting::ToString() const
{
    if (useCustomValue)
        return std::string(LanguageManager::RETURN_KEY_AS_DEFAULT_VALUE_PREFIX) + customValue;
    if (localeKey == UIFormatKeys::UI_CUSTOM)
        return customKey;
    return LookupKeyOf(localeKey);
}

std::string UILocaleKeySetting::ToFormat() const
{
    if (useCustomValue)
        return customValue;
    // A screen's own key may carry its English beside it, shown where no language has the key.
    return LanguageManager::GetText(ToString(), localeKey == UIFormatKeys::UI_CUSTOM ? customValue : "");
}

std::string UILocaleKeySetting::GetText() const
{
    return LanguageManager::GetText(ToString(), "");
}

}  // namespace Korvane
