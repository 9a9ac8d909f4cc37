/*
 * Joins the character entity, the player record and the activation interface in one class, and
 * adds the small types that describe death drops. Most record getters and setters work directly on
 * synchronised fields, while a few values are plain members that stay on this side. Requests enter
 * through the public CallCmd methods and are handled by the protected virtual Cmd methods; changes
 * leave as events. The life-cycle overrides connect these parts at set-up and take them apart at
 * destruction.
 */
#pragma once

#include "game/assets/asset_reference_kinds.h"
#include "game/character/player_character_data.h"
#include "game/data/game_data.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/character/base_character_entity.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

// Declared only by name to keep the component headers out of this one. Code that uses a component
// through its Ref has to include that component's header.
class BaseMonsterCharacterEntity;
class BasePlayerCharacterController;
class PetEntity;
class PlayerCharacter;
class PlayerCharacterBuildingComponent;
class PlayerCharacterCraftingComponent;
class PlayerCharacterDealingComponent;
class PlayerCharacterDuelingComponent;
class PlayerCharacterEntityMetaData;
class PlayerCharacterNpcActionComponent;
class PlayerCharacterPkComponent;
class PlayerCharacterSoundController;
class PlayerCharacterVendingComponent;
// An enum can be declared ahead like this only with its underlying type given, and that type must
// match the one in its definition.
enum class UITextKeys : std::uint16_t;

// Says which of the character's item stores an ItemDropData index counts in. The same index means
// a different item in each store.
enum class ItemDropSource : int32_t {
    EquipWeapons = 0,
    EquipItems = 1,
    NonEquipItems = 2,
};

// Names a place on the character together with the item found there. The index is a position, so
// it goes stale when an earlier entry of the same list is removed; this is why selections are
// ordered from the highest index down. With entries 5 and 2 chosen, removing 5 first leaves 2
// where it was.
struct ItemDropData {
    ItemDropSource source = ItemDropSource::EquipWeapons;
    int32_t index = 0;
    bool isLeftHand = false;
    CharacterItem item;
};

/// A player's character in the world: the character entity plus the player record over synchronised fields and
/// lists (owner-only ones reach only the owning client), the player's commands, quests, death drops, and the owner
/// client's set-up. Location values live in the network manager, not here.
class BasePlayerCharacterEntity : public BaseCharacterEntity,
                                  public virtual IPlayerCharacterData,
                                  public IActivatableEntity {
public:
    static constexpr float PARTY_EXIT_INVINCIBLE_DURATION = 3.0f;

    BasePlayerCharacterEntity();
    ~BasePlayerCharacterEntity() override;

    // Authored.
    std::vector<Engine::Ref<PlayerCharacter>> characterDatabases;
    // The entity's own requirement, used when no meta data is found. The type is written with its
    // namespace because the class has a method of the same name, which would hide it; the same
    // holds for the other Korvane:: types in this class.
    Korvane::UnlockRequirement unlockRequirement;
    AssetReferenceSprite remoteUnlockableContentIcon;  ///< Shown for this character as unlockable content.

    // Feature components, found at wake.
    Engine::Ref<PlayerCharacterBuildingComponent> Building;
    Engine::Ref<PlayerCharacterCraftingComponent> Crafting;
    Engine::Ref<PlayerCharacterDealingComponent> Dealing;
    Engine::Ref<PlayerCharacterDuelingComponent> Dueling;
    Engine::Ref<PlayerCharacterVendingComponent> Vending;
    Engine::Ref<PlayerCharacterNpcActionComponent> NpcAction;
    Engine::Ref<PlayerCharacterPkComponent> Pk;
    Engine::Ref<PlayerCharacterSoundController> SoundController;
    // The pet that belongs to this character. Unlike the components above, it is not looked up or
    // added by InitialRequiredComponents, so expect it to be empty.
    Engine::Ref<Korvane::PetEntity> PetEntity;

    // A plain member, not a synchronised field: a value set here is not sent on by this class.
    uint8_t UserLevel = 0;
    // The last party that was not 0. It is kept while the character has no party, and it also
    // changes when one party is swapped directly for another.
    int32_t PartyIdBeforeExit = 0;
    // In unscaled seconds of the engine's clock, so slowing or pausing the game's time does not
    // hold it back. It stays 0 until the party id changes to 0 after its initial value.
    float LastPartyExitTime = 0;
    /// Blocks item management while items change asynchronously.
    bool IsUpdatingItems = false;
    bool IsCmdUseItemCalled = false;

    // These events carry the new value but not whether it is the first one. Most are raised by
    // handlers joined in OnSetup, and Clean takes the listeners off many of them, so a listener
    // that should work after Clean has to be added again.
    Engine::Event<int32_t> onDataIdChange;
    Engine::Event<int32_t> onFactionIdChange;
    // Raised before PartyIdBeforeExit and LastPartyExitTime are brought up to date. On a change
    // from party 7 to 9 a listener receives 9 while PartyIdBeforeExit still reads 7.
    Engine::Event<int32_t> onPartyIdChange;
    Engine::Event<int32_t> onGuildIdChange;
    Engine::Event<int32_t> onPetDataIdChange;
    Engine::Event<int32_t> onIconDataIdChange;
    Engine::Event<int32_t> onFrameDataIdChange;
    Engine::Event<int32_t> onTitleDataIdChange;
    Engine::Event<int32_t> onReputationChange;
    Engine::Event<float> onStatPointChange;
    Engine::Event<float> onSkillPointChange;
    // The value is passed by reference and belongs to the raiser. Copy it to keep it past the
    // call. The two events below work the same way.
    Engine::Event<const Korvane::CharacterCurrencies&> onCharacterCurrenciesChange;
    Engine::Event<const Korvane::UserCurrencies&> onUserCurrenciesChange;
    Engine::Event<const Korvane::CharacterAppearances&> onAppearancesChange;
    Engine::Event<bool> onIsWarpingChange;
    // Tells the kind of operation and the index, not the entry. Read the entry from the list, and
    // check the index first, since after a removal or a clear the entry may be gone.
    Engine::Event<Engine::ListOperation, int32_t> onHotkeysOperation;
    Engine::Event<Engine::ListOperation, int32_t> onQuestsOperation;
    Engine::Event<Engine::ListOperation, int32_t> onGuildSkillsOperation;
    /// Can be subscribed; the entity never raises it.
    Engine::Event<Engine::ListOperation, int32_t> onUserBenefitDataIdsOperation;

    // --- Identity and record (base_player_character_entity.cpp) ---
    int32_t MetaDataId() const;
    // Setting 0 on the server takes the meta data away, and the entity falls back to its own race,
    // character list and unlock requirement.
    void SetMetaDataId(int32_t value);
    // On false the argument is empty, so it must not be read without checking the result.
    bool TryGetMetaData(Engine::Ref<PlayerCharacterEntityMetaData>& metaData) const;
    // Entries may be empty, as the code that walks this list allows for. Check each one before
    // using it.
    const std::vector<Engine::Ref<PlayerCharacter>>& CharacterDatabases() const;
    void SetCharacterDatabases(std::vector<Engine::Ref<PlayerCharacter>> value);
    /// The meta data's race when the entity has meta data, else the entity's own; setting writes the entity's own.
    Engine::Ref<CharacterRace> Race() const override;
    int32_t IndexOfCharacterDatabase(int32_t dataId) const;
    // Virtual, and the unlockable view forwards to it, so an override also changes what
    // AsUnlockableGameData reports.
    virtual const Korvane::UnlockRequirement& UnlockRequirement() const;
    /// Loads the sprite of `remoteUnlockableContentIcon` through the remote asset cache; empty when it is not set.
    virtual Engine::Task<Engine::Ref<Engine::TextureAsset>> GetUnlockableContentIcon() const;
    /// The template as unlockable content. A view of its own: the content's Title is a text value, the record's a
    /// reference, so the entity cannot be both.
    const IUnlockableGameData& AsUnlockableGameData() const { return _unlockableView; }
    // The number that stands for the template, not for one spawned object. It must agree with
    // UnHashedDataId, so an override of one calls for a look at the other.
    int32_t EntityId() const override;
    std::string UnHashedDataId() const override;
    int32_t DataId() const override { return dataId.Value(); }
    // The inline setters of this kind assign to a SyncField. The recache and the event are not
    // done here but in the change handlers from OnSetup, so code that wrote to another store would
    // skip both.
    void SetDataId(int32_t value) override { dataId = value; }
    int32_t FactionId() const override { return factionId.Value(); }
    void SetFactionId(int32_t value) override { factionId = value; }
    int32_t IconDataId() const override { return iconDataId.Value(); }
    void SetIconDataId(int32_t value) override { iconDataId = value; }
    int32_t FrameDataId() const override { return frameDataId.Value(); }
    void SetFrameDataId(int32_t value) override { frameDataId = value; }
    int32_t TitleDataId() const override { return titleDataId.Value(); }
    void SetTitleDataId(int32_t value) override { titleDataId = value; }
    const std::string& UserId() const override { return _userId; }
    // Kept in a plain member, so it is not synchronised by this class. The guild role and the last
    // update time are kept the same way.
    void SetUserId(std::string value) override { _userId = std::move(value); }
    float StatPoint() const override { return statPoint.Value(); }
    void SetStatPoint(float value) override { statPoint = value; }
    float SkillPoint() const override { return skillPoint.Value(); }
    void SetSkillPoint(float value) override { skillPoint = value; }
    // Answers by value. To change an amount, take the value, edit it and hand it to
    // SetCharacterCurrencies; editing the answer alone leaves the synchronised field as it was.
    // User currencies and appearances work the same way.
    Korvane::CharacterCurrencies CharacterCurrencies() const override { return characterCurrencies.Value(); }
    void SetCharacterCurrencies(const Korvane::CharacterCurrencies& value) override { characterCurrencies = value; }
    Korvane::UserCurrencies UserCurrencies() const override { return userCurrencies.Value(); }
    void SetUserCurrencies(const Korvane::UserCurrencies& value) override { userCurrencies = value; }
    int32_t PartyId() const override { return partyId.Value(); }
    void SetPartyId(int32_t value) override { partyId = value; }
    int32_t GuildId() const override { return guildId.Value(); }
    void SetGuildId(int32_t value) override { guildId = value; }
    uint8_t GuildRole() const override { return _guildRole; }
    void SetGuildRole(uint8_t value) override { _guildRole = value; }
    const std::string& CurrentChannel() const override;
    // Here because the record interface asks for it, but the value is dropped: the getter asks the
    // network manager each time. Copying a whole record into the entity therefore does not move it
    // to another channel, map or safe area.
    void SetCurrentChannel(std::string value) override {}
    const std::string& CurrentMapName() const override;
    void SetCurrentMapName(std::string value) override {}
    glm::vec3 CurrentPosition() const override;
    // Unlike the other location setters this one has an effect, as the manager passes the position
    // on to the character.
    void SetCurrentPosition(const glm::vec3& value) override;
    glm::vec3 CurrentRotation() const override;
    void SetCurrentRotation(const glm::vec3& value) override;
    const std::string& CurrentSafeArea() const override;
    void SetCurrentSafeArea(std::string value) override {}
    int32_t MountDataId() const override;
    // Dropped as well, since the mount is read from the vehicle the character is riding. Setting
    // an id does not put the character on a mount.
    void SetMountDataId(int32_t value) override {}
    int32_t PetDataId() const override { return petDataId.Value(); }
    void SetPetDataId(int32_t value) override { petDataId = value; }
    int64_t LastDeadTime() const override { return lastDeadTime.Value(); }
    void SetLastDeadTime(int64_t value) override { lastDeadTime = value; }
    int64_t UnmuteTime() const override { return unmuteTime.Value(); }
    void SetUnmuteTime(int64_t value) override { unmuteTime = value; }
    int64_t LastUpdate() const override { return _lastUpdate; }
    void SetLastUpdate(int64_t value) override { _lastUpdate = value; }
    int32_t Reputation() const override { return reputation.Value(); }
    void SetReputation(int32_t value) override { reputation = value; }
    Korvane::CharacterAppearances Appearances() const override { return appearances.Value(); }
    void SetAppearances(const Korvane::CharacterAppearances& value) override { appearances = value; }
    // Gives the live synchronised list, so a change made through it is a change to the character.
    // Use SetHotkeys to replace the whole content. The other list getters below work in the same
    // way.
    IRecordList<CharacterHotkey>& Hotkeys() override { return hotkeys; }
    const IRecordList<CharacterHotkey>& Hotkeys() const override { return hotkeys; }
    void SetHotkeys(std::vector<CharacterHotkey> values) override;
    IRecordList<CharacterQuest>& Quests() override { return quests; }
    const IRecordList<CharacterQuest>& Quests() const override { return quests; }
    void SetQuests(std::vector<CharacterQuest> values) override;
    IRecordList<CharacterSkill>& GuildSkills() override { return guildSkills; }
    const IRecordList<CharacterSkill>& GuildSkills() const override { return guildSkills; }
    void SetGuildSkills(std::vector<CharacterSkill> values) override;
    IRecordList<CharacterDataInt32>& PublicInts() override { return publicInts; }
    const IRecordList<CharacterDataInt32>& PublicInts() const override { return publicInts; }
    void SetPublicInts(std::vector<CharacterDataInt32> values) override;
    IRecordList<CharacterDataFloat32>& PublicFloats() override { return publicFloats; }
    const IRecordList<CharacterDataFloat32>& PublicFloats() const override { return publicFloats; }
    void SetPublicFloats(std::vector<CharacterDataFloat32> values) override;
    Engine::Ref<Korvane::UserBenefits> UserBenefits() const override { return _userBenefits; }
    // Stores the reference in a plain member. It raises no event, so code that shows benefits has
    // to learn of a new set in another way.
    void SetUserBenefits(Engine::Ref<Korvane::UserBenefits> value) override { _userBenefits = std::move(value); }
    bool IsWarping() const { return isWarping.Value(); }
    // Sent only to the owning client, so IsWarping on other clients does not follow the server.
    void SetIsWarping(bool value) { isWarping = value; }
    bool IsDealing() const;
    bool IsVendingStarted() const;
    bool PetActive() const;
    void SetPetActive(bool value);
    // Returns a value built from the present state. Party, guild and safe area in it do not follow
    // later changes, so ask again when they matter.
    EntityInfo GetInfo() const override;
    void PrepareRelatesData() override;

    // --- Gates and activation (base_player_character_entity_gates.cpp) ---
    bool CanDoActions() const override;
    // A question of its own beside the single item checks below and not an override, so the base
    // class does not know of it and will not call it.
    bool CanManageItem() const;
    bool CanEquipItem() const override;
    bool CanUnEquipItem() const override;
    bool CanRepairItem() const override;
    bool CanRefineItem() const override;
    bool CanEnhanceSocketItem() const override;
    bool CanRemoveEnhancerFromItem() const override;
    bool CanDismentleItem() const override;
    bool CanMoveItem() const override;
    bool CanChangeAmmoItem() const override;
    bool CanRemoveAmmoFromItem() const override;
    bool CanPickup() const override;
    bool CanDropItem() const override;
    bool CanSellItem() const override;
    bool CanUseItem() const override;
    bool CanReceiveDamageFrom(const EntityInfo& instigator) const override;
    float GetActivatableDistance() const override;
    // A constant answer: activating a player leaves that player selected as the target.
    bool ShouldClearTargetAfterActivated() const override { return false; }
    bool ShouldNotActivateAfterFollowed() const override { return true; }
    bool ShouldBeAttackTarget() const override;
    bool CanActivate() const override;
    void OnActivate() override;

    // --- Rewards, buffs and logs ---
    void OnRewardItem(RewardGivenType givenType, const Engine::Ref<BaseItem>& item, int32_t amount) override;
    void OnRewardItem(RewardGivenType givenType, const CharacterItem& item) override;
    void OnRewardSoftCurrency(RewardGivenType givenType, int64_t amount) override;
    void OnRewardExp(RewardGivenType givenType, int64_t exp, bool isLevelUp) override;
    void OnRewardCurrency(RewardGivenType givenType, const Engine::Ref<Currency>& currency, int32_t amount) override;
    void OnRewardCurrency(RewardGivenType givenType, const CharacterCurrency& currency) override;
    void OnApplyBuff(const CharacterBuff& characterBuff) override;
    void OnRemoveBuff(const CharacterBuff& characterBuff, BuffRemoveReasons reason) override;

    // --- Commands (base_player_character_entity_commands.cpp) ---
    /// Range check first: an index outside the list is refused with UI_ERROR_INVALID_ITEM_INDEX.
    bool ValidateRequestUseItem(int32_t itemIndex);
    // The CallCmd methods are the public way in. They match the protected Cmd methods by name, and
    // the bool tells the caller about the request, not about what the command did in the end.
    bool CallCmdUseItem(int32_t itemIndex);
    bool CallCmdUseGuildSkill(int32_t dataId);
    bool CallCmdAssignHotkey(const std::string& hotkeyId, HotkeyType type, const std::string& relateId);
    bool CallCmdEnterWarp(Engine::ObjectId objectId);
    bool CallCmdAppendCraftingQueueItem(Engine::ObjectId sourceObjectId, int32_t dataId, int32_t amount);
    bool CallCmdChangeCraftingQueueItem(Engine::ObjectId sourceObjectId, int32_t indexOfData, int32_t amount);
    bool CallCmdCancelCraftingQueueItem(Engine::ObjectId sourceObjectId, int32_t indexOfData);
    bool CallCmdChangeQuestTracking(int32_t questDataId, bool isTracking);
    bool AssignSkillHotkey(const std::string& hotkeyId, const CharacterSkill& characterSkill);
    bool AssignItemHotkey(const std::string& hotkeyId, const CharacterItem& characterItem);
    bool AssignGuildSkillHotkey(const std::string& hotkeyId, const CharacterSkill& guildSkill);
    bool UnAssignHotkey(const std::string& hotkeyId);

    // --- Quests (base_player_character_entity_quests.cpp) ---
    virtual void AcceptQuest(int32_t questDataId);
    virtual void AbandonQuest(int32_t questDataId);
    virtual bool CompleteQuest(int32_t questDataId, uint8_t selectedRewardIndex);
    virtual void ChangeQuestTracking(int32_t questDataId, bool isTracking);
    virtual void OnKillMonster(const Engine::Ref<BaseMonsterCharacterEntity>& monster);

    // --- Death, drops and damage reactions (base_player_character_entity_death.cpp) ---
    void Killed(const EntityInfo& lastAttacker) override;
    /// Starts the drop routine; items drop at the position and rotation of the death.
    void KilledDropItems(EntityInfo lastAttacker, DeadPunishmentType deadPunishmentType, int32_t decreaseItems);
    /// Up to `decreaseItems` random candidates of the groups that the current map drops for this punishment, ordered
    /// by index, highest first (so removing them in order keeps the lower indices valid).
    std::vector<ItemDropData> SelectDeathDropItems(DeadPunishmentType deadPunishmentType, int32_t decreaseItems);
    /// Takes the selections off the character (a dropped weapon leaves an empty hand) and answers the removed entries.
    std::vector<CharacterItem> RemoveDeathDropItems(const std::vector<ItemDropData>& selected);
    void ReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                        const DamageMap& damageAmounts, CombatAmountType combatAmountType, int32_t totalDamage,
                        const CharacterItem& weapon, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                        const CharacterBuff& buff, bool isDamageOverTime) override;

    // Joins a handler to each synchronised value that raises an event. A new value needs its
    // settings in SetupNetElements, its handler here and the removal in EntityOnDestroy.
    void OnSetup() override;
    void OnSetOwnerClient(bool isOwnerClient) override;
    /// Raises the recaching of the character's stats at the next frame.
    void MarkRecachingFlag() { _isRecaching = true; }

protected:
    // This override, like EntityAwake, EntityUpdate, SetupNetElements, EntityOnDestroy and Clean,
    // calls the base class first and then adds its own part. A further override should do the
    // same, or the components, handlers and settings made here are missing.
    void InitialRequiredComponents() override;
    void EntityUpdate() override;
    void EntityAwake() override;
    void EntityOnDestroy() override;
    void EntityOnSetOwnerClient() override;
    void SetupNetElements() override;
    void Clean() override;
    bool CanMove_Implementation() const override;
    bool CanSprint_Implementation() const override;
    bool CanWalk_Implementation() const override;
    bool CanCrouch_Implementation() const override;
    bool CanCrawl_Implementation() const override;
    bool CanJump_Implementation() const override;
    bool CanDash_Implementation() const override;
    bool CanTurn_Implementation() const override;

    // The handlers of the commands registered in the constructor. They are virtual so that a
    // derived class can change one without registering it anew. A changed parameter list must be
    // followed in the matching CallCmd method.
    virtual void CmdUseItem(int32_t itemIndex);
    virtual void CmdUseGuildSkill(int32_t dataId);
    /// Ignores an undefined type, a text over 256 bytes, and a new id once 256 hotkeys are kept.
    virtual void CmdAssignHotkey(std::string hotkeyId, HotkeyType type, std::string relateId);
    virtual void CmdEnterWarp(Engine::ObjectId objectId);
    virtual void CmdAppendCraftingQueueItem(Engine::ObjectId sourceObjectId, int32_t dataId, int32_t amount);
    virtual void CmdChangeCraftingQueueItem(Engine::ObjectId sourceObjectId, int32_t indexOfData, int32_t amount);
    virtual void CmdCancelCraftingQueueItem(Engine::ObjectId sourceObjectId, int32_t indexOfData);
    virtual void CmdChangeQuestTracking(int32_t questDataId, bool isTracking);

    // The position and rotation are handed in and not read later, so the items fall where the
    // character died even if it has moved by then. The arguments are taken by value, so the task
    // does not depend on the caller's variables.
    Engine::Task<> KilledDropItemsRoutine(EntityInfo lastAttacker, DeadPunishmentType deadPunishmentType,
                                          int32_t decreaseItems, Engine::Vec3 deathPosition,
                                          Engine::Quat deathRotation);
    void OnReceivedDamage_KillNotify(HitBoxPosition position, Engine::Vec3 fromPosition,
                                     Engine::Ref<IGameEntity> attacker, CombatAmountType combatAmountType,
                                     int32_t totalDamage, const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                     int32_t skillLevel, const CharacterBuff& buff, bool isDamageOverTime);
    void OnReceivedDamage_KillPlayer(HitBoxPosition position, Engine::Vec3 fromPosition,
                                     Engine::Ref<IGameEntity> attacker, CombatAmountType combatAmountType,
                                     int32_t totalDamage, const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                     int32_t skillLevel, const CharacterBuff& buff, bool isDamageOverTime);
    void Player_onReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition, Engine::Ref<IGameEntity> attacker,
                                 const DamageMap& damageAmounts, const CharacterItem& weapon,
                                 Engine::Ref<BaseSkill> skill, int32_t skillLevel);

    /// Second handlers of the character's id and name fields.
    void OnPlayerIdChange(bool isInitial, const std::string& id);
    // Does the same work as the handler above from the other side: whichever of id and name
    // arrives last finds the other one set and subscribes the character.
    void OnPlayerCharacterNameChange(bool isInitial, const std::string& characterName);

    // --- Owner client set-up, user benefits and pets (base_player_character_entity_owner.cpp) ---
    Engine::Task<> BasePlayerCharacterEntity_onSetOwnerClient();
    /// Makes this owning client's controller through the installed hooks and keeps it, to end it with the entity.
    Engine::Task<> CreateControllerRoutine();
    void OnPetDataIdChange(bool isInitial, int32_t petDataId);
    Engine::Task<> LoadPetRoutine(int32_t petDataId, uint64_t loadSerial);
    // Destruction calls this without first looking for a pet, so it has to accept that there is
    // none.
    void DestroyPet();
    /// The death and hit reactions and the user-benefit listener, joined at wake and left at destruction.
    void AttachDamageReactions();
    // The counterpart of AttachDamageReactions; a reaction joined there has to be left here.
    void DetachDamageReactions();

    // Each field is built with its entity, so it belongs to exactly one. Who receives it and how
    // is not set here but in SetupNetElements. A value of 0 means that no synchronised meta data
    // id is in use, and the local one counts.
    Engine::SyncField<int32_t> syncMetaDataId{*this};
    Engine::SyncField<int32_t> dataId{*this};
    Engine::SyncField<int32_t> factionId{*this};
    // Sent to the owning client only, as are skill points, both kinds of currency and the last
    // dead time. Do not rely on them on another player's client.
    Engine::SyncField<float> statPoint{*this};
    Engine::SyncField<float> skillPoint{*this};
    SyncFieldCharacterCurrencies characterCurrencies{*this};
    SyncFieldUserCurrencies userCurrencies{*this};
    // Sent to all clients, unlike the currencies above, so other players can tell who shares a
    // party or a guild. Zero means no party.
    Engine::SyncField<int32_t> partyId{*this};
    Engine::SyncField<int32_t> guildId{*this};
    Engine::SyncField<int32_t> petDataId{*this};
    Engine::SyncField<int32_t> iconDataId{*this};
    Engine::SyncField<int32_t> frameDataId{*this};
    Engine::SyncField<int32_t> titleDataId{*this};
    Engine::SyncField<int64_t> lastDeadTime{*this};
    Engine::SyncField<int64_t> unmuteTime{*this};
    Engine::SyncField<int32_t> reputation{*this};
    SyncFieldCharacterAppearances appearances{*this};
    Engine::SyncField<bool> isWarping{*this};
    // Hotkeys and quests go to the owner alone, guild skills to all clients. Changes arrive as
    // operations on single entries and not as one new value, which is why these lists have
    // onOperation handlers.
    SyncRecordList<CharacterHotkey, SyncListCharacterHotkey> hotkeys{*this};
    SyncRecordList<CharacterQuest, SyncListCharacterQuest> quests{*this};
    SyncRecordList<CharacterSkill, SyncListCharacterSkill> guildSkills{*this};
    SyncRecordList<CharacterDataInt32, SyncListCharacterDataInt32> publicInts{*this};
    SyncRecordList<CharacterDataFloat32, SyncListCharacterDataFloat32> publicFloats{*this};

private:
    // Lets the entity appear as unlockable content without inheriting that interface. It is
    // private; other code sees it only as an IUnlockableGameData through AsUnlockableGameData.
    class UnlockableView final : public IUnlockableGameData {
    public:
        // Called while the entity is still being built, so it may only store the reference and
        // must not call the entity's methods.
        explicit UnlockableView(const BasePlayerCharacterEntity& entity) : _entity(entity) {}
        int32_t HashedDataId() const override;
        std::string UnHashedDataId() const override;
        std::string Title() const override;
        const Korvane::UnlockRequirement& UnlockRequirement() const override;
        Engine::Task<Engine::Ref<Engine::TextureAsset>> GetUnlockableContentIcon() const override;

    private:
        const BasePlayerCharacterEntity& _entity;  // the enclosing entity: same lifetime
    };

    // Tied to this entity for good, as a reference cannot be pointed elsewhere. The address given
    // out by AsUnlockableGameData is good for as long as the entity lives.
    UnlockableView _unlockableView{*this};
    // The local copy of the id. It counts only while syncMetaDataId is 0, and on the server
    // SetMetaDataId keeps the two equal.
    int32_t _metaDataId = 0;
    uint8_t _guildRole = 0;
    std::string _userId;
    int64_t _lastUpdate = 0;
    Engine::Ref<Korvane::UserBenefits> _userBenefits;
    uint64_t _petLoadSerial = 0;
    // Held so that EntityOnDestroy can end the controller together with the entity; it is emptied
    // right after.
    Engine::Ref<BasePlayerCharacterController> _controller;
};

/// Sends a game message to the player's client through the server's message handlers; nothing without them.
void SendGameMessageToPlayer(const BasePlayerCharacterEntity& player, UITextKeys key);

}  // namespace Korvane
