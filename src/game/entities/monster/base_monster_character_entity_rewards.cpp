#include "game/entities/monster/base_monster_character_entity.h"

#include "game/data/items/base_item.h"
#include "game/data/world/monster_character.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/character_item_stacking.h"
#include "game/rules/reward.h"

#include "engine/base/random.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <vector>

namespace Korvane {

namespace base_monster_character_entity_rewards {

/// The player character with this character id among the objects spawned on this server.
Engine::Ref<BasePlayerCharacterEntity> FindPlayerById(const Engine::NetworkManager& manager, const std::string& id)
{
    for (const Engine::Ref<Engine::NetworkIdentity>& identity : manager.SpawnedObjects()) {
        if (!identity)
            continue;
        Engine::Ref<BasePlayerCharacterEntity> player = identity->Owner().GetComponent<BasePlayerCharacterEntity>();
        if (player && player->Id() == id)
            return player;
    }
    return {};
}

}  // namespace base_monster_character_entity_rewards

void BaseMonsterCharacterEntity::GivingRewardToKillers(const Engine::Ref<BasePlayerCharacterEntity>& lastPlayer,
                                                       const Reward& reward, float& itemDropRate)
{
    itemDropRate = 1;
    if (receivedDamageRecords.empty())
        return;
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    const RewardingMode expMode = instance ? instance->monsterExpRewardingMode : RewardingMode::Immediately;
    const RewardingMode softMode = instance ? instance->monsterSoftCurrencyRewardingMode : RewardingMode::Immediately;
    const RewardingMode currencyMode = instance ? instance->monsterCurrencyRewardingMode : RewardingMode::Immediately;
    const int32_t maxHp = std::max(MaxHp(), 1);
    const Engine::Ref<BaseMonsterCharacterEntity> self(*this);
    float best = 0;
    // Rewards may kill or despawn attackers; walk a copy.
    const std::vector<std::pair<Engine::Ref<BaseCharacterEntity>, ReceivedDamageRecord>> records(
        receivedDamageRecords.begin(), receivedDamageRecords.end());
    for (const auto& [attacker, record] : records) {
        if (!attacker)
            continue;
        Engine::Ref<BasePlayerCharacterEntity> player = attacker.As<BasePlayerCharacterEntity>();
        if (!player) {
            if (auto monster = attacker.As<BaseMonsterCharacterEntity>())
                player = monster->Summoner().As<BasePlayerCharacterEntity>();
        }
        if (!player)
            continue;
        bool isLastAttacker = false;
        if (lastPlayer && lastPlayer->GetObjectId() == player->GetObjectId()) {
            player->OnKillMonster(self);
            isLastAttacker = true;
        }
        const float rewardRate = std::min(static_cast<float>(record.totalReceivedDamage) / maxHp, 1.0f);
        const bool makeMostDamage = rewardRate > best;
        if (makeMostDamage) {
            _looters.clear();
            _looters.insert(player->Id());
            itemDropRate = 1 + (player->CachedData ? player->CachedData->ItemDropRate() : 0.0f);
            best = rewardRate;
        }
        float shareGuildExpRate = 0;
        GivingRewardToGuild(player, reward, rewardRate, shareGuildExpRate);
        bool givenExp = false;
        bool givenSoftCurrency = false;
        bool givenCurrencies = false;
        GivingRewardToParty(player, isLastAttacker, reward, rewardRate, shareGuildExpRate, makeMostDamage, givenExp,
                            givenSoftCurrency, givenCurrencies);
        if (!player)
            continue;
        if (expMode == RewardingMode::Immediately && !givenExp) {
            const float expRate = rewardRate * (1 - shareGuildExpRate);
            // TODO(game/rules): with a spawned PetItem summon the pet and the player each get half (the summon's
            // entity lookup is still to come); until then the player gets the whole share.
            player->RewardExp(reward.exp, expRate, RewardGivenType::KillMonster, Level(), Level());
        }
        if (softMode == RewardingMode::Immediately && !givenSoftCurrency)
            player->RewardSoftCurrency(reward.softCurrency, rewardRate, RewardGivenType::KillMonster, Level(), Level());
        if (currencyMode == RewardingMode::Immediately && !givenCurrencies)
            player->RewardCurrencies(reward.currencies, rewardRate, RewardGivenType::KillMonster, Level(), Level());
    }
}

void BaseMonsterCharacterEntity::GivingRewardToGuild(
    const Engine::Ref<BasePlayerCharacterEntity>& playerCharacterEntity, const Reward& reward, float rewardRate,
    float& shareGuildExpRate)
{
    (void)playerCharacterEntity, (void)reward, (void)rewardRate;
    shareGuildExpRate = 0;
    // TODO(game/network): with the server guild handlers, find the player's guild (exp mode Immediately only), take
    // its share-exp percentage for the member × 0.01 and give the guild ceil(rate × exp × rewardRate) exp.
}

void BaseMonsterCharacterEntity::GivingRewardToParty(
    const Engine::Ref<BasePlayerCharacterEntity>& playerCharacterEntity, bool isLastAttacker, const Reward& reward,
    float rewardRate, float shareGuildExpRate, bool makeMostDamage, bool& givenRewardExp, bool& givenRewardSoftCurrency,
    bool& givenRewardCurrencies)
{
    (void)playerCharacterEntity, (void)isLastAttacker, (void)reward, (void)rewardRate, (void)shareGuildExpRate,
        (void)makeMostDamage;
    givenRewardExp = false;
    givenRewardSoftCurrency = false;
    givenRewardCurrencies = false;
    // TODO(game/network): with the server party handlers, find the player's party and share exp, soft currency and
    // currencies among its living members in range (ShouldShareExp, ShouldShareItem), crediting kills to them when
    // isLastAttacker and adding the item-list members to the looters when makeMostDamage.
}

bool BaseMonsterCharacterEntity::ShouldShareExp(const BaseGameEntity& attacker, const BaseGameEntity& member) const
{
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    const float range = instance ? instance->partyShareExpDistance : 0.0f;
    return range <= 0 || glm::distance(attacker.GetTransform().Position(), member.GetTransform().Position()) <= range;
}

bool BaseMonsterCharacterEntity::ShouldShareItem(const BaseGameEntity& attacker, const BaseGameEntity& member) const
{
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    const float range = instance ? instance->partyShareItemDistance : 0.0f;
    return range <= 0 || glm::distance(attacker.GetTransform().Position(), member.GetTransform().Position()) <= range;
}

void BaseMonsterCharacterEntity::OnRandomDropItem(const Engine::Ref<BaseItem>& item, int32_t level, int32_t amount)
{
    if (!item || amount < 1)
        return;
    // A stack limit below 1 would never finish the split.
    const int32_t maxStack = std::max(item->MaxStack(), 1);
    while (amount > 0) {
        const int32_t stack = std::min(amount, maxStack);
        _droppingItems.push_back(CharacterItem::Create(*item, level, stack));
        amount -= stack;
    }
}

void BaseMonsterCharacterEntity::DeliverDroppingItems()
{
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    const RewardingItemMode mode = instance ? instance->monsterDeadDropItemMode : RewardingItemMode::DropOnGround;
    switch (mode) {
        case RewardingItemMode::DropOnGround:
            // TODO(game/world): an item drop entity for every dropping item (KillMonster, the looters), not awaited.
            break;
        case RewardingItemMode::CorpseLooting:
            // TODO(game/world): load the monster corpse template and drop one items container with all dropping
            // items, the looters and the corpse lifetime, without random position or rotation.
            break;
        case RewardingItemMode::Immediately: {
            Engine::Ref<Engine::NetworkManager> manager = Manager();
            if (!manager)
                break;
            std::vector<std::string> looters(_looters.begin(), _looters.end());
            for (std::size_t i = looters.size(); i > 1; --i)
                std::swap(looters[i - 1], looters[static_cast<std::size_t>(Engine::Random::Range(0, int32_t(i)))]);
            std::size_t index = 0;
            for (const CharacterItem& item : _droppingItems) {
                Engine::Ref<BasePlayerCharacterEntity> player;
                while (!looters.empty()) {
                    if (index >= looters.size())
                        index = 0;
                    player = base_monster_character_entity_rewards::FindPlayerById(*manager, looters[index]);
                    if (player)
                        break;
                    looters.erase(looters.begin() + static_cast<std::ptrdiff_t>(index));
                }
                if (looters.empty())
                    break;
                if (CharacterDataExtensions::IncreasingItemsWillOverwhelming(*player, item.dataId, item.amount)) {
                    // TODO(game/network): send UI_ERROR_WILL_OVERWHELMING to the player by character id.
                } else {
                    CharacterDataExtensions::IncreaseItems(*player, item);
                }
                ++index;
            }
            break;
        }
    }
}

void BaseMonsterCharacterEntity::DropGroundRewards(const Reward& reward)
{
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    if (!instance)
        return;
    (void)reward;
    // TODO(game/world): exp, gold and currency drop entities for the parts whose mode is DropOnGround (multiplier
    // 1, KillMonster, the monster's level, the looters), not awaited.
}

}  // namespace Korvane
