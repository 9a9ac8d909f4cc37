#pragma once

#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"

namespace Korvane {

namespace UISelectionManagerDetail {
/// The entry being selected or deselected.
template <class TUI>
class OwnUIEvent : public Engine::AuthoredEvent<Engine::Ref<TUI>> {};
/// That entry's data as read when the event is raised.
template <class TData>
class OwnDataEvent : public Engine::AuthoredEvent<TData> {};
}  // namespace UISelectionManagerDetail

/// The selection manager for screens that declare no event types of their own: it brings UIEvent and DataEvent.
/// Everything else is the generic manager's; only this form can be bound to a detail view by
/// UISelectionManagerShowOnSelectEventManager. A concrete manager adds nothing but its type arguments.
template <class TData, class TUI>
class UISelectionManager<TData, TUI>
    : public UISelectionManager<TData, TUI, UISelectionManagerDetail::OwnDataEvent<TData>,
                                UISelectionManagerDetail::OwnUIEvent<TUI>> {
public:
    using UIEvent = UISelectionManagerDetail::OwnUIEvent<TUI>;
    using DataEvent = UISelectionManagerDetail::OwnDataEvent<TData>;

protected:
    UISelectionManager() = default;
};

}  // namespace Korvane
