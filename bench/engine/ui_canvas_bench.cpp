// A screen of 500 widgets that nothing changes: a steady frame lays out nothing, emits no triangles, builds no
// batches and allocates nothing, even while a view writes the same values into every widget each frame. Two
// screens: one of images in layout groups, and a mixed one of text, buttons, toggles and a scrolling list.

#include "engine/base/clock.h"
#include "engine/base/process_reset.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_stats.h"

#include "support/allocation_hook.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ui_canvas_bench {

using Engine::Testing::AllocationHook::ProgramAllocations;

// Builds one of two widget screens, steps the engine's frame loop under a hand-driven clock, and
// compares the UI work counters and the allocation count from before and after the timed loop. The
// constructors create the scene and run two frames, so first-time work falls before Measure takes
// its baseline. Measure is a template that needs only Frame and Rewrite from a screen, and each
// screen keeps references to its widgets so that Rewrite can reach them. Screens share
// process-wide state, which they reset on construction and destruction, so two must not be alive
// at once.
constexpr int widgetCount = 500;

/// A scene with one root canvas: a scrolling list of rows (each a horizontal group of an icon and a bar) under a
/// rect mask, and an inventory grid of slots in a fade group.
class Screen {
public:
    // Half of the images go to the list and the rest to the grid. Only images count towards
    // widgetCount; the list, grid and row objects come on top of it.
    Screen()
    {
        // Comes before the clock, the screen size and the objects, so that this screen starts from
        // reset state whatever an earlier benchmark left behind.
        Engine::ProcessReset::ResetAll();
        _clock = std::make_shared<Engine::ManualClock>();
        Engine::InstallClock(_clock);
        Engine::Input::SetScreenSize({1280, 720});
        auto texture = std::make_shared<Engine::Texture>(32, 32, glm::vec4(1.0f), false);
        _sprite = Engine::UISprite::Make(texture, "atlas", glm::vec4(0.0f), glm::vec4(6.0f));
        Engine::SceneObject& root = Engine::CreateObject("Canvas");
        root.AddComponent<Engine::Canvas>();
        Engine::RectTransform& list = Rect(root.GetTransform(), {600, 700}, {-320, 0});
        list.Owner().AddComponent<Engine::RectMask2D>();
        auto& column = list.Owner().AddComponent<Engine::VerticalLayoutGroup>();
        column.SetSpacing(2);
        column.SetChildForceExpandHeight(false);
        Engine::RectTransform& grid = Rect(root.GetTransform(), {600, 700}, {320, 0});
        grid.Owner().AddComponent<Engine::CanvasGroup>().SetAlpha(0.9f);
        auto& cells = grid.Owner().AddComponent<Engine::GridLayoutGroup>();
        cells.SetCellSize({48, 48});
        cells.SetSpacing({4, 4});
        int made = 0;
        // Each pass adds a row of two images, so with 500 widgets the loop makes 125 rows and
        // stops at 250. If half the count were odd, as with 502, it would stop at 250 rather than
        // 251 and the grid loop below would make up the other 252.
        while (made + 2 <= widgetCount / 2) {
            Engine::RectTransform& row = Rect(list.GetTransform(), {10, 10}, {0, 0});
            row.Owner().AddComponent<Engine::HorizontalLayoutGroup>().SetSpacing(4);
            // The 125 rows ask for 125 * 24 units plus 124 gaps of 2, or 3248 in all, far more
            // than the list's height of 700, so the content overflows the mask.
            row.Owner().AddComponent<Engine::LayoutElement>().SetPreferredHeight(24);
            Image(Rect(row.GetTransform(), {24, 24}, {0, 0}), Engine::ImageType::Simple);
            Image(Rect(row.GetTransform(), {200, 24}, {0, 0}), Engine::ImageType::Filled);
            made += 2;
        }
        while (made < widgetCount) {
            Image(Rect(grid.GetTransform(), {10, 10}, {0, 0}), Engine::ImageType::Sliced);
            ++made;
        }
        // Whatever layouts, meshes, batches and allocations these two frames cost is spent before
        // Measure reads its starting counts.
        Frame();
        Frame();
    }
    // The reset runs before the members are destroyed, so the clock, sprite and image references
    // are still held while the scene goes away.
    ~Screen() { Engine::ProcessReset::ResetAll(); }

    void Frame()
    {
        // A fixed step keeps the engine's time independent of how fast the benchmark runs. It
        // comes before Step so that the frame sees the new time.
        _clock->Advance(0.016);
        Engine::FrameLoop::Step();
    }

    /// What a view does each frame: it writes every widget again, with the values it already has.
    void Rewrite()
    {
        // These values must equal what the images already hold, or the first rewrite would be a
        // real change inside the measured loop. The sprite and the 0.75 fill match what Image set;
        // white is written only here, so it relies on being the graphic's starting colour.
        for (const Engine::Ref<Engine::ImageGraphic>& image : _images) {
            image->SetSprite(_sprite);
            image->SetColor(glm::vec4(1.0f));
            image->SetFillAmount(0.75f);
            image->Owner().SetActive(true);
        }
    }

private:
    static Engine::RectTransform& Rect(Engine::Transform& parent, glm::vec2 size, glm::vec2 position)
    {
        Engine::SceneObject& object = Engine::CreateObject("Widget", parent);
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // Sets the same fill amount whatever the type, which lets Rewrite write one value to every
    // image without asking its type.
    void Image(Engine::RectTransform& rect, Engine::ImageType type)
    {
        auto& image = rect.Owner().AddComponent<Engine::ImageGraphic>();
        image.SetSprite(_sprite);
        image.SetType(type);
        image.SetFillAmount(0.75f);
        _images.emplace_back(image);
    }

    // The same object that was handed to InstallClock, so advancing it here moves the engine's
    // time.
    std::shared_ptr<Engine::ManualClock> _clock;
    Engine::Ref<Engine::UISprite> _sprite;
    std::vector<Engine::Ref<Engine::ImageGraphic>> _images;
};

/// The game's font, as the art scripts copy it beside the programs (<build>/art/fonts); empty when it is not there.
Engine::Ref<Engine::Font> GameFont()
{
    // Two parent steps climb from the program to the build directory: /b/bench/prog gives
    // /b/art/fonts/DejaVuSans.ttf. The path comes from the running executable, so the working
    // directory does not matter, but /proc ties it to Linux.
    const auto font =
        std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art" / "fonts" / "DejaVuSans.ttf";
    if (!std::filesystem::exists(font))
        return {};
    return Engine::Font::Load(font.string());
}

/// A root canvas with a panel of labels and buttons, and a scrolling list whose rows hold a label, a button and a
/// toggle: 500 graphics in all.
class MixedScreen {
public:
    // Reports a missing font through ready, in which case it returns before making the sprite, the
    // canvas or any widget. The caller must check ready before measuring; the destructor still
    // runs and resets the process either way.
    explicit MixedScreen(bool& ready)
    {
        Engine::ProcessReset::ResetAll();
        _clock = std::make_shared<Engine::ManualClock>();
        Engine::InstallClock(_clock);
        Engine::Input::SetScreenSize({1280, 720});
        _font = GameFont();
        ready = static_cast<bool>(_font);
        if (!ready)
            return;
        auto texture = std::make_shared<Engine::Texture>(32, 32, glm::vec4(1.0f), false);
        _sprite = Engine::UISprite::Make(texture, "atlas", glm::vec4(0.0f), glm::vec4(6.0f));
        Engine::SceneObject& root = Engine::CreateObject("Canvas");
        root.AddComponent<Engine::Canvas>();

        // 50 icons, 50 labels and 50 buttons with a label each: 200 graphics.
        Engine::RectTransform& panel = Rect(root.GetTransform(), {600, 700}, {-320, 0});
        auto& panelGrid = panel.Owner().AddComponent<Engine::GridLayoutGroup>();
        // Five cells of 116 with four gaps of 4 take 596 of the panel's 600 units. Each button's
        // label is a child of the button, so the grid has 150 children to place, not 200.
        panelGrid.SetCellSize({116, 24});
        panelGrid.SetSpacing({4, 4});
        for (int i = 0; i < 50; ++i) {
            Image(Rect(panel.GetTransform(), {10, 10}, {0, 0}), Engine::ImageType::Filled);
            Label(Rect(panel.GetTransform(), {10, 10}, {0, 0}), "Label " + std::to_string(i));
            Engine::RectTransform& buttonRect = Rect(panel.GetTransform(), {10, 10}, {0, 0});
            Button(buttonRect);
            Label(Rect(buttonRect.GetTransform(), {100, 20}, {0, 0}), "Button " + std::to_string(i));
        }

        // 50 rows of a background, a label, a button (with its label) and a toggle (with its mark): 300 graphics.
        Engine::RectTransform& view = Rect(root.GetTransform(), {600, 700}, {320, 0});
        view.Owner().AddComponent<Engine::RectMask2D>();
        auto& scroll = view.Owner().AddComponent<Engine::ScrollRect>();
        scroll.horizontal = false;
        Engine::RectTransform& content = Rect(view.GetTransform(), {600, 50 * 30}, {0, 0});
        // The content is 1500 high in a view of 700, which leaves it room to scroll. The 50 rows
        // ask for 50 * 28 units plus 49 gaps of 2, or 1498, and so fit inside it.
        content.Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {600, 50 * 30}, {0.5f, 1.0f});
        auto& column = content.Owner().AddComponent<Engine::VerticalLayoutGroup>();
        column.SetSpacing(2);
        column.SetChildForceExpandHeight(false);
        scroll.content = Engine::Ref<Engine::RectTransform>(content);
        for (int i = 0; i < 50; ++i) {
            Engine::RectTransform& row = Rect(content.GetTransform(), {10, 10}, {0, 0});
            Image(row, Engine::ImageType::Sliced);
            row.Owner().AddComponent<Engine::HorizontalLayoutGroup>().SetSpacing(4);
            row.Owner().AddComponent<Engine::LayoutElement>().SetPreferredHeight(28);
            Label(Rect(row.GetTransform(), {300, 24}, {0, 0}), "Row " + std::to_string(i));
            Engine::RectTransform& buttonRect = Rect(row.GetTransform(), {120, 24}, {0, 0});
            Button(buttonRect);
            Label(Rect(buttonRect.GetTransform(), {100, 20}, {0, 0}), "Use");
            Engine::RectTransform& toggleRect = Rect(row.GetTransform(), {24, 24}, {0, 0});
            auto& toggle = toggleRect.Owner().AddComponent<Engine::Toggle>();
            toggle.SetTargetGraphic(Engine::Ref<Engine::Graphic>(Image(toggleRect, Engine::ImageType::Sliced)));
            Engine::RectTransform& mark = Rect(toggleRect.GetTransform(), {16, 16}, {0, 0});
            toggle.SetGraphic(Engine::Ref<Engine::Graphic>(Image(mark, Engine::ImageType::Simple)));
            // Even rows are on. Rewrite repeats this rule from the index alone, so the toggles
            // must stay in row order and both places must change together.
            toggle.SetIsOnWithoutNotify(i % 2 == 0);
            _toggles.emplace_back(toggle);
        }
        Frame();
        Frame();
    }
    ~MixedScreen() { Engine::ProcessReset::ResetAll(); }

    void Frame()
    {
        _clock->Advance(0.016);
        Engine::FrameLoop::Step();
    }

    /// What views do each frame: every label, toggle and image is written again with what it shows.
    void Rewrite()
    {
        // Label appends to both vectors together, so index i pairs each label with the text it was
        // given.
        for (std::size_t i = 0; i < _labels.size(); ++i)
            _labels[i]->SetText(_texts[i]);
        for (std::size_t i = 0; i < _toggles.size(); ++i)
            _toggles[i]->SetIsOnWithoutNotify(i % 2 == 0);
        for (const Engine::Ref<Engine::ImageGraphic>& image : _images) {
            image->SetSprite(_sprite);
            image->Owner().SetActive(true);
        }
    }

    // Buttons and toggles are not added, because they draw through images already counted. The
    // labels are 100 in the panel and 100 in the rows, the images 100 and 200, which gives 500.
    std::size_t Graphics() const { return _labels.size() + _images.size(); }

private:
    static Engine::RectTransform& Rect(Engine::Transform& parent, glm::vec2 size, glm::vec2 position)
    {
        Engine::SceneObject& object = Engine::CreateObject("Widget", parent);
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // Returns the new image so that a button or toggle can take it as its graphic; the reference
    // kept in _images brings it into Rewrite and the count.
    Engine::ImageGraphic& Image(Engine::RectTransform& rect, Engine::ImageType type)
    {
        auto& image = rect.Owner().AddComponent<Engine::ImageGraphic>();
        image.SetSprite(_sprite);
        image.SetType(type);
        _images.emplace_back(image);
        return image;
    }

    void Button(Engine::RectTransform& rect)
    {
        auto& button = rect.Owner().AddComponent<Engine::Button>();
        button.SetTargetGraphic(Engine::Ref<Engine::Graphic>(Image(rect, Engine::ImageType::Sliced)));
    }

    void Label(Engine::RectTransform& rect, std::string text)
    {
        auto& label = rect.Owner().AddComponent<Engine::Text>();
        label.SetFont(_font);
        label.SetFontSize(14);
        // Has to come before the move below, which leaves text without its contents.
        label.SetText(text);
        _labels.emplace_back(label);
        _texts.push_back(std::move(text));
    }

    std::shared_ptr<Engine::ManualClock> _clock;
    Engine::Ref<Engine::Font> _font;
    Engine::Ref<Engine::UISprite> _sprite;
    std::vector<Engine::Ref<Engine::TextGraphic>> _labels;
    std::vector<std::string> _texts;
    std::vector<Engine::Ref<Engine::ImageGraphic>> _images;
    std::vector<Engine::Ref<Engine::Toggle>> _toggles;
};

template <class TScreen>
void Measure(benchmark::State& state, TScreen& screen, bool rewrite)
{
    // Held by value, so these starting counts stay put while the engine goes on counting.
    const Engine::UIStats before = Engine::UIScreen::Stats();
    const std::size_t allocated = ProgramAllocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (rewrite)
            screen.Rewrite();
        screen.Frame();
        ++frames;
    }
    const Engine::UIStats& after = Engine::UIScreen::Stats();
    // Worked out before any result is stored, since adding an entry to state.counters allocates
    // and would be charged to the frames.
    const double perFrame = static_cast<double>(ProgramAllocations() - allocated) / static_cast<double>(frames);
    state.counters["allocations/frame"] = perFrame;
    // This and the next two are totals over the whole run, not per frame.
    state.counters["layouts"] = static_cast<double>(after.layoutRebuilds - before.layoutRebuilds);
    state.counters["meshes"] = static_cast<double>(after.meshRebuilds - before.meshRebuilds);
    state.counters["batches"] = static_cast<double>(after.batchRebuilds - before.batchRebuilds);
    // One allocation is enough to fail: 3 over 1,000 frames give 0.003, which is above zero. UI
    // work is reported only when nothing was allocated, so the counters are the place to look for
    // both.
    if (perFrame > 0)
        state.SkipWithError("a steady frame allocated");
    else if (after.layoutRebuilds != before.layoutRebuilds || after.meshRebuilds != before.meshRebuilds ||
             after.batchRebuilds != before.batchRebuilds)
        state.SkipWithError("a steady frame did UI work");
}

// The library may call a benchmark several times while it settles the iteration count, and each
// call builds a new screen. That cost stays outside the timing, which covers only the loop in
// Measure.
void SteadyMixed(benchmark::State& state, bool rewrite)
{
    bool ready = false;
    MixedScreen screen(ready);
    if (!ready) {
        state.SkipWithError("the game's font is not beside the program (build the art target)");
        return;
    }
    // Stored before Measure takes its baseline, so the entry's own allocation is not counted.
    state.counters["graphics"] = static_cast<double>(screen.Graphics());
    Measure(state, screen, rewrite);
}

void SteadyMixedScreen(benchmark::State& state)
{
    SteadyMixed(state, false);
}
BENCHMARK(SteadyMixedScreen);

void SteadyMixedScreenRewrittenByViews(benchmark::State& state)
{
    SteadyMixed(state, true);
}
BENCHMARK(SteadyMixedScreenRewrittenByViews);

void Steady(benchmark::State& state, bool rewrite)
{
    Screen screen;
    Measure(state, screen, rewrite);
}

void SteadyScreen(benchmark::State& state)
{
    Steady(state, false);
}
BENCHMARK(SteadyScreen);

void SteadyScreenRewrittenByAView(benchmark::State& state)
{
    Steady(state, true);
}
BENCHMARK(SteadyScreenRewrittenByAView);

}  // namespace ui_canvas_bench

BENCHMARK_MAIN();
