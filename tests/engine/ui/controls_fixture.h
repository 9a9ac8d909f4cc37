/*
 * Gives the control tests a ready 800 x 600 canvas, an event system with an input module, and a
 * driver that plays the user. Controls are built through Make, and the driver's input reaches them
 * as frames are stepped. Recorders made here write to the one log the fixture owns, so a test can
 * compare the order of events across several objects.
 */
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/input_module.h"
#include "engine/ui/text_graphic.h"
#include "support/ui_driver.h"
#include "ui_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace UITest {

/// Logs every pointer event it gets as "<object>:<event>" into a shared list; drops keep their data for checks.
class EventRecorder final : public Engine::Component,
                            public Engine::IPointerEnterHandler,
                            public Engine::IPointerExitHandler,
                            public Engine::IPointerDownHandler,
                            public Engine::IPointerUpHandler,
                            public Engine::IPointerClickHandler,
                            public Engine::IBeginDragHandler,
                            public Engine::IDragHandler,
                            public Engine::IEndDragHandler,
                            public Engine::IDropHandler,
                            public Engine::IScrollHandler {
public:
    std::shared_ptr<std::vector<std::string>> log;
    std::shared_ptr<Engine::PointerEventData> kept;  ///< The record of the last press.
    Engine::Ref<Engine::SceneObject> droppedObject;
    glm::vec2 lastDelta{0.0f};
    glm::vec2 lastPosition{0.0f};
    Engine::PointerButton lastButton = Engine::PointerButton::Left;

    void OnPointerEnter(Engine::PointerEventData& data) override { Write("enter"); }
    void OnPointerExit(Engine::PointerEventData& data) override { Write("exit"); }
    // Keeps shared hold of the event record, so a test can still read it after the callback has
    // returned.
    void OnPointerDown(Engine::PointerEventData& data) override
    {
        kept = data.KeepAlive();
        Write("down");
    }
    void OnPointerUp(Engine::PointerEventData& data) override { Write("up"); }
    void OnPointerClick(Engine::PointerEventData& data) override
    {
        lastButton = data.button;
        Write("click");
    }
    void OnBeginDrag(Engine::PointerEventData& data) override { Write("begin"); }
    void OnDrag(Engine::PointerEventData& data) override
    {
        lastDelta = data.delta;
        lastPosition = data.position;
        Write("drag");
    }
    void OnEndDrag(Engine::PointerEventData& data) override { Write("end"); }
    // Stores the object that was dragged here, not the one receiving the drop.
    void OnDrop(Engine::PointerEventData& data) override
    {
        droppedObject = data.pointerDrag;
        Write("drop");
    }
    void OnScroll(Engine::PointerEventData& data) override { Write("scroll"); }

private:
    // Does nothing until a log is set, which MakeRecorder does. A recorder named "A" that is
    // pressed adds "A:down".
    void Write(const char* what)
    {
        if (log)
            log->push_back(Owner().Name() + ":" + what);
    }
};

/// A root canvas of 800 x 600 with an event system, and builders of controls on it.
class ControlsFixture : public UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        SetScreen(800, 600);
        canvas = Engine::Ref<Engine::Canvas>(MakeCanvas());
        Engine::SceneObject& systemObject = Engine::CreateObject("EventSystem");
        eventSystem = Engine::Ref<Engine::EventSystem>(systemObject.AddComponent<Engine::EventSystem>());
        systemObject.AddComponent<Engine::StandardInputModule>();
    }

    /// An image of `size` at `position` (from the screen centre) with a component T on it.
    template <class T>
    T& Make(const std::string& name, glm::vec2 size, glm::vec2 position, Engine::Component* parent = nullptr)
    {
        Engine::RectTransform& rect = MakeRect(parent != nullptr ? *parent : *canvas, name, size, position);
        auto& image = rect.Owner().AddComponent<Engine::ImageGraphic>();
        T& control = rect.Owner().template AddComponent<T>();
        // Only selectable controls have a target graphic to tint. The check is made at compile
        // time, so Make also accepts types such as EventRecorder that lack this setter.
        if constexpr (std::is_base_of_v<Engine::Selectable, T>)
            control.SetTargetGraphic(Engine::Ref<Engine::Graphic>(image));
        return control;
    }

    // The recorder gets an image from Make, which gives the pointer something to hit.
    EventRecorder& MakeRecorder(const std::string& name, glm::vec2 size, glm::vec2 position)
    {
        EventRecorder& recorder = Make<EventRecorder>(name, size, position);
        recorder.log = log;
        return recorder;
    }

    /// Screen pixels of a point given from the screen centre.
    static glm::vec2 At(glm::vec2 fromCentre) { return glm::vec2(400.0f, 300.0f) + fromCentre; }

    // Null until SetUp has run, and Make uses it as the parent when none is given, so controls
    // cannot be built in a constructor.
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::EventSystem> eventSystem;
    // Shared with each recorder, so it stays alive for as long as one of them holds it.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    // The driver steps frames through this fixture's own StepFrame. The lambda keeps `this`, so
    // the driver must not be used once the fixture is gone.
    Engine::Testing::UIDriver ui{[this] { StepFrame(); }};
};

}  // namespace UITest
