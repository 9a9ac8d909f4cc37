#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class LayoutGroup;
}

namespace Korvane {

class TextWrapper;
class UIBase;

/// Steps through authored texts with next and previous buttons: the text component shows the current entry and its
/// `onEnter` is raised on every step, also when the step stays on the first or last entry.
class SimpleNextPreviousTextManager : public Engine::Component {
public:
    struct Settings {
        std::string text;
        Engine::AuthoredEvent<> onEnter;
    };

    Engine::Ref<TextWrapper> textComponent;
    std::vector<Settings> settings;
    std::int32_t index = 0;

    /// An index outside the list is clamped into it; an empty list shows nothing.
    void SetIndex(std::int32_t i);
    void Next();
    void Previous();

protected:
    void Awake() override;
};

/// Shows one of several panels. Pitfall: GoBack shows again the page last passed to GoTo, not the one before it.
class SimplePageManager : public Engine::Component {
public:
    std::vector<Engine::Ref<UIBase>> pages;
    std::int32_t previousIndex = 0;

    void HideAll();
    void GoTo(std::int32_t i);
    void GoBack();
};

/// Buttons' actions that set a layout group's child alignment (0 upper left ... 8 lower right).
class SetLayoutChildElement : public Engine::Component {
public:
    Engine::Ref<Engine::LayoutGroup> layoutGroup;

    void SetChildElement(std::int32_t alignment);
    void SetUpperLeft() { SetChildElement(0); }
    void SetUpperCenter() { SetChildElement(1); }
    void SetUpperRight() { SetChildElement(2); }
    void SetMiddleLeft() { SetChildElement(3); }
    void SetMiddleCenter() { SetChildElement(4); }
    void SetMiddleRight() { SetChildElement(5); }
    void SetLowerLeft() { SetChildElement(6); }
    void SetLowerCenter() { SetChildElement(7); }
    void SetLowerRight() { SetChildElement(8); }
};

}  // namespace Korvane
