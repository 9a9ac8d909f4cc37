/*
 * Keeps the UI counters and the safe area in one process-wide State, which Reset returns to its
 * defaults.
 */
#include "engine/ui/ui_stats.h"

#include "engine/base/process_reset.h"
#include "engine/input/input.h"

namespace Engine {

namespace ui_stats {

struct State {
    UIStats stats;
    glm::vec4 safeArea{0.0f};
};

State& TheState()
{
    static State state;
    return state;
}

void Reset()
{
    // Assigned in place, so references handed out by Stats() stay valid.
    TheState() = State{};
}

const ProcessReset::Registration registration{"ui screen", &Reset};

}  // namespace ui_stats

UIStats& UIScreen::Stats()
{
    return ui_stats::TheState().stats;
}

glm::vec2 UIScreen::Size()
{
    const glm::ivec2 size = Input::ScreenSize();
    // At least 1 on each axis, so callers can divide by it.
    return {static_cast<float>(size.x > 0 ? size.x : 1), static_cast<float>(size.y > 0 ? size.y : 1)};
}

glm::vec4 UIScreen::SafeArea()
{
    const glm::vec4 area = ui_stats::TheState().safeArea;
    // Worked out on each call, so the fallback follows the current screen size.
    if (area.z <= 0.0f || area.w <= 0.0f) {
        const glm::vec2 size = Size();
        return {0.0f, 0.0f, size.x, size.y};
    }
    return area;
}

void UIScreen::SetSafeArea(glm::vec4 area)
{
    ui_stats::TheState().safeArea = area;
}

}  // namespace Engine
