#pragma once

#include "engine/ui/layout.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine {

/// Authored sizes for the layout: values below 0 are unset and leave the say to the other elements on the object.
/// With ignoreLayout the parent group leaves the object out (it keeps its own rectangle).
class LayoutElement final : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    bool IgnoreLayout() const override { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore);
    float MinWidth() const override { return _minWidth; }
    void SetMinWidth(float value);
    float MinHeight() const override { return _minHeight; }
    void SetMinHeight(float value);
    float PreferredWidth() const override { return _preferredWidth; }
    void SetPreferredWidth(float value);
    float PreferredHeight() const override { return _preferredHeight; }
    void SetPreferredHeight(float value);
    float FlexibleWidth() const override { return _flexibleWidth; }
    void SetFlexibleWidth(float value);
    float FlexibleHeight() const override { return _flexibleHeight; }
    void SetFlexibleHeight(float value);
    int LayoutPriority() const override { return _layoutPriority; }
    void SetLayoutPriority(int priority);

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetDirty();
    void Change(float& field, float value);

    bool _ignoreLayout = false;
    float _minWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleWidth = -1.0f;
    float _flexibleHeight = -1.0f;
    int _layoutPriority = 1;
};

}  // namespace Engine
