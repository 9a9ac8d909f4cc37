#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/instance/text_label.h"

#include <optional>
#include <string>

namespace Korvane {

class BaseGameData;

/// Keeps a label showing the title of `gameData` in the current language, rewritten when the language changes (as
/// the other text setters). The label is never taken from the object: it must be assigned. Without `gameData` the
/// label is left alone, and the next language check after one is assigned writes it.
class TextSetterByGameDataTitle : public Engine::Component {
public:
    Engine::Ref<BaseGameData> gameData;
    Engine::Ref<ITextLabel> textWrapper;

    /// Empty without `gameData`.
    std::string Text() const;
    /// Authoring: the label shows the text now.
    void UpdateUI();

protected:
    void Update() override;

private:
    std::optional<std::string> _currentLanguageKey;
};

/// As TextSetterByGameDataTitle, with the description of `gameData`.
class TextSetterByGameDataDescription : public Engine::Component {
public:
    Engine::Ref<BaseGameData> gameData;
    Engine::Ref<ITextLabel> textWrapper;

    std::string Text() const;
    void UpdateUI();

protected:
    void Update() override;

private:
    std::optional<std::string> _currentLanguageKey;
};

}  // namespace Korvane
