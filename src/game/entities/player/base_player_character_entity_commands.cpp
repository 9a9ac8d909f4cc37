/*
 * Carries a player's requests about items, guild skills, hotkeys, warps, crafting queues and quest
 * tracking from the side that asks to the side that acts. The CallCmd methods turn down what they
 * can early and hand the rest to Call together with the matching Cmd method, which then does the
 * work on the entity's own state. Item use, guild skills and warps check the character's condition
 * in both halves, since it can change between the request and its arrival. Hotkey helpers reduce a
 * skill or item to an id string and join the same path. Some refusals go back as a game message,
 * others end silently.
 */
#include "game/entities/player/base_player_character_entity.h"

#include "game/character/character_use_checks.h"
#include "game/character/item_extensions.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/guild_skill.h"
#include "game/entities/character/base_character_entity_search_inl.h"
#include "game/entities/character/character_skill_and_buff_component.h"
#include "game/entities/player/crafting/crafting_queue_source_extensions.h"
#include "game/entities/player/crafting/player_character_crafting_component.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "game/network/server_handlers.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/guild_data.h"
#include "game/world/warp_portal_entity.h"

#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"

#include "engine/base/time.h"

namespace Korvane {

namespace BasePlayerCharacterEntityCommands {
// Caps the number of entries; CmdAssignHotkey tests it just before adding, so a full list can
// still have its existing entries changed.
constexpr size_t MaxHotkeys = 256;
// Counted in bytes, as std::string::size does, and inclusive: a text of 256 bytes passes and one
// of 257 is refused. Non-ASCII text in a multi-byte encoding reaches the limit with fewer
// characters.
constexpr size_t MaxHotkeyText = 256;

// An enum value that arrives as a command argument can hold a number with no enumerator behind it.
// The switch lists the accepted values, so a new HotkeyType must be added here or CmdAssignHotkey
// will drop it without a message.
bool IsDefined(HotkeyType type)
{
    switch (type) {
        case HotkeyType::None:
        case HotkeyType::Skill:
        case HotkeyType::Item:
        case HotkeyType::GuildSkill:
            return true;
    }
    return false;
}

// Returns the position of the first matching usage, or -1. The type is compared as well as the id,
// so a used item that happens to carry the same dataId does not count as a guild skill in
// cooldown.
int32_t IndexOfGuildSkillUsage(const BasePlayerCharacterEntity& entity, int32_t dataId)
{
    const IRecordList<CharacterSkillUsage>& usages = entity.SkillUsages();
    for (int i = 0; i < usages.Count(); ++i) {
        const CharacterSkillUsage usage = usages.Get(i);
        if (usage.type == SkillUsageType::GuildSkill && usage.dataId == dataId)
            return i;
    }
    return -1;
}
/// The player's own queue for its own object id, else the queue source of the spawned entity with that id.
Engine::Ref<ICraftingQueueSource> CraftingSourceOf(BasePlayerCharacterEntity& entity, Engine::ObjectId sourceObjectId)
{
    // The own object id is answered from the Crafting component without a lookup, and gives null
    // when the character has no such component. The Cmd crafting methods treat null as nothing to
    // do.
    if (sourceObjectId == entity.GetObjectId())
        return entity.Crafting ? Engine::Ref<ICraftingQueueSource>(*entity.Crafting) : nullptr;
    Engine::Ref<Engine::NetworkManager> manager = entity.Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = manager ? manager->FindSpawned(sourceObjectId) : nullptr;
    return identity ? identity->GetComponent<ICraftingQueueSource>() : nullptr;
}

}  // namespace BasePlayerCharacterEntityCommands

// Gate on the asking side, with side effects: UpdateLastActionTime runs before the index is looked
// at, so a request refused further down has already gone through it. LastUseItemTime is stamped
// just when the whole validation succeeds.
bool BasePlayerCharacterEntity::ValidateRequestUseItem(int32_t itemIndex)
{
    if (!CanUseItem())
        return false;
    if (!UpdateLastActionTime())
        return false;
    // Must come before the Get below, which relies on the index being in range. An empty list
    // refuses index 0 too, because 0 >= 0.
    if (itemIndex < 0 || itemIndex >= NonEquipItems().Count()) {
        ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
        return false;
    }
    const CharacterItem item = NonEquipItems().Get(itemIndex);
    const float now = static_cast<float>(Engine::Time::UnscaledSeconds());
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const float useItemDelay = instance ? instance->useItemDelay : 0.0f;
    // With a delay of 0.5 and a last use at 10.0, a request at 10.25 is refused (0.25 < 0.5) and
    // one at 10.5 passes. Rewarding items skip this wait but still stamp the time below, so they
    // hold back an ordinary item used right after them. Without a GameInstance the delay is 0.
    if (!item.IsRewardingItem() && now - LastUseItemTime < useItemDelay)
        return false;
    Engine::Ref<IUsableItem> usableItem;
    UITextKeys gameMessage = UITextKeys::NONE;
    if (!CharacterDataExtensions::ValidateUsableItemToUse(*this, itemIndex, usableItem, gameMessage)) {
        ClientGenericActions::ClientReceiveGameMessage(gameMessage);
        return false;
    }
    LastUseItemTime = now;
    return true;
}

bool BasePlayerCharacterEntity::CallCmdUseItem(int32_t itemIndex)
{
    // The && keeps Call from running when validation fails. The member keeps the outcome of the
    // latest attempt, so a refused request also resets it to false.
    IsCmdUseItemCalled = ValidateRequestUseItem(itemIndex) && Call(&BasePlayerCharacterEntity::CmdUseItem, itemIndex);
    return IsCmdUseItemCalled;
}

bool BasePlayerCharacterEntity::CallCmdUseGuildSkill(int32_t dataId)
{
    if (CurrentHp() <= 0)
        return false;
    return Call(&BasePlayerCharacterEntity::CmdUseGuildSkill, dataId);
}

bool BasePlayerCharacterEntity::CallCmdAssignHotkey(const std::string& hotkeyId, HotkeyType type,
                                                    const std::string& relateId)
{
    // The answer of Call is not passed on: the method returns true either way, so a caller cannot
    // take the result as proof that the hotkey was stored.
    Call(&BasePlayerCharacterEntity::CmdAssignHotkey, hotkeyId, type, relateId);
    return true;
}

bool BasePlayerCharacterEntity::CallCmdEnterWarp(Engine::ObjectId objectId)
{
    if (!CanDoActions())
        return false;
    return Call(&BasePlayerCharacterEntity::CmdEnterWarp, objectId);
}

bool BasePlayerCharacterEntity::CallCmdAppendCraftingQueueItem(Engine::ObjectId sourceObjectId, int32_t dataId,
                                                               int32_t amount)
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // The null tests come first because the rule object is reached through the instance; without
    // either one the request is refused. The change and cancel requests below use the same gate.
    if (!instance || !instance->GameplayRule() || !instance->GameplayRule()->CanInteractEntity(*this, sourceObjectId))
        return false;
    return Call(&BasePlayerCharacterEntity::CmdAppendCraftingQueueItem, sourceObjectId, dataId, amount);
}

bool BasePlayerCharacterEntity::CallCmdChangeCraftingQueueItem(Engine::ObjectId sourceObjectId, int32_t indexOfData,
                                                               int32_t amount)
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance || !instance->GameplayRule() || !instance->GameplayRule()->CanInteractEntity(*this, sourceObjectId))
        return false;
    return Call(&BasePlayerCharacterEntity::CmdChangeCraftingQueueItem, sourceObjectId, indexOfData, amount);
}

bool BasePlayerCharacterEntity::CallCmdCancelCraftingQueueItem(Engine::ObjectId sourceObjectId, int32_t indexOfData)
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance || !instance->GameplayRule() || !instance->GameplayRule()->CanInteractEntity(*this, sourceObjectId))
        return false;
    return Call(&BasePlayerCharacterEntity::CmdCancelCraftingQueueItem, sourceObjectId, indexOfData);
}

bool BasePlayerCharacterEntity::CallCmdChangeQuestTracking(int32_t questDataId, bool isTracking)
{
    Call(&BasePlayerCharacterEntity::CmdChangeQuestTracking, questDataId, isTracking);
    return true;
}

bool BasePlayerCharacterEntity::AssignSkillHotkey(const std::string& hotkeyId, const CharacterSkill& characterSkill)
{
    Engine::Ref<BaseSkill> skill = characterSkill.GetSkill();
    // A skill that cannot be resolved gives an empty id, and the request is still sent with type
    // Skill.
    return CallCmdAssignHotkey(hotkeyId, HotkeyType::Skill, skill ? skill->Id() : std::string());
}

bool BasePlayerCharacterEntity::AssignItemHotkey(const std::string& hotkeyId, const CharacterItem& characterItem)
{
    Engine::Ref<BaseItem> item = characterItem.GetItem();
    std::string relateId;
    // Equipment is tied to the single item through characterItem.id, other items to their shared
    // data id. Of two swords with the same data, the hotkey keeps pointing at the chosen one,
    // while a potion hotkey fits another stack of the same potion.
    if (item)
        relateId = ItemExtensions::IsEquipment(item.Get()) ? characterItem.id : item->Id();
    return CallCmdAssignHotkey(hotkeyId, HotkeyType::Item, relateId);
}

bool BasePlayerCharacterEntity::AssignGuildSkillHotkey(const std::string& hotkeyId, const CharacterSkill& guildSkill)
{
    const auto& guildSkills = GameInstance::GuildSkills();
    // Uses find so that an unknown dataId does not insert an entry; an absent or null skill gives
    // an empty id.
    auto it = guildSkills.find(guildSkill.dataId);
    const std::string relateId = it != guildSkills.end() && it->second ? it->second->Id() : std::string();
    return CallCmdAssignHotkey(hotkeyId, HotkeyType::GuildSkill, relateId);
}

bool BasePlayerCharacterEntity::UnAssignHotkey(const std::string& hotkeyId)
{
    // Unassigning removes nothing from the list. CmdAssignHotkey overwrites the entry with type
    // None and an empty id, and an unknown hotkeyId even adds such an entry, which then counts
    // towards MaxHotkeys.
    return CallCmdAssignHotkey(hotkeyId, HotkeyType::None, std::string());
}

void BasePlayerCharacterEntity::CmdUseItem(int32_t itemIndex)
{
    if (!CanUseItem())
        return;
    Engine::Ref<IUsableItem> usableItem;
    UITextKeys gameMessage = UITextKeys::NONE;
    // Run again here because the inventory may have changed since the request was made. It also
    // supplies usableItem, used further down, and stands before the Get that reads the same index.
    if (!CharacterDataExtensions::ValidateUsableItemToUse(*this, itemIndex, usableItem, gameMessage)) {
        SendGameMessageToPlayer(*this, gameMessage);
        return;
    }
    // Held as a local object, so the item's data stays at hand for UseItem whatever happens to the
    // slot during use.
    const CharacterItem item = NonEquipItems().Get(itemIndex);
    // Rewarding items leave no usage record. For the others Use runs on the record before it is
    // added to the list, and both steps precede the item's own effect.
    if (!item.IsRewardingItem()) {
        CharacterSkillUsage usage = CharacterSkillUsage::Create(SkillUsageType::UsableItem, item.dataId);
        usage.Use(*this, 1);
        SkillUsages().Add(usage);
    }
    usableItem->UseItem(*this, itemIndex, item);
    if (SkillAndBuffComponent)
        SkillAndBuffComponent->OnUseItem();
}

void BasePlayerCharacterEntity::CmdUseGuildSkill(int32_t dataId)
{
    if (CurrentHp() <= 0)
        return;
    const auto& guildSkills = GameInstance::GuildSkills();
    auto it = guildSkills.find(dataId);
    if (it == guildSkills.end() || !it->second || it->second->skillType != GuildSkillType::Active) {
        SendGameMessageToPlayer(*this, UITextKeys::UI_ERROR_INVALID_GUILD_SKILL_DATA);
        return;
    }
    const Engine::Ref<GuildSkill>& guildSkill = it->second;
    std::shared_ptr<GuildData> guild;
    const Engine::Ref<IServerGuildHandlers>& guildHandlers = GameInstance::ServerGuildHandlers();
    // Order matters: an id below 1 means no guild and skips the lookup, and the handlers are
    // tested before they are called. A lookup that succeeds but leaves guild null is refused as
    // well, since guild is dereferenced below.
    if (GuildId() < 1 || !guildHandlers || !guildHandlers->TryGetGuild(GuildId(), guild) || !guild) {
        SendGameMessageToPlayer(*this, UITextKeys::UI_ERROR_NOT_JOINED_GUILD);
        return;
    }
    const int32_t skillLevel = guild->GetSkillLevel(dataId);
    if (skillLevel < 1) {
        SendGameMessageToPlayer(*this, UITextKeys::UI_ERROR_SKILL_LEVEL_IS_ZERO);
        return;
    }
    // The mere presence of a usage record means cooling down; its remaining time is not read here.
    // The skill stays blocked until that record has left the list.
    if (BasePlayerCharacterEntityCommands::IndexOfGuildSkillUsage(*this, dataId) >= 0) {
        SendGameMessageToPlayer(*this, UITextKeys::UI_ERROR_SKILL_IS_COOLING_DOWN);
        return;
    }
    CharacterSkillUsage usage = CharacterSkillUsage::Create(SkillUsageType::GuildSkill, dataId);
    // The cooldown depends on the guild's level in this skill, which the test above has made at
    // least 1. The record is added before the user handlers are looked up, so the cooldown starts
    // even when no member receives the buff.
    usage.coolDownRemainsDuration = guildSkill->coolDownDuration.GetAmount(skillLevel);
    SkillUsages().Add(usage);
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    if (!users)
        return;
    const EntityInfo applier = GetInfo();
    for (const SocialCharacterData& member : guild->GetMembers()) {
        Engine::Ref<IPlayerCharacterData> memberData;
        // Members the handlers cannot find are skipped, without affecting the rest. The caster has
        // no special treatment and gets the buff through the member list like the others.
        if (!users->TryGetPlayerCharacterById(member.id, memberData))
            continue;
        if (Engine::Ref<BaseCharacterEntity> memberEntity = memberData.As<BaseCharacterEntity>())
            memberEntity->ApplyBuff(dataId, BuffType::GuildSkillBuff, skillLevel, applier, CharacterItem::Empty);
    }
}

void BasePlayerCharacterEntity::CmdAssignHotkey(std::string hotkeyId, HotkeyType type, std::string relateId)
{
    using namespace BasePlayerCharacterEntityCommands;
    // A client's input goes into the saved record: keep the list and its texts bounded.
    if (!IsDefined(type) || hotkeyId.size() > MaxHotkeyText || relateId.size() > MaxHotkeyText)
        return;
    int32_t index = -1;
    // The search has to finish before hotkeyId is moved from below; comparing against a moved-from
    // string would be unreliable. An entry found here is replaced in place, which keeps one entry
    // per id on this path.
    for (int i = 0; i < hotkeys.Count(); ++i) {
        if (hotkeys.Get(i).hotkeyId == hotkeyId) {
            index = i;
            break;
        }
    }
    CharacterHotkey hotkey;
    hotkey.hotkeyId = std::move(hotkeyId);
    hotkey.type = type;
    hotkey.relateId = std::move(relateId);
    if (index >= 0) {
        hotkeys.Set(index, hotkey);
        return;
    }
    if (static_cast<size_t>(hotkeys.Count()) >= MaxHotkeys)
        return;
    hotkeys.Add(hotkey);
}

void BasePlayerCharacterEntity::CmdEnterWarp(Engine::ObjectId objectId)
{
    if (!CanDoActions())
        return;
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = manager ? manager->FindSpawned(objectId) : nullptr;
    Engine::Ref<WarpPortalEntity> portal = identity ? identity->GetComponent<WarpPortalEntity>() : nullptr;
    // An unknown id, a despawned object and an object without a portal component all end here
    // silently; just the distance test below answers with a message.
    if (!portal)
        return;
    // Reach is measured to the portal's colliders, as for every other activatable entity.
    if (!IsGameEntityInDistance(Engine::Ref<BaseGameEntity>(portal), true)) {
        SendGameMessageToPlayer(*this, UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
        return;
    }
    portal->EnterWarp(*this);
}

void BasePlayerCharacterEntity::CmdAppendCraftingQueueItem(Engine::ObjectId sourceObjectId, int32_t dataId,
                                                           int32_t amount)
{
    Engine::Ref<ICraftingQueueSource> source =
        BasePlayerCharacterEntityCommands::CraftingSourceOf(*this, sourceObjectId);
    if (!source)
        return;
    UITextKeys key = UITextKeys::NONE;
    // The extension fills key with the reason for a refusal, which goes to the player. The change
    // and cancel commands below have no such answer.
    if (!CraftingQueueSourceExtensions::AppendCraftingQueueItem(*source, *this, dataId, amount, key))
        SendGameMessageToPlayer(*this, key);
}

void BasePlayerCharacterEntity::CmdChangeCraftingQueueItem(Engine::ObjectId sourceObjectId, int32_t indexOfData,
                                                           int32_t amount)
{
    if (Engine::Ref<ICraftingQueueSource> source =
            BasePlayerCharacterEntityCommands::CraftingSourceOf(*this, sourceObjectId))
        CraftingQueueSourceExtensions::ChangeCraftingQueueItem(*source, *this, indexOfData, amount);
}

void BasePlayerCharacterEntity::CmdCancelCraftingQueueItem(Engine::ObjectId sourceObjectId, int32_t indexOfData)
{
    if (Engine::Ref<ICraftingQueueSource> source =
            BasePlayerCharacterEntityCommands::CraftingSourceOf(*this, sourceObjectId))
        CraftingQueueSourceExtensions::CancelCraftingQueueItem(*source, *this, indexOfData);
}

void BasePlayerCharacterEntity::CmdChangeQuestTracking(int32_t questDataId, bool isTracking)
{
    ChangeQuestTracking(questDataId, isTracking);
}

}  // namespace Korvane
