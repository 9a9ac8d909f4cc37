/*
 * Reacts to damage on a player character and settles what its death costs. Listeners joined by
 * AttachDamageReactions answer damage with sounds, status effects, a kill notice and kill
 * statistics, while Killed works out the kind of death, takes experience and currency and starts
 * the item drop. That kind of death travels on into the choice of candidates, so it also decides
 * which groups of items can be lost. The drop is a coroutine that picks and removes items, then
 * waits for a template and places a corpse container or separate drops. Killed starts it before a
 * possible respawn, because the pose is read at that point.
 */
#include "game/entities/player/base_player_character_entity.h"

#include "game/entities/monster/hit_status_effect_source.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/player_character_dueling_component.h"
#include "game/entities/player/player_character_sound_controller.h"

#include "game/character/player_character_data_extensions.h"
#include "game/core/generic_utils_scene.h"
#include "game/data/items/base_item.h"
#include "game/data/skills/base_skill.h"
#include "game/data/status_effect.h"
#include "game/data/world/map_info.h"
#include "game/instance/game_instance.h"
#include "game/instance/user_web_services.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server_handlers.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/character_item_stacking.h"
#include "game/world/item_drop_entity.h"
#include "game/world/items_container_entity.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <unordered_set>

namespace Korvane {

namespace base_player_character_entity_death_cpp {

/// The killer's mission progress, then the killer's and the victim's counters, each after the answer before.
Engine::Task<> ReportPlayerKill(std::shared_ptr<IUserWebServices> services, std::string killerId, std::string victimId,
                                bool isHeadshot)
{
    // The strings and the service pointer are taken by value because the coroutine is started with
    // Forget and outlives the caller's expressions; references could dangle after the first
    // co_await.
    co_await services->ReportTaskProgress(killerId, "Kill", "Player", {});
    CombatStatIncrease killer{killerId};
    killer.playerKills = 1;
    // A headshot is counted on top of the kill: one to the head adds 1 to playerKills and 1 to
    // playerHeadshots, another adds 1 and 0. The victim's pair of counters follows the same
    // pattern.
    killer.playerHeadshots = isHeadshot ? 1 : 0;
    co_await services->IncreaseCombatStats(std::move(killer));
    // A victim without a user id ends the report here, after the killer's progress and counters
    // have been sent.
    if (victimId.empty())
        co_return;
    CombatStatIncrease victim{std::move(victimId)};
    victim.playerKilled = 1;
    victim.playerKilledHeadshots = isHeadshot ? 1 : 0;
    co_await services->IncreaseCombatStats(std::move(victim));
}

}  // namespace base_player_character_entity_death_cpp

namespace BasePlayerCharacterEntityDeath {

// Decides for one item group whether it takes part. AlwaysDrop ignores the kind of death,
// PkPunishmentDrop needs PK, and other modes drop nothing. A duel therefore loses items just from
// groups set to AlwaysDrop.
bool GroupDrops(PlayerItemDropMode mode, DeadPunishmentType type)
{
    return mode == PlayerItemDropMode::AlwaysDrop ||
           (mode == PlayerItemDropMode::PkPunishmentDrop && type == DeadPunishmentType::PK);
}

bool IsCandidate(const BaseMapInfo& map, const CharacterItem& item)
{
    // Leaves out empty slots, such as a weapon set with a free hand, before the item data is
    // looked up. Items whose data cannot be resolved are never dropped either.
    if (item.dataId == 0 || item.amount <= 0)
        return false;
    Engine::Ref<BaseItem> data = item.GetItem();
    return data && !map.ExcludeItemFromDropping(data);
}

// Gathers what could be lost without changing the character. Each candidate stores its list, its
// index and a copy of the item, so the indexes hold just as long as the lists stay unchanged until
// RemoveDeathDropItems runs.
std::vector<ItemDropData> CollectCandidates(BasePlayerCharacterEntity& character, const BaseMapInfo& map,
                                            DeadPunishmentType type)
{
    std::vector<ItemDropData> candidates;
    if (GroupDrops(map.PlayerDeadDropsEquipWeapons(), type)) {
        const IRecordList<EquipWeapons>& sets = character.SelectableWeaponSets();
        for (int i = 0; i < sets.Count(); ++i) {
            const EquipWeapons set = sets.Get(i);
            // Both hands share the index of their set, and the flag tells them apart. One set can
            // thus give two candidates that are drawn independently.
            if (IsCandidate(map, set.rightHand))
                candidates.push_back({ItemDropSource::EquipWeapons, i, false, set.rightHand});
            if (IsCandidate(map, set.leftHand))
                candidates.push_back({ItemDropSource::EquipWeapons, i, true, set.leftHand});
        }
    }
    if (GroupDrops(map.PlayerDeadDropsEquipItems(), type)) {
        const IRecordList<CharacterItem>& items = character.EquipItems();
        for (int i = items.Count() - 1; i >= 0; --i) {
            const CharacterItem item = items.Get(i);
            if (IsCandidate(map, item))
                candidates.push_back({ItemDropSource::EquipItems, i, false, item});
        }
    }
    if (GroupDrops(map.PlayerDeadDropsNonEquipItems(), type)) {
        const IRecordList<CharacterItem>& items = character.NonEquipItems();
        for (int i = items.Count() - 1; i >= 0; --i) {
            const CharacterItem item = items.Get(i);
            if (IsCandidate(map, item))
                candidates.push_back({ItemDropSource::NonEquipItems, i, false, item});
        }
    }
    return candidates;
}

// Works on the stored index without checking that the item there is still the one selected.
// Callers must pass selections in descending index order and leave the lists alone in between.
void RemoveSelection(BasePlayerCharacterEntity& character, const ItemDropData& selection)
{
    switch (selection.source) {
        case ItemDropSource::EquipWeapons: {
            // The set is read, one hand is emptied and the set is written back; the entry itself
            // stays. Weapon set indexes therefore do not shift, unlike those of the two lists
            // below, where RemoveAt closes the gap.
            EquipWeapons set = character.SelectableWeaponSets().Get(selection.index);
            if (selection.isLeftHand)
                set.leftHand = CharacterItem::Empty;
            else
                set.rightHand = CharacterItem::Empty;
            character.SelectableWeaponSets().Set(selection.index, set);
            break;
        }
        case ItemDropSource::EquipItems:
            character.EquipItems().RemoveAt(selection.index);
            break;
        case ItemDropSource::NonEquipItems:
            character.NonEquipItems().RemoveAt(selection.index);
            break;
    }
}

}  // namespace BasePlayerCharacterEntityDeath

void BasePlayerCharacterEntity::Killed(const EntityInfo& lastAttacker)
{
    SetLastDeadTime(Engine::Time::UnixSeconds());
    Engine::Ref<BaseCharacterEntity> attacker;
    // The attacker may no longer be resolvable. It then stays null, the death cannot become PK,
    // and the gameplay rule is called without an attacker.
    lastAttacker.TryGetEntity(attacker);
    const Engine::Ref<BaseMapInfo>& map = BaseGameNetworkManager::CurrentMapInfo();

    DeadPunishmentType type = DeadPunishmentType::Unspecified;
    // The duel is tested first, so a death in a running duel counts as Duel even on a map with PK
    // rules. PK needs a player attacker and a map that enables those rules; other deaths stay
    // Unspecified.
    if (Dueling && Dueling->DuelingStarted()) {
        Dueling->EndDueling(Engine::Ref<BasePlayerCharacterEntity>(*this));
        type = DeadPunishmentType::Duel;
    } else if (attacker && attacker.As<BasePlayerCharacterEntity>() && map && map->EnablePkRules()) {
        type = DeadPunishmentType::PK;
    }

    // The zeros are the outcome when there is no instance or no gameplay rule: nothing is taken
    // and no items drop.
    int32_t decreaseExp = 0;
    int64_t decreaseSoftCurrency = 0;
    int32_t decreaseItems = 0;
    int32_t attackerPkPoint = 0;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && instance->GameplayRule())
        instance->GameplayRule()->GetPlayerDeadPunishment(type, *this, attacker.Get(), decreaseExp,
                                                          decreaseSoftCurrency, decreaseItems, attackerPkPoint);
    // Experience stops at 0: with 100 held, a loss of 30 leaves 70 and a loss of 150 leaves 0.
    SetExp(decreaseExp < Exp() ? Exp() - decreaseExp : 0);
    const int64_t softCurrency = PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*this);
    // The change is passed as a negative amount, limited to what is held: with 500 held, a loss of
    // 200 gives -200 and a loss of 800 gives -500.
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(
        *this, decreaseSoftCurrency < softCurrency ? -decreaseSoftCurrency : -softCurrency);
    if (NpcAction)
        NpcAction->ClearNpcDialogData();

    // Stands before the base class handling and the respawn below, so the pose it records is still
    // that of the death.
    KilledDropItems(lastAttacker, type, decreaseItems);
    BaseCharacterEntity::Killed(lastAttacker);
    if (IsServer())
        if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
            log->LogKilled(*this, lastAttacker);
    // Comes last because Respawn may move and revive the character; the punishment, the drop's
    // pose and the log entry are taken before that.
    if (map && map->AutoRespawnWhenDead())
        if (const Engine::Ref<IServerPlayerHandlers>& players = GameInstance::ServerPlayerHandlers())
            players->Respawn(0, *this);
}

std::vector<ItemDropData> BasePlayerCharacterEntity::SelectDeathDropItems(DeadPunishmentType deadPunishmentType,
                                                                          int32_t decreaseItems)
{
    using namespace BasePlayerCharacterEntityDeath;
    const Engine::Ref<BaseMapInfo>& map = BaseGameNetworkManager::CurrentMapInfo();
    if (decreaseItems < 1 || !map)
        return {};
    std::vector<ItemDropData> candidates = CollectCandidates(*this, *map, deadPunishmentType);
    // Shuffling first and cutting afterwards makes the choice random across the groups. With 7
    // candidates and decreaseItems 3, the first three after the shuffle are kept; with 2
    // candidates both are kept.
    GenericUtils::Shuffle(candidates);
    if (candidates.size() > static_cast<size_t>(decreaseItems))
        candidates.resize(static_cast<size_t>(decreaseItems));
    // Higher indexes go first so that a removal does not shift those still to come. With items 2
    // and 5 selected, taking 5 first leaves 2 valid, whereas taking 2 first would move the other
    // item to 4. Equal indexes from different lists do not disturb each other.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const ItemDropData& a, const ItemDropData& b) { return a.index > b.index; });
    return candidates;
}

// Returns the copies made when the candidates were collected, in removal order. It expects the
// descending order that SelectDeathDropItems produces.
std::vector<CharacterItem> BasePlayerCharacterEntity::RemoveDeathDropItems(const std::vector<ItemDropData>& selected)
{
    std::vector<CharacterItem> removedItems;
    for (const ItemDropData& selection : selected) {
        BasePlayerCharacterEntityDeath::RemoveSelection(*this, selection);
        removedItems.push_back(selection.item);
    }
    return removedItems;
}

void BasePlayerCharacterEntity::KilledDropItems(EntityInfo lastAttacker, DeadPunishmentType deadPunishmentType,
                                                int32_t decreaseItems)
{
    // The pose of the death, not of the moment the drop happens: by then the character may stand at its respawn.
    KilledDropItemsRoutine(std::move(lastAttacker), deadPunishmentType, decreaseItems, EntityTransform().Position(),
                           EntityTransform().Rotation())
        .Forget();
}

// The parameters are held by value, so the attacker snapshot and the pose survive the waits for a
// template. They describe the moment of death, even if the character has since moved or respawned.
Engine::Task<> BasePlayerCharacterEntity::KilledDropItemsRoutine(EntityInfo lastAttacker,
                                                                 DeadPunishmentType deadPunishmentType,
                                                                 int32_t decreaseItems, Engine::Vec3 deathPosition,
                                                                 Engine::Quat deathRotation)
{
    using namespace BasePlayerCharacterEntityDeath;
    if (decreaseItems < 1)
        co_return;
    const Engine::Ref<BaseMapInfo>& map = BaseGameNetworkManager::CurrentMapInfo();
    if (!map)
        co_return;
    std::vector<std::string> looters;
    // A summoned attacker passes its looting claim on to its summoner, so the id that counts is
    // that of the summoner and not of the summoned entity.
    const std::string& attackerId = lastAttacker.HasSummoner ? lastAttacker.SummonerId : lastAttacker.Id;
    if (!attackerId.empty())
        looters.push_back(attackerId);
    // The victim can loot its own drops too. The search avoids a double entry when attacker and
    // victim share an id, for example when the character was killed by its own summon.
    if (std::find(looters.begin(), looters.end(), Id()) == looters.end())
        looters.push_back(Id());

    std::vector<ItemDropData> selected = SelectDeathDropItems(deadPunishmentType, decreaseItems);
    if (selected.empty())
        co_return;
    const std::vector<CharacterItem> removed = RemoveDeathDropItems(selected);
    // Runs after the last removal, when the indexes stored in the selection are no longer needed.
    CharacterDataExtensions::FillEmptySlots(*this);
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance || removed.empty())
        co_return;
    // The items leave the character at once; the drops appear at the pose of the death when their template is there.
    if (instance->playerDeadDropItemMode == DeadDropItemMode::CorpseLooting) {
        const float appearDuration = instance->playerCorpseAppearDuration;
        Engine::Ref<ItemsContainerEntity> corpse = co_await instance->GetLoadedPlayerCorpsePrefab();
        // If the corpse template cannot be had, control falls through to the separate drops below,
        // so the items already taken from the character still get a way into the world.
        if (corpse) {
            Engine::Ref<BasePlayerCharacterEntity> self(*this);
            ItemsContainerEntity::DropItems(corpse, self.Get(), deathPosition, deathRotation,
                                            RewardGivenType::PlayerDead, removed, looters, appearDuration, false);
            co_return;
        }
        // Tested again because time may have passed during the co_await, and the instance is used
        // once more right below.
        if (!instance)
            co_return;
    }
    const float appearDuration = instance->itemAppearDuration;
    Engine::Ref<ItemDropEntity> pile = co_await instance->GetLoadedItemDropEntityPrefab();
    if (!pile)
        co_return;
    for (const CharacterItem& item : removed) {
        Engine::Vec3 position{0.0f};
        Engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        // Worked out anew for each item around the same death position, so every removed item
        // becomes a drop with its own placement.
        ItemDropEntity::PlaceAround(deathPosition, position, rotation);
        ItemDropEntity::Drop(pile, position, rotation, RewardGivenType::PlayerDead, item, looters, appearDuration,
                             true);
    }
}

void BasePlayerCharacterEntity::ReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition,
                                               const EntityInfo& instigator, const DamageMap& damageAmounts,
                                               CombatAmountType combatAmountType, int32_t totalDamage,
                                               const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                               int32_t skillLevel, const CharacterBuff& buff, bool isDamageOverTime)
{
    // The base class handles the damage first, so the log entry on the server is written after its
    // effects.
    BaseCharacterEntity::ReceivedDamage(position, fromPosition, instigator, damageAmounts, combatAmountType,
                                        totalDamage, weapon, skill, skillLevel, buff, isDamageOverTime);
    if (IsServer())
        if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
            log->LogDamageReceived(*this, position, fromPosition, instigator, damageAmounts, combatAmountType,
                                   totalDamage, weapon, skill.Get(), skillLevel, buff, isDamageOverTime);
}

void BasePlayerCharacterEntity::OnReceivedDamage_KillNotify(HitBoxPosition position, Engine::Vec3 fromPosition,
                                                            Engine::Ref<IGameEntity> attacker,
                                                            CombatAmountType combatAmountType, int32_t totalDamage,
                                                            const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                                            int32_t skillLevel, const CharacterBuff& buff,
                                                            bool isDamageOverTime)
{
    // The listener runs for damage in general; this test limits it to hits that leave no health.
    // The death sound comes before the killer is examined, so it also plays for deaths without a
    // player killer.
    if (CurrentHp() > 0)
        return;
    if (SoundController)
        SoundController->PlayCharacterDeadSound(*this);
    Engine::Ref<BasePlayerCharacterEntity> killer = attacker ? attacker.As<BasePlayerCharacterEntity>() : nullptr;
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (!killer || !manager)
        return;
    // A kill without a skill is sent with skill id 0, and the weapon goes out as its data id.
    manager->SendKillNotify(killer->GetObjectId(), killer->CharacterName(), killer->Id(), GetObjectId(),
                            CharacterName(), Id(), weapon.dataId, skill ? skill->DataId() : 0, skillLevel, position);
}

void BasePlayerCharacterEntity::OnReceivedDamage_KillPlayer(HitBoxPosition position, Engine::Vec3 fromPosition,
                                                            Engine::Ref<IGameEntity> attacker,
                                                            CombatAmountType combatAmountType, int32_t totalDamage,
                                                            const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                                            int32_t skillLevel, const CharacterBuff& buff,
                                                            bool isDamageOverTime)
{
    // Statistics are reported on the server, so the same kill is not counted again by clients that
    // run this listener.
    if (!IsServer() || CurrentHp() > 0 || !attacker)
        return;
    const Engine::Ref<BasePlayerCharacterEntity> killer = attacker->Entity().As<BasePlayerCharacterEntity>();
    const std::shared_ptr<IUserWebServices> services = IUserWebServices::Installed();
    // Without an installed service or a killer with a user id, nothing is reported. An empty
    // victim id is not tested here, because ReportPlayerKill still credits the killer in that
    // case.
    if (!services || !killer || killer->UserId().empty())
        return;
    base_player_character_entity_death_cpp::ReportPlayerKill(services, killer->UserId(), UserId(),
                                                             position == HitBoxPosition::Head)
        .Forget();
}

// Handles hits on a character that is still alive, the counterpart to the two kill listeners. The
// status effect is applied whether or not the attacker still exists; the attacker's own effects
// need its entity.
void BasePlayerCharacterEntity::Player_onReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition,
                                                        Engine::Ref<IGameEntity> attacker,
                                                        const DamageMap& damageAmounts, const CharacterItem& weapon,
                                                        Engine::Ref<BaseSkill> skill, int32_t skillLevel)
{
    if (CurrentHp() <= 0)
        return;
    // The attacker may be gone by now: then the applier is the empty snapshot and no effect of its own is drawn.
    Engine::Ref<BaseGameEntity> attackerEntity = attacker ? attacker->Entity() : nullptr;
    const EntityInfo applier = attackerEntity ? attackerEntity->GetInfo() : EntityInfo::Empty;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const Engine::Ref<StatusEffect> statusEffect = instance ? instance->noRegenStatusEffect : nullptr;
    const auto& statusEffects = GameInstance::StatusEffects();
    // The effect must be set on the instance and also be registered, since ApplyBuff receives just
    // its data id. Failing either test logs an error, and the rest of the reaction goes on.
    if (statusEffect && statusEffects.find(statusEffect->DataId()) != statusEffects.end())
        ApplyBuff(statusEffect->DataId(), BuffType::StatusEffect, 1, applier, weapon);
    else
        Engine::Log::Error(Title(), "Cannot find CantRegenHP Status Effect!");
    if (SoundController)
        SoundController->PlayRandomSound(PlayerCharacterSoundData::BehaviourType::Hurt, true);
    // Health is read a second time because a buff has been applied since the first test; a
    // character that has died meanwhile gets no further effects.
    if (!attackerEntity || CurrentHp() <= 0)
        return;
    if (const Engine::Ref<IHitStatusEffectSource> source = attackerEntity->GetComponent<IHitStatusEffectSource>())
        source->InflictHitStatusEffects(*this, applier, weapon);
}

void BasePlayerCharacterEntity::AttachDamageReactions()
{
    // Two events with nearly the same name are in use: the kill listeners sit on onReceivedDamage,
    // the reaction for the living on onReceiveDamage. Each pairing must match the one in
    // DetachDamageReactions, or a listener stays attached.
    onReceivedDamage.AddListener(*this, &BasePlayerCharacterEntity::OnReceivedDamage_KillNotify);
    onReceivedDamage.AddListener(*this, &BasePlayerCharacterEntity::OnReceivedDamage_KillPlayer);
    onReceiveDamage.AddListener(*this, &BasePlayerCharacterEntity::Player_onReceivedDamage);
    onSetOwnerClient.AddListener(*this, [this] { BasePlayerCharacterEntity_onSetOwnerClient().Forget(); });
}

void BasePlayerCharacterEntity::DetachDamageReactions()
{
    onReceivedDamage.RemoveListener(*this, &BasePlayerCharacterEntity::OnReceivedDamage_KillNotify);
    onReceivedDamage.RemoveListener(*this, &BasePlayerCharacterEntity::OnReceivedDamage_KillPlayer);
    onReceiveDamage.RemoveListener(*this, &BasePlayerCharacterEntity::Player_onReceivedDamage);
    // The listener added here was a lambda, which has no method pointer to name on removal, so it
    // is taken off through its owner instead.
    onSetOwnerClient.RemoveListeners(*this);
}

}  // namespace Korvane
