/*
 * Connects the character's networked state to the rest of the game. SetupNetElements chooses who
 * receives each value and how, and OnSetup registers the remote calls and attaches listeners that
 * turn changes into events and recache marks. The listeners do not recalculate stats themselves;
 * they set flags and per-list states for later processing. The setters replace whole synced lists,
 * and the remote call handlers play out death, respawn, level-up and item use on the receiving
 * peers.
 */
#include "game/character/character_data_queries.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/buff.h"
#include "game/data/character_appearance.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/world/player_character.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/character_buff_data.h"
#include "game/entities/combat/character_action_components.h"
#include "game/entities/gameplay_screen.h"
#include "game/instance/game_instance.h"
#include "game/models/game_entity_model.h"

#include "engine/audio/audio_clip.h"
#include "engine/base/describe.h"
#include "engine/base/numbers.h"
#include "engine/base/task.h"

#include <unordered_set>

namespace Korvane {

namespace base_character_entity_sync {

// Empties the synced list and adds the values one by one, so listeners see separate list
// operations rather than a single replacement. An empty vector just leaves the list empty.
template <class List, class T>
void Replace(List& list, const std::vector<T>& values)
{
    list.Clear();
    for (const T& value : values)
        list.Add(value);
}

}  // namespace base_character_entity_sync

float BaseCharacterEntity::Pitch() const
{
    // The synced value counts ten-thousandths of a full turn, so one step is 0.036 degrees. A raw
    // 2500 gives 2500 * 0.0001 * 360 = 90 degrees.
    return static_cast<float>(pitch.Value()) * 0.0001f * 360.0f;
}

void BaseCharacterEntity::SetPitch(float value)
{
    // This is the inverse of Pitch(): 90 / 360 * 10000 = 2500. Angles from 0 to 360 map to 0 to
    // 10000, which fits in 16 bits, so the mask leaves them unchanged. Both methods must use the
    // same scale, or peers will read a different angle from the one that was set.
    const int32_t raw = Engine::Numbers::ToInt(value / 360.0f * 10000.0f);
    pitch = static_cast<uint16_t>(static_cast<uint32_t>(raw) & 0xFFFFu);
}

void BaseCharacterEntity::SetSelectableWeaponSets(std::vector<Korvane::EquipWeapons> values)
{
    base_character_entity_sync::Replace(selectableWeaponSets, values);
}
void BaseCharacterEntity::SetAttributes(std::vector<CharacterAttribute> values)
{
    base_character_entity_sync::Replace(attributes, values);
}
void BaseCharacterEntity::SetSkills(std::vector<CharacterSkill> values)
{
    base_character_entity_sync::Replace(skills, values);
}
void BaseCharacterEntity::SetSkillUsages(std::vector<CharacterSkillUsage> values)
{
    base_character_entity_sync::Replace(skillUsages, values);
}
void BaseCharacterEntity::SetBuffs(std::vector<CharacterBuff> values)
{
    base_character_entity_sync::Replace(buffs, values);
}
void BaseCharacterEntity::SetNonEquipItems(std::vector<CharacterItem> values)
{
    base_character_entity_sync::Replace(nonEquipItems, values);
}
void BaseCharacterEntity::SetSummons(std::vector<CharacterSummon> values)
{
    base_character_entity_sync::Replace(summons, values);
}

// Replaces the worn items while allowing one item per equip position. Empty slots, items that are
// not armor and armor without a type are dropped, so the stored list can be shorter than the
// input.
void BaseCharacterEntity::SetEquipItems(std::vector<CharacterItem> values)
{
    std::unordered_set<std::string> keptPositions;
    std::vector<CharacterItem> kept;
    // Walking backwards makes the last item for a position win. With helmet A, ring, helmet B, the
    // walk keeps helmet B, then the ring, then rejects helmet A because its position is taken.
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        if (CharacterRelatesDataExtensions::IsEmptySlot(*it))
            continue;
        Engine::Ref<IArmorItem> armor = it->GetArmorItem();
        if (!armor || !armor->ArmorType())
            continue;
        // The key is built from both the armor type's position and the item's slot index, so the
        // slot index must be set on the items before they are passed in.
        const std::string key = GetEquipPosition(armor->ArmorType()->EquipPosition(), it->equipSlotIndex);
        if (!keptPositions.insert(key).second)
            continue;
        // Inserting at the front undoes the reversed walk, so the survivors keep their input
        // order: ring, helmet B in the example above.
        kept.insert(kept.begin(), *it);
    }
    base_character_entity_sync::Replace(equipItems, kept);
}

Korvane::EquipWeapons BaseCharacterEntity::EquipWeapons() const
{
    return EquipWeaponsInUse();
}

// Returns the selected weapon set by reference, or the shared empty set when the list has not
// grown to the selected index. The reference may point into the synced list, so do not hold it
// across a change to that list; EquipWeapons() returns a copy.
const Korvane::EquipWeapons& BaseCharacterEntity::EquipWeaponsInUse() const
{
    const int32_t index = EquipWeaponSet();
    if (index < selectableWeaponSets.Count())
        return selectableWeaponSets.At(static_cast<std::size_t>(index));
    return Korvane::EquipWeapons::Empty;
}

void BaseCharacterEntity::SetEquipWeapons(const Korvane::EquipWeapons& value)
{
    // The list can be shorter than the selected index, as the read above allows for, so it is
    // filled up before Set writes to that index.
    CharacterDataExtensions::FillWeaponSetsIfNeeded(*this, EquipWeaponSet());
    selectableWeaponSets.Set(EquipWeaponSet(), value);
}

void BaseCharacterEntity::SetupNetElements()
{
    DamageableEntity::SetupNetElements();
    // Shared setting for values that the server sends to all clients. Delivery is reliable and
    // ordered unless the caller passes another method.
    const auto serverOnly = [](Engine::SyncElement& element,
                               Engine::DeliveryMethod delivery = Engine::DeliveryMethod::ReliableOrdered) {
        element.settings.syncMode = Engine::SyncMode::ServerToClients;
        element.settings.deliveryMethod = delivery;
    };
    serverOnly(id);
    serverOnly(level);
    serverOnly(exp);
    serverOnly(isImmune);
    serverOnly(currentHp);
    serverOnly(currentMp);
    serverOnly(currentFood);
    serverOnly(currentWater);
    serverOnly(equipWeaponSet);
    // The sheathed flag and the aim position use the client multicast mode instead of the
    // server-to-clients one, so they are set by hand rather than through the helper.
    isWeaponsSheathed.settings.syncMode = Engine::SyncMode::ClientMulticast;
    isWeaponsSheathed.settings.deliveryMethod = Engine::DeliveryMethod::ReliableOrdered;
    // Pitch and aim position change continuously and a newer value replaces an older one.
    // Sequenced delivery drops late packets instead of resending them, so a lost update costs only
    // a moment of accuracy.
    serverOnly(pitch, Engine::DeliveryMethod::Sequenced);
    aimPosition.settings.syncMode = Engine::SyncMode::ClientMulticast;
    aimPosition.settings.deliveryMethod = Engine::DeliveryMethod::Sequenced;
    serverOnly(targetEntityId);
    serverOnly(selectableWeaponSets);
    serverOnly(attributes);
    serverOnly(skills);
    serverOnly(buffs);
    serverOnly(equipItems);
    // Skill usages, carried items and summons go only to the owning client, so code running for
    // another player's character cannot count on these lists being filled there.
    skillUsages.settings.syncMode = Engine::SyncMode::ServerToOwnerClient;
    nonEquipItems.settings.syncMode = Engine::SyncMode::ServerToOwnerClient;
    summons.settings.syncMode = Engine::SyncMode::ServerToOwnerClient;
}

void BaseCharacterEntity::OnSetup()
{
    if (!_isCharacterCallsRegistered) {
        // Registered once and in the same order on every peer, so the call numbers agree.
        _isCharacterCallsRegistered = true;
        RegisterCall(Engine::CallKind::Broadcast, &BaseCharacterEntity::RpcOnDead);
        RegisterCall(Engine::CallKind::Broadcast, &BaseCharacterEntity::RpcOnRespawn);
        RegisterCall(Engine::CallKind::Broadcast, &BaseCharacterEntity::RpcOnLevelUp);
        RegisterCall(Engine::CallKind::ToOwner, &BaseCharacterEntity::TargetPlayItemUseEffect);
        RegisterCall(Engine::CallKind::Command, &BaseCharacterEntity::CmdPickup);
        RegisterCall(Engine::CallKind::Command, &BaseCharacterEntity::CmdPickupItemFromContainer);
        RegisterCall(Engine::CallKind::Command, &BaseCharacterEntity::CmdPickupAllItemsFromContainer);
        RegisterCall(Engine::CallKind::Command, &BaseCharacterEntity::CmdPickupNearbyItems);
        RegisterCall(Engine::CallKind::Command, &BaseCharacterEntity::CmdDropItem);
        RegisterCall(Engine::CallKind::Command, &BaseCharacterEntity::CmdUnSummon);
    }
    // The base setup runs after the character's own calls are registered, so moving this line
    // above that block could change the order of registration.
    DamageableEntity::OnSetup();
    id.onChange.AddListener(*this, [this](bool, const std::string& value) { onIdChange.Invoke(value); });
    syncTitle.onChange.AddListener(*this,
                                   [this](bool, const std::string& value) { onCharacterNameChange.Invoke(value); });
    level.onChange.AddListener(*this, [this](bool, const int32_t& value) {
        // A level change alters the computed stats, so it also requests a recache. The flag is set
        // before the event is raised, so listeners already find the request in place.
        _isRecaching = true;
        onLevelChange.Invoke(value);
    });
    exp.onChange.AddListener(*this, [this](bool, const int32_t& value) { onExpChange.Invoke(value); });
    isImmune.onChange.AddListener(*this, [this](bool, const bool& value) { onIsImmuneChange.Invoke(value); });
    currentMp.onChange.AddListener(*this, [this](bool, const int32_t& value) { onCurrentMpChange.Invoke(value); });
    currentFood.onChange.AddListener(*this, [this](bool, const int32_t& value) { onCurrentFoodChange.Invoke(value); });
    currentWater.onChange.AddListener(*this,
                                      [this](bool, const int32_t& value) { onCurrentWaterChange.Invoke(value); });
    equipWeaponSet.onChange.AddListener(
        *this, [this](bool isInitial, const uint8_t& value) { OnEquipWeaponSetChange(isInitial, value); });
    isWeaponsSheathed.onChange.AddListener(
        *this, [this](bool isInitial, const bool& value) { OnIsWeaponsSheathedChange(isInitial, value); });
    pitch.onChange.AddListener(*this, [this](bool, const uint16_t& value) { onPitchChange.Invoke(value); });
    lookPosition.onChange.AddListener(*this,
                                      [this](bool, const Engine::Vec3& value) { onLookPositionChange.Invoke(value); });
    aimPosition.onChange.AddListener(
        *this, [this](bool, const Korvane::AimPosition& value) { onAimPositionChange.Invoke(value); });
    targetEntityId.onChange.AddListener(
        *this, [this](bool, const Engine::ObjectId& value) { onTargetEntityIdChange.Invoke(value); });

    // Notes the latest operation on a list so that the work can be done later. Each call
    // overwrites the state: two operations before it is consumed leave only the second operation
    // and its index, while the leading true still says that something changed. The lambda captures
    // nothing, and the listeners copy it because they outlive this function.
    const auto record = [](SyncListRecachingState& state, Engine::ListOperation operation, int index) {
        state = {true, operation, index};
    };
    selectableWeaponSets.onOperation.AddListener(*this, [this, record](Engine::ListOperation operation, int index) {
        // Weapon sets and worn items affect the visible model as well as the stats, so these two
        // lists also request a model update. Attributes, skills, carried items and summons only
        // record the change.
        MarkToUpdateEquipmentModels();
        record(_selectableWeaponSetsRecachingState, operation, index);
    });
    attributes.onOperation.AddListener(*this, [this, record](Engine::ListOperation operation, int index) {
        record(_attributesRecachingState, operation, index);
    });
    skills.onOperation.AddListener(*this, [this, record](Engine::ListOperation operation, int index) {
        record(_skillsRecachingState, operation, index);
    });
    skillUsages.onOperation.AddListener(
        *this, [this](Engine::ListOperation operation, int index) { OnSkillUsagesOperation(operation, index); });
    buffs.onOperation.AddListener(
        *this, [this](Engine::ListOperation operation, int index) { OnBuffsOperation(operation, index); });
    equipItems.onOperation.AddListener(*this, [this, record](Engine::ListOperation operation, int index) {
        MarkToUpdateEquipmentModels();
        record(_equipItemsRecachingState, operation, index);
    });
    nonEquipItems.onOperation.AddListener(*this, [this, record](Engine::ListOperation operation, int index) {
        record(_nonEquipItemsRecachingState, operation, index);
    });
    summons.onOperation.AddListener(*this, [this, record](Engine::ListOperation operation, int index) {
        record(_summonsRecachingState, operation, index);
    });
}

// Switching sets changes both which weapons are shown and which ones count toward the stats, so
// both updates are requested before listeners are told. The initial sync is treated like any later
// change.
void BaseCharacterEntity::OnEquipWeaponSetChange(bool, uint8_t value)
{
    MarkToUpdateEquipmentModels();
    _isRecaching = true;
    onEquipWeaponSetChange.Invoke(value);
}

void BaseCharacterEntity::OnIsWeaponsSheathedChange(bool, bool value)
{
    MarkToUpdateEquipmentModels();
    _isRecaching = true;
    onIsWeaponsSheathedChange.Invoke(value);
}

void BaseCharacterEntity::OnAttackRoutine(bool isLeftHand, const CharacterItem& weapon, int32_t simulateSeed,
                                          uint8_t triggerIndex, Engine::Ref<DamageInfo> damageInfo,
                                          const DamageAmountsList& damageAmounts,
                                          const Korvane::AimPosition& aimPosition)
{
    // Passes the attack step on to subscribers unchanged. The damage info is moved because this
    // by-value parameter is not needed afterwards.
    onAttackRoutine.Invoke(isLeftHand, weapon, simulateSeed, triggerIndex, std::move(damageInfo), damageAmounts,
                           aimPosition);
}

void BaseCharacterEntity::OnUseSkillRoutine(Engine::Ref<BaseSkill> skill, int32_t level, bool isLeftHand,
                                            const CharacterItem& weapon, int32_t simulateSeed, uint8_t triggerIndex,
                                            const DamageAmountsList& damageAmounts, Engine::ObjectId targetObjectId,
                                            const Korvane::AimPosition& aimPosition)
{
    onUseSkillRoutine.Invoke(std::move(skill), level, isLeftHand, weapon, simulateSeed, triggerIndex, damageAmounts,
                             targetObjectId, aimPosition);
}

void BaseCharacterEntity::OnLaunchDamageEntity(bool isLeftHand, const CharacterItem& weapon, int32_t simulateSeed,
                                               uint8_t triggerIndex, uint8_t spreadIndex,
                                               const DamageAmountsList& damageAmounts, Engine::Ref<BaseSkill> skill,
                                               int32_t skillLevel, const Korvane::AimPosition& aimPosition)
{
    onLaunchDamageEntity.Invoke(isLeftHand, weapon, simulateSeed, triggerIndex, spreadIndex, damageAmounts,
                                std::move(skill), skillLevel, aimPosition);
}

void BaseCharacterEntity::RpcOnDead()
{
    // The broadcast reaches every peer, but only the owning client cancels its running attack,
    // skill and reload and clears its action states. This happens before onDead, so listeners on
    // that client see a character with no action in progress. Each component is optional and is
    // tested first.
    if (IsOwnerClient()) {
        if (AttackComponent)
            AttackComponent->CancelAttack();
        if (UseSkillComponent)
            UseSkillComponent->CancelSkill();
        if (ReloadComponent)
            ReloadComponent->CancelReload();
        ClearActionStates();
    }
    onDead.Invoke();
}

void BaseCharacterEntity::RpcOnRespawn()
{
    if (IsOwnerClient())
        ClearActionStates();
    // Listeners run before the countdown is restarted, so one that reads
    // RespawnInvincibleCountDown here still sees its previous value.
    onRespawn.Invoke();
    RespawnInvincibleCountDown = RESPAWN_INVINCIBLE_DURATION;
}

namespace base_character_entity_sync {
/// Plays the item's use effects at the sockets the character's model has, each with a use sound for the player
/// character's gender; the routine holds its own references, so it may outlive the call that started it.
Engine::Task<> PlayItemUseEffects(Engine::Ref<BaseCharacterEntity> character, Engine::Ref<BaseItem> item)
{
    const auto& players = GameInstance::PlayerCharacters();
    const auto player = players.find(character->DataId());
    const bool isPlayer = player != players.end() && player->second;
    // Gender is read before the first wait and kept as a plain value, so the loop does not return
    // to the player character table. The male default has no effect for other characters, since
    // they get no sound.
    const Gender gender = isPlayer ? player->second->Gender() : Gender::Male;
    // Each entry is taken by copy because its container is overwritten below with this character's
    // socket; the item's own data is shared by all its users and must stay unchanged.
    for (GameEffectPoolContainer entry : item->poolingUsingEffects) {
        // Waiting for a sound suspends the routine, and the character or item may be gone when it
        // resumes. Both are therefore tested again for each entry, and the model is fetched anew.
        // Leaving here also skips the screen flash at the end.
        if (!character || !item)
            co_return;
        Engine::Ref<GameEntityModel> model = character->CharacterModel();
        if (!model)
            co_return;
        const auto& containers = model->CacheEffectContainers();
        const auto socket = containers.find(entry.effectSocket);
        // A socket this model lacks skips just that effect; the remaining effects and the flash
        // still go ahead.
        if (socket == containers.end())
            continue;
        entry.container = socket->second.transform;
        Engine::Ref<Engine::AudioClip> sound;
        if (isPlayer)
            sound = co_await item->audioGenderUsingSFX.GetRandomSound(gender);
        entry.GetInstance(sound).Forget();
    }
    if (const Engine::Ref<IGameplayScreen>& screen = GameplayScreen::Current())
        screen->AnimateFlash(0.12f);
}
}  // namespace base_character_entity_sync

void BaseCharacterEntity::RpcOnLevelUp()
{
    PlayLevelUpEffects();
    onLevelUp.Invoke();
}

void BaseCharacterEntity::PlayLevelUpEffects()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    Engine::Ref<GameEntityModel> model = CharacterModel();
    // Effects are optional here: without a game instance, a model or configured effects nothing is
    // played, and RpcOnLevelUp still raises its event.
    if (instance && model && !instance->RemoteLevelUpEffects().empty())
        model->InstantiateEffect(instance->RemoteLevelUpEffects()).Forget();
}

void BaseCharacterEntity::CallTargetPlayItemUseEffect(int32_t itemDataId)
{
    // Sends only the item's data id. TargetPlayItemUseEffect is registered as a call to the owner,
    // so the effects and the flash run on the owning client, which looks the item up in its own
    // table.
    Call(&BaseCharacterEntity::TargetPlayItemUseEffect, itemDataId);
}

void BaseCharacterEntity::TargetPlayItemUseEffect(int32_t itemDataId)
{
    const auto& items = GameInstance::Items();
    const auto found = items.find(itemDataId);
    // An id that is unknown on this peer, or one with an empty entry, is ignored. This check also
    // guarantees that the routine starts with a valid item.
    if (found == items.end() || !found->second)
        return;
    base_character_entity_sync::PlayItemUseEffects(*this, found->second).Forget();
}

}  // namespace Korvane

// Stands outside the namespace, so the type names are fully qualified. Members are listed by name,
// so renaming one of them means changing this list too.
DESCRIBE(Korvane::BaseCharacterEntity, Korvane::DamageableEntity,
         FIELDS(meleeDamageTransform, missileDamageTransform, characterUiTransform, miniMapUiTransform,
                chatBubbleTransform, race, onDead, onRespawn, onLevelUp));
