/*
 * Keeps a player's record in synchronised fields and lists and passes changes on as entity events.
 * The constructor registers the commands, SetupNetElements decides which clients receive which
 * value, and OnSetup hooks the handlers that raise the events and, for values that feed the stats,
 * ask for a recache. EntityOnDestroy takes those handlers off again, so a handler added in one
 * needs its removal in the other. Race, character list and unlock requirement come from meta data
 * when it can be found, with the entity's own values as the fallback, while channel, map and safe
 * area are asked of the network manager.
 */
#include "game/entities/player/base_player_character_entity.h"

#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/crafting/player_character_crafting_component.h"
#include "game/entities/player/player_character_building_component.h"
#include "game/entities/player/player_character_controller_hooks.h"
#include "game/entities/player/player_character_dealing_component.h"
#include "game/entities/player/player_character_dueling_component.h"
#include "game/entities/player/player_character_item_lock_and_expire_component.h"
#include "game/entities/player/player_character_pk_component.h"
#include "game/entities/player/player_character_sound_controller.h"
#include "game/entities/player/player_character_vending_component.h"
#include "game/entities/player/player_pet_hooks.h"

#include "engine/render/render_assets.h"
#include "game/assets/remote_assets_manager.h"
#include "game/character/small_records.h"
#include "game/data/currency.h"
#include "game/data/items/base_item.h"
#include "game/data/world/player_character.h"
#include "game/entities/entity_info.h"
#include "game/entities/player/vehicle_entity_interface.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_handlers.h"
#include "game/network/records/server_info_records.h"
#include "game/network/server_handlers.h"
#include "game/network/server_log_handlers.h"

#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/net/network_identity.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <limits>
#include <span>

namespace Korvane {

// Each Cmd method has to be registered here to be known as a command. The pointers name virtual
// methods, so a call through them reaches the override of a derived class without registering it
// again.
BasePlayerCharacterEntity::BasePlayerCharacterEntity()
{
    using Engine::CallKind;
    RegisterCall(CallKind::Command, &BasePlayerCharacterEntity::CmdUseItem);
    RegisterCall(CallKind::Command, &BasePlayerCharacterEntity::CmdUseGuildSkill);
    RegisterCall(CallKind::Command, &BasePlayerCharacterEntity::CmdAssignHotkey);
    RegisterCall(CallKind::Command, &BasePlayerCharacterEntity::CmdEnterWarp);
    RegisterCall(CallKind::Command, &BasePlayerCharacterEntity::CmdAppendCraftingQueueItem);
    RegisterCall(CallKind::Command, &BasePlayerCharacterEntity::CmdChangeCraftingQueueItem);
    RegisterCall(CallKind::Command, &BasePlayerCharacterEntity::CmdCancelCraftingQueueItem);
    RegisterCall(CallKind::Command, &BasePlayerCharacterEntity::CmdChangeQuestTracking);
}

// Defaulted in this file because the header only forward declares the component types held by the
// Ref members; their full definitions are included here.
BasePlayerCharacterEntity::~BasePlayerCharacterEntity() = default;

// Zero means "no meta data" in both fields. A synchronised id wins over the local one: with 12
// synchronised and 7 local the answer is 12, and with 0 synchronised it is 7.
int32_t BasePlayerCharacterEntity::MetaDataId() const
{
    return syncMetaDataId.Value() != 0 ? syncMetaDataId.Value() : _metaDataId;
}

// The server writes both copies, so its value reaches the clients. Elsewhere only the local copy
// changes, and MetaDataId keeps answering the synchronised id for as long as that one is not zero.
void BasePlayerCharacterEntity::SetMetaDataId(int32_t value)
{
    if (IsServer())
        syncMetaDataId = value;
    _metaDataId = value;
}

// Fails in three cases: no id is set, the id is not in the game instance's list, or the list holds
// an empty entry for it. Callers fall back to the entity's own values on false, so an unregistered
// id does not stop the character from working.
bool BasePlayerCharacterEntity::TryGetMetaData(Engine::Ref<PlayerCharacterEntityMetaData>& metaData) const
{
    // Cleared before the first return, so a caller that reuses its variable cannot read meta data
    // left from an earlier call after a false result.
    metaData = {};
    const int32_t metaDataId = MetaDataId();
    if (metaDataId == 0)
        return false;
    const auto& list = GameInstance::PlayerCharacterEntityMetaDataList();
    auto it = list.find(metaDataId);
    if (it == list.end() || !it->second)
        return false;
    metaData = it->second;
    return true;
}

// The answer refers to a list owned by the meta data or by this entity, not to a copy, so it is
// good only while that owner lives and keeps its list.
const std::vector<Engine::Ref<PlayerCharacter>>& BasePlayerCharacterEntity::CharacterDatabases() const
{
    Engine::Ref<PlayerCharacterEntityMetaData> metaData;
    if (TryGetMetaData(metaData))
        return metaData->characterDatabases;
    return characterDatabases;
}

// Replaces the entity's own list only. While TryGetMetaData succeeds, CharacterDatabases keeps
// answering the meta data's list and this one stays hidden behind it.
void BasePlayerCharacterEntity::SetCharacterDatabases(std::vector<Engine::Ref<PlayerCharacter>> value)
{
    characterDatabases = std::move(value);
}

Engine::Ref<CharacterRace> BasePlayerCharacterEntity::Race() const
{
    Engine::Ref<PlayerCharacterEntityMetaData> metaData;
    if (TryGetMetaData(metaData))
        return metaData->race;
    return BaseCharacterEntity::Race();
}

// Answers the position of the first entry with this data id, or -1. Empty entries are passed over
// but still count as positions: in a list of an empty entry followed by one with id 5, looking for
// 5 gives 1.
int32_t BasePlayerCharacterEntity::IndexOfCharacterDatabase(int32_t dataId) const
{
    const auto& databases = CharacterDatabases();
    for (size_t i = 0; i < databases.size(); ++i) {
        if (databases[i] && databases[i]->DataId() == dataId)
            return static_cast<int32_t>(i);
    }
    return -1;
}

const Korvane::UnlockRequirement& BasePlayerCharacterEntity::UnlockRequirement() const
{
    Engine::Ref<PlayerCharacterEntityMetaData> metaData;
    if (TryGetMetaData(metaData))
        return metaData->unlockRequirement;
    return unlockRequirement;
}

// Uses the meta data id as it stands, without looking it up. Id 12 gives 12 even when no meta data
// is registered for it; only id 0 falls back to the asset hash, so entities sharing an asset are
// told apart by their meta data.
int32_t BasePlayerCharacterEntity::EntityId() const
{
    const int32_t metaDataId = MetaDataId();
    return metaDataId != 0 ? metaDataId : HashAssetId();
}

// Follows the same choice as EntityId, by id and not by lookup. When an id is set but not found
// the text is empty; falling back to the base class here would pair the asset's text with the meta
// data's number.
std::string BasePlayerCharacterEntity::UnHashedDataId() const
{
    if (MetaDataId() != 0) {
        Engine::Ref<PlayerCharacterEntityMetaData> metaData;
        return TryGetMetaData(metaData) ? metaData->Id() : std::string();
    }
    return BaseCharacterEntity::UnHashedDataId();
}

// The view keeps no data. Its methods forward to the entity at the time of the call, so a later
// change of meta data shows through it at once, and the hashed id is the one EntityId gives.
int32_t BasePlayerCharacterEntity::UnlockableView::HashedDataId() const
{
    return _entity.EntityId();
}

std::string BasePlayerCharacterEntity::UnlockableView::UnHashedDataId() const
{
    return _entity.UnHashedDataId();
}

std::string BasePlayerCharacterEntity::UnlockableView::Title() const
{
    return _entity.Title();
}

const Korvane::UnlockRequirement& BasePlayerCharacterEntity::UnlockableView::UnlockRequirement() const
{
    return _entity.UnlockRequirement();
}

Engine::Task<Engine::Ref<Engine::TextureAsset>> BasePlayerCharacterEntity::UnlockableView::GetUnlockableContentIcon()
    const
{
    return _entity.GetUnlockableContentIcon();
}

Engine::Task<Engine::Ref<Engine::TextureAsset>> BasePlayerCharacterEntity::GetUnlockableContentIcon() const
{
    return RemoteAssetsManager::GetOrLoadObjectAsync<Engine::TextureAsset>(remoteUnlockableContentIcon);
}

// Refills the list through its own Clear and Add, so the change goes through the synchronised list
// and not around it. The values arrive as a separate vector, so clearing cannot empty the source
// even when the caller built it from this same list. SetQuests and SetGuildSkills work the same
// way.
void BasePlayerCharacterEntity::SetHotkeys(std::vector<CharacterHotkey> values)
{
    hotkeys.Clear();
    for (const CharacterHotkey& value : values)
        hotkeys.Add(value);
}

void BasePlayerCharacterEntity::SetQuests(std::vector<CharacterQuest> values)
{
    quests.Clear();
    for (const CharacterQuest& value : values)
        quests.Add(value);
}

void BasePlayerCharacterEntity::SetGuildSkills(std::vector<CharacterSkill> values)
{
    guildSkills.Clear();
    for (const CharacterSkill& value : values)
        guildSkills.Add(value);
}

namespace BasePlayerCharacterEntityRecord {
// Answered when there is no network manager. It lives as long as the program, so a reference to it
// stays good.
const std::string EmptyText;
// One buffer shared by CurrentChannel, CurrentMapName and CurrentSafeArea, for all entities. The
// text behind a returned reference lasts until the next of these calls: reading the channel and
// then the map leaves both references showing the map. Copy the first answer before asking for the
// second.
std::string& Scratch()
{
    static std::string text;
    return text;
}
}  // namespace BasePlayerCharacterEntityRecord

// Asks the manager on each call and keeps nothing in the entity, so the answer follows the
// manager's current state. Without a manager it is empty.
const std::string& BasePlayerCharacterEntity::CurrentChannel() const
{
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (!manager)
        return BasePlayerCharacterEntityRecord::EmptyText;
    // The record interface hands out references; the manager answers by value.
    std::string& text = BasePlayerCharacterEntityRecord::Scratch();
    text = manager->GetCurrentChannel(*this);
    return text;
}

// What the record calls a map name is filled with the manager's map id.
const std::string& BasePlayerCharacterEntity::CurrentMapName() const
{
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (!manager)
        return BasePlayerCharacterEntityRecord::EmptyText;
    std::string& text = BasePlayerCharacterEntityRecord::Scratch();
    text = manager->GetCurrentMapId(*this);
    return text;
}

const std::string& BasePlayerCharacterEntity::CurrentSafeArea() const
{
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (!manager)
        return BasePlayerCharacterEntityRecord::EmptyText;
    std::string& text = BasePlayerCharacterEntityRecord::Scratch();
    text = manager->GetCurrentSafeArea(*this);
    return text;
}

// Without a manager the transform's own position stands in. With one the manager decides, and its
// answer need not be the same as the transform.
glm::vec3 BasePlayerCharacterEntity::CurrentPosition() const
{
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    return manager ? manager->GetCurrentPosition(*this) : EntityTransform().Position();
}

// Hands the move to the manager and does not touch the transform itself. Without a manager nothing
// moves, although CurrentPosition still answers in that case.
void BasePlayerCharacterEntity::SetCurrentPosition(const glm::vec3& value)
{
    if (Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->SetCurrentPosition(*this, value);
}

// Both sides use the engine's Euler convention, so a stored rotation reads back as the yaw it was saved with.
glm::vec3 BasePlayerCharacterEntity::CurrentRotation() const
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && instance->DimensionType() == DimensionType::Dimension2D) {
        // In 2D the facing lives in the direction vector and not in the transform, so it is laid
        // into the x-y plane and turned into the angles of a rotation that looks along it.
        const Engine::Vec2 direction2D = Direction2D().ToVector2();
        const glm::vec3 direction(direction2D.x, direction2D.y, 0.0f);
        return Engine::Rotation::EulerAngles(Engine::Rotation::LookRotation(direction));
    }
    return EntityTransform().EulerAngles();
}

// The reverse of CurrentRotation. In 2D the rotation is applied to the forward axis (0, 0, 1) and
// the x and y of the result become the direction: a quarter turn about y gives (1, 0, 0), so the
// character faces (1, 0).
void BasePlayerCharacterEntity::SetCurrentRotation(const glm::vec3& value)
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && instance->DimensionType() == DimensionType::Dimension2D) {
        const glm::vec3 forward = Engine::Rotation::Euler(value) * glm::vec3(0, 0, 1);
        SetDirection2D(DirectionVector2(forward.x, forward.y));
        // Leaves before the transform is written, since in 2D only the direction carries the
        // facing.
        return;
    }
    EntityTransform().SetEulerAngles(value);
}

// Reports a vehicle only when leaving that seat would destroy it; riding any other vehicle answers
// 0, the same as riding none. The vehicle is read only past this check, so the check has to come
// first.
int32_t BasePlayerCharacterEntity::MountDataId() const
{
    Engine::Ref<IVehicleEntity> vehicle = PassengingVehicleEntity();
    if (!VehicleEntityExtensions::IsDestroyWhenExit(vehicle, PassengingVehicleSeatIndex()))
        return 0;
    Engine::Ref<BaseGameEntity> vehicleEntity = vehicle->Entity();
    return vehicleEntity ? vehicleEntity->HashAssetId() : 0;
}

// The component is empty before InitialRequiredComponents and again after Clean, and the entity
// counts as not dealing then. IsVendingStarted guards its component in the same way.
bool BasePlayerCharacterEntity::IsDealing() const
{
    return Dealing && Dealing->DealingState() != DealingState::None;
}

bool BasePlayerCharacterEntity::IsVendingStarted() const
{
    return Vending && Vending->Data().isStarted;
}

// The pet is reached through installed hooks. Without them the answer is false and SetPetActive
// does nothing. PetEntity is handed over as it is, empty or not, so the hooks have to cope with
// there being no pet.
bool BasePlayerCharacterEntity::PetActive() const
{
    const std::shared_ptr<IPlayerPetHooks>& hooks = IPlayerPetHooks::Installed();
    return hooks && hooks->IsPetActive(PetEntity);
}

void BasePlayerCharacterEntity::SetPetActive(bool value)
{
    if (const std::shared_ptr<IPlayerPetHooks>& hooks = IPlayerPetHooks::Installed())
        hooks->SetPetActive(PetEntity, value);
}

EntityInfo BasePlayerCharacterEntity::GetInfo() const
{
    return EntityInfo(std::string(EntityTypes::Player), GetObjectId(), Id(), DataId(), FactionId(), PartyId(),
                      GuildId(), IsInSafeArea());
}

// Registers the character data this entity can be played as. Empty entries are left out, and the
// list is rebuilt because AddCharacters takes the base character type. CharacterDatabases picks
// the source, so entries from meta data are registered when there is any.
void BasePlayerCharacterEntity::PrepareRelatesData()
{
    BaseCharacterEntity::PrepareRelatesData();
    std::vector<Engine::Ref<BaseCharacter>> characters;
    for (const Engine::Ref<PlayerCharacter>& character : CharacterDatabases()) {
        if (character)
            characters.push_back(character);
    }
    GameInstance::AddCharacters(characters);
}

namespace BasePlayerCharacterEntityParts {
// Uses a component already on the object before adding one, so a component set up on the object
// beforehand keeps its settings and is not doubled.
template <class T>
Engine::Ref<T> GetOrAdd(Engine::SceneObject& owner)
{
    Engine::Ref<T> found = owner.GetComponent<T>();
    return found ? found : Engine::Ref<T>(owner.AddComponent<T>());
}
}  // namespace BasePlayerCharacterEntityParts

// Fills the feature references after the base class has set up its own components. Code that runs
// earlier finds them empty.
void BasePlayerCharacterEntity::InitialRequiredComponents()
{
    BaseCharacterEntity::InitialRequiredComponents();
    NpcAction = Owner().GetComponent<PlayerCharacterNpcActionComponent>();
    if (!NpcAction)
        NpcAction =
            Engine::Ref<PlayerCharacterNpcActionComponent>(Owner().AddComponent<PlayerCharacterNpcActionComponent>());
    Dealing = BasePlayerCharacterEntityParts::GetOrAdd<PlayerCharacterDealingComponent>(Owner());
    Dueling = BasePlayerCharacterEntityParts::GetOrAdd<PlayerCharacterDuelingComponent>(Owner());
    Vending = BasePlayerCharacterEntityParts::GetOrAdd<PlayerCharacterVendingComponent>(Owner());
    Pk = BasePlayerCharacterEntityParts::GetOrAdd<PlayerCharacterPkComponent>(Owner());
    // Added for its own work on the object; no reference is kept, so code that needs it has to
    // look it up.
    BasePlayerCharacterEntityParts::GetOrAdd<PlayerCharacterItemLockAndExpireComponent>(Owner());
    Building = BasePlayerCharacterEntityParts::GetOrAdd<PlayerCharacterBuildingComponent>(Owner());
    Crafting = BasePlayerCharacterEntityParts::GetOrAdd<PlayerCharacterCraftingComponent>(Owner());
    SoundController = BasePlayerCharacterEntityParts::GetOrAdd<PlayerCharacterSoundController>(Owner());
}

// Sets the tag and the layer of an ordinary player. OnSetOwnerClient may change the layer later,
// once ownership is known.
void BasePlayerCharacterEntity::EntityAwake()
{
    BaseCharacterEntity::EntityAwake();
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance) {
        Owner().SetTag(instance->playerTag.Tag());
        Owner().SetLayer(instance->playerLayer.LayerIndex());
    }
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (manager && manager->ServerType() == GameServerType::Lobby && manager->lobbyPlayerTransform) {
        Engine::Transform& transform = EntityTransform();
        // The parent is set first because the two lines below are relative to it: zero offset and
        // no turn put the character exactly on the lobby's transform.
        transform.SetParent(manager->lobbyPlayerTransform);
        transform.SetLocalPosition(glm::vec3(0.0f));
        // glm takes w first, so this is the identity rotation.
        transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    AttachDamageReactions();
}

// The base class sets up first, so what is set here, including for the inherited fields at the
// end, is what stands.
void BasePlayerCharacterEntity::SetupNetElements()
{
    BaseCharacterEntity::SetupNetElements();
    using Engine::DeliveryMethod;
    using Engine::SyncMode;
    // Two audiences are used: `all` sends from the server to all clients, `owner` only to the
    // client that owns the character. A value that other players should not receive, such as
    // currencies or stat points, belongs to `owner`.
    auto all = [](Engine::SyncSettings& settings, DeliveryMethod delivery) {
        settings.deliveryMethod = delivery;
        settings.syncMode = SyncMode::ServerToClients;
    };
    auto owner = [](Engine::SyncSettings& settings, DeliveryMethod delivery) {
        settings.deliveryMethod = delivery;
        settings.syncMode = SyncMode::ServerToOwnerClient;
    };
    all(syncMetaDataId.settings, DeliveryMethod::ReliableOrdered);
    all(dataId.settings, DeliveryMethod::ReliableOrdered);
    all(factionId.settings, DeliveryMethod::ReliableOrdered);
    owner(statPoint.settings, DeliveryMethod::ReliableOrdered);
    owner(skillPoint.settings, DeliveryMethod::ReliableOrdered);
    owner(characterCurrencies.settings, DeliveryMethod::ReliableOrdered);
    owner(userCurrencies.settings, DeliveryMethod::ReliableOrdered);
    all(partyId.settings, DeliveryMethod::ReliableOrdered);
    all(guildId.settings, DeliveryMethod::ReliableOrdered);
    all(petDataId.settings, DeliveryMethod::ReliableOrdered);
    all(iconDataId.settings, DeliveryMethod::ReliableOrdered);
    all(frameDataId.settings, DeliveryMethod::ReliableOrdered);
    all(titleDataId.settings, DeliveryMethod::ReliableOrdered);
    // Sequenced delivery favours the newest value over resending a lost one. It suits values that
    // are sent whole and where only the latest matters; ids and points use ReliableOrdered
    // instead.
    owner(lastDeadTime.settings, DeliveryMethod::Sequenced);
    all(reputation.settings, DeliveryMethod::Sequenced);
    all(appearances.settings, DeliveryMethod::Sequenced);
    owner(isWarping.settings, DeliveryMethod::ReliableOrdered);
    hotkeys.settings.syncMode = SyncMode::ServerToOwnerClient;
    quests.settings.syncMode = SyncMode::ServerToOwnerClient;
    guildSkills.settings.syncMode = SyncMode::ServerToClients;

    // These three fields are inherited and run the other way: they start at a client and are
    // passed on to the others, as the player's own input decides where the character looks and
    // what it targets.
    pitch.settings.deliveryMethod = DeliveryMethod::Sequenced;
    pitch.settings.syncMode = SyncMode::ClientMulticast;
    lookPosition.settings.deliveryMethod = DeliveryMethod::Sequenced;
    lookPosition.settings.syncMode = SyncMode::ClientMulticast;
    targetEntityId.settings.deliveryMethod = DeliveryMethod::ReliableOrdered;
    targetEntityId.settings.syncMode = SyncMode::ClientMulticast;
    targetEntityId.settings.channel = 3;
}

namespace BasePlayerCharacterEntityHandlers {
// Each synchronised value's change handler: set the recaching flag where the value feeds the stats, then raise the
// entity's event with the new value.
template <class T>
void Forward(BasePlayerCharacterEntity& entity, Engine::SyncField<T>& field, Engine::Event<T>& event, bool recache)
{
    // The listener is registered under the entity, which is how EntityOnDestroy finds it for
    // removal. It holds references to the entity and to one of its events, so it must not outlive
    // them. The initial flag is dropped here, so event listeners cannot tell a first value from a
    // later change.
    field.onChange.AddListener(entity, [&entity, &event, recache](bool, const T& value) {
        if (recache)
            entity.MarkRecachingFlag();
        event.Invoke(value);
    });
}
}  // namespace BasePlayerCharacterEntityHandlers

// The last argument of Forward says whether the value feeds the stats. Ids such as class data,
// faction and guild do; reputation, points and the warping state do not, and only raise their
// event.
void BasePlayerCharacterEntity::OnSetup()
{
    BaseCharacterEntity::OnSetup();
    using BasePlayerCharacterEntityHandlers::Forward;
    Forward(*this, dataId, onDataIdChange, true);
    Forward(*this, factionId, onFactionIdChange, true);
    Forward(*this, guildId, onGuildIdChange, true);
    Forward(*this, iconDataId, onIconDataIdChange, true);
    Forward(*this, frameDataId, onFrameDataIdChange, true);
    Forward(*this, titleDataId, onTitleDataIdChange, true);
    Forward(*this, reputation, onReputationChange, false);
    Forward(*this, statPoint, onStatPointChange, false);
    Forward(*this, skillPoint, onSkillPointChange, false);
    Forward(*this, isWarping, onIsWarpingChange, false);
    // Written out because Forward needs the field and the event to share one type, while the
    // events for currencies and appearances carry a const reference.
    characterCurrencies.onChange.AddListener(
        *this, [this](bool, const Korvane::CharacterCurrencies& value) { onCharacterCurrenciesChange.Invoke(value); });
    userCurrencies.onChange.AddListener(
        *this, [this](bool, const Korvane::UserCurrencies& value) { onUserCurrenciesChange.Invoke(value); });
    appearances.onChange.AddListener(
        *this, [this](bool, const Korvane::CharacterAppearances& value) { onAppearancesChange.Invoke(value); });
    // Besides the recache and the event, this keeps the memory of the last party. Going from party
    // 7 to none stamps the exit time and leaves 7 in PartyIdBeforeExit; going from 7 straight to 9
    // stores 9 and stamps nothing.
    partyId.onChange.AddListener(*this, [this](bool isInitial, const int32_t& value) {
        MarkRecachingFlag();
        onPartyIdChange.Invoke(value);
        // A first value of 0 only says that the character has no party. Without the initial check,
        // each character without a party would look as if it had just left one.
        if (value == 0 && !isInitial)
            LastPartyExitTime = static_cast<float>(Engine::Time::UnscaledSeconds());
        if (value != 0)
            PartyIdBeforeExit = value;
    });
    petDataId.onChange.AddListener(*this, &BasePlayerCharacterEntity::OnPetDataIdChange);
    hotkeys.onOperation.AddListener(
        *this, [this](Engine::ListOperation operation, int32_t index) { onHotkeysOperation.Invoke(operation, index); });
    quests.onOperation.AddListener(
        *this, [this](Engine::ListOperation operation, int32_t index) { onQuestsOperation.Invoke(operation, index); });
    // Unlike hotkeys and quests, guild skills feed the stats, so a change to this list also asks
    // for a recache.
    guildSkills.onOperation.AddListener(*this, [this](Engine::ListOperation operation, int32_t index) {
        MarkRecachingFlag();
        onGuildSkillsOperation.Invoke(operation, index);
    });
    id.onChange.AddListener(*this, &BasePlayerCharacterEntity::OnPlayerIdChange);
    syncTitle.onChange.AddListener(*this, &BasePlayerCharacterEntity::OnPlayerCharacterNameChange);
}

// Id and name arrive as separate fields in no promised order, and the character can be subscribed
// only when both are known. This handler and the one for the name each check the other half: if
// the id comes first the name is still empty and nothing happens, and the name's handler then
// subscribes.
void BasePlayerCharacterEntity::OnPlayerIdChange(bool isInitial, const std::string& value)
{
    if (!value.empty() && !CharacterName().empty())
        if (const Engine::Ref<IClientCharacterHandlers>& handlers = GameInstance::ClientCharacterHandlers())
            handlers->SubscribePlayerCharacter(Engine::Ref<IPlayerCharacterData>(*this));
}

void BasePlayerCharacterEntity::OnPlayerCharacterNameChange(bool isInitial, const std::string& value)
{
    if (!value.empty() && !Id().empty())
        if (const Engine::Ref<IClientCharacterHandlers>& handlers = GameInstance::ClientCharacterHandlers())
            handlers->SubscribePlayerCharacter(Engine::Ref<IPlayerCharacterData>(*this));
}

// Can run with either value, so both layers are set: the owning client's own character gets the
// playing layer, and losing ownership puts the ordinary player layer back.
void BasePlayerCharacterEntity::OnSetOwnerClient(bool isOwnerClient)
{
    BaseCharacterEntity::OnSetOwnerClient(isOwnerClient);
    if (Engine::Ref<GameInstance> instance = GameInstance::Singleton())
        Owner().SetLayer(isOwnerClient ? instance->playingLayer.LayerIndex() : instance->playerLayer.LayerIndex());
}

// Checked on each update and not only at the moment of death, so a move or a target set while the
// character is dead is undone on the next update.
void BasePlayerCharacterEntity::EntityUpdate()
{
    BaseCharacterEntity::EntityUpdate();
    if (CurrentHp() <= 0) {
        StopMove();
        SetTargetEntity({});
    }
}

// Undoes OnSetup and EntityAwake. Each field and list hooked in OnSetup has its line here, because
// the listeners capture this entity and must not be called once it is gone.
void BasePlayerCharacterEntity::EntityOnDestroy()
{
    BaseCharacterEntity::EntityOnDestroy();
    // The pet is a local companion of this character, and goes with it.
    DestroyPet();
    DetachDamageReactions();
    dataId.onChange.RemoveListeners(*this);
    factionId.onChange.RemoveListeners(*this);
    guildId.onChange.RemoveListeners(*this);
    iconDataId.onChange.RemoveListeners(*this);
    frameDataId.onChange.RemoveListeners(*this);
    titleDataId.onChange.RemoveListeners(*this);
    reputation.onChange.RemoveListeners(*this);
    statPoint.onChange.RemoveListeners(*this);
    skillPoint.onChange.RemoveListeners(*this);
    isWarping.onChange.RemoveListeners(*this);
    characterCurrencies.onChange.RemoveListeners(*this);
    userCurrencies.onChange.RemoveListeners(*this);
    appearances.onChange.RemoveListeners(*this);
    partyId.onChange.RemoveListeners(*this);
    petDataId.onChange.RemoveListeners(*this);
    hotkeys.onOperation.RemoveListeners(*this);
    quests.onOperation.RemoveListeners(*this);
    guildSkills.onOperation.RemoveListeners(*this);
    // The header calls these the second handlers of their fields, so they are removed by method
    // and not by owner, which leaves other handlers of this entity on the same fields alone.
    id.onChange.RemoveListener(*this, &BasePlayerCharacterEntity::OnPlayerIdChange);
    syncTitle.onChange.RemoveListener(*this, &BasePlayerCharacterEntity::OnPlayerCharacterNameChange);
    if (const Engine::Ref<IClientCharacterHandlers>& handlers = GameInstance::ClientCharacterHandlers())
        handlers->UnsubscribePlayerCharacter(Engine::Ref<IPlayerCharacterData>(*this));
    DestroyPet();
    // The controller was made through the hooks and is ended through them too. The reference is
    // emptied afterwards even when no hooks are installed.
    if (const std::shared_ptr<IPlayerCharacterControllerHooks>& controllerHooks =
            IPlayerCharacterControllerHooks::Installed())
        controllerHooks->DestroyController(_controller);
    _controller = {};
}

// Lets go of references and outside listeners after the base class has done so. The components
// themselves are not destroyed here; only this entity's hold on them ends, and the methods that
// check for an empty component answer false from then on.
void BasePlayerCharacterEntity::Clean()
{
    BaseCharacterEntity::Clean();
    characterDatabases.clear();
    Building = {};
    Crafting = {};
    Dealing = {};
    Dueling = {};
    Vending = {};
    NpcAction = {};
    Pk = {};
    onDataIdChange.RemoveAllListeners();
    onFactionIdChange.RemoveAllListeners();
    onStatPointChange.RemoveAllListeners();
    onSkillPointChange.RemoveAllListeners();
    onCharacterCurrenciesChange.RemoveAllListeners();
    onUserCurrenciesChange.RemoveAllListeners();
    onPartyIdChange.RemoveAllListeners();
    onGuildIdChange.RemoveAllListeners();
    onIconDataIdChange.RemoveAllListeners();
    onTitleDataIdChange.RemoveAllListeners();
    onFrameDataIdChange.RemoveAllListeners();
    onIsWarpingChange.RemoveAllListeners();
    onQuestsOperation.RemoveAllListeners();
    onHotkeysOperation.RemoveAllListeners();
}

namespace base_player_character_entity_cpp {

/// The reward notices carry 32-bit amounts: a larger reward reads as the largest one, never as a wrapped one.
int32_t SaturateToInt32(int64_t value)
{
    // The clamp is done in 64 bits and the cast comes last, so the cast always fits. A reward of
    // 3,000,000,000 is reported as 2,147,483,647, while 500 stays 500.
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace base_player_character_entity_cpp

// Reports a reward already given; it does not add the item. An empty item ends the call before
// either report. The message handlers and the log handlers are looked up separately, so the reward
// is still logged when no message handlers are set, and the other way round.
void BasePlayerCharacterEntity::OnRewardItem(RewardGivenType givenType, const Engine::Ref<BaseItem>& item,
                                             int32_t amount)
{
    if (!item)
        return;
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        messages->NotifyRewardItem(ConnectionId(), givenType, item->DataId(), amount);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogRewardItem(*this, givenType, item.Get(), amount);
}

// The client is told only the data id and the amount, while the log receives the whole item and so
// can record this particular one.
void BasePlayerCharacterEntity::OnRewardItem(RewardGivenType givenType, const CharacterItem& item)
{
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        messages->NotifyRewardItem(ConnectionId(), givenType, item.dataId, item.amount);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogRewardItem(*this, givenType, item);
}

// Only the reported amount is limited. The client's notice and the log share the same limited
// number, so they agree with each other even when the reward was larger.
void BasePlayerCharacterEntity::OnRewardSoftCurrency(RewardGivenType givenType, int64_t amount)
{
    const int32_t reported = base_player_character_entity_cpp::SaturateToInt32(amount);
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        messages->NotifyRewardSoftCurrency(ConnectionId(), givenType, reported);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogRewardSoftCurrency(*this, givenType, reported);
}

// The level-up flag goes to the log alone; the client's notice carries just the amount.
void BasePlayerCharacterEntity::OnRewardExp(RewardGivenType givenType, int64_t exp, bool isLevelUp)
{
    const int32_t reported = base_player_character_entity_cpp::SaturateToInt32(exp);
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        messages->NotifyRewardExp(ConnectionId(), givenType, reported);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogRewardExp(*this, givenType, reported, isLevelUp);
}

// Works as the item overload does: an empty currency is reported nowhere. The amount is already 32
// bits wide here, so it needs no limiting.
void BasePlayerCharacterEntity::OnRewardCurrency(RewardGivenType givenType, const Engine::Ref<Currency>& currency,
                                                 int32_t amount)
{
    if (!currency)
        return;
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        messages->NotifyRewardCurrency(ConnectionId(), givenType, currency->DataId(), amount);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogRewardCurrency(*this, givenType, currency.Get(), amount);
}

void BasePlayerCharacterEntity::OnRewardCurrency(RewardGivenType givenType, const CharacterCurrency& currency)
{
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        messages->NotifyRewardCurrency(ConnectionId(), givenType, currency.dataId, currency.amount);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogRewardCurrency(*this, givenType, currency);
}

// The base class applies its part on server and client alike, and only the server writes the log,
// so one buff is not logged by both sides. OnRemoveBuff follows the same order and adds the
// reason.
void BasePlayerCharacterEntity::OnApplyBuff(const CharacterBuff& characterBuff)
{
    BaseCharacterEntity::OnApplyBuff(characterBuff);
    if (IsServer())
        if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
            log->LogBuffApply(*this, characterBuff);
}

void BasePlayerCharacterEntity::OnRemoveBuff(const CharacterBuff& characterBuff, BuffRemoveReasons reason)
{
    BaseCharacterEntity::OnRemoveBuff(characterBuff, reason);
    if (IsServer())
        if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
            log->LogBuffRemove(*this, characterBuff, reason);
}

// A free function that uses only the public ConnectionId, so other code can send a message without
// being part of the class.
void SendGameMessageToPlayer(const BasePlayerCharacterEntity& player, UITextKeys key)
{
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        messages->SendGameMessage(player.ConnectionId(), key);
}

}  // namespace Korvane

// Lists the three members that the header marks as authored, by their exact names. A renamed
// member has to be renamed here too, and a new authored one has to be added.
DESCRIBE(Korvane::BasePlayerCharacterEntity, Korvane::BaseCharacterEntity,
         FIELDS(characterDatabases, unlockRequirement, remoteUnlockableContentIcon));
