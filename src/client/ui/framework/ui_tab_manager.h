#pragma once

#include "client/ui/framework/ui_base.h"

#include <string>
#include <vector>

namespace Engine {
class Toggle;
class ToggleGroup;
}  // namespace Engine

namespace Korvane {

/// A tab bar: each tab's toggle shows its panel while on, in one toggle group (on the manager's object), and the
/// named buttons step left and right with wrap-around. Every show opens the first tab.
class UITabManager : public UIBase {
public:
    struct TabData {
        Engine::Ref<UIBase> uiContent;
        Engine::Ref<Engine::Toggle> toggle;
    };

    std::vector<TabData> tabs;
    std::string prevTabButtonName = "TabLeft";
    std::string nextTabButtonName = "TabRight";
    int currentTabIndex = 0;

    /// Once: ties every toggle to its panel and to the group.
    void SetupToggles();
    /// Below 0 opens the last tab, past the end the first. Without force the tab's toggle is switched on with
    /// notification (the group and the listeners do the rest); with force every toggle and panel is set directly.
    void ShowTab(int index, bool force);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnShow() override;
    void Update() override;

    Engine::Ref<Engine::ToggleGroup> _toggleGroup;
    bool _alreadySetup = false;
};

}  // namespace Korvane
