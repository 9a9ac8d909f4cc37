/*
 * Resolves the clip names of authored controllers and their overrides to playable clips, copies
 * state behaviours, and describes the controller types' fields. A name goes through a cache first,
 * then through a clip entry that LoadEntry turns into a library clip, and ends as a placeholder
 * when neither gives a clip. An override looks among its own clips before it asks its controller.
 * Both caches are mutable and fill on const calls; calls that change the parameters, layers or
 * clips raise the version, while mere resolving does not.
 */
#include "engine/animation/animation_controller.h"

#include "engine/animation/clip_library.h"
#include "engine/base/codec.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"

#include <fmt/core.h>
#include "engine/base/object_copy.h"

#include <cxxabi.h>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace Engine {
namespace animation_controller {

/// The library clip of `entry` with the entry's looping and events; the clip keeps its own name.
Ref<AnimationClip> LoadEntry(const ClipEntry& entry, const DataAsset& owner)
{
    try {
        Ref<AnimationClip> found = ClipLibrary::Find(entry.source);
        // The library's clip is handed out itself only if nothing about it has to differ;
        // otherwise a new clip is built, because changing the found one would change it for its
        // other users.
        if (found->loop == entry.loop && entry.events.empty())
            return found;
        Ref<AnimationClip> clip = AnimationClip::Create(found->name, found->length, entry.loop);
        clip->frameRate = found->frameRate;
        clip->curves = found->curves;
        clip->events = found->events;
        // The entry's events join the library clip's own rather than replace them: 2 in the clip
        // and 1 in the entry give 3.
        for (const ClipEvent& event : entry.events)
            clip->AddEvent(event);
        return clip;
    } catch (const std::exception& error) {
        Log::Error("Animation", "{}: clip '{}' from '{}': {}", owner.Key().empty() ? owner.Name() : owner.Key(),
                   entry.name, entry.source, error.what());
        // An empty Ref marks the failure: a controller then plays a placeholder, an override
        // leaves the name to its controller.
        return {};
    }
}

}  // namespace animation_controller

std::string ReadableClassName(const std::type_info& type)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : type.name();
    // The demangler allocates its result with malloc, so it is released with free once `name`
    // holds a copy; after a failure this frees null, which does nothing.
    std::free(readable);
    return name;
}

std::unique_ptr<StateBehaviour> CopyStateBehaviour(const StateBehaviour& behaviour)
{
    // typeid on the reference gives the behaviour's dynamic class, so the copy keeps the derived
    // type.
    const TypeInfo* type = Types::Find(typeid(behaviour));
    if (type == nullptr)
        throw TypeError(fmt::format("state behaviour class {} is not described, so it cannot be copied",
                                    ReadableClassName(typeid(behaviour))));
    CopyContext context;
    // dynamic_cast to void* yields the start of the whole object, the address that matches `type`;
    // Upcast below turns the copy's address back into its StateBehaviour part, which may lie
    // elsewhere in the object.
    const Instance copy =
        CopyNew(Instance{dynamic_cast<void*>(const_cast<StateBehaviour*>(&behaviour)), type}, context);
    return std::unique_ptr<StateBehaviour>(
        static_cast<StateBehaviour*>(copy.type->Upcast(copy.address, TypeOf<StateBehaviour>())));
}

ControllerState::ControllerState(const ControllerState& other)
    : name(other.name),
      tag(other.tag),
      clip(other.clip),
      blendTree(other.blendTree),
      speed(other.speed),
      speedParameter(other.speedParameter),
      cycleOffset(other.cycleOffset),
      transitions(other.transitions)
{
    // Null entries are dropped, so later indices can shift: {A, null, B} copies as {A, B}.
    for (const std::unique_ptr<StateBehaviour>& behaviour : other.behaviours)
        if (behaviour)
            behaviours.push_back(CopyStateBehaviour(*behaviour));
}

ControllerState& ControllerState::operator=(const ControllerState& other)
{
    if (this != &other) {
        // The copy is made first, so if a behaviour cannot be copied and throws, this state is
        // unchanged; the move after it cannot throw.
        ControllerState copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Ref<AnimationClip> AnimationController::Placeholder(std::string_view name)
{
    return AnimationClip::Create(std::string(name), 1.0f, false);
}

Ref<AnimationClip> AnimationController::Clip(std::string_view name) const
{
    const std::string key(name);
    // An empty Ref stored by SetClip does not count as resolved, so setting one sends the name
    // back to its entry.
    if (auto found = _resolved.find(key); found != _resolved.end() && found->second)
        return found->second;
    Ref<AnimationClip> clip;
    for (const ClipEntry& entry : clips)
        if (entry.name == name) {
            clip = animation_controller::LoadEntry(entry, *this);
            // The first entry of a name decides, even when its clip fails to load.
            break;
        }
    if (!clip)
        clip = Placeholder(name);
    // Placeholders are kept too, so a broken clip is loaded and logged once, not on every call,
    // until Refresh.
    _resolved[key] = clip;
    return clip;
}

void AnimationController::SetClip(std::string name, Ref<AnimationClip> clip)
{
    _resolved[std::move(name)] = std::move(clip);
    Touch();
}

void AnimationController::Refresh()
{
    // Clips given through SetClip are forgotten as well, not just those loaded from entries.
    _resolved.clear();
    Touch();
}

ControllerParameter& AnimationController::AddParameter(std::string name, ParameterType type)
{
    // The returned reference lasts only until `parameters` grows again, as that may move its
    // elements.
    ControllerParameter& parameter = parameters.emplace_back();
    parameter.name = std::move(name);
    parameter.type = type;
    Touch();
    return parameter;
}

ControllerLayer& AnimationController::AddLayer(std::string name)
{
    ControllerLayer& layer = layers.emplace_back();
    layer.name = std::move(name);
    Touch();
    return layer;
}

const ControllerLayer* AnimationController::FindLayer(std::string_view name) const
{
    for (const ControllerLayer& layer : layers)
        if (layer.name == name)
            return &layer;
    return nullptr;
}

void AnimationController::OnEnable()
{
    // Resolve every entry once, so a broken clip file is reported when the controller loads, not mid-game.
    for (const ClipEntry& entry : clips)
        Clip(entry.name);
}

void OverrideController::Resolve() const
{
    if (_resolvedAll)
        return;
    // Set before loading, so failed entries are not tried again; later edits to `overrides` are
    // not read either.
    _resolvedAll = true;
    for (const ClipEntry& entry : overrides) {
        Ref<AnimationClip> clip = animation_controller::LoadEntry(entry, *this);
        if (!clip)
            continue;
        bool replaced = false;
        // For a repeated name the last entry that loads wins but keeps the first one's place: walk
        // from a, run from b, walk from c gives walk (c), run (b).
        for (auto& [name, existing] : _clips)
            if (name == entry.name) {
                existing = clip;
                replaced = true;
            }
        if (!replaced)
            _clips.emplace_back(entry.name, clip);
    }
}

Ref<AnimationClip> OverrideController::Clip(std::string_view name) const
{
    Resolve();
    for (const auto& [clipName, clip] : _clips)
        if (clipName == name && clip)
            return clip;
    if (const AnimationController* definition = Definition())
        return definition->Clip(name);
    return AnimationController::Placeholder(name);
}

void OverrideController::SetClip(std::string_view name, Ref<AnimationClip> clip)
{
    // The authored entries must be in place first; resolved later, they would overwrite the clip
    // set here.
    Resolve();
    for (auto it = _clips.begin(); it != _clips.end(); ++it)
        if (it->first == name) {
            if (clip)
                it->second = std::move(clip);
            else
                _clips.erase(it);
            // The loop has to end here, since erasing invalidates `it`.
            Touch();
            return;
        }
    if (clip)
        _clips.emplace_back(std::string(name), std::move(clip));
    Touch();
}

bool OverrideController::HasOverride(std::string_view name) const
{
    Resolve();
    for (const auto& [clipName, clip] : _clips)
        if (clipName == name)
            return clip && clip->name != name;
    return false;
}

std::vector<std::pair<std::string, Ref<AnimationClip>>> OverrideController::Overrides() const
{
    Resolve();
    return _clips;
}

void OverrideController::OnEnable()
{
    Resolve();
}

DESCRIBE_ENUM(ParameterType, Float, Int, Bool, Trigger);
DESCRIBE_ENUM(ConditionMode, If, IfNot, Greater, Less, Equals, NotEqual);
DESCRIBE_ENUM(BlendTreeKind, None, Linear, Planar);
DESCRIBE_ENUM(LayerBlending, Override, Additive);
DESCRIBE_RECORD(ClipEvent, FIELDS(time, function, text, number, integer));
DESCRIBE_RECORD(ControllerParameter, FIELDS(name, type, defaultFloat, defaultInt, defaultBool));
DESCRIBE_RECORD(TransitionCondition, FIELDS(parameter, mode, threshold));
DESCRIBE_RECORD(StateTransition, FIELDS(destination, conditions, hasExitTime, exitTime, duration, fixedDuration, offset,
                                        canTransitionToSelf));
DESCRIBE_RECORD(BlendChild, FIELDS(clip, threshold, position, speed));
DESCRIBE_RECORD(BlendTree, FIELDS(kind, parameter, parameterY, children));
DESCRIBE_RECORD(StateBehaviour);
DESCRIBE_RECORD(ControllerState,
                FIELDS(name, tag, clip, blendTree, speed, speedParameter, cycleOffset, transitions, behaviours));
DESCRIBE_RECORD(ControllerLayer, FIELDS(name, weight, blending, mask, defaultState, states, anyStateTransitions));
DESCRIBE_RECORD(ClipEntry, FIELDS(name, source, loop, events));
DESCRIBE(ControllerAsset, DataAsset);
// The resolved clips are not among the fields, here or in OverrideController; they are rebuilt
// from the entries, and clips set in code exist only in those caches.
DESCRIBE(AnimationController, ControllerAsset, FIELDS(parameters, layers, clips));
DESCRIBE(OverrideController, ControllerAsset, FIELDS(controller, overrides));

}  // namespace Engine
