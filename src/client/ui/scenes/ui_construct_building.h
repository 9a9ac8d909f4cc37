#pragma once

#include "client/ui/framework/ui_base.h"

namespace Korvane {

class TextWrapper;

/// Confirms or cancels the placement of the building that the player is constructing; it shows only while the
/// player character controller has one.
class UIConstructBuilding : public UIBase {
public:
    Engine::Ref<TextWrapper> textTitle;

    using UIBase::Show;
    void Show() override;
    void OnClickConfirmBuild();
    void OnClickCancelBuild();

protected:
    void OnEnable() override;
};

}  // namespace Korvane
