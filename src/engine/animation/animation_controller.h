#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/body_mask.h"
#include "engine/animation/state_behaviour.h"
#include "engine/assets/data_asset.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Engine {

enum class ParameterType : std::uint8_t { Float, Int, Bool, Trigger };

struct ControllerParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

/// If / IfNot test a bool or trigger; the others compare a float or int with `threshold`.
struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

/// A way out of a state (or out of any state, on the layer). It fires when every condition holds and, with an exit
/// time, once the state's normalized time reaches `exitTime` (for a looping state below 1: at that point of each
/// loop). A transition with neither conditions nor an exit time never fires. Triggers it tests are consumed.
struct StateTransition {
    std::string destination;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.1f;  ///< Seconds, or a fraction of the source state's length when not fixed.
    bool fixedDuration = true;
    float offset = 0.0f;               ///< Normalized start time in the destination.
    bool canTransitionToSelf = false;  ///< Any-state transitions only.
};

enum class BlendTreeKind : std::uint8_t { None, Linear, Planar };

struct BlendChild {
    std::string clip;
    float threshold = 0.0f;    ///< Linear trees.
    glm::vec2 position{0.0f};  ///< Planar trees.
    float speed = 1.0f;
};

/// Clips blended by one float (Linear: between neighbouring thresholds) or two (Planar: gradient bands over the
/// children's positions). Children play in step: one normalized time for all.
struct BlendTree {
    BlendTreeKind kind = BlendTreeKind::None;
    std::string parameter;
    std::string parameterY;
    std::vector<BlendChild> children;
};

struct ControllerState {
    std::string name;
    std::string tag;
    std::string clip;  ///< A clip name of the controller; ignored when the blend tree has a kind.
    BlendTree blendTree;
    float speed = 1.0f;
    std::string speedParameter;  ///< A float parameter multiplying the speed, when given.
    float cycleOffset = 0.0f;
    std::vector<StateTransition> transitions;
    std::vector<std::unique_ptr<StateBehaviour>> behaviours;  ///< Templates; each animator plays copies.

    ControllerState() = default;
    /// Copies the behaviours deeply, through their described fields.
    ControllerState(const ControllerState& other);
    ControllerState& operator=(const ControllerState& other);
    ControllerState(ControllerState&&) noexcept = default;
    ControllerState& operator=(ControllerState&&) noexcept = default;
    ~ControllerState() = default;

    /// Adds a behaviour template made in code.
    template <class T>
    T& AddBehaviour()
    {
        auto behaviour = std::make_unique<T>();
        T& added = *behaviour;
        behaviours.push_back(std::move(behaviour));
        return added;
    }
};

/// A copy of a behaviour template through its described fields. Throws TypeError when its class is not described
/// (a copy would lose the class).
std::unique_ptr<StateBehaviour> CopyStateBehaviour(const StateBehaviour& behaviour);
/// A C++ class's readable name, for messages about classes that are not described.
std::string ReadableClassName(const std::type_info& type);

enum class LayerBlending : std::uint8_t { Override, Additive };

/// The first layer always plays at full weight; later ones at their weight, inside their mask, replacing (override)
/// or adding to (additive: each clip's difference from its first frame) what the layers before them made.
struct ControllerLayer {
    std::string name;
    float weight = 1.0f;
    LayerBlending blending = LayerBlending::Override;
    BodyMask mask;
    std::string defaultState;  ///< Empty: the first state.
    std::vector<ControllerState> states;
    std::vector<StateTransition> anyStateTransitions;
};

/// A clip name of a controller and where its clip comes from ("models/survivor.glb#walk", see ClipLibrary).
struct ClipEntry {
    std::string name;
    std::string source;
    bool loop = false;
    std::vector<ClipEvent> events;
};

class AnimationController;

/// What an animator plays: an authored controller, or an override of one. Names clips by their controller names;
/// Clip() resolves them. A change of clips raises the version, which animators notice on their next step.
class ControllerAsset : public DataAsset {
public:
    /// The layers, states and parameters; null for an override without a controller.
    virtual const AnimationController* Definition() const = 0;
    /// The clip a name resolves to; a name that resolves to nothing is a placeholder clip of that name (1 s, no
    /// curves), so states of an unfinished controller still time. Never empty.
    virtual Ref<AnimationClip> Clip(std::string_view name) const = 0;
    std::uint64_t Version() const noexcept { return _version; }

protected:
    void Touch() noexcept { ++_version; }

private:
    std::uint64_t _version = 1;
};

/// An authored layered state machine (content JSON, "$type": "Engine.AnimationController"), or one made in code.
/// A clip entry whose file is missing or damaged is logged with the controller's file and the clip's, and plays as
/// its placeholder.
class AnimationController final : public ControllerAsset {
public:
    std::vector<ControllerParameter> parameters;
    std::vector<ControllerLayer> layers;
    std::vector<ClipEntry> clips;

    const AnimationController* Definition() const override { return this; }
    Ref<AnimationClip> Clip(std::string_view name) const override;
    /// Uses `clip` for a clip name (code-made controllers and tests).
    void SetClip(std::string name, Ref<AnimationClip> clip);
    /// Forgets resolved clips, e.g. after `clips` was edited.
    void Refresh();

    ControllerParameter& AddParameter(std::string name, ParameterType type);
    ControllerLayer& AddLayer(std::string name);
    const ControllerLayer* FindLayer(std::string_view name) const;

    /// The placeholder for a clip name that resolves to nothing.
    static Ref<AnimationClip> Placeholder(std::string_view name);

protected:
    void OnEnable() override;

private:
    mutable std::unordered_map<std::string, Ref<AnimationClip>> _resolved;
};

/// Another controller's state machine with some of its clips replaced: placeholder clip name to clip. Swapping
/// overrides at run time takes effect on the animators' next step.
class OverrideController final : public ControllerAsset {
public:
    Ref<AnimationController> controller;
    std::vector<ClipEntry> overrides;  ///< `name` is the placeholder, `source` the clip that replaces it.

    const AnimationController* Definition() const override { return controller.Get(); }
    Ref<AnimationClip> Clip(std::string_view name) const override;

    /// Replaces a clip name (an empty Ref removes the override).
    void SetClip(std::string_view name, Ref<AnimationClip> clip);
    /// The override of `name`, or the controller's own clip.
    Ref<AnimationClip> GetClip(std::string_view name) const { return Clip(name); }
    /// True when `name` is mapped to a clip whose own name differs from it (a placeholder replaced).
    bool HasOverride(std::string_view name) const;
    /// (name, clip) for every clip name that is overridden, in the order given.
    std::vector<std::pair<std::string, Ref<AnimationClip>>> Overrides() const;

protected:
    void OnEnable() override;

private:
    void Resolve() const;

    mutable bool _resolvedAll = false;
    mutable std::vector<std::pair<std::string, Ref<AnimationClip>>> _clips;
};

}  // namespace Engine
