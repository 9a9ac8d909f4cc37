#pragma once

#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

namespace Engine {
class ImageGraphic;
}

namespace Korvane {

class BaseGameData;
class TextWrapper;

/// Title, description and icon of one data object, a record embedded in an entry view's configuration and filled
/// by that view. Without a data object the unknown title and description show and the icon is cleared.
struct UIGameDataElements {
    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyDescription{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<Engine::ImageGraphic> imageIcon;

    void Update(const Engine::Ref<BaseGameData>& gameData) const;
    /// Drops the widget references.
    void Clear();
};

}  // namespace Korvane
