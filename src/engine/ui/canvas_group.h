#pragma once

#include "engine/ui/ui_behaviour.h"

namespace Engine {

class SceneObject;

/// Fades and gates a subtree: alpha multiplies every graphic below; interactable and blocksRaycasts turn controls
/// and hits off below. Nested groups multiply (alpha) and AND (the flags) up to one that ignores its parents.
/// A disabled group has no effect.
class CanvasGroup final : public UIBehaviour {
public:
    float Alpha() const { return _alpha; }
    /// Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks);
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore);

    /// The product of the enabled groups' alphas from `object` up.
    static float GroupAlpha(const SceneObject& object);
    /// False when an enabled group on or above `object` is not interactable.
    static bool GroupsAllowInteraction(const SceneObject& object);
    /// False when an enabled group on or above `object` does not block raycasts.
    static bool GroupsAllowRaycast(const SceneObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();
    static void NotifyGroupChanged(const SceneObject& object);

    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace Engine
