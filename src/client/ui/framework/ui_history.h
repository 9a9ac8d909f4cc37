#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Korvane {

class UIBase;

/// A back-and-forward history of panels over a first panel: Next hides the current one and shows the new one;
/// Back hides the top and shows the one below, or the first panel (onBack then carries true).
class UIHistory : public Engine::Component {
public:
    /// The panel now shown, and whether it is the first panel.
    class BackEvent : public Engine::AuthoredEvent<Engine::Ref<UIBase>, bool> {};
    /// The panel just pushed and shown.
    class NextEvent : public Engine::AuthoredEvent<Engine::Ref<UIBase>> {};

    Engine::Ref<UIBase> firstUI;
    BackEvent onBack;
    NextEvent onNext;

    void Next(const Engine::Ref<UIBase>& ui);
    void Back();
    /// Hides every panel of the history and shows the first one; raises nothing.
    void ClearHistory();
    /// The pushed panels, bottom first.
    const std::vector<Engine::Ref<UIBase>>& Stack() const { return _uiStack; }

protected:
    void Awake() override;

    std::vector<Engine::Ref<UIBase>> _uiStack;
};

}  // namespace Korvane
