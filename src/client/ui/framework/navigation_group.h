#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/ui/selectable.h"

#include <glm/glm.hpp>

#include <vector>

namespace Engine {
class RectTransform;
}

namespace Korvane {

class NavigationChild;

/// A selectable that holds the NavigationChild components below it. After a frame in which the child count or a
/// sibling order changed, it gives each child explicit neighbours found from the children's places on screen; where
/// no child lies in a direction, the group's own neighbour is used, so navigation leaves the group there. Selecting
/// the group passes the selection, 0.1 s later, to the child selected last or the first active one.
class NavigationGroup : public Engine::Selectable {
public:
    bool selectDisabledSelectable = false;
    std::vector<Engine::Ref<Engine::Selectable>> upSelectables;
    std::vector<Engine::Ref<Engine::Selectable>> downSelectables;
    std::vector<Engine::Ref<Engine::Selectable>> leftSelectables;
    std::vector<Engine::Ref<Engine::Selectable>> rightSelectables;
    /// The members in navigation order.
    std::vector<Engine::Ref<NavigationChild>> childs;
    /// Recompute the children's neighbours after this frame even when the count is unchanged.
    bool forceUpdateChildNavigation = false;

    void AddChild(NavigationChild& child);
    void RemoveChild(NavigationChild& child);
    /// Only for a listed child.
    void SetLastSelectedChild(NavigationChild& child);

    void AddUpSelectable(const Engine::Ref<Engine::Selectable>& selectable, bool prioritize);
    void AddDownSelectable(const Engine::Ref<Engine::Selectable>& selectable, bool prioritize);
    void AddLeftSelectable(const Engine::Ref<Engine::Selectable>& selectable, bool prioritize);
    void AddRightSelectable(const Engine::Ref<Engine::Selectable>& selectable, bool prioritize);
    static void AddSelectable(std::vector<Engine::Ref<Engine::Selectable>>& list,
                              const Engine::Ref<Engine::Selectable>& selectable, bool prioritize);
    /// Empties the four neighbour lists.
    void Clear();
    static Engine::Ref<Engine::Selectable> GetFirstSelectable(const std::vector<Engine::Ref<Engine::Selectable>>& list,
                                                              const Engine::Ref<Engine::Selectable>& defaultExplicit);

    Engine::Ref<Engine::Selectable> FindSelectableOnLeft() const override;
    Engine::Ref<Engine::Selectable> FindSelectableOnRight() const override;
    Engine::Ref<Engine::Selectable> FindSelectableOnUp() const override;
    Engine::Ref<Engine::Selectable> FindSelectableOnDown() const override;
    /// An inactive group is remembered and selects itself when next enabled.
    void Select() override;
    void OnSelect(Engine::BaseEventData& eventData) override;

    /// Selects `selectable` after `delay` seconds of scaled time (never in the same frame); nothing when the control
    /// is gone by then.
    static Engine::Task<> DelaySelect(Engine::Ref<Engine::Selectable> selectable, float delay);
    void UpdateChildNavigation();
    /// The child's neighbour in a world direction among the other children, or none.
    Engine::Ref<Engine::Selectable> FindChildSelectable(Engine::NavigationMode mode, const NavigationChild& child,
                                                        glm::vec3 direction) const;
    /// The point on the rectangle's edge in a direction, in its own coordinates; zero for no rectangle.
    static glm::vec3 GetPointOnRectEdge(const Engine::RectTransform* rect, glm::vec2 dir);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    bool _selectedOnNoChild = false;
    Engine::Ref<NavigationChild> _lastSelectedChild;
    int _dirtyChildCount = -1;

private:
    /// Runs DelaySelect under this group (so it stops with it).
    void StartDelaySelect(const Engine::Ref<Engine::Selectable>& selectable);
};

}  // namespace Korvane
