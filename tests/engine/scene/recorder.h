#pragma once

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine::Testing {

/// What the recorders saw, in order: "label.Callback".
std::vector<std::string>& Journal();

/// The label that AddRecorder gives to the next Recorder made ("r" by default).
std::string TakePendingLabel();

/// Records every callback with its label; a test may hook any callback to act inside it.
class Recorder : public Component {
public:
    Recorder() : label(TakePendingLabel()) {}

    std::string label;
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onFixedUpdate, onDisable,
        onDestroy;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Note("FixedUpdate", onFixedUpdate); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationQuit() override { Journal().push_back(label + ".OnApplicationQuit"); }

private:
    void Note(const char* callback, const std::function<void(Recorder&)>& hook)
    {
        Journal().push_back(label + "." + callback);
        if (hook)
            hook(*this);
    }
};

/// Adds a Recorder whose label is set before it wakes (Awake runs inside AddComponent).
Recorder& AddRecorder(SceneObject& object, std::string label);

/// A component that overrides no frame callback at all.
class Quiet : public Component {
public:
    int value = 0;
};

/// References of every kind, for copying and loading.
class Holder : public Component {
public:
    Ref<Quiet> target;
    Ref<SceneObject> root;
    Ref<Transform> outside;
    std::vector<Ref<Component>> list;
    int count = 0;
};

}  // namespace Engine::Testing
