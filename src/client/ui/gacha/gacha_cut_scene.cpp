/*
 * Plays a draw's timeline as a coroutine that reads the director once a frame, while pointer
 * events merely leave a speed, a distance and a held flag for it to use. ShowCutScene picks the
 * timeline, shows it, has it unmute one rarity group and loops until the end margin or a skip
 * request. Inside the drag window the director is paused and DragStep moves its time by hand. A
 * fast swipe sets a flag that closes the window for the rest of the scene, so normal playback
 * resumes. Hide clears the skip request, that flag and the drag numbers for the next draw.
 */
#include "client/ui/gacha/gacha_cut_scene.h"

#include "client/ui/gacha/ui_gachas.h"
#include "engine/animation/timeline_director.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_data.h"
#include "game/data/items/item_type.h"

#include <array>

DESCRIBE(Korvane::MMO::GachaTimeline, Engine::Component,
         FIELDS(playableDirector, startFrameGrag, endFrameGrag, direction, fxRaritys, position, rotation, scale));
DESCRIBE(Korvane::MMO::GachaCutScene, Engine::Component, FIELDS(uiGachas, cutscenes, swipeGuide),
         METHODS(SkipCutscene));

namespace Korvane::MMO {

namespace gacha_cut_scene_cpp {

/// The track groups of the rarities, Common (0) to Legendary (4).
constexpr std::array<const char*, 5> kRarityGroups{"Rarity_Common", "Rarity_Uncommon", "Rarity_Rare", "Rarity_Epic",
                                                   "Rarity_Legendary"};
// Turns a drag into timeline seconds: 70 units move the scene by 0.2 s, which is 12 frames.
constexpr float kSwipeUnitsPerSecond = 350.0f;
constexpr float kReleaseSpeed = 50.0f;
// This step and the next are seconds per pass of the loop, not per second, so their speed follows
// the frame rate. At 60 passes a second the rollback covers 1.2 s of timeline each second.
constexpr double kHoldStep = 0.0003;
constexpr double kRollbackStep = 0.02;

}  // namespace gacha_cut_scene_cpp

// The timeline.

void GachaTimeline::SetCutsceneRarity(RarityType rarity)
{
    if (!playableDirector)
        return;
    playableDirector->Stop();
    // Starts from all five groups muted and the effects off, so a rarity left from an earlier draw
    // cannot play beside the one unmuted below.
    Clear();
    const auto index = static_cast<std::size_t>(static_cast<std::uint8_t>(rarity));
    if (index < gacha_cut_scene_cpp::kRarityGroups.size())
        MuteTrackGroupByName(*playableDirector, gacha_cut_scene_cpp::kRarityGroups[index], true);
    playableDirector->Play();
}

void GachaTimeline::Clear()
{
    if (playableDirector)
        for (auto name = gacha_cut_scene_cpp::kRarityGroups.rbegin(); name != gacha_cut_scene_cpp::kRarityGroups.rend();
             ++name)
            MuteTrackGroupByName(*playableDirector, *name, false);
    for (const Engine::Ref<Engine::SceneObject>& effect : fxRaritys)
        if (effect)
            effect->SetActive(false);
}

void GachaTimeline::MuteTrackGroupByName(Engine::TimelineDirector& director, const std::string& groupName,
                                         bool isActive)
{
    // The meaning flips here: an active group is one that is not muted.
    director.SetGroupMuted(groupName, !isActive);
}

// The cut scene.

Engine::Task<> GachaCutScene::ShowCutScene(RarityType maxRarity, std::int32_t indexCutscene)
{
    // A box whose cut scene was never authored goes straight on to the reveal.
    if (indexCutscene < 0 || static_cast<std::size_t>(indexCutscene) >= cutscenes.size() || !cutscenes[indexCutscene] ||
        !cutscenes[indexCutscene]->playableDirector)
        co_return;
    // The component can be destroyed while the coroutine waits, so this reference is tested again
    // after the waits before any member is touched.
    const Engine::Ref<GachaCutScene> self = Engine::RefTo(*this);
    _curCutscene = cutscenes[indexCutscene];
    _curPlayable = _curCutscene->playableDirector;
    // Needs _curPlayable set, because it activates the director's object. It also comes before
    // SetCutsceneRarity, which starts playback on that object.
    Show();
    _curCutscene->SetCutsceneRarity(maxRarity);
    if (swipeGuide) {
        swipeGuide->SetLocalEulerAngles(_curCutscene->rotation);
        swipeGuide->SetLocalScale(_curCutscene->scale);
        swipeGuide->SetLocalPosition(_curCutscene->position);
    }
    while (self && _curCutscene && _curPlayable) {
        const double time = _curPlayable->Time();
        // A 10 s timeline counts as finished once its time reaches 9.7 s. The skip request is
        // checked at the same place, so it takes effect on the next pass.
        if (_curPlayable->Duration() - time <= kEndMargin || _isSkip) {
            Hide();
            break;
        }
        const double frame = time * Engine::TimelineDirector::kFramesPerSecond;
        // The start is exclusive and the end inclusive: with a window of 120 to 180, frame 120
        // still plays and 121 is held. A time of 2.5 s is frame 150.
        const bool inWindow = frame > _curCutscene->startFrameGrag && frame <= _curCutscene->endFrameGrag;
        if (inWindow && !_isSkipDrag) {
            // The window holds the scene for the player's swipes.
            _curPlayable->Pause();
            if (_dragspeed > gacha_cut_scene_cpp::kReleaseSpeed) {
                // From the next pass on the window test fails, so the paused director is started
                // again by the branch below.
                _isSkipDrag = true;
                co_await Engine::Wait::NextFrame();
                if (!self || !_curPlayable)
                    break;
                // Uses the time and frame read before the wait; the director was paused in
                // between.
                DragStep(time, frame);
            } else {
                DragStep(time, frame);
            }
        } else if (!_curPlayable->IsPlaying()) {
            _curPlayable->Play();
        }
        co_await Engine::Wait::NextFrame();
    }
    if (self) {
        // IsPlaying reads this reference, so clearing it is what reports the scene as over.
        _curCutscene = nullptr;
        _curPlayable = nullptr;
    }
}

void GachaCutScene::DragStep(double time, double frame)
{
    const double windowStart = static_cast<double>(_curCutscene->startFrameGrag);
    if (_isPointer) {
        // At 2.0 s, a drag of 35 units along the axis gives 2.1 s. There is no upper bound here: a
        // swipe past the window's end leaves the window and the loop plays on.
        double next = time + _dragDistance / gacha_cut_scene_cpp::kSwipeUnitsPerSecond;
        // The distance is used up at once; otherwise a finger held still would repeat its last
        // movement each frame.
        _dragDistance = 0.0f;
        // A swipe back to the window's start or beyond is ignored and the current time kept, since
        // leaving the window backwards would restart playback.
        if (next <= windowStart / Engine::TimelineDirector::kFramesPerSecond)
            next = time;
        _curPlayable->SetTime(next);
        _isRollback = true;
        SwipeGuideActive(false);
        return;
    }
    // With the pointer up, an untouched scene creeps forward by a tiny step, while a scrubbed one
    // steps back until it is within one frame of the start. From frame 123 with a start of 120 it
    // goes to 121.8, then 120.6, and then the rollback flag is dropped.
    if (!_isRollback)
        _curPlayable->SetTime(_curPlayable->Time() + gacha_cut_scene_cpp::kHoldStep);
    else if (frame > windowStart + 1.0)
        _curPlayable->SetTime(_curPlayable->Time() - gacha_cut_scene_cpp::kRollbackStep);
    else
        _isRollback = false;
    SwipeGuideActive(true);
}

void GachaCutScene::Show()
{
    Owner().SetActive(true);
    if (uiGachas)
        uiGachas->Hide();
    if (_curPlayable)
        _curPlayable->Owner().SetActive(true);
    SwipeGuideActive(false);
}

void GachaCutScene::Hide()
{
    if (_curPlayable)
        _curPlayable->Owner().SetActive(false);
    Owner().SetActive(false);
    _isSkip = false;
    _isSkipDrag = false;
    _dragspeed = 0.0f;
    _dragDistance = 0.0f;
}

void GachaCutScene::SwipeGuideActive(bool isActive)
{
    // DragStep calls this on each held frame, so the state is compared first and the object is
    // touched just when it changes.
    if (swipeGuide && swipeGuide->Owner().ActiveSelf() != isActive)
        swipeGuide->Owner().SetActive(isActive);
}

float GachaCutScene::CalDragSpeed(float curPositionY)
{
    const auto now = static_cast<float>(Engine::Time::Seconds());
    const float dt = now - _lastTime;
    // The result is in hundreds of units a second: 600 units in 0.1 s give 60, above the release
    // speed. Two events with the same time give 0 instead of dividing by zero.
    const float speed = dt > 0.0f ? (curPositionY - _lastPositionY) / dt / 100.0f : 0.0f;
    _lastPositionY = curPositionY;
    _lastTime = now;
    return speed;
}

void GachaCutScene::OnPointerDown(Engine::PointerEventData&)
{
    _isPointer = true;
}

void GachaCutScene::OnPointerUp(Engine::PointerEventData&)
{
    _isPointer = false;
}

void GachaCutScene::OnDrag(Engine::PointerEventData& eventData)
{
    if (!_curCutscene)
        return;
    const glm::ivec2 direction = _curCutscene->direction;
    const bool alongX = direction.x != 0;
    // The x axis wins when it is not zero. The sign decides which way counts as forward: with {0,
    // -1} a move of -35 in y becomes +35.
    const auto multiplier = static_cast<float>(alongX ? direction.x : direction.y);
    _dragspeed = CalDragSpeed(alongX ? eventData.position.x : eventData.position.y) * multiplier;
    _dragDistance = (alongX ? eventData.delta.x : eventData.delta.y) * multiplier;
}

void GachaCutScene::OnDestroy()
{
    uiGachas = nullptr;
    cutscenes.clear();
    swipeGuide = nullptr;
    // Clearing this pair also ends a running ShowCutScene loop, whose condition tests both.
    _curCutscene = nullptr;
    _curPlayable = nullptr;
}

}  // namespace Korvane::MMO
