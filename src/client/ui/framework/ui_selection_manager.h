#pragma once

#include "engine/base/describe.h"
#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Korvane {

enum class UISelectionMode : std::int32_t {
    /// Selecting one deselects the others; clicking the selected one deselects it; adding never selects.
    SelectSingle = 0,
    /// As SelectSingle, but the first entry added to an empty manager is selected, and clicking the selected
    /// entry does nothing.
    Toggle = 1,
    /// Any number may be selected; clicking a selected entry deselects it; adding never selects.
    SelectMultiple = 2,
};

/// The selection managers. `UISelectionManager<>` is the untyped base that every entry talks to;
/// `UISelectionManager<TData, TUI, TDataEvent, TUIEvent>` is the generic manager whose event types the screen
/// chooses, and `UISelectionManager<TData, TUI>` the one that brings its own event types.
template <class... Types>
class UISelectionManager;

/// Raised by Select/Deselect by entry when the entry is of another type than the manager's.
class UISelectionTypeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace UISelectionManagerDetail {
[[noreturn]] void ThrowWrongEntryType(const Engine::Object& ui);
}

/// The untyped face of a selection manager. It does not own its entries: they belong to the screen. An entry
/// that is empty or destroyed counts as absent. With `interactable` false every selection or deselection asked
/// of it is ignored.
template <>
class UISelectionManager<> : public Engine::Component {
public:
    UISelectionMode selectionMode = UISelectionMode::SelectSingle;
    bool interactable = true;

    /// The entry selected last, or an empty Ref.
    virtual Engine::Ref<Engine::Object> GetSelectedUI() const = 0;
    virtual void Select(int index) = 0;
    virtual void Deselect(int index) = 0;
    /// Throws UISelectionTypeError for an entry of another type, before anything changes.
    virtual void Select(const Engine::Ref<Engine::Object>& ui) = 0;
    virtual void Deselect(const Engine::Ref<Engine::Object>& ui) = 0;
    /// Clears every listed entry's flag and the selected entry, raising no event.
    virtual void DeselectAll() = 0;
    /// Deselect(selected entry) with its events, when there is one.
    virtual void DeselectSelectedUI() = 0;
    virtual bool Contains(const Engine::Ref<Engine::Object>& ui) const = 0;

protected:
    UISelectionManager() = default;
};

/// The generic manager. Each selection raises eventOnSelect/eventOnDataSelect (the entry already reads as
/// selected, SelectedUI still the old one), then deselects the other listed entries (unless SelectMultiple,
/// read after those listeners ran), then eventOnSelected/eventOnDataSelected. A deselection raises
/// eventOnDeselect/eventOnDataDeselect, clears SelectedUI (whichever entry it held), clears the entry's flag, then
/// eventOnDeselected/eventOnDataDeselected. Listeners may call back into the manager.
/// TUI is a UISelectionEntry<TData>; the events are default-constructible one-argument events (TData, Ref<TUI>).
template <class TData, class TUI, class TDataEvent, class TUIEvent>
class UISelectionManager<TData, TUI, TDataEvent, TUIEvent> : public UISelectionManager<> {
public:
    using SelectionManagerBase = UISelectionManager<TData, TUI, TDataEvent, TUIEvent>;

    TUIEvent eventOnSelect;
    TUIEvent eventOnSelected;
    TUIEvent eventOnDeselect;
    TUIEvent eventOnDeselected;
    TDataEvent eventOnDataSelect;
    TDataEvent eventOnDataSelected;
    TDataEvent eventOnDataDeselect;
    TDataEvent eventOnDataDeselected;

    /// Sets the entry's manager; in Toggle mode the first entry into an empty manager is selected (with events,
    /// before it is listed), every other entry is deselected without events. An entry added twice is listed twice.
    void Add(const Engine::Ref<TUI>& ui)
    {
        if (!ui)
            return;
        ui->selectionManager = Engine::Ref<UISelectionManager<>>(*this);
        if (uis.empty() && selectionMode == UISelectionMode::Toggle)
            Select(Engine::Ref<Engine::Object>(ui));
        else
            ui->Deselect();
        uis.push_back(ui);
    }
    /// Drops the first listing; the entry keeps its flag and manager, and SelectedUI stays.
    bool Remove(const Engine::Ref<TUI>& ui)
    {
        for (auto it = uis.begin(); it != uis.end(); ++it)
            if (*it == ui) {
                uis.erase(it);
                return true;
            }
        return false;
    }
    /// Drops every listing and SelectedUI; no entry is told, no event raised.
    void Clear()
    {
        uis.clear();
        _selectedUI = nullptr;
    }
    int Count() const noexcept { return static_cast<int>(uis.size()); }
    /// Empty for an index out of range.
    Engine::Ref<TUI> Get(int index) const
    {
        if (index < 0 || index >= Count())
            return {};
        return uis[static_cast<std::size_t>(index)];
    }
    /// The first listed position, or -1 (also for an absent entry).
    int IndexOf(const Engine::Ref<TUI>& ui) const
    {
        if (!ui)
            return -1;
        for (std::size_t i = 0; i < uis.size(); ++i)
            if (uis[i] == ui)
                return static_cast<int>(i);
        return -1;
    }
    /// The entry selected last; it may no longer be listed or selected (see Remove).
    const Engine::Ref<TUI>& SelectedUI() const noexcept { return _selectedUI; }
    int SelectedIndex() const { return IndexOf(_selectedUI); }

    Engine::Ref<Engine::Object> GetSelectedUI() const final { return _selectedUI; }
    void Select(int index) override { Select(Engine::Ref<Engine::Object>(Get(index))); }
    void Deselect(int index) override { Deselect(Engine::Ref<Engine::Object>(Get(index))); }
    void Select(const Engine::Ref<Engine::Object>& ui) final
    {
        if (!ui || !interactable)
            return;
        const Engine::Ref<TUI> entry = AsEntry(ui);
        entry->Select();
        eventOnSelect.Invoke(entry);
        eventOnDataSelect.Invoke(entry->Data());
        _selectedUI = entry;
        if (selectionMode != UISelectionMode::SelectMultiple) {
            const std::vector<Engine::Ref<TUI>> listed = uis;
            for (const Engine::Ref<TUI>& other : listed)
                if (other != entry && other)
                    other->Deselect();
        }
        eventOnSelected.Invoke(entry);
        eventOnDataSelected.Invoke(entry->Data());
    }
    void Deselect(const Engine::Ref<Engine::Object>& ui) final
    {
        if (!interactable || !ui)
            return;
        const Engine::Ref<TUI> entry = AsEntry(ui);
        eventOnDeselect.Invoke(entry);
        eventOnDataDeselect.Invoke(entry->Data());
        _selectedUI = nullptr;
        entry->Deselect();
        eventOnDeselected.Invoke(entry);
        eventOnDataDeselected.Invoke(entry->Data());
    }
    void DeselectAll() final
    {
        if (!interactable)
            return;
        _selectedUI = nullptr;
        const std::vector<Engine::Ref<TUI>> listed = uis;
        for (const Engine::Ref<TUI>& entry : listed)
            if (entry)
                entry->Deselect();
    }
    void DeselectSelectedUI() final
    {
        if (interactable && _selectedUI)
            Deselect(Engine::Ref<Engine::Object>(_selectedUI));
    }
    /// False for an absent object or one of another type.
    bool Contains(const Engine::Ref<Engine::Object>& ui) const override
    {
        const Engine::Ref<TUI> entry = ui.template As<TUI>();
        if (!entry)
            return false;
        for (const Engine::Ref<TUI>& listed : uis)
            if (listed == entry)
                return true;
        return false;
    }
    /// Copies, in list order.
    std::vector<Engine::Ref<TUI>> GetSelectedUIs() const
    {
        std::vector<Engine::Ref<TUI>> selected;
        for (const Engine::Ref<TUI>& entry : uis)
            if (entry && entry->IsSelected())
                selected.push_back(entry);
        return selected;
    }
    std::vector<Engine::Ref<TUI>> GetAllUIs() const { return uis; }

protected:
    UISelectionManager() = default;

    void SetSelectedUI(const Engine::Ref<TUI>& ui) { _selectedUI = ui; }

    /// The entries in the order added; the same vector for the manager's life.
    std::vector<Engine::Ref<TUI>> uis;

private:
    static Engine::Ref<TUI> AsEntry(const Engine::Ref<Engine::Object>& ui)
    {
        Engine::Ref<TUI> entry = ui.template As<TUI>();
        if (!entry)
            UISelectionManagerDetail::ThrowWrongEntryType(*ui);
        return entry;
    }

    Engine::Ref<TUI> _selectedUI;
};

namespace UISelectionManagerDetail {
/// Describes a generic manager once, whichever concrete managers share it.
template <class Generic>
const Engine::TypeInfo& DescribeManagerBase()
{
    static const Engine::TypeInfo& type = []() -> const Engine::TypeInfo& {
        using DescribedSelf = Generic;
        Engine::Detail::Describer<DescribedSelf, UISelectionManager<>> describer;
        FIELDS(eventOnSelect, eventOnSelected, eventOnDeselect, eventOnDeselected, eventOnDataSelect,
               eventOnDataSelected, eventOnDataDeselect, eventOnDataDeselected)
        return describer.Finish();
    }();
    return type;
}
}  // namespace UISelectionManagerDetail

}  // namespace Korvane

/// Describes a concrete manager and its generic base, in the manager's source:
/// `DESCRIBE_UI_SELECTION_MANAGER(UICharacterBuffSelectionManager);`
#define DESCRIBE_UI_SELECTION_MANAGER(Manager, ...)                                                            \
    [[maybe_unused]] static const ::Engine::TypeInfo& DRAVEL_CONCAT(dravelDescribedManagerBase, __COUNTER__) = \
        ::Korvane::UISelectionManagerDetail::DescribeManagerBase<Manager::SelectionManagerBase>();             \
    DESCRIBE(Manager, Manager::SelectionManagerBase __VA_OPT__(, ) __VA_ARGS__)
