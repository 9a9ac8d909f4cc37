#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

class UIBase;

/// Puts the panel on its object on the close stack every time it is enabled. It is never taken off when the panel
/// hides, so a panel shown twice is on the stack twice.
class UIStackEntry : public Engine::Component {
public:
    /// Hides the panel.
    void Hide();
    /// Whether its panel is shown.
    bool IsPanelVisible() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Ref<UIBase> _ui;
};

/// On the named close button, pops entries until a live one and hides its panel (one per press). The stack is
/// shared by the whole process and emptied when a manager wakes, so each scene that holds one starts empty.
class UIStackManager : public Engine::Component {
public:
    std::string closeButtonName = "CloseUI";

    static void Add(UIStackEntry& entry);
    static void Clear();
    /// The stack, bottom first.
    static const std::vector<Engine::Ref<UIStackEntry>>& Entries() { return s_entries; }
    /// Whether the close button's press of this frame hides an open panel: one that this frame's step has hidden
    /// already, or the open panel of the top live entry that it is still to hide. Keys that share the close button
    /// ask it, so that one press does not both close a panel and open another.
    static bool ClosesAPanelThisFrame();
    /// The close button of the manager that woke last (empty before any did).
    static const std::string& CloseButtonName() { return s_closeButtonName; }

protected:
    void Awake() override;
    void Update() override;

private:
    /// Shared by the whole process, bottom first; holds destroyed entries until a press pops them.
    static inline std::vector<Engine::Ref<UIStackEntry>> s_entries;
    /// The close button of the last manager that woke, and the last frame in which a press hid an open panel.
    static inline std::string s_closeButtonName;
    static inline std::int64_t s_closedFrame = 0;
};

}  // namespace Korvane
