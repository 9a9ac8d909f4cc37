#pragma once

#include "engine/input/input_injector.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_graphic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Engine::Testing {

/// Drives screens as a player would: widgets are found by path ("Canvas/Panel/OK") or by the text they show, and
/// clicked, typed into, dragged and scrolled through injected input events, which reach them through the real event
/// system and UI raycast. Each action steps the frames it needs with the test's own step. Header only: the support
/// library does not link the UI; tests that include this do.
class UIDriver {
public:
    explicit UIDriver(std::function<void()> stepFrame) : _step(std::move(stepFrame)) {}

    InputInjector& Injector() { return _input; }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            _step();
    }

    /// An active object by path of names from a root; empty when none.
    static Ref<SceneObject> FindByPath(std::string_view path) { return FindObject(path); }
    /// The control showing `text` (the nearest selectable above a text that reads exactly so), or the text's object.
    static Ref<SceneObject> FindByText(std::string_view text)
    {
        for (const Ref<TextGraphic>& label : FindObjectsOfType<TextGraphic>()) {
            if (!label || !label->IsActiveAndEnabled() || label->GetText() != text)
                continue;
            if (Ref<Selectable> control = label->GetComponentInParent<Selectable>())
                return Ref<SceneObject>(control->Owner());
            return Ref<SceneObject>(label->Owner());
        }
        return {};
    }
    /// By path first, else by visible text; fails the test when neither finds it.
    static Ref<SceneObject> Find(std::string_view pathOrText)
    {
        Ref<SceneObject> found = FindByPath(pathOrText);
        if (!found)
            found = FindByText(pathOrText);
        EXPECT_TRUE(found) << "no widget \"" << pathOrText << "\"";
        return found;
    }

    /// The screen point at the middle of the widget's rectangle.
    static glm::vec2 CenterOf(const SceneObject& widget)
    {
        Ref<RectTransform> rect = widget.GetComponent<RectTransform>();
        if (!rect)
            return glm::vec2(widget.GetTransform().Position());
        const auto corners = rect->GetWorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }

    void MoveTo(glm::vec2 point)
    {
        _input.MouseMove(point);
        Step();
    }
    /// Moves there, presses and releases `button` in separate frames.
    void Click(glm::vec2 point, int button = 0)
    {
        MoveTo(point);
        _input.MouseDown(button);
        Step();
        _input.MouseUp(button);
        Step();
    }
    void Click(std::string_view pathOrText, int button = 0)
    {
        if (Ref<SceneObject> widget = Find(pathOrText))
            Click(CenterOf(*widget), button);
    }
    /// A finger down and up at the point.
    void Tap(glm::vec2 point, std::int64_t finger = 0)
    {
        _input.FingerDown(finger, point);
        Step();
        _input.FingerUp(finger, point);
        Step();
    }
    void Tap(std::string_view pathOrText, std::int64_t finger = 0)
    {
        if (Ref<SceneObject> widget = Find(pathOrText))
            Tap(CenterOf(*widget), finger);
    }
    /// Presses at `from`, moves to `to` in `steps` frames, and releases there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 5)
    {
        MoveTo(from);
        _input.MouseDown(0);
        Step();
        for (int i = 1; i <= steps; ++i) {
            _input.MouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Step();
        }
        _input.MouseUp(0);
        Step();
    }
    void Drag(std::string_view fromWidget, std::string_view toWidget, int steps = 5)
    {
        Ref<SceneObject> from = Find(fromWidget);
        Ref<SceneObject> to = Find(toWidget);
        if (from && to)
            Drag(CenterOf(*from), CenterOf(*to), steps);
    }
    /// Wheel steps over the point (y positive away from the user).
    void Scroll(glm::vec2 point, glm::vec2 steps)
    {
        MoveTo(point);
        _input.Scroll(steps);
        Step();
    }
    void Scroll(std::string_view pathOrText, glm::vec2 steps)
    {
        if (Ref<SceneObject> widget = Find(pathOrText))
            Scroll(CenterOf(*widget), steps);
    }
    /// Text as SDL's text input delivers it, in one frame.
    void Type(std::string_view text)
    {
        _input.Text(text);
        Step();
    }
    void PressKey(KeyCode key)
    {
        _input.Tap(key);
        Step();
    }
    /// Holds `modifier` while tapping `key` (e.g. control and V).
    void PressChord(KeyCode modifier, KeyCode key)
    {
        _input.KeyDown(modifier);
        _input.Tap(key);
        Step();
        _input.KeyUp(modifier);
        Step();
    }

    /// Draws a frame with `renderer` and writes it to <temp>/dravel-ui/<name>.png; returns the picture.
    static Image Screenshot(Renderer& renderer, RenderWorld& world, const std::string& name)
    {
        renderer.Render(world);
        Image image = renderer.ReadScreen();
        const auto dir = std::filesystem::temp_directory_path() / "dravel-ui";
        std::filesystem::create_directories(dir);
        image.SavePng((dir / (name + ".png")).string());
        return image;
    }

private:
    std::function<void()> _step;
    InputInjector _input;
};

}  // namespace Engine::Testing
