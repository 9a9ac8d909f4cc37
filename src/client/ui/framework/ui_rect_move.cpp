/*
 * Drives an endless chain of tweens: SetPos places the element at one point and starts the move to
 * the next, and the completion of that move calls SetPos again. The fade runs beside the move and
 * has no part in the chaining.
 */
#include "client/ui/framework/ui_rect_move.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

DESCRIBE(Korvane::UIRectMove, Korvane::SetUpTween,
         FIELDS(posMoves, frameMove, frameMoveDelay, frameFade, frameFadeDelay, adjustAngle, startDelay),
         METHODS(SetPos));

namespace Korvane {

void UIRectMove::Start()
{
    SetPos();
}

void UIRectMove::Update()
{
    if (startDelay > 0.0f)
        startDelay -= Engine::Time::DeltaTime();
}

float UIRectMove::FacingAngle(glm::vec2 direction)
{
    const glm::vec2 up(0.0f, 1.0f);
    const float lengths = glm::length(up) * glm::length(direction);
    // Avoids dividing by zero when two successive points coincide or the path has a single point.
    if (lengths < 1e-15f)
        return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(up, direction) / lengths, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 57.29578f;
    // acos gives only 0 to 180, so the sign comes from the cross product, here -direction.x: (1,
    // 0) gives -90 and (-1, 0) gives 90.
    const float cross = up.x * direction.y - up.y * direction.x;
    return cross >= 0.0f ? angle : -angle;
}

void UIRectMove::SetPos()
{
    if (posMoves.empty())
        return;
    const int last = static_cast<int>(posMoves.size()) - 1;
    // With three points the index runs 0, 1, 2, 0, giving the legs 0-1, 1-2 and 2-0. Testing with
    // >= also restarts at 0 if the list has shrunk since the last leg.
    _numPos = _numPos >= last ? 0 : _numPos + 1;
    const glm::vec3 from = posMoves[static_cast<std::size_t>(_numPos)];
    const glm::vec3 to = posMoves[static_cast<std::size_t>(_numPos == last ? 0 : _numPos + 1)];

    Engine::Transform& transform = GetTransform();
    transform.SetLocalPosition({from.x, from.y, 0.0f});
    Engine::Tweens::LocalMove(transform, {to.x, to.y, 0.0f}, frameMove)
        ->SetEase(Engine::Ease::InSine)
        .SetDelay(frameMoveDelay)
        .OnComplete([self = Engine::Ref<UIRectMove>(*this)] {
            // The component may be gone by the time the tween completes; the chain then ends here.
            if (self)
                self->SetPos();
        });

    if (const Engine::Ref<Engine::CanvasGroup> group = GetComponent<Engine::CanvasGroup>()) {
        group->SetAlpha(0.0f);
        Engine::Tweens::Float(group, 0.0f, maxAlpha, frameFade,
                              [group](float alpha) {
                                  if (group)
                                      group->SetAlpha(alpha);
                              })
            ->SetEase(Engine::Ease::OutSine)
            .SetDelay(frameFadeDelay);
    } else {
        Engine::Log::Error("UIRectMove", "{} has no canvas group to fade", DebugName());
    }

    const glm::vec3 euler = transform.LocalEulerAngles();
    transform.SetLocalEulerAngles({euler.x, euler.y, FacingAngle(glm::vec2(to - from)) + adjustAngle});
}

}  // namespace Korvane
