#pragma once

#include "client/ui/framework/navigation_neighbours.h"
#include "client/ui/framework/selectable_navigation_utils.h"
#include "engine/base/ref.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

#include <glm/glm.hpp>

#include <type_traits>
#include <vector>

namespace Korvane {

/// A standard control made for keyboard and gamepad navigation: explicit neighbour lists by priority for the four
/// directions (falling back to the control's own search), a scale pulse while it holds the selection, and a scroll
/// of the surrounding scroll view that brings it fully into view when it is selected. Every override runs the
/// control's own behaviour first. TControl is an engine control (Button, Toggle, Dropdown, ...).
template <class TControl>
    requires std::is_base_of_v<Engine::Selectable, TControl>
class NavigableSelectable : public TControl {
public:
    bool selectDisabledSelectable = false;
    /// Half period of the pulse, in seconds; 0 or less: no pulse.
    float selectedScaleDuration = 1.0f;
    /// Growth of the x and y scale per second of pulse.
    float selectedScaling = 0.05f;
    /// Empty: the control's own transform.
    Engine::Ref<Engine::Transform> scalingTransform;
    std::vector<Engine::Ref<Engine::Selectable>> upSelectables;
    std::vector<Engine::Ref<Engine::Selectable>> downSelectables;
    std::vector<Engine::Ref<Engine::Selectable>> leftSelectables;
    std::vector<Engine::Ref<Engine::Selectable>> rightSelectables;
    /// Empty: the nearest on the object or above, found when it starts.
    Engine::Ref<Engine::ScrollRect> scrollRect;

    void AddUpSelectable(const Engine::Ref<Engine::Selectable>& selectable, bool prioritize)
    {
        AddSelectable(upSelectables, selectable, prioritize);
    }
    void AddDownSelectable(const Engine::Ref<Engine::Selectable>& selectable, bool prioritize)
    {
        AddSelectable(downSelectables, selectable, prioritize);
    }
    void AddLeftSelectable(const Engine::Ref<Engine::Selectable>& selectable, bool prioritize)
    {
        AddSelectable(leftSelectables, selectable, prioritize);
    }
    void AddRightSelectable(const Engine::Ref<Engine::Selectable>& selectable, bool prioritize)
    {
        AddSelectable(rightSelectables, selectable, prioritize);
    }
    static void AddSelectable(std::vector<Engine::Ref<Engine::Selectable>>& list,
                              const Engine::Ref<Engine::Selectable>& selectable, bool prioritize)
    {
        NavigationNeighbours::AddSelectable(list, selectable, prioritize);
    }
    void Clear()
    {
        upSelectables.clear();
        downSelectables.clear();
        leftSelectables.clear();
        rightSelectables.clear();
    }
    static Engine::Ref<Engine::Selectable> GetFirstSelectable(const std::vector<Engine::Ref<Engine::Selectable>>& list,
                                                              const Engine::Ref<Engine::Selectable>& defaultExplicit)
    {
        return NavigationNeighbours::GetFirstSelectable(list, defaultExplicit);
    }

    Engine::Ref<Engine::Selectable> FindSelectableOnLeft() const override
    {
        return NavigationNeighbours::Pick(leftSelectables, TControl::FindSelectableOnLeft(), selectDisabledSelectable);
    }
    Engine::Ref<Engine::Selectable> FindSelectableOnRight() const override
    {
        return NavigationNeighbours::Pick(rightSelectables, TControl::FindSelectableOnRight(),
                                          selectDisabledSelectable);
    }
    Engine::Ref<Engine::Selectable> FindSelectableOnUp() const override
    {
        return NavigationNeighbours::Pick(upSelectables, TControl::FindSelectableOnUp(), selectDisabledSelectable);
    }
    Engine::Ref<Engine::Selectable> FindSelectableOnDown() const override
    {
        return NavigationNeighbours::Pick(downSelectables, TControl::FindSelectableOnDown(), selectDisabledSelectable);
    }

    void OnSelect(Engine::BaseEventData& eventData) override
    {
        TControl::OnSelect(eventData);
        SelectableNavigationUtils::ScrollSnap(this, scrollRect.Get());
    }

    Engine::SelectionState CurrentNavigationState() const { return _currentSelectionState; }

protected:
    void Awake() override
    {
        TControl::Awake();
        if (!scalingTransform)
            scalingTransform = Engine::Ref<Engine::Transform>(this->GetTransform());
        _defaultLocalScale = scalingTransform->LocalScale();
    }
    void Start() override
    {
        TControl::Start();
        if (!scrollRect)
            scrollRect = this->template GetComponentInParent<Engine::ScrollRect>();
    }
    void DoStateTransition(Engine::SelectionState state, bool instant) override
    {
        TControl::DoStateTransition(state, instant);
        _currentSelectionState = state;
    }
    void Update() override
    {
        // Only the input field has an update of its own; the others must not reach the empty base one.
        if constexpr (std::is_base_of_v<Engine::InputFieldBase, TControl>)
            TControl::Update();
        Pulse();
    }

    Engine::SelectionState _currentSelectionState = Engine::SelectionState::Normal;
    glm::vec3 _defaultLocalScale{1.0f};

private:
    void Pulse()
    {
        if (!scalingTransform)
            return;
        if (_currentSelectionState != Engine::SelectionState::Selected || !(selectedScaleDuration > 0.0f)) {
            if (scalingTransform->LocalScale() != _defaultLocalScale)
                scalingTransform->SetLocalScale(_defaultLocalScale);
            return;
        }
        const float p = SelectableNavigationUtils::PulseOffset(Engine::Time::Seconds(), selectedScaleDuration);
        const glm::vec3 current = scalingTransform->LocalScale();
        scalingTransform->SetLocalScale(
            {_defaultLocalScale.x + selectedScaling * p, _defaultLocalScale.y + selectedScaling * p, current.z});
    }
};

}  // namespace Korvane
