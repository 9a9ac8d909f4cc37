#pragma once

#include "client/ui/items/ui_entry_cut_in.h"
#include "engine/base/curve.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "title/ui/anim_system.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

namespace Dravel {

namespace FrameTween {

/// What a status animates.
enum class Mode : std::int32_t { MOVE = 0, FADE = 1, SCALE = 2, VIBE = 3, ROTATE = 4, NONE = 5, SUM_FINISH = 6 };
/// Which axes a setup addresses.
enum class Group : std::int32_t { X = 0, Y = 1, Z = 2, XYZ = 3 };
enum class CutInOut : std::int32_t { None = 0, Cutin = 1, Cutout = 2 };
/// Recorded in a status; no step acts on it.
enum class OutMode : std::int32_t { NONE = 0, START = 1, END = 2, BOTH = 3 };

/// One animated property of an AniTween. Times are seconds, kept per axis.
struct StatusAnimate {
    bool finish = false;
    bool clear = false;
    bool loop = false;
    /// On restart, start and target swap (back and forth).
    bool reLoop = false;
    Mode aniMode = Mode::MOVE;
    AnimPattern speedTypeX = AnimPattern::SinSlowEnd;
    AnimPattern speedTypeY = AnimPattern::SinSlowEnd;
    AnimPattern speedTypeZ = AnimPattern::SinSlowEnd;
    OutMode outMode = OutMode::NONE;
    /// Setups applied to this status.
    int aniId = 0;
    int vibeLevel = 0;
    glm::vec3 frame{0.0f};
    glm::vec3 frameMax{0.0f};
    glm::vec3 delay{0.0f};
    glm::vec3 startValue{0.0f};
    glm::vec3 targetValue{0.0f};
    glm::vec3 nowValue{0.0f};
};

}  // namespace FrameTween

/// The title's frame tween: one status per animated property (position, alpha, scale, vibration, rotation or a
/// plain value), advanced by the frame time and evaluated through AnimSystem's curves. Durations given in frames are
/// of a 60-a-second clock. Cut-ins and cut-outs show or hide the object with a fade that is pushed down to the
/// graphics below (unless NotSetParent). Statuses are copied, changed and written back by index, because a fade that
/// ends may start a cut-out that appends to the list in the middle of a step.
class AniTween : public Engine::Component, public Korvane::IUIEntryCutIn {
public:
    using Mode = FrameTween::Mode;
    using Group = FrameTween::Group;
    using CutInOut = FrameTween::CutInOut;
    using OutMode = FrameTween::OutMode;
    using StatusAnimate = FrameTween::StatusAnimate;

    static constexpr float DEFAULT_FRAMERATE = 60.0f;
    static constexpr float CAST_FRAMERATE = 20.0f;
    static constexpr float BG_FADEFRAME = 40.0f;
    static constexpr float MASK_FADEFRAME = 60.0f;

    std::vector<StatusAnimate> m_Status;
    /// The last colour written; what colour reads give without a colour-bearing component.
    glm::vec4 AniColor{1.0f};
    glm::vec4 StartColor{1.0f};
    glm::vec4 TargetColor{1.0f};
    /// Added to the MOVE output.
    glm::vec3 AdjustPos{0.0f};
    /// Length of a cut's fade in frames; 1 or less is instant.
    float FrameRate = 20.0f;
    float DefFrameRate = 20.0f;
    float NextAlpha = 1.0f;
    float StartAlpha = 0.0f;
    /// The alpha a cut-in reaches; the most a parent's colour push gives this object.
    float MaxAlpha = 1.0f;
    /// The output of a NONE status.
    glm::vec3 CalValue{0.0f};
    CutInOut SetCutScene = CutInOut::Cutin;
    bool NoWait = false;
    bool NotSetParent = false;
    bool SetDestroy = false;
    bool SetActive = true;
    /// Children receive 1 - alpha.
    bool ReFade = false;
    bool SetFollowParent = true;
    /// One-shot: the fade being stepped ends at once.
    bool Clear = false;
    bool AutoDestroy = false;
    bool PauseAni = false;
    bool Init = false;
    bool IsFinish = false;
    /// The curve of UseAnimationCurve, authored as its keys; an empty one falls back on EqualSpeed.
    Engine::AnimationCurve AnimCurve;
    const std::vector<Engine::Keyframe>& AnimCurveKeys() const { return AnimCurve.Keys(); }
    void SetAnimCurveKeys(std::vector<Engine::Keyframe> keys) { AnimCurve.SetKeys(std::move(keys)); }
    /// The base of VIBE, updated by the MOVE output.
    glm::vec3 m_Position{0.0f};
    bool m_IsUpdateChild = false;
    /// Vibration amplitude per level.
    std::vector<float> target{0.05f, 0.05f, 0.25f, 0.375f, 0.5f};

    /// Mesh renderers on objects whose name starts with this belong to a text mesh and are never recoloured.
    static constexpr const char* TextSubMeshPrefix = "TextSubMesh";

    void vInit(bool forceInit);
    /// The general setup; times in seconds.
    void vSetUp(float startTarget, float targetValue, float startFrame, float endFrame, Mode mode,
                AnimPattern speedType, Group numGroup, float delay, bool loop, bool reloop, int vibeLevel,
                OutMode outMode);

    void vSetMove(glm::vec3 startValue, glm::vec3 targetValue, float maxFrame, AnimPattern speedType, float delay,
                  bool loop, bool reloop, OutMode outMode);
    void vSetMoveX(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay, bool loop,
                   bool reloop, OutMode outMode);
    void vSetMoveY(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay, bool loop,
                   bool reloop, OutMode outMode);
    void vSetMoveZ(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay, bool loop,
                   bool reloop, OutMode outMode);
    void vSetMoveXBt(float targetValue);
    void vSetScale(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay, bool loop,
                   bool reloop, OutMode outMode);
    void vSetScaleTarget(float targetValue, float maxFrame, AnimPattern speedType, float delay, bool loop, bool reloop,
                         OutMode outMode);
    void vSetScaleLoop(float startValue, float targetValue, float delay, bool loop, bool reloop, OutMode outMode);
    void vSetScaleLoopDefault(float startValue, float targetValue, bool reloop);
    void vSetScaleX(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay, bool loop,
                    bool reloop, OutMode outMode);
    void vSetScaleY(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay, bool loop,
                    bool reloop, OutMode outMode);
    void vSetRotate(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay, bool loop,
                    bool reloop, OutMode outMode);
    void vSetRotate(glm::vec3 startValue, glm::vec3 targetValue, float maxFrame, AnimPattern speedType, float delay,
                    bool loop, bool reloop, OutMode outMode);
    void vSetRotateLoopDefault(float startValue, float targetValue, bool reloop);
    void vSetAlpha(float targetValue, float maxFrame, AnimPattern speedType, float delay, bool loop, bool reloop);
    void vSetAlphaLoopDefault(float startValue, float targetValue, bool reloop);
    void vSetAniColor(glm::vec4 targetColor, float maxFrame, AnimPattern speedType, float delay, bool loop,
                      bool reloop);
    void vSetValue(float startValue, float targetValue, float maxFrame, AnimPattern speedType, float delay, bool loop,
                   bool reloop, OutMode outMode);
    /// Level 0 to 4 picks the amplitude `target[level]` x 100.
    void vSetVibeX(int level, float startFrame, float endFrame, float maxFrame, float delay, bool loop, bool reloop);
    void vSetVibeY(int level, float startFrame, float endFrame, float maxFrame, float delay, bool loop, bool reloop);
    /// A vibration of a plain value into CalValue.x, with the amplitude `target[level]` x 50.
    void vSetVibeNoneMode(int level, float startFrame, float endFrame, float maxFrame, float delay, bool loop,
                          bool reloop);
    void vSetVibeXDefault(int level);

    void vSetCutScene(CutInOut cutScene, bool setActive, bool setDestroy, float delay, bool setAni);
    void StartEntryCutIn() override { vSetCutScene(CutInOut::Cutin, true, false, 0.0f, false); }
    void vSetCutSceneEvent(CutInOut cutScene);
    void vSetCutSceneAuto(CutInOut cutScene, bool setDestroy, float delay, bool setAni);
    void vSetCutSceneAutoCheck(CutInOut cutScene, bool setDestroy, float delay, bool setAni);
    /// A cut-out from here deactivates and never destroys.
    void vSetCutSceneBt(bool show);

    glm::vec4 coGetColor() const;
    void vSetColor(glm::vec4 colour);
    void vSetRGBA(glm::vec4 colour);
    void vSetRGB(float red, float green, float blue);
    void vSetChildColor(glm::vec4 colour, bool alphaOnly);

    /// True with NoWait, or when every status is finished or at its end on all three axes.
    bool bGetFinish() const;
    /// Whether that mode's status is at its end; true without one.
    bool bGetFinish(Mode mode) const;
    bool bGetFinishMode(Mode mode) const;
    void vSetFinish(bool finish);
    void vSetFinishMode(Mode mode, bool finish);
    void vReset(Mode mode);
    /// -1 without a status of that mode.
    float fGetNowValue(Mode mode, Group numGroup) const;
    float fGetNowFrame(Mode mode, Group numGroup) const;
    float fGetTargetValue(Mode mode, Group numGroup) const;
    void vSetNowValue(Mode mode, float nowValue, Group numGroup);
    void vSetTargetValue(Mode mode, float targetValue, Group numGroup);
    void vResetPosition();
    void vSetPos(glm::vec3 pos, bool setLocal, bool resetValue);
    glm::vec3 veGetPosition() const { return m_Position; }
    void vSetUpValue(Mode mode, glm::vec3 setValue, bool loop, bool reloop, OutMode outMode);
    /// y and z come from that mode's status, and are 0 without one.
    void vSetUpValue(Mode mode, float setValue, bool loop, bool reloop, OutMode outMode);
    void vSetNoWait(bool noWait) { NoWait = noWait; }
    void vSetActive(bool active);
    void vDestroy();
    /// Copies each status into the same place of the other's list, appending where that list is shorter.
    void vCloneStatus(AniTween& aniObj) const;
    /// A copy that grows to twice the size and fades out over a second, then destroys itself.
    void AniEnd();
    /// Keeps stepping while the time scale is 0.
    void vSetAniToRoutine();

protected:
    void Start() override;
    void Update() override;

    /// The per-frame step; derived components that replace Update call it.
    void StepStatuses();

private:
    /// `target[level]`, the level clamped into the table; 0 for an empty table.
    float VibeAmplitude(int level) const;
    /// The index of the first status of `mode`, or -1.
    int Find(Mode mode) const;
    void FrameStep(std::size_t index);
    void FadeStep(std::size_t index);
    /// Axis 0..2 of a status: its curve at the status's frame.
    float EvaluateAxis(const StatusAnimate& status, int axis) const;
    /// The frame time a step uses, or a negative value when the frame is skipped.
    static float StepTime();
    Engine::Task<> RunWhilePaused();
};

}  // namespace Dravel
