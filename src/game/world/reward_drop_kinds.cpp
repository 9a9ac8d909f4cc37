/*
 * Spawns experience, gold and currency drops at the place of the entity that leaves them, and pays
 * them out when a character picks them up. The static Drop calls share one coroutine, which loads
 * the kind's template and hands the reward values to the base drop entity. On pick-up, each kind
 * passes its values to the current gameplay rule and then notifies the receiver. Currency drops
 * also sync a data id, from which clients choose the scene objects to show.
 */
#include "game/data/currency.h"
#include "game/entities/character/base_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/world/reward_drop_entities.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

namespace reward_drop_kinds {

/// The pose is read now: the dropper may be gone when the template arrives.
struct DropPlace {
    Engine::Vec3 origin{0.0f};
    // Tells a missing dropper apart from one standing at the world origin, since both leave
    // `origin` at zero.
    bool valid = false;
};

DropPlace PlaceOf(const Engine::Ref<BaseGameEntity>& dropper)
{
    DropPlace place;
    if (dropper) {
        place.origin = dropper->EntityTransform().Position();
        place.valid = true;
    }
    return place;
}

/// A copy of the kind's loaded template dropped at the dropper's place; empty without a game instance, a dropper or
/// the template.
template <class Kind>
Engine::Task<Engine::Ref<Kind>> DropKind(Engine::Task<Engine::Ref<Kind>> (GameInstance::*loadPrefab)() const,
                                         Engine::Ref<BaseGameEntity> dropper, float multiplier,
                                         RewardGivenType givenType, int32_t giverLevel, int32_t sourceLevel,
                                         int32_t dropAmount, std::vector<std::string> looters)
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const DropPlace place = PlaceOf(dropper);
    if (!instance || !place.valid)
        co_return Engine::Ref<Kind>();
    // Copied out before the wait, so nothing after it has to read the game instance.
    const float appearDuration = instance->itemAppearDuration;
    // The member pointer selects the kind's loader. The parameters are taken by value, so
    // `looters` and the rest stay alive in the coroutine's frame while this waits.
    Engine::Ref<Kind> prefab = co_await ((*instance).*loadPrefab)();
    if (!prefab)
        co_return Engine::Ref<Kind>();
    // The base class does the spawning, so the template goes in as the base type and the result is
    // cast back to the kind on return.
    Engine::Ref<BaseRewardDropEntity> drop =
        BaseRewardDropEntity::Drop(prefab.template As<BaseRewardDropEntity>(), place.origin, multiplier, givenType,
                                   giverLevel, sourceLevel, dropAmount, looters, appearDuration);
    co_return drop.template As<Kind>();
}

}  // namespace reward_drop_kinds

Engine::Task<Engine::Ref<ExpDropEntity>> ExpDropEntity::Drop(Engine::Ref<BaseGameEntity> dropper, float multiplier,
                                                             RewardGivenType givenType, int32_t giverLevel,
                                                             int32_t sourceLevel, int32_t dropAmount,
                                                             std::vector<std::string> looters)
{
    // The loader decides which kind the helper works with. Its task is returned as it is, so this
    // function is no coroutine itself.
    return reward_drop_kinds::DropKind(&GameInstance::GetLoadedExpDropEntityPrefab, std::move(dropper), multiplier,
                                       givenType, giverLevel, sourceLevel, dropAmount, std::move(looters));
}

// Sets `message` on both paths: to the error when there is no gameplay rule, to NONE once the
// reward is paid.
bool ExpDropEntity::ProceedPickingUpAtServer_Implementation(BaseCharacterEntity& character, UITextKeys& message)
{
    // From here on everything goes to the character that `Receiver` returns, not to the one passed
    // in.
    BaseCharacterEntity& receiver = Receiver(character);
    Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule();
    if (!rule) {
        message = UITextKeys::UI_ERROR_NOT_ABLE_TO_LOOT;
        return false;
    }
    // Filled by the rule through a reference. The receiver is told this result rather than the raw
    // `Amount()`.
    int32_t rewardedExp = 0;
    const bool isLevelUp =
        rule->RewardExp(receiver, Amount(), Multiplier, GivenType, GiverLevel, SourceLevel, rewardedExp);
    receiver.OnRewardExp(GivenType, rewardedExp, isLevelUp);
    // Sent after the experience notice, and only when the rule reports a level gained.
    if (isLevelUp)
        receiver.CallRpcOnLevelUp();
    message = UITextKeys::NONE;
    return true;
}

Engine::Task<Engine::Ref<GoldDropEntity>> GoldDropEntity::Drop(Engine::Ref<BaseGameEntity> dropper, float multiplier,
                                                               RewardGivenType givenType, int32_t giverLevel,
                                                               int32_t sourceLevel, int32_t dropAmount,
                                                               std::vector<std::string> looters)
{
    return reward_drop_kinds::DropKind(&GameInstance::GetLoadedGoldDropEntityPrefab, std::move(dropper), multiplier,
                                       givenType, giverLevel, sourceLevel, dropAmount, std::move(looters));
}

// Runs like the experience pick-up, but without a level-up to report.
bool GoldDropEntity::ProceedPickingUpAtServer_Implementation(BaseCharacterEntity& character, UITextKeys& message)
{
    BaseCharacterEntity& receiver = Receiver(character);
    Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule();
    if (!rule) {
        message = UITextKeys::UI_ERROR_NOT_ABLE_TO_LOOT;
        return false;
    }
    // 64 bits wide, unlike the experience result. The rule writes the sum here and the receiver's
    // notice shows it.
    int64_t rewarded = 0;
    rule->RewardSoftCurrency(receiver, Amount(), Multiplier, GivenType, GiverLevel, SourceLevel, rewarded);
    receiver.OnRewardSoftCurrency(GivenType, rewarded);
    message = UITextKeys::NONE;
    return true;
}

// Awaits the helper instead of returning its task, because the currency can be set only once the
// drop exists. An empty result is passed on as it is.
Engine::Task<Engine::Ref<CurrencyDropEntity>> CurrencyDropEntity::Drop(
    Engine::Ref<BaseGameEntity> dropper, float multiplier, RewardGivenType givenType, int32_t giverLevel,
    int32_t sourceLevel, Engine::Ref<Korvane::Currency> currency, int32_t dropAmount, std::vector<std::string> looters)
{
    Engine::Ref<CurrencyDropEntity> drop = co_await reward_drop_kinds::DropKind(
        &GameInstance::GetLoadedCurrencyDropEntityPrefab, std::move(dropper), multiplier, givenType, giverLevel,
        sourceLevel, dropAmount, std::move(looters));
    if (drop)
        drop->SetCurrency(currency);
    co_return drop;
}

// Keeps the reference for the pick-up and publishes its data id for the clients, with 0 for no
// currency.
void CurrencyDropEntity::SetCurrency(Engine::Ref<Korvane::Currency> value)
{
    _currency = std::move(value);
    // Tests the member, because `value` has just been moved from.
    SetCurrencyDataId(_currency ? _currency->DataId() : 0);
}

bool CurrencyDropEntity::ProceedPickingUpAtServer_Implementation(BaseCharacterEntity& character, UITextKeys& message)
{
    // Checked ahead of the rule, so a drop without a currency reports invalid data even when the
    // rule is missing too.
    if (!_currency) {
        message = UITextKeys::UI_ERROR_INVALID_CURRENCY_DATA;
        return false;
    }
    BaseCharacterEntity& receiver = Receiver(character);
    Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule();
    if (!rule) {
        message = UITextKeys::UI_ERROR_NOT_ABLE_TO_LOOT;
        return false;
    }
    // The rule takes a list, so the single currency is wrapped in one. The multiplier travels
    // separately: a drop of 5 with multiplier 2 puts 5 in the list and passes 2 beside it.
    std::vector<CurrencyAmount> currencies{CurrencyAmount{_currency, Amount()}};
    rule->RewardCurrencies(receiver, currencies, Multiplier, GivenType, GiverLevel, SourceLevel);
    // The notice shows the drop's own amount, before any multiplier.
    receiver.OnRewardCurrency(GivenType, _currency, Amount());
    message = UITextKeys::NONE;
    return true;
}

void CurrencyDropEntity::OnSetup()
{
    BaseRewardDropEntity::OnSetup();
    // Paired with the removal in EntityOnDestroy.
    currencyDataId.onChange.AddListener(*this, &CurrencyDropEntity::OnCurrencyDataIdChange);
}

void CurrencyDropEntity::SetupNetElements()
{
    BaseRewardDropEntity::SetupNetElements();
    // Ordered, reliable delivery keeps an older id from being applied after a newer one.
    currencyDataId.settings.deliveryMethod = Engine::DeliveryMethod::ReliableOrdered;
    currencyDataId.settings.syncMode = Engine::SyncMode::ServerToClients;
    // Emptied first, so that a repeated call doesn't list the same objects twice.
    _currencyAppearanceSettings.clear();
    _allCurrencyActivatingObjects.clear();
    for (const CurrencyAppearanceSetting& setting : currencyAppearanceSettings) {
        if (!setting.currency || setting.activatingObjects.empty())
            continue;
        // When two settings name the same currency, the later one replaces the earlier here, yet
        // the objects of both enter the flat list below. With A and then B set for id 7, only B is
        // shown for 7, while A and B are both hidden on a change.
        _currencyAppearanceSettings.insert_or_assign(setting.currency->DataId(), setting);
        for (const Engine::Ref<Engine::SceneObject>& object : setting.activatingObjects) {
            if (!object)
                continue;
            // Hidden until a data id selects them.
            object->SetActive(false);
            _allCurrencyActivatingObjects.push_back(object);
        }
    }
}

void CurrencyDropEntity::EntityOnDestroy()
{
    BaseRewardDropEntity::EntityOnDestroy();
    currencyDataId.onChange.RemoveListener(*this, &CurrencyDropEntity::OnCurrencyDataIdChange);
}

void CurrencyDropEntity::Clean()
{
    BaseRewardDropEntity::Clean();
    currencyAppearanceSettings.clear();
    _allCurrencyActivatingObjects.clear();
    _currencyAppearanceSettings.clear();
}

void CurrencyDropEntity::OnCurrencyDataIdChange(bool isInitial, const int32_t& dataId)
{
    (void)isInitial;
    // A server that is no client has nothing to show. A host is both and goes on.
    if (IsServer() && !IsClient())
        return;
    // Everything is hidden first, so objects of the previous id don't stay visible beside the new
    // ones. An object used by both is switched off and then on again.
    for (const Engine::Ref<Engine::SceneObject>& object : _allCurrencyActivatingObjects) {
        if (object && object->ActiveSelf())
            object->SetActive(false);
    }
    auto found = _currencyAppearanceSettings.find(dataId);
    // An id without a setting leaves all the listed objects hidden.
    if (found == _currencyAppearanceSettings.end())
        return;
    for (const Engine::Ref<Engine::SceneObject>& object : found->second.activatingObjects) {
        if (object)
            object->SetActive(true);
    }
}

DESCRIBE(ExpDropEntity, BaseRewardDropEntity);
DESCRIBE(GoldDropEntity, BaseRewardDropEntity);
DESCRIBE_RECORD(CurrencyDropEntity::CurrencyAppearanceSetting, FIELDS(currency, activatingObjects));
// Only the authored settings are described; the lookups are derived from them in SetupNetElements.
DESCRIBE(CurrencyDropEntity, BaseRewardDropEntity, FIELDS(currencyAppearanceSettings));

}  // namespace Korvane
