#pragma once

#include "engine/ui/layout.h"
#include "engine/ui/ui_behaviour.h"

#include <cstdint>

namespace Engine {

/// Sizes its own rectangle to the minimum or preferred size of the layout elements on its object. Subclasses may
/// override the controller calls to size differently.
class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
public:
    enum class FitMode : std::uint8_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode HorizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode fit);
    FitMode VerticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode fit);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    void HandleSelfFittingAlongAxis(int axis);
    void SetDirty();

private:
    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace Engine
