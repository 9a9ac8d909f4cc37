/*
 * Moves between panels with a stack: Next pushes, Back pops, and the first panel stands in when
 * the stack is empty. Both hide the old panel before showing the new one and raise their event
 * last, so listeners find the stack already changed.
 */
#include "client/ui/framework/ui_history.h"

#include "client/ui/framework/ui_base.h"
#include "engine/base/describe.h"

DESCRIBE(Korvane::UIHistory, Engine::Component, FIELDS(firstUI, onBack, onNext), METHODS(Back, ClearHistory));

namespace Korvane {

void UIHistory::Awake()
{
    if (firstUI)
        firstUI->Show();
}

void UIHistory::Next(const Engine::Ref<UIBase>& ui)
{
    if (!ui)
        return;
    if (!_uiStack.empty()) {
        if (_uiStack.back())
            _uiStack.back()->Hide();
    } else if (firstUI) {
        firstUI->Hide();
    }
    _uiStack.push_back(ui);
    ui->Show();
    onNext.Invoke(ui);
}

void UIHistory::Back()
{
    if (!_uiStack.empty()) {
        // Copied before the pop, which destroys the stack's own reference.
        Engine::Ref<UIBase> top = _uiStack.back();
        _uiStack.pop_back();
        if (top)
            top->Hide();
    }
    if (!_uiStack.empty()) {
        Engine::Ref<UIBase> shown = _uiStack.back();
        if (shown)
            shown->Show();
        onBack.Invoke(shown, false);
    } else if (firstUI) {
        // Also reached when the stack was empty from the start: the first panel is shown again and
        // onBack still fires.
        firstUI->Show();
        onBack.Invoke(firstUI, true);
    }
}

void UIHistory::ClearHistory()
{
    while (!_uiStack.empty()) {
        Engine::Ref<UIBase> top = _uiStack.back();
        _uiStack.pop_back();
        if (top)
            top->Hide();
    }
    if (firstUI)
        firstUI->Show();
}

}  // namespace Korvane
