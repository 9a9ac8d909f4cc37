#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>

namespace Engine {
class ImageGraphic;
}

namespace Korvane {

class GuildIcon;
class TextWrapper;

/// One guild emblem: title, description and picture of a registered guild icon. A guild that names no icon (or
/// one no longer registered) shows the first registered icon; with no icon registered at all the unknown title
/// shows and the picture hides. Refreshes when its data is set and when enabled.
class UIGuildIcon : public UISelectionEntry<Engine::Ref<GuildIcon>> {
public:
    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyDescription{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<Engine::ImageGraphic> imageIcon;

    /// The registered icon with that id, else the first registered one (none with an empty registry).
    void SetDataByDataId(std::int32_t dataId);
    /// The icon drawn now: the data, or the first registered icon when the data is none.
    Engine::Ref<GuildIcon> ShownIcon() const;

protected:
    void OnEnable() override;
    void UpdateData() override;
    void OnDestroy() override;
};

}  // namespace Korvane
