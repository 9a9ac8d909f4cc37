#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "game/data/game_data_helpers.h"

#include <optional>
#include <span>
#include <string>

namespace Engine {
class Transform;
}

namespace Korvane {

class TextWrapper;
class UIList;

/// The pattern every amount list follows: a dictionary key -> amount shown at once as designer-placed text pairs,
/// as one combined text (a line per shown entry) and as generated entry views; each of the three is optional.
/// Setting Data runs one full update: every pair first gets its zero text, then the texts of the keys the data holds
/// are written; missing or destroyed keys are skipped. The list keeps its own copy of the dictionary (the owner's
/// is never touched) and empties that copy when destroyed. Members say how a line reads and when it shows.
/// The pair cache is built on the first update from the pair array as it is then; later edits to the array are not
/// seen.
template <class K, class V, class Pair>
class UIAmountList : public UISelectionEntry<GameDataMap<K, V>> {
public:
    using Key = Engine::Ref<K>;
    using Map = GameDataMap<K, V>;

protected:
    UIAmountList() = default;

    /// The member's authored pairs and combined text widget (either may be empty).
    virtual std::span<const Pair> TextPairs() const = 0;
    virtual const Engine::Ref<TextWrapper>& CombinedText() const = 0;

    /// The text of a pair whose key the data does not hold.
    virtual std::string ZeroText(const Key& key) const = 0;
    /// Whether writing the zero text also hides the pair's root.
    virtual bool ZeroHidesRoot() const = 0;
    /// Run first on every update, data or not.
    virtual void BeginUpdate() {}
    /// Run once per update that has data, before the entries: gather what the player's character has.
    virtual void PrepareCurrentAmounts() {}
    virtual std::string EntryText(const Key& key, const V& amount) const = 0;
    /// Whether the entry's line goes into the combined text.
    virtual bool IsAppended(const V& amount) const = 0;
    /// Whether the pair's root shows; none leaves it as it is.
    virtual std::optional<bool> IsRootShown(const V& amount) const = 0;
    /// Whether the combined text widget shows, given whether the combined text has anything.
    virtual bool IsCombinedTextShown(bool hasText) const = 0;
    /// Run after the entries of an update that has data.
    virtual void EndEntries() {}
    /// Rebuilds the generated entries; nothing for members without them.
    virtual void UpdateList() {}

    /// The generated list over the container, made on the view's own object on first use; none while the template
    /// or the container is missing. Hides every earlier entry.
    Engine::Ref<UIList> PrepareList(const Engine::Ref<Engine::SceneObject>& prefab,
                                    const Engine::Ref<Engine::Transform>& container);

    void UpdateData() final;
    void OnDestroy() override;

private:
    void BuildCache();
    void SetDefaultValue(const Key& key, const Pair& pair) const;

    std::optional<GameDataMap<K, Pair>> _cacheTextPairs;
    Engine::Ref<UIList> _cacheList;
    std::string _combinedText;
};

}  // namespace Korvane
