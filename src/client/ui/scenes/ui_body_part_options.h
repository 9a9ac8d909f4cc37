#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "engine/base/ref.h"
#include "game/entities/player/appearance/player_character_blendshape_component.h"
#include "game/entities/player/appearance/player_character_body_part_component.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>

namespace Engine {
class ImageGraphic;
class Slider;
}  // namespace Engine

namespace Korvane {

class TextWrapper;
class UIBodyPartManager;
class UIBlendshapeManager;

/// What every option entry of a preview's customisation has: the option's title through formatKeyTitle, its icon,
/// and Manager, Component, HashedSettingId and Index, filled by the manager that generates the entry (a detail
/// entry that shows the selected option has none of them).
#define DRAVEL_CUSTOMISATION_OPTION_MEMBERS(TManager, TComponent)      \
public:                                                                \
    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE}; \
    Engine::Ref<TextWrapper> uiTextTitle;        /* Optional. */       \
    Engine::Ref<Engine::ImageGraphic> imageIcon; /* Optional. */       \
    Engine::Ref<TManager> Manager;                                     \
    Engine::Ref<TComponent> Component;                                 \
    std::int32_t HashedSettingId = 0;                                  \
    std::int32_t Index = 0;                                            \
                                                                       \
protected:                                                             \
    void UpdateData() override;                                        \
    void OnDestroy() override;

class UIBodyPartModelOption : public UISelectionEntry<PlayerCharacterBodyPartComponent::ModelOption> {
    DRAVEL_CUSTOMISATION_OPTION_MEMBERS(UIBodyPartManager, PlayerCharacterBodyPartComponent)
};

class UIBodyPartColorOption : public UISelectionEntry<PlayerCharacterBodyPartComponent::ColorOption> {
    DRAVEL_CUSTOMISATION_OPTION_MEMBERS(UIBodyPartManager, PlayerCharacterBodyPartComponent)
};

/// A blend shape's slider: every value the slider reports is written through the manager's writer and then shaped
/// on the preview. A detail entry, bound to no manager or component, reports nothing.
class UIBlendshapeOption : public UISelectionEntry<PlayerCharacterBlendshapeComponent::BlendshapeOption> {
    DRAVEL_CUSTOMISATION_OPTION_MEMBERS(UIBlendshapeManager, PlayerCharacterBlendshapeComponent)

public:
    Engine::Ref<Engine::Slider> sliderValue;  ///< Optional.

    void OnSliderValueChanged(float value);
};

#undef DRAVEL_CUSTOMISATION_OPTION_MEMBERS

class UIBodyPartModelListSelectionManager
    : public UISelectionManager<PlayerCharacterBodyPartComponent::ModelOption, UIBodyPartModelOption> {};
class UIBodyPartColorListSelectionManager
    : public UISelectionManager<PlayerCharacterBodyPartComponent::ColorOption, UIBodyPartColorOption> {};
class UIBlendshapeListSelectionManager
    : public UISelectionManager<PlayerCharacterBlendshapeComponent::BlendshapeOption, UIBlendshapeOption> {};

}  // namespace Korvane
