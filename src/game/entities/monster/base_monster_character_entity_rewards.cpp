/*
 * Pays out a dead monster's rewards and delivers its items. GivingRewardToKillers turns each
 * attacker's recorded damage into a share of the monster's max HP, lets the guild take its cut of
 * the experience, then the party, and pays the player directly for whatever kinds the party did
 * not take over. On the way it fills _looters with the ids entitled to the drops. OnRandomDropItem
 * then queues item stacks, and DeliverDroppingItems and DropGroundRewards hand out what is left,
 * both reading _looters. Settings on the GameInstance decide for each kind whether it is paid at
 * once or put into the world.
 */
#include "game/entities/monster/base_monster_character_entity.h"

#include "game/character/character_summon.h"
#include "game/data/items/base_item.h"
#include "game/data/world/monster_character.h"
#include "game/entities/game_entity_extensions.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_handlers.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/character_item_stacking.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"
#include "game/rules/reward.h"
#include "game/world/item_drop_entity.h"
#include "game/world/items_container_entity.h"
#include "game/world/reward_drop_entities.h"

#include "engine/base/random.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Korvane {

namespace base_monster_character_entity_rewards {

/// The player character with this character id among the objects spawned on this server.
Engine::Ref<BasePlayerCharacterEntity> FindPlayerById(const Engine::NetworkManager& manager, const std::string& id)
{
    // Walks the spawned objects on each call, so the cost grows with their number. An unknown id
    // gives a null reference, which the item delivery takes as a looter who is no longer here.
    for (const Engine::Ref<Engine::NetworkIdentity>& identity : manager.SpawnedObjects()) {
        if (!identity)
            continue;
        Engine::Ref<BasePlayerCharacterEntity> player = identity->Owner().GetComponent<BasePlayerCharacterEntity>();
        if (player && player->Id() == id)
            return player;
    }
    return {};
}

/// Whether the player keeps a pet-item summon record, and that pet's entity when it is spawned.
bool FindPet(const BasePlayerCharacterEntity& player, Engine::Ref<BaseCharacterEntity>& pet)
{
    // The return value and pet answer different questions. True with a null pet means that the
    // player has a pet record but its entity was not found, so a caller that needs the entity must
    // test both.
    pet = nullptr;
    const IRecordList<CharacterSummon>& summons = player.Summons();
    for (int32_t i = 0; i < summons.Count(); ++i) {
        const CharacterSummon& summon = summons.Get(i);
        if (summon.type != SummonType::PetItem)
            continue;
        if (Engine::Ref<Engine::NetworkManager> manager = player.Manager())
            NetworkBehaviourExtensions::TryGetEntityByObjectId(*manager, summon.objectId, pet);
        // The first pet record decides. Later ones are not looked at, even when no entity was
        // found for this one.
        return true;
    }
    return false;
}

/// A game message to the connection of the character with this id, when it is online here.
void SendGameMessageById(const std::string& characterId, UITextKeys message)
{
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers();
    Engine::ConnectionId connectionId{};
    // Without handlers, or when the id has no connection, the message is dropped silently.
    if (users && messages && users->TryGetConnectionId(characterId, connectionId))
        messages->SendGameMessage(connectionId, message);
}

}  // namespace base_monster_character_entity_rewards

// Works through the damage records one attacker at a time, in the order guild, party, player. The
// attacker with the largest share also decides who may loot and which drop rate applies.
// itemDropRate stays 1 when no attacker leads to a player.
void BaseMonsterCharacterEntity::GivingRewardToKillers(const Engine::Ref<BasePlayerCharacterEntity>& lastPlayer,
                                                       const Reward& reward, float& itemDropRate)
{
    itemDropRate = 1;
    if (receivedDamageRecords.empty())
        return;
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    // With no GameInstance, the three kinds fall back to being paid at once.
    const RewardingMode expMode = instance ? instance->monsterExpRewardingMode : RewardingMode::Immediately;
    const RewardingMode softMode = instance ? instance->monsterSoftCurrencyRewardingMode : RewardingMode::Immediately;
    const RewardingMode currencyMode = instance ? instance->monsterCurrencyRewardingMode : RewardingMode::Immediately;
    // At least 1, because the damage is divided by it below.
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
            // An attacking monster is traced to its summoner here as well. Attackers that lead to
            // no player are passed over, and their share goes to nobody else.
            if (auto monster = attacker.As<BaseMonsterCharacterEntity>())
                player = monster->Summoner().As<BasePlayerCharacterEntity>();
        }
        if (!player)
            continue;
        bool isLastAttacker = false;
        // Kill credit goes to the player who struck last, whatever that player's share.
        // isLastAttacker lets the party step extend the credit to party mates.
        if (lastPlayer && lastPlayer->GetObjectId() == player->GetObjectId()) {
            player->OnKillMonster(self);
            isLastAttacker = true;
        }
        // With 250 credited damage on 1000 max HP the share is 0.25. The cap of 1 matters when a
        // monster regained HP during the fight and one attacker was credited with more than its
        // max HP.
        const float rewardRate = std::min(static_cast<float>(record.totalReceivedDamage) / maxHp, 1.0f);
        // Strictly greater, so on a tie the earlier record keeps the loot. As best starts at 0, an
        // attacker with no counted damage never becomes the looter.
        const bool makeMostDamage = rewardRate > best;
        if (makeMostDamage) {
            // The earlier leader loses the claim, together with the party mates who were added for
            // that leader.
            _looters.clear();
            _looters.insert(player->Id());
            // A drop bonus of 0.2 gives a rate of 1.2. Without cached data the rate stays 1.
            itemDropRate = 1 + (player->CachedData ? player->CachedData->ItemDropRate() : 0.0f);
            best = rewardRate;
        }
        float shareGuildExpRate = 0;
        // The guild comes first, since the party split and the direct payment both subtract
        // shareGuildExpRate from the experience.
        GivingRewardToGuild(player, reward, rewardRate, shareGuildExpRate);
        bool givenExp = false;
        bool givenSoftCurrency = false;
        bool givenCurrencies = false;
        GivingRewardToParty(player, isLastAttacker, reward, rewardRate, shareGuildExpRate, makeMostDamage, givenExp,
                            givenSoftCurrency, givenCurrencies);
        // The payments in the party step may have removed the player, so the reference is tested
        // again.
        if (!player)
            continue;
        if (expMode == RewardingMode::Immediately && !givenExp) {
            // A share of 0.4 with 10 percent going to the guild leaves 0.36. If the player has a
            // spawned pet, pet and player get 0.18 each.
            float expRate = rewardRate * (1 - shareGuildExpRate);
            Engine::Ref<BaseCharacterEntity> pet;
            if (base_monster_character_entity_rewards::FindPet(*player, pet) && pet) {
                expRate *= 0.5f;
                pet->RewardExp(reward.exp, expRate, RewardGivenType::KillMonster, Level(), Level());
            }
            player->RewardExp(reward.exp, expRate, RewardGivenType::KillMonster, Level(), Level());
        }
        // The guild's cut and the pet touch only experience, so currencies are paid at the full
        // rewardRate.
        if (softMode == RewardingMode::Immediately && !givenSoftCurrency)
            player->RewardSoftCurrency(reward.softCurrency, rewardRate, RewardGivenType::KillMonster, Level(), Level());
        if (currencyMode == RewardingMode::Immediately && !givenCurrencies)
            player->RewardCurrencies(reward.currencies, rewardRate, RewardGivenType::KillMonster, Level(), Level());
    }
}

// Gives the guild its part of the experience and hands the fraction back, so that the caller can
// subtract it. The fraction stays 0 when experience is not paid at once or the player has no guild
// that can be found. A GuildId below 1 counts as no guild.
void BaseMonsterCharacterEntity::GivingRewardToGuild(
    const Engine::Ref<BasePlayerCharacterEntity>& playerCharacterEntity, const Reward& reward, float rewardRate,
    float& shareGuildExpRate)
{
    shareGuildExpRate = 0;
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    const RewardingMode expMode = instance ? instance->monsterExpRewardingMode : RewardingMode::Immediately;
    const Engine::Ref<IServerGuildHandlers>& guilds = GameInstance::ServerGuildHandlers();
    std::shared_ptr<GuildData> guild;
    if (expMode != RewardingMode::Immediately || !playerCharacterEntity || !guilds ||
        playerCharacterEntity->GuildId() < 1 || !guilds->TryGetGuild(playerCharacterEntity->GuildId(), guild) || !guild)
        return;
    // The guild keeps the share in percent, so 15 becomes 0.15 here.
    shareGuildExpRate = static_cast<float>(guild->ShareExpPercentage(playerCharacterEntity->Id())) * 0.01f;
    if (shareGuildExpRate <= 0)
        return;
    // Rounded up, so a small positive product still gives a point: 0.05 of 30 experience at a
    // rewardRate of 0.5 is 0.75 and becomes 1.
    const int32_t exp = static_cast<int32_t>(
        std::ceil(static_cast<double>(shareGuildExpRate) * reward.exp * static_cast<double>(rewardRate)));
    guilds->IncreaseGuildExp(*playerCharacterEntity, exp);
}

// Splits one attacker's rewards among the party and tells the caller, through the three flags,
// which kinds it must not pay again. The flags start as false, so an attacker without a party is
// paid alone by the caller.
void BaseMonsterCharacterEntity::GivingRewardToParty(
    const Engine::Ref<BasePlayerCharacterEntity>& playerCharacterEntity, bool isLastAttacker, const Reward& reward,
    float rewardRate, float shareGuildExpRate, bool makeMostDamage, bool& givenRewardExp, bool& givenRewardSoftCurrency,
    bool& givenRewardCurrencies)
{
    givenRewardExp = false;
    givenRewardSoftCurrency = false;
    givenRewardCurrencies = false;
    const Engine::Ref<IServerPartyHandlers>& parties = GameInstance::ServerPartyHandlers();
    std::shared_ptr<PartyData> party;
    if (!playerCharacterEntity || !parties || playerCharacterEntity->PartyId() < 1 ||
        !parties->TryGetParty(playerCharacterEntity->PartyId(), party) || !party)
        return;
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    const RewardingMode expMode = instance ? instance->monsterExpRewardingMode : RewardingMode::Immediately;
    const RewardingMode softMode = instance ? instance->monsterSoftCurrencyRewardingMode : RewardingMode::Immediately;
    const RewardingMode currencyMode = instance ? instance->monsterCurrencyRewardingMode : RewardingMode::Immediately;
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    const Engine::Ref<BaseMonsterCharacterEntity> self(*this);

    // Two lists, because experience and items have separate switches and separate distances. A
    // member can be in one and not in the other.
    std::vector<Engine::Ref<BasePlayerCharacterEntity>> expMembers;
    std::vector<Engine::Ref<BasePlayerCharacterEntity>> itemMembers;
    for (const std::string& memberId : party->GetMemberIds()) {
        Engine::Ref<IPlayerCharacterData> record;
        if (!users || !users->TryGetPlayerCharacterById(memberId, record))
            continue;
        Engine::Ref<BasePlayerCharacterEntity> member = record.As<BasePlayerCharacterEntity>();
        // Members who are dead or not found through the user handlers get neither a share nor kill
        // credit, and they do not make the others' shares smaller.
        if (!member || member->CurrentHp() <= 0)
            continue;
        if (party->shareExp && ShouldShareExp(*playerCharacterEntity, *member))
            expMembers.push_back(member);
        if (party->shareItem && ShouldShareItem(*playerCharacterEntity, *member))
            itemMembers.push_back(member);
        // Kill credit reaches the whole party, however far.
        if (isLastAttacker && member->GetObjectId() != playerCharacterEntity->GetObjectId())
            member->OnKillMonster(self);
    }
    // The attacker's own share is marked as a kill and the others' as a party share. Object ids
    // are compared, not references.
    const auto typeFor = [&](const Engine::Ref<BasePlayerCharacterEntity>& member) {
        return member && member->GetObjectId() == playerCharacterEntity->GetObjectId() ? RewardGivenType::KillMonster
                                                                                       : RewardGivenType::PartyShare;
    };

    if (expMode == RewardingMode::Immediately && reward.exp > 0 && !expMembers.empty()) {
        // An equal split after the guild's cut: with 20 percent for the guild, 4 members and a
        // rewardRate of 0.5, each gets 0.8 / 4 * 0.5 = 0.1 of the experience.
        const float share = (1 - shareGuildExpRate) / static_cast<float>(expMembers.size()) * rewardRate;
        for (const Engine::Ref<BasePlayerCharacterEntity>& member : expMembers) {
            // Rewarding an earlier member may have removed this one since the list was built.
            if (!member)
                continue;
            Engine::Ref<BaseCharacterEntity> pet;
            if (base_monster_character_entity_rewards::FindPet(*member, pet)) {
                // A pet owner splits its share with the pet, both as party shares.
                const float half = share * 0.5f;
                if (pet)
                    pet->RewardExp(reward.exp, half, RewardGivenType::PartyShare, Level(), Level());
                member->RewardExp(reward.exp, half, RewardGivenType::PartyShare, Level(), Level());
                continue;
            }
            member->RewardExp(reward.exp, share, typeFor(member), Level(), Level());
        }
    }
    const bool softImmediately = softMode == RewardingMode::Immediately;
    const bool currenciesImmediately = currencyMode == RewardingMode::Immediately;
    // Both currency kinds use the item list, so the block runs as soon as one of them has
    // something to pay at once.
    if (((softImmediately && reward.softCurrency > 0) || (currenciesImmediately && !reward.currencies.empty())) &&
        !itemMembers.empty()) {
        // No guild deduction here: a rewardRate of 0.6 among 3 members gives 0.2 each.
        const float share = rewardRate / static_cast<float>(itemMembers.size());
        for (const Engine::Ref<BasePlayerCharacterEntity>& member : itemMembers) {
            if (!member)
                continue;
            // Mates may loot only while their attacker leads in damage. Otherwise they would gain
            // a claim on drops that belong to another attacker.
            if (makeMostDamage)
                _looters.insert(member->Id());
            if (softImmediately)
                member->RewardSoftCurrency(reward.softCurrency, share, typeFor(member), Level(), Level());
            if (currenciesImmediately)
                member->RewardCurrencies(reward.currencies, share, typeFor(member), Level(), Level());
        }
    }
    // The flags follow the party's switches, not the amounts paid above. With shareExp on, the
    // caller makes no separate experience payment to the attacker.
    givenRewardExp = party->shareExp;
    givenRewardSoftCurrency = party->shareItem;
    givenRewardCurrencies = party->shareItem;
}

// A distance of 0 or less means no limit, which is also the result without a GameInstance. A
// member exactly at the limit still shares.
bool BaseMonsterCharacterEntity::ShouldShareExp(const BaseGameEntity& attacker, const BaseGameEntity& member) const
{
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    const float range = instance ? instance->partyShareExpDistance : 0.0f;
    return range <= 0 || glm::distance(attacker.GetTransform().Position(), member.GetTransform().Position()) <= range;
}

// Same test with its own distance: at 20 for experience and 10 for items, a member 15 away shares
// only the experience.
bool BaseMonsterCharacterEntity::ShouldShareItem(const BaseGameEntity& attacker, const BaseGameEntity& member) const
{
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    const float range = instance ? instance->partyShareItemDistance : 0.0f;
    return range <= 0 || glm::distance(attacker.GetTransform().Position(), member.GetTransform().Position()) <= range;
}

// Callback of the item draw in Killed. It only queues, and DeliverDroppingItems hands the stacks
// out later. An amount of 250 with a stack limit of 100 is queued as 100, 100 and 50.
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

// Hands out the queued stacks in the way the GameInstance selects, or on the ground when there is
// none. Two modes create entities in the world that carry the looter ids, and the immediate mode
// writes straight into the players' items.
void BaseMonsterCharacterEntity::DeliverDroppingItems()
{
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    const RewardingItemMode mode = instance ? instance->monsterDeadDropItemMode : RewardingItemMode::DropOnGround;
    switch (mode) {
        case RewardingItemMode::DropOnGround: {
            const std::vector<std::string> looters(_looters.begin(), _looters.end());
            for (const CharacterItem& item : _droppingItems)
                ItemDropEntity::Drop(Engine::Ref<BaseGameEntity>(*this), RewardGivenType::KillMonster, item, looters)
                    .Forget();
            break;
        }
        case RewardingItemMode::CorpseLooting: {
            // A kill that dropped nothing leaves no empty corpse behind.
            if (_droppingItems.empty())
                break;
            const float appearDuration = instance ? instance->monsterCorpseAppearDuration : 60.0f;
            ItemsContainerEntity::DropCorpse(Engine::Ref<BaseGameEntity>(*this), false, RewardGivenType::KillMonster,
                                             _droppingItems, std::vector<std::string>(_looters.begin(), _looters.end()),
                                             appearDuration)
                .Forget();
            break;
        }
        case RewardingItemMode::Immediately: {
            Engine::Ref<Engine::NetworkManager> manager = Manager();
            if (!manager)
                break;
            // A working copy that is shuffled and thinned out below, while _looters stays whole
            // for DropGroundRewards.
            std::vector<std::string> looters(_looters.begin(), _looters.end());
            // A Fisher-Yates shuffle, so that the order of the ids in _looters does not decide who
            // gets the first item.
            for (std::size_t i = looters.size(); i > 1; --i)
                std::swap(looters[i - 1], looters[static_cast<std::size_t>(Engine::Random::Range(0, int32_t(i)))]);
            std::size_t index = 0;
            // Items go round the looters in turn: A, B and C with five items receive in the order
            // A, B, C, A, B. A looter who cannot be found is erased, and the same index then names
            // the next one. If B is gone when its turn comes, the order is A, C, A, C, A.
            for (const CharacterItem& item : _droppingItems) {
                Engine::Ref<BasePlayerCharacterEntity> player;
                while (!looters.empty()) {
                    // Wraps to the first looter after a full round, and also when the entry just
                    // erased was the last in the list.
                    if (index >= looters.size())
                        index = 0;
                    player = base_monster_character_entity_rewards::FindPlayerById(*manager, looters[index]);
                    if (player)
                        break;
                    looters.erase(looters.begin() + static_cast<std::ptrdiff_t>(index));
                }
                // Nobody is left to receive anything, so the remaining items are not handed out.
                if (looters.empty())
                    break;
                if (CharacterDataExtensions::IncreasingItemsWillOverwhelming(*player, item.dataId, item.amount)) {
                    // The item is lost; the player is told why.
                    base_monster_character_entity_rewards::SendGameMessageById(player->Id(),
                                                                               UITextKeys::UI_ERROR_WILL_OVERWHELMING);
                } else {
                    CharacterDataExtensions::IncreaseItems(*player, item);
                }
                // The turn is used up even when the item was lost, so a player without room does
                // not hold up the others.
                ++index;
            }
            break;
        }
    }
}

// Drops the kinds set to fall on the ground. GivingRewardToKillers pays a kind only when it is set
// to be paid at once, so no kind goes out by both ways. Whole amounts are dropped, not damage
// shares, and the looter ids go along with them.
void BaseMonsterCharacterEntity::DropGroundRewards(const Reward& reward)
{
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    // With no GameInstance, GivingRewardToKillers has already treated the three kinds as paid at
    // once, so nothing is left to drop.
    if (!instance)
        return;
    const std::vector<std::string> looters(_looters.begin(), _looters.end());
    const Engine::Ref<BaseGameEntity> self(*this);
    const int32_t level = Level();
    if (instance->monsterExpRewardingMode == RewardingMode::DropOnGround && reward.exp > 0)
        ExpDropEntity::Drop(self, 1, RewardGivenType::KillMonster, level, level, reward.exp, looters).Forget();
    if (instance->monsterSoftCurrencyRewardingMode == RewardingMode::DropOnGround && reward.softCurrency > 0)
        GoldDropEntity::Drop(self, 1, RewardGivenType::KillMonster, level, level, reward.softCurrency, looters)
            .Forget();
    if (instance->monsterCurrencyRewardingMode == RewardingMode::DropOnGround) {
        for (const CurrencyAmount& currency : reward.currencies) {
            // An entry without a currency, or with an amount of 0 or less, would make a drop worth
            // nothing.
            if (currency.currency && currency.amount > 0)
                CurrencyDropEntity::Drop(self, 1, RewardGivenType::KillMonster, level, level, currency.currency,
                                         currency.amount, looters)
                    .Forget();
        }
    }
}

}  // namespace Korvane
