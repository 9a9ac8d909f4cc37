#pragma once

#include "engine/input/input.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "support/scene_test.h"

#include <string>

namespace UITest {

/// The real scene loop on a screen of a set size, with helpers that build rectangles under a root canvas.
class UIFixture : public Engine::Testing::SceneTest {
protected:
    void SetScreen(int width, int height) { Engine::Input::SetScreenSize({width, height}); }

    Engine::Canvas& MakeCanvas(const std::string& name = "Canvas")
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        return object.AddComponent<Engine::Canvas>();
    }

    /// A rectangle under `parent` with the given anchors (both at `anchor`), size and position.
    static Engine::RectTransform& MakeRect(Engine::Component& parent, const std::string& name, glm::vec2 size,
                                           glm::vec2 position = glm::vec2(0.0f), glm::vec2 anchor = glm::vec2(0.5f))
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.Set(anchor, anchor, position, size, {0.5f, 0.5f});
        return rect;
    }
};

}  // namespace UITest
