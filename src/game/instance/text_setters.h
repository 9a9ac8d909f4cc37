#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/instance/language.h"
#include "game/instance/text_label.h"
#include "game/instance/ui_locale_key_setting.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class RichText;
class Text;
}  // namespace Engine

namespace Korvane {

class BaseGameData;

// Each setter keeps one label in the current language: every frame it compares LanguageManager's current language
// with the one it last applied and writes its text again when they differ. Without a label nothing happens, and the
// language is not taken either, so the text is written in the first frame after a label is assigned.

/// Shows `localeKey` looked up with every fall-back, the label's own authored text being the last one.
class SimplerTextSetterByLocaleKey : public Engine::Component {
public:
    Engine::Ref<ITextLabel> textWrapper;  ///< Taken from the same object when not set.
    std::string localeKey;

    std::string Text() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::string _defaultText;
    std::optional<std::string> _currentLanguageKey;
};

/// Shows its key when the current language's table holds it, else its own per-language texts, else `defaultText`.
/// The built-in default texts do not count for the choice.
class TextSetterByLocaleKey : public Engine::Component {
public:
    std::string defaultText;
    std::vector<LanguageData> textByLanguageKeys;  ///< Keyed by language key.
    UILocaleKeySetting localeKeySetting;
    Engine::Ref<ITextLabel> textWrapper;  ///< Taken from the same object when not set.

    std::string Text() const;

    /// Authoring: the label shows `defaultText`.
    void UpdateUI();
    /// Authoring: the label becomes the one on the same object.
    void SetAttachedTextWrapperComponentToField();
    /// Authoring: `defaultText` becomes what the label shows now.
    void SetCurrentTextValueAsDefaultText();

protected:
    void Awake() override;
    void Update() override;

private:
    std::optional<std::string> _currentLanguageKey;
};

/// The same setter under the name that labels with per-language texts only are authored with.
class TextSetterByLanguageKeys : public TextSetterByLocaleKey {};

/// Shows the title of `gameData` in the current language. It takes no label of its own: one must be assigned.
/// Without `gameData` the label is left as it is and, as without a label, the language is not taken.
class TextSetterByGameDataTitle : public Engine::Component {
public:
    Engine::Ref<BaseGameData> gameData;
    Engine::Ref<ITextLabel> textWrapper;

    /// Authoring: the label shows the title now.
    void UpdateUI();

protected:
    void Update() override;

private:
    std::optional<std::string> _currentLanguageKey;
};

/// Shows the description of `gameData` in the current language, as the title setter does its title.
class TextSetterByGameDataDescription : public Engine::Component {
public:
    Engine::Ref<BaseGameData> gameData;
    Engine::Ref<ITextLabel> textWrapper;

    /// Authoring: the label shows the description now.
    void UpdateUI();

protected:
    void Update() override;

private:
    std::optional<std::string> _currentLanguageKey;
};

/// Shows the current language's text of `dataKey` (the table alone: no default texts, no fall-back to the key), else
/// `defaultText`, on whichever of its two text components is present.
class UILanguageText : public Engine::Component {
public:
    std::string dataKey;
    std::string defaultText;
    Engine::Ref<Engine::Text> legacyText;    ///< Taken from the same object when not set.
    Engine::Ref<Engine::RichText> richText;  ///< Taken from the same object when not set.

    std::string Text() const;
    /// Authoring (after its settings are edited): each present component shows `defaultText`.
    void UpdateUI();

protected:
    void Awake() override;
    void Update() override;

private:
    std::optional<std::string> _currentLanguageKey;
};

namespace TextSetters {

/// True, taking the current language into `remembered`, when a current language is set and differs from it.
bool TakeLanguageChange(std::optional<std::string>& remembered);

}  // namespace TextSetters

}  // namespace Korvane
