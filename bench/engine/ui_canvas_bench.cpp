// A screen of 500 widgets that nothing changes: a steady frame lays out nothing, emits no triangles, builds no
// batches and allocates nothing, even while a view writes the same values into every widget each frame.

#include "engine/base/clock.h"
#include "engine/base/process_reset.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_stats.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace ui_canvas_bench {

std::atomic<std::size_t> allocations{0};

}  // namespace ui_canvas_bench

void* operator new(std::size_t size)
{
    ui_canvas_bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace ui_canvas_bench {

constexpr int widgetCount = 500;

/// A scene with one root canvas: a scrolling list of rows (each a horizontal group of an icon and a bar) under a
/// rect mask, and an inventory grid of slots in a fade group.
class Screen {
public:
    Screen()
    {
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
        while (made + 2 <= widgetCount / 2) {
            Engine::RectTransform& row = Rect(list.GetTransform(), {10, 10}, {0, 0});
            row.Owner().AddComponent<Engine::HorizontalLayoutGroup>().SetSpacing(4);
            row.Owner().AddComponent<Engine::LayoutElement>().SetPreferredHeight(24);
            Image(Rect(row.GetTransform(), {24, 24}, {0, 0}), Engine::ImageType::Simple);
            Image(Rect(row.GetTransform(), {200, 24}, {0, 0}), Engine::ImageType::Filled);
            made += 2;
        }
        while (made < widgetCount) {
            Image(Rect(grid.GetTransform(), {10, 10}, {0, 0}), Engine::ImageType::Sliced);
            ++made;
        }
        Frame();
        Frame();
    }
    ~Screen() { Engine::ProcessReset::ResetAll(); }

    void Frame()
    {
        _clock->Advance(0.016);
        Engine::FrameLoop::Step();
    }

    /// What a view does each frame: it writes every widget again, with the values it already has.
    void Rewrite()
    {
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

    void Image(Engine::RectTransform& rect, Engine::ImageType type)
    {
        auto& image = rect.Owner().AddComponent<Engine::ImageGraphic>();
        image.SetSprite(_sprite);
        image.SetType(type);
        image.SetFillAmount(0.75f);
        _images.emplace_back(image);
    }

    std::shared_ptr<Engine::ManualClock> _clock;
    Engine::Ref<Engine::UISprite> _sprite;
    std::vector<Engine::Ref<Engine::ImageGraphic>> _images;
};

void Steady(benchmark::State& state, bool rewrite)
{
    Screen screen;
    const Engine::UIStats before = Engine::UIScreen::Stats();
    const std::size_t allocated = allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (rewrite)
            screen.Rewrite();
        screen.Frame();
        ++frames;
    }
    const Engine::UIStats& after = Engine::UIScreen::Stats();
    const double perFrame = static_cast<double>(allocations.load() - allocated) / static_cast<double>(frames);
    state.counters["allocations/frame"] = perFrame;
    state.counters["layouts"] = static_cast<double>(after.layoutRebuilds - before.layoutRebuilds);
    state.counters["meshes"] = static_cast<double>(after.meshRebuilds - before.meshRebuilds);
    state.counters["batches"] = static_cast<double>(after.batchRebuilds - before.batchRebuilds);
    if (perFrame > 0)
        state.SkipWithError("a steady frame allocated");
    else if (after.layoutRebuilds != before.layoutRebuilds || after.meshRebuilds != before.meshRebuilds ||
             after.batchRebuilds != before.batchRebuilds)
        state.SkipWithError("a steady frame did UI work");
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
