#pragma once

#include "client/ui/scenes/settings_graphic_setting.h"

#include <vector>

namespace Korvane::GraphicSettings {

/// Applies every option of the settings screen together (the screen's apply button), for options that do not apply
/// at once. The options are those on its object and below, inactive ones included, collected when it starts.
class GraphicSettingManager : public Engine::Component {
public:
    void Apply();

protected:
    void Start() override;

private:
    std::vector<Engine::Ref<IGraphicSetting>> _graphicSettings;
};

/// Re-applies the stored graphics values once at start-up, before the first scene loads, so the choices hold from
/// the first frame; then switches the post-processing volumes of every scene that loads.
namespace GraphicSettingInitializer {
void Initialize();
}

}  // namespace Korvane::GraphicSettings
