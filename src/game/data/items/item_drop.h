#pragma once

#include "engine/assets/data_asset.h"
#include "engine/base/ref.h"
#include "game/data/amounts.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace Engine {
class BinaryWriter;
class BinaryReader;
}  // namespace Engine

namespace Korvane {

class BaseItem;
class BaseMapInfo;

/// Receives one drop: the item, its level and its amount.
using OnDropItemDelegate =
    std::function<void(const Engine::Ref<BaseItem>& item, std::int32_t level, std::int32_t amount)>;

/// An entry that drops with a chance. Both bounds are inclusive; a minimum of 0 or less means the maximum.
struct ItemDrop {
    Engine::Ref<BaseItem> item;
    std::int32_t minLevel = 0;
    std::int32_t maxLevel = 0;
    std::int32_t minAmount = 0;
    std::int32_t maxAmount = 0;  ///< Below 1: a drop manager ignores the entry.
    float dropRate = 0;          ///< 1 or more: always drops; 0 or less: ignored.

    void GetMinMaxLevel(std::int32_t& min, std::int32_t& max) const;
    void GetMinMaxAmount(std::int32_t& min, std::int32_t& max) const;
    std::int32_t GetRandomedLevel() const;
    std::int32_t GetRandomedAmount() const;
};

/// An entry of a weighted table. Pitfall: unlike ItemDrop the upper bounds are exclusive (the maximum comes out
/// only when it equals the minimum). Equal fields make equal entries.
struct ItemRandomByWeight {
    Engine::Ref<BaseItem> item;
    std::int32_t minLevel = 0;
    std::int32_t maxLevel = 0;
    std::int32_t minAmount = 0;
    std::int32_t maxAmount = 0;
    std::int32_t randomWeight = 0;  ///< 0 or less: never drawn.

    void GetMinMaxLevel(std::int32_t& min, std::int32_t& max) const;
    void GetMinMaxAmount(std::int32_t& min, std::int32_t& max) const;
    std::int32_t GetRandomedLevel() const;
    std::int32_t GetRandomedAmount() const;

    bool operator==(const ItemRandomByWeight& other) const;
};

struct ItemRandomByWeightHash {
    std::size_t operator()(const ItemRandomByWeight& entry) const;
};

using ItemRandomByWeightMap = tsl::ordered_map<ItemRandomByWeight, std::int32_t, ItemRandomByWeightHash>;

/// Shared drop entries that several drop managers list; not registered, it has no id.
class ItemDropTable : public Engine::DataAsset {
public:
    std::vector<ItemDrop> randomItems;
    std::vector<CurrencyRandomAmount> randomCurrencies;  ///< For owners that pay currencies; drops ignore it.
};

/// A weighted table of which one entry is drawn per call. Its memo is built on first use and never refreshed.
class ItemRandomByWeightTable : public Engine::DataAsset {
public:
    std::vector<ItemRandomByWeight> randomItems;

    /// Entries with a weight above 0 (the later of two equal entries wins); entries without an item stay in.
    const ItemRandomByWeightMap& CacheRandomItems();
    /// Draws one entry and reports it, or nothing. Only the pick follows `seed` (0: the shared source); level and
    /// amount come from the engine's global random. An exclusion set applies only when the memo has two or more
    /// entries.
    void RandomItem(const OnDropItemDelegate& onRandomItem, std::int32_t seed,
                    const std::set<std::int32_t>* excludeItemDataIds = nullptr);

private:
    std::optional<ItemRandomByWeightMap> _cacheRandomItems;
};

/// What a monster, an item pile or a storage leaves: certain entries first, then chance entries, then weighted
/// tables, until a drawn number of drops is reached. Each owner holds its own manager; the memos are built on first
/// use from the authored lists, and every draw reshuffles them in place.
class ItemDropManager {
public:
    std::vector<ItemDrop> randomItems;
    std::vector<Engine::Ref<ItemDropTable>> itemDropTables;
    std::vector<Engine::Ref<ItemRandomByWeightTable>> itemRandomByWeightTables;
    std::uint8_t minDropItems = 1;
    std::uint8_t maxDropItems = 5;  ///< Exclusive.

    /// Repetitions of the chance and weighted stages in one draw, at most; a repetition that adds nothing also
    /// ends the draw.
    static constexpr int MaxDropRounds = 32;

    virtual ~ItemDropManager() = default;

    /// Usable entries (item set, maxAmount at least 1, dropRate above 0) of the own list and the tables, highest
    /// rate first.
    const std::vector<ItemDrop>& CacheRandomItems();
    const std::vector<Engine::Ref<ItemRandomByWeightTable>>& CacheItemRandomByWeightTables();

    /// Draws the drops of one event against the current map's exclusions; `rate` scales the chance stage only.
    virtual void RandomItems(const OnDropItemDelegate& onRandomItem, float rate);
    /// The same with the map whose exclusions apply given (none: nothing is excluded).
    void RandomItems(const OnDropItemDelegate& onRandomItem, float rate, const BaseMapInfo* currentMap);

    void PrepareRelatesData();
    /// Logs what `dropTestRound` draws would give, with the totals per item.
    void ProceedDropTest(std::int32_t dropTestRound);

private:
    std::optional<std::vector<Engine::Ref<ItemRandomByWeightTable>>> _cacheItemRandomByWeightTables;
    std::vector<ItemDrop> _certainDropItems;
    std::vector<ItemDrop> _uncertainDropItems;
    std::optional<std::vector<ItemDrop>> _cacheRandomItems;
};

/// An item handed out as a reward (gacha draws, mail); travels in messages.
struct RewardedItem {
    Engine::Ref<BaseItem> item;
    std::int32_t level = 0;
    std::int32_t amount = 0;
    std::int32_t randomSeed = 0;

    /// The registered item with that data id, or none.
    void SetItemByDataId(std::int32_t dataId);
    /// Data id (0 without item), level, amount and seed, each a packed int.
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};

}  // namespace Korvane
