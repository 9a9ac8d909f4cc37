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
#include "support/scene_test.h"
#include "support/ui_driver.h"

#include <string>

namespace ScreenTest {

/// A root canvas of 1280 x 720 with an event system and the UI driver, and builders of rectangles on it.
class CanvasFixture : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Engine::Input::SetScreenSize({1280, 720});
        canvas = Engine::Ref<Engine::Canvas>(Engine::CreateObject("Canvas").AddComponent<Engine::Canvas>());
        Engine::SceneObject& systemObject = Engine::CreateObject("EventSystem");
        eventSystem = Engine::Ref<Engine::EventSystem>(systemObject.AddComponent<Engine::EventSystem>());
        systemObject.AddComponent<Engine::StandardInputModule>();
    }

    /// A rectangle of `size` under `parent` (the canvas when null), centred at `position` from the parent's centre.
    Engine::RectTransform& Rect(const std::string& name, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f),
                                Engine::Component* parent = nullptr)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetParent(&(parent != nullptr ? *parent : *canvas).GetTransform(), false);
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.Set(glm::vec2(0.5f), glm::vec2(0.5f), position, size, {0.5f, 0.5f});
        return rect;
    }
    /// The same with an image that takes pointer hits.
    Engine::RectTransform& Box(const std::string& name, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f),
                               Engine::Component* parent = nullptr)
    {
        Engine::RectTransform& rect = Rect(name, size, position, parent);
        rect.Owner().AddComponent<Engine::ImageGraphic>();
        return rect;
    }
    /// Screen pixels of a point given from the screen centre.
    static glm::vec2 At(glm::vec2 fromCentre) { return glm::vec2(640.0f, 360.0f) + fromCentre; }

    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::EventSystem> eventSystem;
    Engine::Testing::UIDriver ui{[this] { StepFrame(); }};
};

}  // namespace ScreenTest
