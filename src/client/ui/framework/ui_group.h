#pragma once

#include "client/ui/framework/ui_base.h"

#include <vector>

namespace Korvane {

/// A panel that shows and hides its members with itself (members first, even when the group is already so).
class UIGroup : public UIBase {
public:
    std::vector<Engine::Ref<UIBase>> subSet;

    void Show() override;
    void Hide() override;

protected:
    void OnDestroy() override;
};

/// A radio group of panels: showing one member hides the others.
class UIToggleGroup : public Engine::Component {
public:
    std::vector<Engine::Ref<UIBase>> uis;

    /// Hides every member but `ui`.
    void OnShow(Engine::Ref<UIBase> ui);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Korvane
