#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <any>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

namespace UIListDetail {
struct ListHolderBase {
    virtual ~ListHolderBase() = default;
};
template <class T>
struct ListHolder final : ListHolderBase {
    std::vector<T> items;
};

template <class F>
bool IsGiven(const F& callback)
{
    if constexpr (std::is_same_v<F, std::nullptr_t>)
        return false;
    else if constexpr (std::is_constructible_v<bool, const F&>)
        return static_cast<bool>(callback);
    else
        return true;
}
}  // namespace UIListDetail

/// Shows one entry per item under a container, made from a template and pooled by position: an entry is made the
/// first time a position needs one, deactivated when a later, shorter list leaves it out, and reused in order
/// after that; the list never destroys one. Entries sit after the container's authored children, which each
/// generation deactivates (unless doNotRemoveContainerChildren); those are counted once, at the first generation.
/// A regeneration that the pool covers makes nothing and allocates nothing: one sibling move and one activation
/// per entry. Pitfall: a reused entry keeps the template it was made from and wherever the screen moved it.
class UIList : public Engine::Component {
public:
    using GenerateEntryCallback =
        std::function<void(int index, const std::any& item, const Engine::Ref<Engine::SceneObject>& entry)>;

    /// The entry template.
    Engine::Ref<Engine::SceneObject> uiPrefab;
    /// The parent of every entry.
    Engine::Ref<Engine::Transform> uiContainer;
    bool doNotRemoveContainerChildren = false;
    /// A pooled entry made from another template than the one chosen for its item is destroyed and made again, and
    /// so are the entries after it (positions stay in order).
    bool reuseOnlySameTemplate = false;
    /// Called for every item of every generation before the caller's own callback, with the item boxed (a copy).
    GenerateEntryCallback onGenerateEntry;

    /// Shows `list` (a range of T). For every item: its entry (reused, or made from
    /// overridePrefabValidation(item) or ValidatePrefab(item)), activated; then onGenerateEntry, then
    /// onGenerate(index, item, entry). With no template or no container the item gets an empty entry, and both
    /// callbacks still run with it. Either callback may be nullptr or an empty std::function. An exception from
    /// the range or a callback ends the generation and reaches the caller; ListCount then keeps its old value.
    template <std::ranges::input_range R, class OnGenerate = std::nullptr_t, class Choose = std::nullptr_t>
    void Generate(const R& list, OnGenerate&& onGenerate = nullptr, Choose&& overridePrefabValidation = nullptr)
    {
        using T = std::ranges::range_value_t<R>;
        BeginGenerate();
        StoreList<T>(list);
        int index = 0;
        for (const T& item : list) {
            Engine::Ref<Engine::SceneObject> entry;
            if constexpr (!std::is_same_v<std::remove_cvref_t<Choose>, std::nullptr_t>) {
                if (reuseOnlySameTemplate && HasPooledEntry(index) && UIListDetail::IsGiven(overridePrefabValidation))
                    DropPooledEntryOfOtherTemplate(index, overridePrefabValidation(item));
            }
            if (HasPooledEntry(index))
                entry = ReusePooledEntry(index);
            else if constexpr (!std::is_same_v<std::remove_cvref_t<Choose>, std::nullptr_t>) {
                if (UIListDetail::IsGiven(overridePrefabValidation))
                    entry = CreateEntry(index, overridePrefabValidation(item));
                else
                    entry = CreateEntry(index, ValidatePrefab(item));
            } else
                entry = CreateEntry(index, ValidatePrefab(item));
            if (onGenerateEntry)
                onGenerateEntry(index, std::any(item), entry);
            if constexpr (!std::is_same_v<std::remove_cvref_t<OnGenerate>, std::nullptr_t>)
                if (UIListDetail::IsGiven(onGenerate))
                    onGenerate(index, item, entry);
            ++index;
        }
        EndGenerate(index);
    }

    /// The template for an item: uiPrefab, whatever the item.
    template <class T>
    const Engine::Ref<Engine::SceneObject>& ValidatePrefab(const T&) const
    {
        return uiPrefab;
    }

    /// Deactivates every pooled entry and the authored children; List, ListCount and VisibleUIs stay.
    void HideAll();
    /// Counts the container's authored children once (0 without a container) and deactivates them, skipping
    /// positions the container no longer has.
    void RemoveContainerChildren();

    /// The items of the last generation (a copy kept by the list), or empty when they were not of type T.
    template <class T>
    std::span<const T> List() const
    {
        if (const auto* holder = dynamic_cast<const UIListDetail::ListHolder<T>*>(_list.get()))
            return holder->items;
        return {};
    }
    int ListCount() const noexcept { return _listCount; }
    std::optional<int> ChildPrefabsCount() const noexcept { return _childPrefabsCount; }
    /// The entries shown by the last generation, in item order.
    const std::vector<Engine::Ref<Engine::SceneObject>>& VisibleUIs() const noexcept { return _visibleUIs; }

protected:
    void OnDestroy() override;

    /// Every entry this list made, in the order made.
    std::vector<Engine::Ref<Engine::SceneObject>> _uis;

private:
    template <class T, class R>
    void StoreList(const R& list)
    {
        auto* holder = dynamic_cast<UIListDetail::ListHolder<T>*>(_list.get());
        if (holder == nullptr) {
            auto made = std::make_unique<UIListDetail::ListHolder<T>>();
            holder = made.get();
            _list = std::move(made);
        }
        if constexpr (std::ranges::contiguous_range<R>)
            if (static_cast<const void*>(std::ranges::data(list)) == static_cast<const void*>(holder->items.data()))
                return;  // regenerating from List() itself
        if constexpr (std::ranges::sized_range<R> && std::ranges::forward_range<R>)
            holder->items.assign(std::ranges::begin(list), std::ranges::end(list));
        else {
            holder->items.clear();
            for (const auto& item : list)
                holder->items.push_back(item);
        }
    }

    void BeginGenerate();
    bool HasPooledEntry(int index) const noexcept;
    void DropPooledEntryOfOtherTemplate(int index, const Engine::Ref<Engine::SceneObject>& prefab);
    Engine::Ref<Engine::SceneObject> ReusePooledEntry(int index);
    /// Empty (and nothing made) without a template or a container.
    Engine::Ref<Engine::SceneObject> CreateEntry(int index, const Engine::Ref<Engine::SceneObject>& prefab);
    void EndGenerate(int count);

    std::unique_ptr<UIListDetail::ListHolderBase> _list;
    int _listCount = 0;
    std::optional<int> _childPrefabsCount;
    std::vector<Engine::Ref<Engine::SceneObject>> _visibleUIs;
    std::vector<Engine::Ref<Engine::SceneObject>> _uiTemplates;  ///< The template of each entry of _uis.
};

}  // namespace Korvane
