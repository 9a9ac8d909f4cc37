#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/describe.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "game/core/dev_ext_utils.h"
#include "game/instance/text_label.h"

#include <any>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korvane {

/// The untyped face of every data view: the language switch refreshes views through it, the decorators read
/// the selection through it. SetData takes a std::any holding the view's data type (a record, or the Ref of a
/// reference type; a Ref<Engine::Object> to such an object works too); anything else, or an empty value, is ignored.
class IUISelectionEntry {
public:
    virtual ~IUISelectionEntry() = default;
    virtual bool IsSelected() const = 0;
    virtual void ForceUpdate() = 0;
    virtual void SetData(const std::any& data) = 0;
    virtual std::any GetData() const = 0;
};

namespace UISelectionEntryDetail {
template <class T>
inline constexpr bool isRef = false;
template <class T>
inline constexpr bool isRef<Engine::Ref<T>> = true;
template <class T>
struct RefTarget {};
template <class T>
struct RefTarget<Engine::Ref<T>> {
    using Type = T;
};
}  // namespace UISelectionEntryDetail

/// The base of every data view: a panel that shows one T (a record held by value, or a Ref shared with the
/// clones and listeners). Setting Data runs the full refresh: UpdateData(), UpdateUI(), a copy into each clone
/// (which runs its own full refresh first), onUpdateData, then the extension hook "UpdateData". While enabled,
/// UpdateUI() re-runs every updateUIRepeatRate seconds (first at the next frame after enabling), followed by
/// onUpdateUI and the hook "UpdateUI". The entry owns its callback lists and its clones array, not what they name.
/// The language switch refreshes every visible view through ForceUpdate.
/// A clone cycle is cut: an entry whose full refresh is running is not copied into again.
/// Pitfall: a derived view that overrides Awake, OnEnable, OnDisable, Update, OnDestroy or CloneTo calls the base.
template <class T>
class UISelectionEntry : public UIBase, public IUISelectionEntry, public ILanguageRefreshTarget {
public:
    using SelectionEntryBase = UISelectionEntry<T>;
    using DataType = T;
    using UIBase::IsVisible;

    /// Active while the entry is selected, inactive otherwise. Optional.
    Engine::Ref<Engine::SceneObject> objectSelected;
    /// Entries that show the same data as this one.
    std::vector<Engine::Ref<UISelectionEntry<T>>> clones;
    /// Set by the manager when it adds the entry, or by the owning screen.
    Engine::Ref<UISelectionManager<>> selectionManager;
    float updateUIRepeatRate = 0.5f;
    Engine::Event<> onUpdateUI;
    Engine::Event<const T&> onUpdateData;

    const T& Data() const noexcept { return _data; }
    /// Stores the value and runs the full refresh, also when the value is unchanged.
    template <class U>
        requires std::is_convertible_v<U&&, T> && (!std::is_same_v<std::remove_cvref_t<U>, std::any>)
    void SetData(U&& data)
    {
        _data = T(std::forward<U>(data));
        ForceUpdate();
    }

    bool IsSelected() const final { return _isSelected; }
    void ForceUpdate() final
    {
        const bool wasRefreshing = _refreshing;
        _refreshing = true;
        try {
            UpdateData();
            UpdateUI();
            const std::vector<Engine::Ref<UISelectionEntry<T>>> slots = clones;
            for (const Engine::Ref<UISelectionEntry<T>>& clone : slots)
                CloneTo(clone);
        } catch (...) {
            _refreshing = wasRefreshing;
            throw;
        }
        _refreshing = wasRefreshing;
        onUpdateData.Invoke(_data);
        DevExtUtils::InvokeInstanceDevExtMethods(*this, "UpdateData");
    }
    void SetData(const std::any& data) final
    {
        if (const T* value = std::any_cast<T>(&data)) {
            if constexpr (UISelectionEntryDetail::isRef<T>) {
                if (!*value)
                    return;
            }
            SetData(*value);
            return;
        }
        if constexpr (UISelectionEntryDetail::isRef<T>) {
            using Target = typename UISelectionEntryDetail::RefTarget<T>::Type;
            if (const auto* object = std::any_cast<Engine::Ref<Engine::Object>>(&data))
                if (T cast = object->template As<Target>())
                    SetData(std::move(cast));
        }
    }
    std::any GetData() const final { return std::any(_data); }
    /// For the language switch, which refreshes the visible views: the panel's visibility.
    bool IsVisible() const final { return const_cast<UISelectionEntry*>(this)->IsVisible(); }

    /// Only the flag (and objectSelected); the manager is not told. The managers call these.
    void Select() { SetIsSelected(true); }
    void Deselect() { SetIsSelected(false); }
    /// Selection through the manager, for screens; nothing without one.
    void SelectByManager()
    {
        if (selectionManager)
            selectionManager->Select(Engine::Ref<Engine::Object>(*this));
    }
    void DeselectByManager()
    {
        if (selectionManager)
            selectionManager->Deselect(Engine::Ref<Engine::Object>(*this));
    }
    /// The click handler: in Toggle mode a selected entry stays selected; otherwise a click flips it.
    void OnClickSelect()
    {
        if (!selectionManager)
            return;
        if (_isSelected) {
            if (selectionManager->selectionMode != UISelectionMode::Toggle)
                selectionManager->Deselect(Engine::Ref<Engine::Object>(*this));
        } else {
            selectionManager->Select(Engine::Ref<Engine::Object>(*this));
        }
    }

protected:
    UISelectionEntry() = default;

    void SetIsSelected(bool isSelected)
    {
        _isSelected = isSelected;
        if (objectSelected)
            objectSelected->SetActive(isSelected);
    }
    /// True while this entry's full refresh runs.
    bool IsRefreshing() const noexcept { return _refreshing; }

    /// Copies the data into the target, which runs its full refresh; skips an absent target and one whose full
    /// refresh is already running (a clone cycle).
    virtual void CloneTo(const Engine::Ref<UISelectionEntry<T>>& target)
    {
        if (!target || target->_refreshing)
            return;
        target->SetData(_data);
    }
    /// What changes without new data (remaining time, online state); empty here.
    virtual void UpdateUI() {}
    /// Rebuilds the view from Data().
    virtual void UpdateData() = 0;

    void Awake() override
    {
        UIBase::Awake();
        SetIsSelected(false);
        _updateCountDown = 0.0f;
    }
    void OnEnable() override { UpdateUI(); }
    void OnDisable() override { _updateCountDown = 0.0f; }
    void Update() override
    {
        _updateCountDown -= Engine::Time::DeltaTime();
        if (_updateCountDown > 0.0f)
            return;
        _updateCountDown = updateUIRepeatRate;
        UpdateUI();
        onUpdateUI.Invoke();
        DevExtUtils::InvokeInstanceDevExtMethods(*this, "UpdateUI");
    }
    void OnDestroy() override
    {
        UIBase::OnDestroy();
        objectSelected = nullptr;
        for (Engine::Ref<UISelectionEntry<T>>& clone : clones)
            clone = nullptr;
        selectionManager = nullptr;
        onUpdateUI.RemoveAllListeners();
        onUpdateData.RemoveAllListeners();
    }

    T _data{};
    float _updateCountDown = 0.0f;

private:
    bool _isSelected = false;
    bool _refreshing = false;
};

namespace UISelectionEntryDetail {
/// Describes UISelectionEntry<T> once per T, whichever views share it.
template <class T>
const Engine::TypeInfo& DescribeEntryBase()
{
    static const Engine::TypeInfo& type = []() -> const Engine::TypeInfo& {
        using DescribedSelf = UISelectionEntry<T>;
        Engine::Detail::Describer<DescribedSelf, UIBase> describer;
        FIELDS(objectSelected, clones, selectionManager, updateUIRepeatRate)
        METHODS(ForceUpdate, Select, Deselect, SelectByManager, DeselectByManager, OnClickSelect)
        return describer.Finish();
    }();
    return type;
}
}  // namespace UISelectionEntryDetail

}  // namespace Korvane

/// Describes a data view and its UISelectionEntry<T> base, in the view's source:
/// `DESCRIBE_UI_SELECTION_ENTRY(UICharacterBuff, FIELDS(uiIcon), METHODS(Refresh));`
#define DESCRIBE_UI_SELECTION_ENTRY(View, ...)                                                               \
    [[maybe_unused]] static const ::Engine::TypeInfo& DRAVEL_CONCAT(dravelDescribedEntryBase, __COUNTER__) = \
        ::Korvane::UISelectionEntryDetail::DescribeEntryBase<typename View::DataType>();                     \
    DESCRIBE(View, View::SelectionEntryBase __VA_OPT__(, ) __VA_ARGS__)
