/*
 * Runs tweens on one scene object: an entry of m_Status animates one mode (position, scale,
 * rotation, shake, opacity or a bare number) with a clock for each axis. The setters for timed
 * tweens end in vSetUp, which adds or restarts the entry of that mode; Update then advances the
 * entries through FrameStep or FadeStep and drops the finished ones. Fades also recolour the
 * graphics below the object, and vSetCutScene builds showing and hiding on them. vInit clears the
 * list, so vSetUp makes sure it has run before storing an entry.
 */
#include "title/ui/ani_tween.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"

#include <algorithm>
#include <cmath>
#include <limits>

DESCRIBE_ENUM(Dravel::FrameTween::Mode, MOVE, FADE, SCALE, VIBE, ROTATE, NONE, SUM_FINISH);
DESCRIBE_ENUM(Dravel::FrameTween::Group, X, Y, Z, XYZ);
DESCRIBE_ENUM(Dravel::FrameTween::CutInOut, None, Cutin, Cutout);
DESCRIBE_ENUM(Dravel::FrameTween::OutMode, NONE, START, END, BOTH);
DESCRIBE_RECORD(Dravel::FrameTween::StatusAnimate,
                FIELDS(finish, clear, loop, reLoop, aniMode, speedTypeX, speedTypeY, speedTypeZ, outMode, aniId,
                       vibeLevel, frame, frameMax, delay, startValue, targetValue, nowValue));
DESCRIBE(Dravel::AniTween, Engine::Component,
         FIELDS(m_Status, AniColor, StartColor, TargetColor, AdjustPos, FrameRate, DefFrameRate, NextAlpha, StartAlpha,
                MaxAlpha, CalValue, SetCutScene, NoWait, NotSetParent, SetDestroy, SetActive, ReFade, SetFollowParent,
                Clear, AutoDestroy, PauseAni, Init, IsFinish, m_Position, m_IsUpdateChild, target),
         PROPERTIES((AnimCurve, AnimCurveKeys, SetAnimCurveKeys)),
         METHODS(vSetMoveXBt, vSetScaleLoopDefault, vSetRotateLoopDefault, vSetAlphaLoopDefault, vSetVibeXDefault,
                 vSetCutSceneEvent, vSetCutSceneBt, vSetRGB, vResetPosition, vSetNoWait, vSetActive, vDestroy, AniEnd,
                 vSetAniToRoutine));

namespace Dravel {
namespace ani_tween {

using FrameTween::Group;
using FrameTween::Mode;
using FrameTween::StatusAnimate;

// In seconds: a frame this long or longer, such as a loading hitch, does not advance the tweens,
// so they do not leap ahead.
constexpr float SkippedFrame = 0.33f;

// Compares the group's number with the axis index, so X, Y and Z must keep the values 0, 1 and 2.
bool Addresses(Group group, int axis)
{
    return group == Group::XYZ || static_cast<int>(group) == axis;
}

/// The axis a query reads: z for Z, y for Y, x for X and XYZ.
int QueryAxis(Group group)
{
    return group == Group::Z ? 2 : group == Group::Y ? 1 : 0;
}

AnimPattern& SpeedType(StatusAnimate& status, int axis)
{
    return axis == 0 ? status.speedTypeX : axis == 1 ? status.speedTypeY : status.speedTypeZ;
}

AnimPattern SpeedType(const StatusAnimate& status, int axis)
{
    return axis == 0 ? status.speedTypeX : axis == 1 ? status.speedTypeY : status.speedTypeZ;
}

bool NearlyEqual(float a, float b)
{
    const float tolerance =
        std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

// All three axes count, including those a setup did not address, so one axis still running keeps
// the whole entry from its end.
bool AtEnd(const StatusAnimate& status)
{
    return status.frame.x >= status.frameMax.x && status.frame.y >= status.frameMax.y &&
           status.frame.z >= status.frameMax.z;
}

bool IsTextSubMesh(const Engine::SceneObject& object)
{
    // A search limited to position 0 can match only at the start, which makes this a prefix test.
    return object.Name().rfind(AniTween::TextSubMeshPrefix, 0) == 0;
}

/// Recolours every active `T` on and below `parent`'s object. `readyAtFullAlpha`: a fully faded-out parent leaves
/// children that have a tween of their own at their full alpha.
template <class T>
void PushTo(const AniTween& parent, glm::vec4 colour, bool alphaOnly, bool readyAtFullAlpha, glm::vec4 (*get)(T&),
            void (*set)(T&, glm::vec4))
{
    for (const Engine::Ref<T>& found : parent.Owner().GetComponentsInChildren<T>(false)) {
        T& child = *found;
        if constexpr (std::is_base_of_v<Engine::BaseMeshRenderer, T>)
            if (IsTextSubMesh(child.Owner()))
                continue;
        // The inversion is for the children: the object's own graphics follow its own alpha.
        const bool self = &child.Owner() == &parent.Owner();
        // With ReFade, a parent at 0.25 gives its children 0.75, so they appear as it vanishes.
        float alpha = parent.ReFade && !self ? 1.0f - colour.w : colour.w;
        const Engine::Ref<AniTween> own = child.Owner().template GetComponent<AniTween>();
        const bool foreign = own && !self;
        if (foreign) {
            // A child's own tween caps what it receives: a parent at 1 gives a child whose
            // MaxAlpha is 0.5 just 0.5.
            alpha = std::min(alpha, own->MaxAlpha);
            // NextAlpha is 0 during a Cutout, so this applies when the pushed alpha reaches zero
            // there. A Cutin that starts from 0 has already set NextAlpha to MaxAlpha, so with a
            // positive MaxAlpha its children do start at 0.
            if (readyAtFullAlpha && alpha <= 0.0f && own->MaxAlpha > 0.0f && parent.NextAlpha <= 0.0f)
                alpha = own->MaxAlpha;
        }
        // On the parent's own object `own` is that object's tween, so its flag also decides
        // whether this push touches the object's own graphics.
        if (own && !own->SetFollowParent)
            continue;
        // With alphaOnly the child keeps its own red, green and blue, so a fade does not tint it.
        glm::vec4 next = alphaOnly ? get(child) : colour;
        next.w = alpha;
        set(child, next);
    }
}

// The pairs from here on give PushTo one shape for reading and writing a colour, which sits behind
// methods in some types, in a plain field in SpriteRenderer and in the material of a MeshRenderer.
glm::vec4 ImageColor(Engine::ImageGraphic& image)
{
    return image.Color();
}
void SetImageColor(Engine::ImageGraphic& image, glm::vec4 colour)
{
    image.SetColor(colour);
}
glm::vec4 TextColor(Engine::Text& text)
{
    return text.Color();
}
void SetTextColor(Engine::Text& text, glm::vec4 colour)
{
    text.SetColor(colour);
}
glm::vec4 RichColor(Engine::RichText& text)
{
    return text.Color();
}
void SetRichColor(Engine::RichText& text, glm::vec4 colour)
{
    text.SetColor(colour);
}
glm::vec4 RawColor(Engine::RawImage& image)
{
    return image.Color();
}
void SetRawColor(Engine::RawImage& image, glm::vec4 colour)
{
    image.SetColor(colour);
}
glm::vec4 SpriteColor(Engine::SpriteRenderer& sprite)
{
    return sprite.color;
}
void SetSpriteColor(Engine::SpriteRenderer& sprite, glm::vec4 colour)
{
    sprite.color = colour;
}
glm::vec4 MeshColor(Engine::MeshRenderer& mesh)
{
    const std::shared_ptr<Engine::Material> material = mesh.Material(0);
    // Without a material white is returned and SetMeshColor does nothing, so such a mesh passes
    // through PushTo unchanged.
    return material ? material->Color() : glm::vec4(1.0f);
}
void SetMeshColor(Engine::MeshRenderer& mesh, glm::vec4 colour)
{
    if (const std::shared_ptr<Engine::Material> material = mesh.Material(0))
        material->SetColor(colour);
}

}  // namespace ani_tween

using ani_tween::Addresses;

void AniTween::Start()
{
    // Does nothing when a setter has already initialised the tween, so animations set up before
    // Start are kept.
    vInit(false);
    // Brings the children to the object's present alpha. A Cutin sets m_IsUpdateChild, so children
    // present by the time of Start get it too.
    if (!NotSetParent && m_IsUpdateChild)
        vSetChildColor(coGetColor(), true);
}

void AniTween::Update()
{
    StepStatuses();
}

// Empties the list and records the resting position that a VIBE swings around. A forced call does
// this again and so discards running tweens; an unforced one acts just once.
void AniTween::vInit(bool forceInit)
{
    if (Init && !forceInit)
        return;
    m_Status.clear();
    Engine::Transform& transform = GetTransform();
    m_Position = transform.LocalPosition();
    if (const Engine::Ref<Engine::RectTransform> rect = GetComponent<Engine::RectTransform>()) {
        // The anchored position is read first and written back last, because setting the local
        // position in between, which puts z at 0, can shift it.
        const glm::vec2 anchored = rect->AnchoredPosition();
        transform.SetLocalPosition({anchored.x, anchored.y, 0.0f});
        rect->SetAnchoredPosition(anchored);
    } else {
        transform.SetLocalPosition(m_Position);
    }
    Init = true;
}

// Gives the first match or -1. vSetUp reuses an entry of the same mode, but vSetUpValue appends
// without looking, and a later duplicate is not found here.
int AniTween::Find(Mode mode) const
{
    for (std::size_t i = 0; i < m_Status.size(); ++i)
        if (m_Status[i].aniMode == mode)
            return static_cast<int>(i);
    return -1;
}

// Adds the entry of this mode or restarts it. Values, clock, delay and pattern are written only
// for the axes in numGroup, so separate calls can give X, Y and Z different lengths within one
// entry. The loop flags, outMode and vibeLevel belong to the whole entry, so the last call decides
// them. Start and end frames are in seconds here, as the steps add frame time to them.
void AniTween::vSetUp(float startTarget, float targetValue, float startFrame, float endFrame, Mode mode,
                      AnimPattern speedType, Group numGroup, float delay, bool loop, bool reloop, int vibeLevel,
                      OutMode outMode)
{
    if (!Init)
        vInit(false);
    const int found = Find(mode);
    StatusAnimate status = found >= 0 ? m_Status[static_cast<std::size_t>(found)] : StatusAnimate{};
    if (found < 0)
        status.speedTypeX = status.speedTypeY = status.speedTypeZ = AnimPattern::SinSlowEnd;
    IsFinish = false;
    for (int axis = 0; axis < 3; ++axis) {
        if (!Addresses(numGroup, axis))
            continue;
        status.frame[axis] = startFrame;
        status.frameMax[axis] = endFrame;
        status.delay[axis] = delay;
        ani_tween::SpeedType(status, axis) = speedType;
    }
    if (found < 0) {
        // Axes left out of a new entry rest at 1 for a scale, which leaves the size plain, and at
        // 0 for the other modes; MOVE replaces that below.
        const float rest = mode == Mode::SCALE ? 1.0f : 0.0f;
        status.startValue = status.targetValue = status.nowValue = glm::vec3(rest);
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (!Addresses(numGroup, axis))
            continue;
        status.nowValue[axis] = startTarget;
        status.targetValue[axis] = targetValue;
    }
    // Copied whole, so on a restart the axes left out take their present value as the new start.
    status.startValue = status.nowValue;

    Engine::Transform& transform = GetTransform();
    // FrameStep writes all three axes, so a new move along X must hold Y and Z where the object
    // stands; without this they would go to 0.
    if (found < 0 && mode == Mode::MOVE) {
        const glm::vec3 position = transform.LocalPosition();
        for (int axis = 0; axis < 3; ++axis)
            if (!Addresses(numGroup, axis))
                status.startValue[axis] = status.targetValue[axis] = status.nowValue[axis] = position[axis];
    }
    // The start value is put on the transform at once rather than at the first step, so a delayed
    // tween already shows it while it waits. FADE, VIBE and NONE leave the transform alone here.
    if (mode == Mode::SCALE || mode == Mode::ROTATE || mode == Mode::MOVE) {
        glm::vec3 value = mode == Mode::SCALE    ? transform.LocalScale()
                          : mode == Mode::ROTATE ? transform.LocalEulerAngles()
                                                 : transform.LocalPosition();
        for (int axis = 0; axis < 3; ++axis)
            if (Addresses(numGroup, axis))
                value[axis] = status.startValue[axis];
        if (mode == Mode::SCALE)
            transform.SetLocalScale(value);
        else if (mode == Mode::ROTATE)
            transform.SetLocalEulerAngles(value);
        else
            transform.SetLocalPosition(value);
    }

    status.finish = false;
    status.loop = loop;
    status.reLoop = reloop;
    status.aniMode = mode;
    status.outMode = outMode;
    status.vibeLevel = vibeLevel;
    // Counts the setups of this entry: 1 for a new one, then one more at each restart.
    status.aniId = found >= 0 ? status.aniId + 1 : 1;
    if (found >= 0)
        m_Status[static_cast<std::size_t>(found)] = status;
    else
        m_Status.push_back(status);
}

// The first call creates or restarts the MOVE entry and the next two fill in the other axes of
// that same entry.
void AniTween::vSetMove(glm::vec3 startValue, glm::vec3 targetValue, float maxFrame, AnimPattern speedType, float delay,
                        bool loop, bool reloop, OutMode outMode)
{
    vSetMoveX(startValue.x, targetValue.x, maxFrame, speedType, delay, loop, reloop, outMode);
    vSetMoveY(startValue.y, targetValue.y, maxFrame, speedType, delay, loop, reloop, outMode);
    vSetMoveZ(startValue.z, targetValue.z, maxFrame, speedType, delay, loop, reloop, outMode);
}

void AniTween::vSetMoveX(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay,
                         bool loop, bool reloop, OutMode outMode)
{
    // Length and delay arrive in frames and are divided by DEFAULT_FRAMERATE to give seconds, the
    // unit in which the steps count; the setters with a maxFrame and a pattern do the same.
    vSetUp(startValue, targetValue, 0.0f, maxFrame / DEFAULT_FRAMERATE, Mode::MOVE, speedType, Group::X,
           delay / DEFAULT_FRAMERATE, loop, reloop, 1, outMode);
}

void AniTween::vSetMoveY(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay,
                         bool loop, bool reloop, OutMode outMode)
{
    vSetUp(startValue, targetValue, 0.0f, maxFrame / DEFAULT_FRAMERATE, Mode::MOVE, speedType, Group::Y,
           delay / DEFAULT_FRAMERATE, loop, reloop, 1, outMode);
}

void AniTween::vSetMoveZ(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay,
                         bool loop, bool reloop, OutMode outMode)
{
    vSetUp(startValue, targetValue, 0.0f, maxFrame / DEFAULT_FRAMERATE, Mode::MOVE, speedType, Group::Z,
           delay / DEFAULT_FRAMERATE, loop, reloop, 1, outMode);
}

void AniTween::vSetMoveXBt(float targetValue)
{
    // vInit can rewrite the local position from the anchored one, so it has to run before x is
    // read as the start.
    if (!Init)
        vInit(false);
    vSetMoveX(GetTransform().LocalPosition().x, targetValue, 20.0f, AnimPattern::SinRapidStartSlowEnd, 0.0f, false,
              false, OutMode::NONE);
}

void AniTween::vSetScale(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay,
                         bool loop, bool reloop, OutMode outMode)
{
    vSetUp(startValue, targetValue, 0.0f, maxFrame / DEFAULT_FRAMERATE, Mode::SCALE, speedType, Group::XYZ,
           delay / DEFAULT_FRAMERATE, loop, reloop, 1, outMode);
}

void AniTween::vSetScaleTarget(float targetValue, float maxFrame, AnimPattern speedType, float delay, bool loop,
                               bool reloop, OutMode outMode)
{
    if (!Init)
        vInit(false);
    // The x scale becomes the start of all three axes: an object at (1, 2, 1) is set to (1, 1, 1)
    // before it grows or shrinks.
    vSetScale(GetTransform().LocalScale().x, targetValue, maxFrame, speedType, delay, loop, reloop, outMode);
}

void AniTween::vSetScaleLoop(float startValue, float targetValue, float delay, bool loop, bool reloop, OutMode outMode)
{
    // The length is fixed at one second; only the delay is given in frames.
    vSetUp(startValue, targetValue, 0.0f, 1.0f, Mode::SCALE, AnimPattern::SinRapidStartSlowEnd, Group::XYZ,
           delay / DEFAULT_FRAMERATE, loop, reloop, 1, outMode);
}

void AniTween::vSetScaleLoopDefault(float startValue, float targetValue, bool reloop)
{
    // Loops until stopped. With reloop it runs to the target and back again, without it each round
    // jumps to the start value.
    vSetUp(startValue, targetValue, 0.0f, 1.0f, Mode::SCALE, AnimPattern::SinRapidStartSlowEnd, Group::XYZ, 0.0f, true,
           reloop, 1, OutMode::NONE);
}

void AniTween::vSetScaleX(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay,
                          bool loop, bool reloop, OutMode outMode)
{
    vSetUp(startValue, targetValue, 0.0f, maxFrame / DEFAULT_FRAMERATE, Mode::SCALE, speedType, Group::X,
           delay / DEFAULT_FRAMERATE, loop, reloop, 1, outMode);
}

void AniTween::vSetScaleY(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay,
                          bool loop, bool reloop, OutMode outMode)
{
    vSetUp(startValue, targetValue, 0.0f, maxFrame / DEFAULT_FRAMERATE, Mode::SCALE, speedType, Group::Y,
           delay / DEFAULT_FRAMERATE, loop, reloop, 1, outMode);
}

void AniTween::vSetRotate(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay,
                          bool loop, bool reloop, OutMode outMode)
{
    // The single-angle form turns about Z, the axis that keeps a flat graphic in its plane.
    vSetUp(startValue, targetValue, 0.0f, maxFrame / DEFAULT_FRAMERATE, Mode::ROTATE, speedType, Group::Z,
           delay / DEFAULT_FRAMERATE, loop, reloop, 1, outMode);
}

void AniTween::vSetRotate(glm::vec3 startValue, glm::vec3 targetValue, float maxFrame, AnimPattern speedType,
                          float delay, bool loop, bool reloop, OutMode outMode)
{
    const Group groups[3] = {Group::X, Group::Y, Group::Z};
    for (int axis = 0; axis < 3; ++axis)
        vSetUp(startValue[axis], targetValue[axis], 0.0f, maxFrame / DEFAULT_FRAMERATE, Mode::ROTATE, speedType,
               groups[axis], delay / DEFAULT_FRAMERATE, loop, reloop, 1, outMode);
}

void AniTween::vSetRotateLoopDefault(float startValue, float targetValue, bool reloop)
{
    vSetUp(startValue, targetValue, 0.0f, 1.0f, Mode::ROTATE, AnimPattern::SinRapidStartSlowEnd, Group::Z, 0.0f, true,
           reloop, 1, OutMode::NONE);
}

void AniTween::vSetAlpha(float targetValue, float maxFrame, AnimPattern speedType, float delay, bool loop, bool reloop)
{
    if (!Init)
        vInit(false);
    // A fade uses only the X slot of its entry. It starts from the alpha now shown, so a fade that
    // interrupts another goes on without a jump.
    vSetUp(coGetColor().w, targetValue, 0.0f, maxFrame / DEFAULT_FRAMERATE, Mode::FADE, speedType, Group::X,
           delay / DEFAULT_FRAMERATE, loop, reloop, 1, OutMode::NONE);
}

void AniTween::vSetAlphaLoopDefault(float startValue, float targetValue, bool reloop)
{
    vSetUp(startValue, targetValue, 0.0f, 1.0f, Mode::FADE, AnimPattern::SinRapidStartSlowEnd, Group::X, 0.0f, true,
           reloop, 1, OutMode::NONE);
}

void AniTween::vSetAniColor(glm::vec4 targetColor, float maxFrame, AnimPattern speedType, float delay, bool loop,
                            bool reloop)
{
    if (!Init)
        vInit(false);
    // The entry carries only the alpha. Red, green and blue travel through StartColor and
    // TargetColor, which FadeStep blends on the same clock.
    StartColor = coGetColor();
    TargetColor = targetColor;
    vSetUp(StartColor.w, targetColor.w, 0.0f, maxFrame / DEFAULT_FRAMERATE, Mode::FADE, speedType, Group::X,
           delay / DEFAULT_FRAMERATE, loop, reloop, 1, OutMode::NONE);
}

void AniTween::vSetValue(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay,
                         bool loop, bool reloop, OutMode outMode)
{
    // Mode NONE moves nothing: FrameStep puts the running number in CalValue.x for others to read.
    vSetUp(startValue, targetValue, 0.0f, maxFrame / DEFAULT_FRAMERATE, Mode::NONE, speedType, Group::X,
           delay / DEFAULT_FRAMERATE, loop, reloop, 1, outMode);
}

void AniTween::vSetVibeX(int level, float startFrame, float endFrame, float maxFrame, float delay, bool loop,
                         bool reloop)
{
    // The level picks an entry of `target`, scaled to position units: an entry of 0.2 gives a
    // swing of 20.
    const float amplitude = VibeAmplitude(level) * 100.0f;
    // The frames are divided by maxFrame, not by DEFAULT_FRAMERATE, so maxFrame acts as the frames
    // in a second: 0, 30 and 60 run from 0 to 0.5 seconds.
    vSetUp(0.0f, amplitude, startFrame / maxFrame, endFrame / maxFrame, Mode::VIBE, AnimPattern::Vibe, Group::X,
           delay / DEFAULT_FRAMERATE, loop, reloop, 1, OutMode::NONE);
}

void AniTween::vSetVibeY(int level, float startFrame, float endFrame, float maxFrame, float delay, bool loop,
                         bool reloop)
{
    const float amplitude = VibeAmplitude(level) * 100.0f;
    vSetUp(0.0f, amplitude, startFrame / maxFrame, endFrame / maxFrame, Mode::VIBE, AnimPattern::Vibe, Group::Y,
           delay / DEFAULT_FRAMERATE, loop, reloop, 1, OutMode::NONE);
}

void AniTween::vSetVibeNoneMode(int level, float startFrame, float endFrame, float maxFrame, float delay, bool loop,
                                bool reloop)
{
    // Shakes a number instead of the object: the result goes to CalValue.x, at half the scale of
    // the position shakes.
    vSetUp(0.0f, VibeAmplitude(level) * 50.0f, startFrame / maxFrame, endFrame / maxFrame, Mode::NONE,
           AnimPattern::Vibe, Group::X, delay / DEFAULT_FRAMERATE, loop, reloop, 1, OutMode::NONE);
}

float AniTween::VibeAmplitude(int level) const
{
    // An empty table gives no swing, and the return also keeps the clamp below from getting an
    // upper bound of -1.
    if (target.empty())
        return 0.0f;
    // Levels out of range use the nearest entry: with three entries, level 5 reads the last and
    // level -1 the first.
    return target[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(target.size()) - 1))];
}

void AniTween::vSetVibeXDefault(int level)
{
    vSetVibeX(level, 0.0f, 30.0f, 60.0f, 0.0f, false, false);
}

// Gives the seconds to advance, or -1 to tell the step to leave its entry untouched. A frame time
// of 0, as when the time scale is 0, is replaced by the fixed step, which lets RunWhilePaused move
// the tweens.
float AniTween::StepTime()
{
    const float frameTime = Engine::Time::DeltaTime();
    if (frameTime >= ani_tween::SkippedFrame)
        return -1.0f;
    return frameTime > 0.0f ? frameTime : Engine::Time::FixedDeltaTime();
}

void AniTween::StepStatuses()
{
    if (PauseAni || !Init)
        return;
    // Works by index and reads the size on each pass, so a step may lengthen or shorten the list;
    // `status` is not read after the step for the same reason.
    for (std::size_t i = 0; i < m_Status.size(); ++i) {
        const StatusAnimate& status = m_Status[i];
        // A finished entry that loops is still stepped, and the erase below keeps it as well.
        if (status.finish && !status.loop)
            continue;
        if (status.aniMode == Mode::FADE)
            FadeStep(i);
        else
            FrameStep(i);
    }
    // Removal waits until the pass is over, so the indexes stay valid during it. Once an entry is
    // gone, the finish queries for its mode find nothing and answer true.
    std::erase_if(m_Status, [](const StatusAnimate& status) { return status.finish && !status.loop; });
}

float AniTween::EvaluateAxis(const StatusAnimate& status, int axis) const
{
    const float frame = status.frame[axis];
    const float frameMax = status.frameMax[axis];
    const float start = status.startValue[axis];
    const float end = status.targetValue[axis];
    // Gives the exact target at or past the end, whatever the pattern. It also catches a length of
    // 0, so the curve functions are not called with one.
    if (frame >= frameMax)
        return end;
    const AnimPattern pattern = ani_tween::SpeedType(status, axis);
    switch (pattern) {
        case AnimPattern::Vibe:
            return AnimSystem::Vibe(frame, frameMax, start, end, status.vibeLevel);
        case AnimPattern::UseAnimationCurve:
            // A curve without keys has nothing to evaluate, so the value moves at an even speed
            // instead.
            if (AnimCurve.Length() == 0)
                return AnimSystem::EqualSpeed(frame, frameMax, start, end);
            return AnimSystem::GetAnimCurve(frame, frameMax, start, end, AnimCurve);
        default: {
            const auto index = static_cast<int>(pattern);
            // Any other pattern number has no function behind it; the value stays where it is
            // until the clock reaches the end.
            if (index < 0 || index > 7)
                return status.nowValue[axis];
            return AnimSystem::GetValByType(pattern, frame, frameMax, start, end);
        }
    }
}

// Advances the clock of each axis, works out the values and writes them to the transform or
// CalValue. It edits a copy of the entry, which goes back into the list at the end.
void AniTween::FrameStep(std::size_t index)
{
    const float dt = StepTime();
    if (dt < 0.0f)
        return;
    StatusAnimate status = m_Status[index];
    for (int axis = 0; axis < 3; ++axis) {
        // The frame that uses up a delay does not start the motion: with 0.01 left and a frame of
        // 0.016 the rest is dropped, and the clock starts on the next step.
        if (status.delay[axis] > 0.0f) {
            status.delay[axis] -= dt;
        } else if (status.frame[axis] < status.frameMax[axis]) {
            // The clock may pass its end before it is clamped. With a length of 0.5 and frames of
            // 0.2 it reads 0.2, 0.4, 0.6, then 0.5: the target value is shown at 0.6 and the entry
            // finishes one step later.
            status.frame[axis] += dt;
        } else if (status.loop) {
            status.frame[axis] = 0.0f;
            // Swapping the ends makes the next round run back: 0 to 10 is followed by 10 to 0.
            if (status.reLoop)
                std::swap(status.startValue[axis], status.targetValue[axis]);
            status.nowValue[axis] = status.startValue[axis];
        } else {
            status.frame[axis] = status.frameMax[axis];
        }
    }
    const glm::vec3 gap = status.frame - status.frameMax;
    // A squared distance of about 1e-10 means the three clocks together are within 0.00001 seconds
    // of their ends, so the slowest axis decides when the entry is finished.
    if (glm::dot(gap, gap) < 9.99999944e-11f) {
        status.finish = true;
        status.nowValue = status.targetValue;
        // Stored before bGetFinish is asked, because that reads the list and would otherwise see
        // this entry as still running.
        m_Status[index] = status;
        IsFinish = bGetFinish();
    }

    Engine::Transform& transform = GetTransform();
    glm::vec3 base(0.0f);
    switch (status.aniMode) {
        case Mode::MOVE:
            base = transform.LocalPosition() + AdjustPos;
            break;
        case Mode::SCALE:
            base = transform.LocalScale();
            break;
        case Mode::ROTATE:
            base = transform.LocalEulerAngles();
            break;
        case Mode::VIBE:
            // The shake is added to the recorded resting position. The transform already holds the
            // last offset, so building on it would make the object drift.
            base = m_Position;
            break;
        default:
            break;
    }
    const bool vibe = status.aniMode == Mode::VIBE;
    glm::vec3 output(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        if (ani_tween::NearlyEqual(status.nowValue[axis], status.targetValue[axis])) {
            // A VIBE's target is its swing, not a place, so on reaching it the object returns to
            // its base: with base 50 and swing 20 it settles at 50, not 70.
            output[axis] = vibe ? base[axis] : status.targetValue[axis];
        } else {
            status.nowValue[axis] = EvaluateAxis(status, axis);
            output[axis] = vibe ? base[axis] + status.nowValue[axis] : status.nowValue[axis];
        }
    }
    switch (status.aniMode) {
        case Mode::MOVE:
            // AdjustPos shifts only what is shown; m_Position keeps the plain value.
            transform.SetLocalPosition(output + AdjustPos);
            m_Position = output;
            break;
        case Mode::SCALE:
            transform.SetLocalScale(output);
            break;
        case Mode::VIBE:
            transform.SetLocalPosition(output);
            break;
        case Mode::ROTATE:
            transform.SetLocalEulerAngles(output);
            break;
        case Mode::NONE:
            CalValue = output;
            break;
        default:
            break;
    }
    // Skips the write when the list has become too short for this index since the copy was taken.
    if (index < m_Status.size())
        m_Status[index] = status;
}

// Steps a fade, which uses only the X slot of the entry. While time remains it recolours the
// object and its children; on the step after the clock reaches its end it loops or finishes, and
// then applies the activation and destruction flags.
void AniTween::FadeStep(std::size_t index)
{
    const float dt = StepTime();
    if (dt < 0.0f)
        return;
    StatusAnimate status = m_Status[index];
    if (status.delay.x > 0.0f) {
        status.delay.x -= dt;
        m_Status[index] = status;
        return;
    }
    if (status.frame.x < status.frameMax.x) {
        glm::vec4 colour = coGetColor();
        status.frame.x += dt;
        const float alpha = EvaluateAxis(status, 0);
        for (int channel = 0; channel < 3; ++channel) {
            // Colour channels follow a straight line whatever the alpha's pattern: from 0.2 to
            // 0.8, halfway through gives 0.5. Channels whose two ends are equal keep the colour
            // the object has now.
            if (!ani_tween::NearlyEqual(StartColor[channel], TargetColor[channel]))
                colour[channel] = StartColor[channel] +
                                  status.frame.x * (TargetColor[channel] - StartColor[channel]) / status.frameMax.x;
        }
        colour.w = alpha;
        vSetColor(colour);
        // Children get the alpha alone and keep their own colours, even when this object's colour
        // is changing.
        if (!NotSetParent)
            vSetChildColor(colour, true);
        status.nowValue.x = alpha;
        m_Status[index] = status;
        return;
    }

    if (!status.loop) {
        status.nowValue = status.targetValue;
        status.finish = true;
    } else if (!status.reLoop) {
        status.nowValue = status.startValue;
        status.frame.x = 0.0f;
    } else {
        std::swap(status.startValue, status.targetValue);
        status.nowValue = status.startValue;
        // The colours turn round together with the alpha, so a fade that runs back also returns to
        // the first colour.
        std::swap(StartColor, TargetColor);
        status.frame.x = 0.0f;
    }
    // A one-time request: at the end of the present round it marks the fade as finished, so the
    // block below runs even for a looping fade, and then it resets itself.
    if (Clear) {
        status.finish = true;
        status.frame = status.frameMax;
        Clear = false;
    }
    m_Status[index] = status;
    if (status.finish) {
        // Any fade that finishes applies SetActive and SetDestroy as they stand, including one
        // started by vSetAlpha, so values left by an earlier vSetCutScene still count.
        Owner().SetActive(SetActive);
        IsFinish = bGetFinish();
        if (SetDestroy)
            Engine::Destroy(Owner());
    }
    // Turns the end of a round into a Cutout that destroys the object. If that starts a fade,
    // vSetUp reuses the FADE entry and clears its finish flag, which keeps it from the erase at
    // the end of StepStatuses.
    if (AutoDestroy)
        vSetCutScene(CutInOut::Cutout, false, true, 0.0f, false);
}

// Shows the object by fading from StartAlpha to MaxAlpha, or hides it by fading from its present
// alpha to 0. The wanted active state and the destruction are only recorded for a fade and are
// carried out by FadeStep when it ends. CutInOut::None records the state but starts nothing.
void AniTween::vSetCutScene(CutInOut cutScene, bool setActive, bool setDestroy, float delay, bool setAni)
{
    if (!Init)
        vInit(false);
    SetCutScene = cutScene;
    glm::vec4 colour = coGetColor();
    SetActive = setActive;
    // Activation cannot wait for the end as deactivation does: the fade is started only on an
    // object that is active in the hierarchy.
    if (setActive && !Owner().ActiveSelf())
        Owner().SetActive(true);
    // FrameRate is the length of the fade in frames. At 1 or less the change is immediate, unless
    // setAni asks for the tween all the same.
    const bool instant = FrameRate <= 1.0f && !setAni;
    const auto fade = [&](float from, float to) {
        vSetUp(from, to, 0.0f, FrameRate / DEFAULT_FRAMERATE, Mode::FADE, AnimPattern::SinRapidStartSlowEnd, Group::X,
               delay / DEFAULT_FRAMERATE, false, false, 1, OutMode::NONE);
    };

    if (cutScene == CutInOut::Cutout) {
        SetDestroy = setDestroy;
        // Set before the colour is pushed, because PushTo reads it to tell hiding from showing.
        NextAlpha = 0.0f;
        vSetColor(colour);
        if (!NotSetParent)
            vSetChildColor(colour, true);
        if (instant) {
            if (SetDestroy)
                Engine::Destroy(Owner());
            else
                Owner().SetActive(setActive);
            return;
        }
        // Under an inactive parent no fade is started; the colour and the flags set above remain.
        if (!Owner().ActiveInHierarchy())
            return;
        fade(colour.w, 0.0f);
    } else if (cutScene == CutInOut::Cutin) {
        // The present alpha is kept only when both frame counts are 1 or less and setAni is off;
        // otherwise the object is put at StartAlpha first.
        const float startAlpha = FrameRate > 1.0f || setAni || DefFrameRate > 1.0f ? StartAlpha : colour.w;
        NextAlpha = MaxAlpha;
        colour.w = startAlpha;
        vSetColor(colour);
        if (!NotSetParent) {
            vSetChildColor(colour, true);
            m_IsUpdateChild = true;
        }
        if (instant) {
            Owner().SetActive(true);
            // Without a fade to raise it, the alpha goes straight to MaxAlpha.
            colour.w = NextAlpha;
            vSetColor(colour);
            if (!NotSetParent)
                vSetChildColor(colour, true);
            return;
        }
        if (!Owner().ActiveInHierarchy())
            return;
        fade(StartAlpha, MaxAlpha);
    }
}

void AniTween::vSetCutSceneEvent(CutInOut cutScene)
{
    // The active state follows the direction: a Cutin leaves the object active and a Cutout ends
    // with it inactive.
    vSetCutScene(cutScene, cutScene == CutInOut::Cutin, false, 0.0f, false);
}

void AniTween::vSetCutSceneAuto(CutInOut cutScene, bool setDestroy, float delay, bool setAni)
{
    vSetCutScene(cutScene, cutScene == CutInOut::Cutin, setDestroy, delay, setAni);
}

void AniTween::vSetCutSceneAutoCheck(CutInOut cutScene, bool setDestroy, float delay, bool setAni)
{
    const bool active = Owner().ActiveSelf();
    // Asking for the state the object is already in does nothing, so repeated calls do not restart
    // a fade-in. The object stays active until a fade-out ends, so a Cutin asked for during one is
    // also passed over.
    if ((cutScene == CutInOut::Cutout && active) || (cutScene == CutInOut::Cutin && !active))
        vSetCutSceneAuto(cutScene, setDestroy, delay, setAni);
}

void AniTween::vSetCutSceneBt(bool show)
{
    vSetCutSceneAutoCheck(show ? CutInOut::Cutin : CutInOut::Cutout, false, 0.0f, false);
}

// Reads the first graphic found, in the same order in which vSetColor picks the one to write. The
// two orders must stay alike, or an object with two graphics would fade one by the alpha of the
// other.
glm::vec4 AniTween::coGetColor() const
{
    if (const auto image = GetComponent<Engine::ImageGraphic>())
        return image->Color();
    if (const auto text = GetComponent<Engine::Text>())
        return text->Color();
    if (const auto sprite = GetComponent<Engine::SpriteRenderer>())
        return sprite->color;
    if (const auto rich = GetComponent<Engine::RichText>())
        return rich->Color();
    if (const auto mesh = GetComponent<Engine::MeshRenderer>())
        if (const std::shared_ptr<Engine::Material> material = mesh->SharedMaterial(0))
            return material->Color();
    // An object without a graphic, such as a plain group, answers with the last colour set, which
    // lets it fade its children.
    return AniColor;
}

void AniTween::vSetColor(glm::vec4 colour)
{
    if (const auto image = GetComponent<Engine::ImageGraphic>())
        image->SetColor(colour);
    else if (const auto text = GetComponent<Engine::Text>())
        text->SetColor(colour);
    else if (const auto sprite = GetComponent<Engine::SpriteRenderer>())
        sprite->color = colour;
    else if (const auto rich = GetComponent<Engine::RichText>())
        rich->SetColor(colour);
    else if (const auto mesh = GetComponent<Engine::MeshRenderer>())
        ani_tween::SetMeshColor(*mesh, colour);
    AniColor = colour;
}

void AniTween::vSetRGBA(glm::vec4 colour)
{
    vSetColor(colour);
    // Passes the full colour, so unlike during a fade the children take on red, green and blue
    // too.
    if (!NotSetParent)
        vSetChildColor(colour, false);
}

void AniTween::vSetRGB(float red, float green, float blue)
{
    vSetRGBA({red, green, blue, coGetColor().w});
}

void AniTween::vSetChildColor(glm::vec4 colour, bool alphaOnly)
{
    ani_tween::PushTo<Engine::ImageGraphic>(*this, colour, alphaOnly, false, &ani_tween::ImageColor,
                                            &ani_tween::SetImageColor);
    // The true flags select the types whose children with a tween of their own are left at full
    // alpha by a faded-out parent; images and rich text go to zero with it.
    ani_tween::PushTo<Engine::Text>(*this, colour, alphaOnly, true, &ani_tween::TextColor, &ani_tween::SetTextColor);
    ani_tween::PushTo<Engine::RawImage>(*this, colour, alphaOnly, true, &ani_tween::RawColor, &ani_tween::SetRawColor);
    ani_tween::PushTo<Engine::SpriteRenderer>(*this, colour, alphaOnly, true, &ani_tween::SpriteColor,
                                              &ani_tween::SetSpriteColor);
    ani_tween::PushTo<Engine::RichText>(*this, colour, alphaOnly, false, &ani_tween::RichColor,
                                        &ani_tween::SetRichColor);
    ani_tween::PushTo<Engine::MeshRenderer>(*this, colour, alphaOnly, true, &ani_tween::MeshColor,
                                            &ani_tween::SetMeshColor);
}

// True when no entry is left, and at once with NoWait, whatever still runs.
bool AniTween::bGetFinish() const
{
    if (NoWait)
        return true;
    return std::all_of(m_Status.begin(), m_Status.end(),
                       [](const StatusAnimate& status) { return status.finish || ani_tween::AtEnd(status); });
}

bool AniTween::bGetFinish(Mode mode) const
{
    const int found = Find(mode);
    // Looks at the clocks, while bGetFinishMode looks at the flag, which is set a step later when
    // the clock overshoots: a clock at 0.6 of 0.5 is finished here but not yet there.
    return found < 0 || ani_tween::AtEnd(m_Status[static_cast<std::size_t>(found)]);
}

bool AniTween::bGetFinishMode(Mode mode) const
{
    const int found = Find(mode);
    return found < 0 || m_Status[static_cast<std::size_t>(found)].finish;
}

// Stops tweens where they are. A finished entry without a loop is skipped and erased by the next
// StepStatuses, so its target is not applied, and an ended fade does not activate or destroy the
// object. Passing false clears just the flag.
void AniTween::vSetFinish(bool finish)
{
    for (StatusAnimate& status : m_Status) {
        status.finish = finish;
        if (finish) {
            status.loop = false;
            status.frame = status.frameMax;
        }
    }
}

void AniTween::vSetFinishMode(Mode mode, bool finish)
{
    for (StatusAnimate& status : m_Status) {
        if (status.aniMode != mode)
            continue;
        status.finish = finish;
        if (finish) {
            status.loop = false;
            status.frame = status.frameMax;
        }
    }
}

// Makes the present value both ends of the entry, so the animation holds still while its clock
// runs out.
void AniTween::vReset(Mode mode)
{
    for (StatusAnimate& status : m_Status)
        if (status.aniMode == mode)
            status.startValue = status.targetValue = status.nowValue;
}

float AniTween::fGetNowValue(Mode mode, Group numGroup) const
{
    const int found = Find(mode);
    // The -1 for a missing entry can also be a real value, so a caller that must tell them apart
    // has to ask in another way.
    return found < 0 ? -1.0f : m_Status[static_cast<std::size_t>(found)].nowValue[ani_tween::QueryAxis(numGroup)];
}

float AniTween::fGetNowFrame(Mode mode, Group numGroup) const
{
    const int found = Find(mode);
    return found < 0 ? -1.0f : m_Status[static_cast<std::size_t>(found)].frame[ani_tween::QueryAxis(numGroup)];
}

float AniTween::fGetTargetValue(Mode mode, Group numGroup) const
{
    const int found = Find(mode);
    return found < 0 ? -1.0f : m_Status[static_cast<std::size_t>(found)].targetValue[ani_tween::QueryAxis(numGroup)];
}

void AniTween::vSetNowValue(Mode mode, float nowValue, Group numGroup)
{
    for (StatusAnimate& status : m_Status)
        if (status.aniMode == mode)
            status.nowValue[ani_tween::QueryAxis(numGroup)] = nowValue;
}

void AniTween::vSetTargetValue(Mode mode, float targetValue, Group numGroup)
{
    for (StatusAnimate& status : m_Status)
        if (status.aniMode == mode)
            status.targetValue[ani_tween::QueryAxis(numGroup)] = targetValue;
}

void AniTween::vResetPosition()
{
    const glm::vec3 position = GetTransform().LocalPosition();
    for (StatusAnimate& status : m_Status) {
        if (status.aniMode != Mode::MOVE)
            continue;
        // With the value equal to its target, FrameStep no longer evaluates x and y; a move along
        // z goes on.
        status.nowValue.x = status.targetValue.x = position.x;
        status.nowValue.y = status.targetValue.y = position.y;
    }
}

// Places the object and makes that its resting position. AdjustPos is added only for a local
// position.
void AniTween::vSetPos(glm::vec3 pos, bool setLocal, bool resetValue)
{
    if (!Init)
        vInit(false);
    m_Position = pos;
    if (setLocal)
        GetTransform().SetLocalPosition(pos + AdjustPos);
    else
        GetTransform().SetPosition(pos);
    if (!resetValue)
        return;
    for (StatusAnimate& status : m_Status) {
        if (status.aniMode != Mode::MOVE)
            continue;
        // Brings a running move to its end at the new place; otherwise its next step would pull
        // the object back to its path.
        status.frame = status.frameMax;
        status.startValue = status.targetValue = status.nowValue = pos;
    }
    // With the list empty, a MOVE entry is added so that queries for the mode find this position
    // instead of -1.
    if (m_Status.empty()) {
        StatusAnimate status;
        status.aniMode = Mode::MOVE;
        status.startValue = status.targetValue = status.nowValue = pos;
        m_Status.push_back(status);
    }
}

// Appends an entry that is already finished and holds one value. Queries can read it until the
// next step erases it, or longer with loop set. An earlier entry of the same mode stays in front
// and is the one Find returns.
void AniTween::vSetUpValue(Mode mode, glm::vec3 setValue, bool loop, bool reloop, OutMode outMode)
{
    if (mode == Mode::MOVE) {
        m_Position = setValue;
        GetTransform().SetLocalPosition(setValue);
    }
    StatusAnimate status;
    status.finish = true;
    status.loop = loop;
    status.reLoop = reloop;
    status.aniMode = mode;
    status.outMode = outMode;
    status.startValue = status.targetValue = status.nowValue = setValue;
    m_Status.push_back(status);
}

void AniTween::vSetUpValue(Mode mode, float setValue, bool loop, bool reloop, OutMode outMode)
{
    const int found = Find(mode);
    // Only x is given, so y and z come from the entry already there, or are 0 without one.
    const glm::vec3 now = found < 0 ? glm::vec3(0.0f) : m_Status[static_cast<std::size_t>(found)].nowValue;
    vSetUpValue(mode, glm::vec3(setValue, now.y, now.z), loop, reloop, outMode);
}

void AniTween::vSetActive(bool active)
{
    Owner().SetActive(active);
}

void AniTween::vDestroy()
{
    Engine::Destroy(Owner());
}

// Copies by place in the list, not by mode: two entries here replace the first two there, and a
// third one there stays. The other object's transform is not touched until it steps.
void AniTween::vCloneStatus(AniTween& aniObj) const
{
    for (std::size_t i = 0; i < m_Status.size(); ++i) {
        if (i < aniObj.m_Status.size())
            aniObj.m_Status[i] = m_Status[i];
        else
            aniObj.m_Status.push_back(m_Status[i]);
    }
}

// Leaves the object as it is and makes a copy that swells to twice its size while it fades out,
// and is then destroyed.
void AniTween::AniEnd()
{
    Engine::Transform& transform = GetTransform();
    Engine::SceneObject& copy = Engine::Instantiate(Owner(), transform.Position(), transform.Rotation(), transform);
    copy.GetTransform().SetLocalScale(transform.LocalScale());
    // Keeps the copy from taking pointer hits while it lies over the original.
    if (const auto image = copy.GetComponent<Engine::ImageGraphic>())
        image->SetRaycastTarget(false);
    const Engine::Ref<AniTween> tween = copy.GetComponent<AniTween>();
    if (!tween)
        return;
    const float x = copy.GetTransform().LocalScale().x;
    tween->vSetScale(x, 2.0f * x, 60.0f, AnimPattern::SinRapidStartSlowEnd, 0.0f, false, false, OutMode::NONE);
    // Must be set before the Cutout, which takes its length from it: at 60 the fade lasts as long
    // as the swelling, and at 1 or less the copy would be gone at once.
    tween->FrameRate = 60.0f;
    tween->vSetCutScene(CutInOut::Cutout, false, true, 0.0f, false);
}

// Has to be called anew for each pause, and while the time scale is not zero, because the routine
// ends at its first test when time is running.
void AniTween::vSetAniToRoutine()
{
    StartRoutine([this] { return RunWhilePaused(); });
}

Engine::Task<> AniTween::RunWhilePaused()
{
    while (std::fabs(Engine::Time::TimeScale()) <= 1e-6f) {
        StepStatuses();
        // Hands control back until the next frame; without it the loop would not return while time
        // stands still.
        co_await Engine::Wait::NextFrame();
    }
}

}  // namespace Dravel
