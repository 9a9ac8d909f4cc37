/*
 * Runs a storage building that burns fuel and converts stored items while it is lit. On the
 * server, EntityUpdate checks the fuel, advances a timer for each stored item kind and queues a
 * conversion when a timer runs out; about once a second the queue is handed to the storage
 * handlers, and what they return is dropped into the world. Fuel is used up by the same conversion
 * path as other items. The lit flag and the elapsed time are synchronised to clients and also
 * saved as a short text.
 */
#include "game/world/camp_fire_entity.h"

#include "game/character/character_item.h"
#include "game/character/storage_ids.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/network/server_handlers.h"
#include "game/rules/gameplay_rule_types.h"
#include "game/world/item_drop_entity.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"

#include <fmt/core.h>

#include <charconv>
#include <cstdint>
#include <span>

namespace Korvane {

namespace camp_fire_entity {

// Keeps empty pieces: "a::b" gives three parts and an empty text gives one. A colon at the very
// end is fine, because find and substr accept a start equal to the length.
std::vector<std::string> SplitAtColons(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            return parts;
        start = colon + 1;
    }
}

}  // namespace camp_fire_entity

// Writes the flag and the time as, for example, "255:12.5". The returned reference is to a member
// that the next call overwrites.
const std::string& CampFireEntity::ExtraData() const
{
    _extraData = fmt::format("{}:{}", IsTurnOn() ? 255 : 0, TurnOnElapsed());
    return _extraData;
}

void CampFireEntity::SetExtraData(std::string value)
{
    if (value.empty())
        return;
    const std::vector<std::string> parts = camp_fire_entity::SplitAtColons(value);
    if (parts.size() != 2)
        return;
    uint8_t lit = 0;
    const std::string& first = parts[0];
    // The whole piece must parse and fit in 8 bits, so "256" or "1x" leaves the flag as it was.
    // The two pieces are applied independently: "255:abc" lights the fire and keeps the elapsed
    // time.
    if (auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), lit);
        error == std::errc() && end == first.data() + first.size())
        SetIsTurnOn(lit != 0);
    float elapsed = 0;
    const std::string& second = parts[1];
    if (auto [end, error] = std::from_chars(second.data(), second.data() + second.size(), elapsed);
        error == std::errc() && end == second.data() + second.size())
        SetTurnOnElapsed(elapsed);
}

const tsl::ordered_map<int32_t, ConvertItem>& CampFireEntity::CacheFuelItems()
{
    // Filled once and kept until Clean resets it. If two entries name the same item, the later one
    // wins.
    if (!_cacheFuelItems) {
        _cacheFuelItems.emplace();
        for (const ConvertItem& entry : convertItems)
            if (entry.isFuel && entry.item.item)
                (*_cacheFuelItems)[entry.item.item->DataId()] = entry;
    }
    return *_cacheFuelItems;
}

const tsl::ordered_map<int32_t, ConvertItem>& CampFireEntity::CacheConvertItems()
{
    if (!_cacheConvertItems) {
        _cacheConvertItems.emplace();
        // Fuel entries are included on purpose of the lookup in EntityUpdate: that is how burning
        // fuel is taken from the storage.
        for (const ConvertItem& entry : convertItems)
            if (entry.item.item)
                (*_cacheConvertItems)[entry.item.item->DataId()] = entry;
    }
    return *_cacheConvertItems;
}

bool CampFireEntity::CanTurnOn()
{
    const auto& fuels = CacheFuelItems();
    // A fire with no fuel entries needs no fuel and can be lit even without storage handlers.
    if (fuels.empty())
        return true;
    const Engine::Ref<IServerStorageHandlers>& storages = GameInstance::ServerStorageHandlers();
    if (!storages)
        return false;
    tsl::ordered_map<int32_t, int64_t> sums;
    for (const CharacterItem& entry : storages->GetStorageEntityItems(Engine::Ref<IActivatableEntity>(*this))) {
        auto fuel = fuels.find(entry.dataId);
        if (fuel == fuels.end())
            continue;
        // Stacks of one kind are added up, but different kinds are not: with 5 required, stacks of
        // 3 and 2 of the same fuel suffice, while 3 of one and 2 of another do not.
        int64_t& sum = sums[entry.dataId];
        sum += entry.amount;
        if (sum >= fuel->second.item.amount)
            return true;
    }
    return false;
}

void CampFireEntity::TurnOn()
{
    if (!CanTurnOn())
        return;
    SetIsTurnOn(true);
    SetTurnOnElapsed(0);
}

void CampFireEntity::TurnOff()
{
    SetIsTurnOn(false);
    SetTurnOnElapsed(0);
}

void CampFireEntity::EntityUpdate()
{
    StorageEntity::EntityUpdate();
    if (!IsServer())
        return;
    if (!IsTurnOn()) {
        // Forgetting the timers while unlit makes each item kind start a full interval when the
        // fire is lit again.
        if (!_convertRemainsDuration.empty())
            _convertRemainsDuration.clear();
        return;
    }
    // Checked on each server update, so the fire goes out as soon as no fuel kind reaches its
    // required amount.
    if (!CanTurnOn()) {
        TurnOff();
        return;
    }
    const float dt = Engine::Time::UnscaledDeltaTime();
    SetTurnOnElapsed(TurnOnElapsed() + dt);
    const auto& converts = CacheConvertItems();
    std::vector<int32_t> walked;
    if (const Engine::Ref<IServerStorageHandlers>& storages = GameInstance::ServerStorageHandlers()) {
        for (const CharacterItem& entry : storages->GetStorageEntityItems(Engine::Ref<IActivatableEntity>(*this))) {
            auto convert = converts.find(entry.dataId);
            // Each kind is handled once per update. Without this, three stacks of one item would
            // take the frame time off its timer three times.
            if (convert == converts.end() || std::find(walked.begin(), walked.end(), entry.dataId) != walked.end())
                continue;
            walked.push_back(entry.dataId);
            // The first time an item kind is seen its interval starts, and this frame already counts.
            auto remains = _convertRemainsDuration.find(entry.dataId);
            const float started =
                remains == _convertRemainsDuration.end() ? convert->second.convertInterval : remains->second;
            float left = started - dt;
            // The timer restarts at the full interval and does not carry the overshoot: with an
            // interval of 5, 0.05 left and a frame of 0.1, it becomes 5.
            if (left <= 0) {
                left = convert->second.convertInterval;
                PrepareConvertItems(convert->second);
            }
            _convertRemainsDuration[entry.dataId] = left;
        }
    }
    // Collects conversions for a second and sends them together, instead of one storage call for
    // each timer that runs out.
    _convertCountDown -= dt;
    if (_convertCountDown <= 0) {
        _convertCountDown = 1;
        ApplyPreparedConvertItems().Forget();
    }
}

// Either side may be empty: fuel can burn to nothing, and a rule can yield a product without using
// anything. With both sides empty nothing is queued.
void CampFireEntity::PrepareConvertItems(const ConvertItem& convertItem)
{
    StorageConvertItemsEntry entry;
    if (convertItem.item.item && convertItem.item.amount > 0) {
        entry.dataId = convertItem.item.item->DataId();
        entry.amount = convertItem.item.amount;
    }
    if (convertItem.convertedItem.item && convertItem.convertedItem.amount > 0) {
        entry.convertedDataId = convertItem.convertedItem.item->DataId();
        entry.convertedAmount = convertItem.convertedItem.amount;
    }
    if (static_cast<int64_t>(entry.amount) + entry.convertedAmount < 1)
        return;
    _preparedConvertItems.push_back(entry);
}

Engine::Task<> CampFireEntity::ApplyPreparedConvertItems()
{
    if (_preparedConvertItems.empty())
        co_return;
    Engine::Ref<CampFireEntity> self(*this);
    const Engine::Ref<IServerStorageHandlers>& storages = GameInstance::ServerStorageHandlers();
    // Tested before the queue is taken, so entries stay queued when there are no storage handlers.
    if (!storages)
        co_return;
    // Taken out before the wait: what is prepared meanwhile waits for the next round, and nothing is applied twice.
    std::vector<StorageConvertItemsEntry> entries = std::move(_preparedConvertItems);
    _preparedConvertItems.clear();
    std::vector<CharacterItem> returned =
        co_await storages->ConvertStorageItems(StorageId(StorageType::Building, Id()), std::move(entries));
    // The entity may have gone during the wait, so this is tested before it is used to drop the
    // returned items.
    if (!self)
        co_return;
    for (const CharacterItem& item : returned)
        ItemDropEntity::Drop(Engine::Ref<BaseGameEntity>(*this), RewardGivenType::BuildingDrop, item, {}).Forget();
}

void CampFireEntity::PrepareRelatesData()
{
    StorageEntity::PrepareRelatesData();
    std::vector<ItemAmount> items;
    for (const ConvertItem& entry : convertItems) {
        items.push_back(entry.item);
        items.push_back(entry.convertedItem);
    }
    GameInstance::AddItems(std::span<const ItemAmount>(items));
}

void CampFireEntity::OnSetup()
{
    StorageEntity::OnSetup();
    // Removing first keeps a single listener when setup runs again; otherwise the events below
    // would fire twice for one change.
    isTurnOn.onChange.RemoveListeners(*this);
    isTurnOn.onChange.AddListener(*this, &CampFireEntity::OnIsTurnOnChange);
}

// The initial value has its own events, so listeners can tell a fire that was already burning from
// one lit just now.
void CampFireEntity::OnIsTurnOnChange(bool isInitial, const bool& value)
{
    if (isInitial)
        (value ? onInitialTurnOn : onInitialTurnOff).Invoke();
    else
        (value ? onTurnOn : onTurnOff).Invoke();
}

void CampFireEntity::EntityOnDestroy()
{
    isTurnOn.onChange.RemoveListeners(*this);
    StorageEntity::EntityOnDestroy();
}

void CampFireEntity::SetupNetElements()
{
    StorageEntity::SetupNetElements();
    // The flag changes rarely, so each change has to arrive. The elapsed time is rewritten on each
    // server update while lit, so a newer value makes up for a lost one.
    isTurnOn.settings.deliveryMethod = Engine::DeliveryMethod::ReliableOrdered;
    isTurnOn.settings.syncMode = Engine::SyncMode::ServerToClients;
    turnOnElapsed.settings.deliveryMethod = Engine::DeliveryMethod::Sequenced;
    turnOnElapsed.settings.syncMode = Engine::SyncMode::ServerToClients;
}

void CampFireEntity::Clean()
{
    StorageEntity::Clean();
    convertItems.clear();
    onInitialTurnOn.RemoveAllListeners();
    onInitialTurnOff.RemoveAllListeners();
    onTurnOn.RemoveAllListeners();
    onTurnOff.RemoveAllListeners();
    _convertRemainsDuration.clear();
    // The caches hold copies of convertItems, so they are dropped together with it; the next use
    // builds them again.
    _cacheFuelItems.reset();
    _cacheConvertItems.reset();
    _preparedConvertItems.clear();
    _convertCountDown = 1;
}

DESCRIBE_RECORD(ConvertItem, FIELDS(item, isFuel, convertInterval, convertedItem));
DESCRIBE(CampFireEntity, StorageEntity, FIELDS(convertItems, onInitialTurnOn, onInitialTurnOff, onTurnOn, onTurnOff));

}  // namespace Korvane
