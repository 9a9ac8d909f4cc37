/*
 * Orders and fades all enabled nameplates together, although each is its own component. Plates
 * enter a shared list on enabling and leave it on disabling; the first LateUpdate of a frame runs
 * the layout for the whole list, and the shared frame number makes the other plates return at
 * once. The layout collects screen rectangles, sorts them and finds overlaps, then hands each
 * plate its alpha and rank through Show.
 */
#include "client/ui/character/ui_nameplate_stacking.h"

#include "client/control/base_player_character_controller.h"
#include "client/ui/framework/ui_follow_world_position.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/ref_list.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

DESCRIBE(Korvane::UINameplateStacking, Engine::Component, FIELDS(coveredAlpha, fadeSpeed));

namespace Korvane {
namespace ui_nameplate_stacking_cpp {

struct Plates {
    Engine::RefList<UINameplateStacking> enabled;
    // Starts at -1, which no frame count equals, so the first LateUpdate runs a layout.
    std::int64_t laidOutFrame = -1;
};

Plates& State()
{
    static Plates plates;
    return plates;
}

// The list and the frame mark go together: a mark that stayed could suppress a layout if the frame
// count came to the same number again.
void Reset()
{
    State() = Plates{};
}

const Engine::ProcessReset::Registration registration{"nameplate stacking", &Reset};

/// A shown plate in front of the camera: how far off it is and where it covers the screen.
struct Placed {
    UINameplateStacking* plate = nullptr;
    float depth = 0.0f;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool covered = false;
    bool targeted = false;
};

/// The transform of what the player selects now (under the crosshair, being shot), as the HUD's target bar names
/// it; null for nothing.
const Engine::Transform* Targeted()
{
    const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton();
    const Engine::Ref<BaseGameEntity> selected =
        controller ? controller->SelectedGameEntity() : Engine::Ref<BaseGameEntity>();
    return selected ? &selected->EntityTransform() : nullptr;
}

// Strict comparisons, so plates that merely touch do not overlap: x ranges 0 to 100 and 100 to 200
// fail at 100 < 100.
bool Overlap(const Placed& a, const Placed& b)
{
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace ui_nameplate_stacking_cpp

/// The once-a-frame pass over every enabled plate; a friend, so that the plates' state stays private.
struct UINameplateStackingLayout {
    static void Run()
    {
        using ui_nameplate_stacking_cpp::Placed;
        std::vector<Placed> placed;
        const Engine::Transform* targeted = ui_nameplate_stacking_cpp::Targeted();
        ui_nameplate_stacking_cpp::State().enabled.ForEach([&placed, targeted](UINameplateStacking& plate) {
            // A plate that its rule hides, or that follows nothing on a screen yet, is left as it is.
            if (!plate._canvas || !plate._canvas->Enabled() || !plate._follower)
                return;
            const std::optional<glm::vec3>& point = plate._follower->ScreenPoint();
            if (!point)
                return;
            if (!plate._follower->InFrontOfCamera()) {
                // Hidden without a fade and left out of the list, so it neither covers another
                // plate nor takes up a rank.
                plate.Show(0.0f, true, 0);
                return;
            }
            Placed entry{&plate, point->z, glm::vec2(*point), glm::vec2(*point)};
            const Engine::Ref<Engine::Transform>& anchor =
                plate._objectFollower ? plate._objectFollower->TargetObject() : Engine::Ref<Engine::Transform>();
            entry.targeted = targeted != nullptr && anchor && anchor->IsChildOf(*targeted);
            if (const Engine::Ref<Engine::RectTransform>& rect = plate._follower->CacheTransform()) {
                const glm::vec2 scale(rect->GetTransform().LossyScale());
                // Widens the point to the plate's scaled rectangle: point (400, 300) with a rect
                // from (-50, -10) to (50, 10) at scale 2 covers (300, 280) to (500, 320). Without
                // a rect the entry stays a point.
                entry.min += rect->GetRect().Min() * scale;
                entry.max += rect->GetRect().Max() * scale;
            }
            placed.push_back(entry);
        });
        // The selected plate goes first whatever its depth, then smaller depths. The sort is
        // stable so that plates at equal depth keep their list order and do not swap places from
        // frame to frame.
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return a.targeted != b.targeted ? a.targeted : a.depth < b.depth;
        });
        for (std::size_t i = 0; i < placed.size(); ++i) {
            Placed& entry = placed[i];
            // Only plates that are themselves uncovered can cover. If A covers B, and B but not A
            // overlaps C, then C keeps full alpha. The first entry has nothing before it and so is
            // never covered.
            for (std::size_t nearer = 0; nearer < i && !entry.covered; ++nearer)
                entry.covered = !placed[nearer].covered && ui_nameplate_stacking_cpp::Overlap(entry, placed[nearer]);
            UINameplateStacking& plate = *entry.plate;
            plate.Show(entry.covered ? plate.coveredAlpha : 1.0f, false, static_cast<int>(i));
        }
    }
};

void UINameplateStacking::OnEnable()
{
    _canvas = GetComponent<Engine::Canvas>();
    _group = GetComponent<Engine::CanvasGroup>();
    if (!_group)
        _group = Engine::Ref<Engine::CanvasGroup>(Owner().AddComponent<Engine::CanvasGroup>());
    _follower = GetComponentInChildren<UIFollowWorldPosition>(true);
    _objectFollower = GetComponentInChildren<UIFollowWorldObject>(true);
    // Relies on OnDisable having put the authored order back. With order 10 and rank 3 the canvas
    // holds 7; reading that on the next enabling would push the plate lower each time.
    _authoredSortingOrder = _canvas ? _canvas->SortingOrder() : 0;
    _alpha = _group->Alpha();
    ui_nameplate_stacking_cpp::State().enabled.Add(*this);
}

void UINameplateStacking::OnDisable()
{
    ui_nameplate_stacking_cpp::State().enabled.Remove(*this);
    Show(1.0f, true, 0);
}

void UINameplateStacking::LateUpdate()
{
    ui_nameplate_stacking_cpp::Plates& plates = ui_nameplate_stacking_cpp::State();
    if (plates.laidOutFrame == Engine::Time::FrameCount())
        return;
    plates.laidOutFrame = Engine::Time::FrameCount();
    UINameplateStackingLayout::Run();
}

void UINameplateStacking::Show(float wanted, bool atOnce, int nearerPlates)
{
    _nearerPlates = nearerPlates;
    if (atOnce || fadeSpeed <= 0.0f) {
        _alpha = wanted;
    } else {
        // At the default speed 6, a 0.016 s frame moves alpha by 0.096, so 1 to 0.25 takes about
        // 0.125 s. The min and max stop the last step at the wanted value.
        const float step = fadeSpeed * Engine::Time::UnscaledDeltaTime();
        _alpha = _alpha < wanted ? std::min(wanted, _alpha + step) : std::max(wanted, _alpha - step);
    }
    if (_group)
        _group->SetAlpha(_alpha);
    // Nearer plates draw later: the nearest keeps the authored order, each farther one a step below.
    if (_canvas)
        _canvas->SetSortingOrder(_authoredSortingOrder - nearerPlates);
}

}  // namespace Korvane
