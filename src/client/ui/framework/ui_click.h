#pragma once

#include "engine/base/authored_event.h"
#include "engine/ui/event_handlers.h"

namespace Korvane {

/// Splits a pointer click by its button.
class UIClick : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::AuthoredEvent<> onLeftClick;
    Engine::AuthoredEvent<> onMiddleClick;
    Engine::AuthoredEvent<> onRightClick;

    void OnPointerClick(Engine::PointerEventData& eventData) override;
};

}  // namespace Korvane
