#pragma once

#include "engine/input/input.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/input_module.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "support/scene_test.h"
#include "support/ui_driver.h"

#include <string>
#include <type_traits>

namespace NavigationTest {

/// The real scene loop on an 800 x 600 screen with a root canvas, and builders of rectangles and controls on it.
/// The event system is left to each test (some test how it is made).
class NavigationFixture : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Engine::Input::SetScreenSize({800, 600});
        Engine::SceneObject& object = Engine::CreateObject("Canvas");
        canvas = Engine::Ref<Engine::Canvas>(object.AddComponent<Engine::Canvas>());
    }

    Engine::EventSystem& MakeEventSystem()
    {
        Engine::SceneObject& object = Engine::CreateObject("EventSystem");
        auto& system = object.AddComponent<Engine::EventSystem>();
        object.AddComponent<Engine::StandardInputModule>();
        return system;
    }

    static Engine::RectTransform& MakeRect(Engine::Component& parent, const std::string& name, glm::vec2 size,
                                           glm::vec2 position = glm::vec2(0.0f), glm::vec2 anchor = glm::vec2(0.5f))
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.Set(anchor, anchor, position, size, {0.5f, 0.5f});
        return rect;
    }

    /// An image of `size` at `position` (from the parent's centre) with a T on it.
    template <class T>
    T& Make(const std::string& name, glm::vec2 size, glm::vec2 position, Engine::Component* parent = nullptr)
    {
        Engine::RectTransform& rect = MakeRect(parent != nullptr ? *parent : *canvas, name, size, position);
        auto& image = rect.Owner().AddComponent<Engine::ImageGraphic>();
        T& control = rect.Owner().template AddComponent<T>();
        if constexpr (std::is_base_of_v<Engine::Selectable, T>)
            control.SetTargetGraphic(Engine::Ref<Engine::Graphic>(image));
        return control;
    }

    static std::string Selected()
    {
        const Engine::Ref<Engine::EventSystem> system = Engine::EventSystem::Current();
        const Engine::Ref<Engine::SceneObject> selected = system ? system->CurrentSelectedGameObject() : nullptr;
        return selected ? selected->Name() : "";
    }

    /// A key held for one frame.
    void Press(Engine::KeyCode key)
    {
        ui.Injector().KeyDown(key);
        ui.Step();
        ui.Injector().KeyUp(key);
        ui.Step();
    }

    Engine::Ref<Engine::Canvas> canvas;
    Engine::Testing::UIDriver ui{[this] { StepFrame(); }};
};

}  // namespace NavigationTest
