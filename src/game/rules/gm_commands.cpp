/*
 * Turns chat lines into game master actions. HandleGMCommand splits the line at spaces, takes the
 * first word as the command without regard to ASCII case, checks the number of words, then parses
 * the arguments, acts on the game and returns the reply text. The helpers in gm_commands resolve
 * typed words to items, maps, monsters and online characters, and reach the network manager and
 * its handlers, any of which may be absent. HandleGMCommand does not ask CanUseGMCommand, so the
 * permission test belongs before the call. Warping to a character and summoning one work by
 * sending a further chat command in the sender's name.
 */
#include "game/rules/default_gm_commands.h"

#include "engine/base/describe.h"
#include "engine/net/network_identity.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/data/items/base_item.h"
#include "game/data/world/map_info.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server_handlers.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/character_item_stacking.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace Korvane {

namespace gm_commands {

// IsGMCommand compares these with a lowered word, so the constants must be lower case. A new
// command needs an entry here, a word count in IsDataLengthValid and a branch in HandleGMCommand.
// Keep the array size equal to the entries: a spare slot would be an empty view, which matches the
// empty first word of a line that starts with a space.
constexpr std::array<std::string_view, 24> CommandWords{
    DefaultGMCommands::Help,
    DefaultGMCommands::Level,
    DefaultGMCommands::StatPoint,
    DefaultGMCommands::SkillPoint,
    DefaultGMCommands::SoftCurrency,
    DefaultGMCommands::AddItem,
    DefaultGMCommands::GiveSoftCurrency,
    DefaultGMCommands::GiveItem,
    DefaultGMCommands::SoftCurrencyRate,
    DefaultGMCommands::ExpRate,
    DefaultGMCommands::Warp,
    DefaultGMCommands::WarpCharacter,
    DefaultGMCommands::WarpToCharacter,
    DefaultGMCommands::Summon,
    DefaultGMCommands::Monster,
    DefaultGMCommands::Kill,
    DefaultGMCommands::Suicide,
    DefaultGMCommands::Mute,
    DefaultGMCommands::Unmute,
    DefaultGMCommands::Ban,
    DefaultGMCommands::Unban,
    DefaultGMCommands::Kick,
    DefaultGMCommands::Visible,
    DefaultGMCommands::Invisible,
};

// Cuts at each single space and keeps empty pieces, so "/level  5" with two spaces gives "/level",
// "" and "5": three words, which the length check refuses. The result holds at least one element
// even for empty text, so callers may use front().
std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = text.find(' ', start);
        if (space == std::string::npos) {
            // The rest of the text, which is empty when the text ends with a space; substr accepts
            // a start equal to the size.
            words.push_back(text.substr(start));
            return words;
        }
        words.push_back(text.substr(start, space - start));
        start = space + 1;
    }
}

// Changes ASCII letters only and ignores the locale, so the bytes of multi-byte characters pass
// through unchanged.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The whole word must be a number: "12x", "+5" and the empty word give no value, as does
// 3000000000, which does not fit 32 bits. "-3" does parse, so range checks are left to the
// callers.
std::optional<std::int32_t> ParseInt(const std::string& text)
{
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it can't use, so comparing ptr with the end
    // is what refuses trailing text.
    if (error != std::errc{} || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

// Works like ParseInt, with "." as the decimal point whatever the locale; "1.5" and "2e3" both
// parse.
std::optional<float> ParseFloat(const std::string& text)
{
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

// Arguments are split at spaces and so can't contain one. Names and ids with spaces are therefore
// typed with "_", and this brings the stored text to that form.
std::string Underscored(std::string text)
{
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

// Accepts the name or the id, each as stored or with "_" for spaces. Case counts here, unlike in
// the command word: an item named "Iron Ore" is found by "Iron_Ore" but not by "iron_ore".
template <class T>
bool NameMatches(const T& data, const std::string& word)
{
    const std::string& name = data.Name();
    const std::string id = data.Id();
    return name == word || Underscored(name) == word || id == word || Underscored(id) == word;
}

// Walks the registry and takes the first match, so when one item's name equals another's id, the
// registry's order decides. Null entries are skipped, and the result is null when nothing matches.
Engine::Ref<BaseItem> FindItem(const std::string& word)
{
    for (const auto& [dataId, item] : GameInstance::Items())
        if (item && NameMatches(*item, word))
            return item;
    return {};
}

// Follows the same matching rule and first-match order as FindItem, over the registered maps.
Engine::Ref<BaseMapInfo> FindMap(const std::string& word)
{
    for (const auto& [mapId, map] : GameInstance::MapInfos())
        if (map && NameMatches(*map, word))
            return map;
    return {};
}

/// The hash asset id of the remote monster template that the word names: its object's name, that name with "_" for
/// spaces, or its network asset id.
std::optional<std::int32_t> FindMonster(const std::string& word)
{
    for (const auto& [hash, reference] : GameInstance::RemoteMonsterCharacterEntities()) {
        if (!AssetReferenceUtils::IsDataValid(reference))
            continue;
        // The names to compare are on the loaded object, not on the reference, so a search fetches
        // or loads each valid template it passes until one matches.
        const Engine::Ref<Engine::SceneObject> loaded =
            RemoteAssetsManager::GetOrLoadObject<Engine::SceneObject>(reference);
        if (!loaded || !loaded->GetComponent<BaseMonsterCharacterEntity>())
            continue;
        const Engine::Ref<Engine::NetworkIdentity> identity = loaded->GetComponent<Engine::NetworkIdentity>();
        // The asset id is compared exactly as typed. The identity may be missing, in which case
        // the object's name alone decides.
        if (loaded->Name() == word || Underscored(loaded->Name()) == word || (identity && identity->assetId == word))
            return hash;
    }
    return std::nullopt;
}

// May be null, so callers keep the result in a local reference and test it before use.
Engine::Ref<BaseGameNetworkManager> Manager()
{
    return BaseGameNetworkManager::Singleton();
}

/// The online player character of that name, through the running manager's user registry; null without either.
BasePlayerCharacterEntity* FindOnlineCharacter(const std::string& name)
{
    const Engine::Ref<BaseGameNetworkManager> manager = Manager();
    if (!manager || !manager->ServerUserHandlers)
        return nullptr;
    Engine::Ref<IPlayerCharacterData> found;
    if (!manager->ServerUserHandlers->TryGetPlayerCharacterByName(name, found) || !found)
        return nullptr;
    // The registry hands out the character data interface; an entry that is not a player entity
    // casts to null and counts as not found. The returned pointer owns nothing and the local
    // reference ends here, so use it at once and don't store it.
    return dynamic_cast<BasePlayerCharacterEntity*>(found.Get());
}

// Gives a plain pointer that owns nothing, or null when the manager or its message handlers are
// absent. Callers treat the notification as optional.
IServerGameMessageHandlers* GameMessages()
{
    const Engine::Ref<BaseGameNetworkManager> manager = Manager();
    return manager && manager->ServerGameMessageHandlers ? manager->ServerGameMessageHandlers.Get() : nullptr;
}

// Follows the same rule as GameMessages: null when there is nothing to ask, and no ownership
// passes to the caller.
IServerUserHandlers* UserHandlers()
{
    const Engine::Ref<BaseGameNetworkManager> manager = Manager();
    return manager && manager->ServerUserHandlers ? manager->ServerUserHandlers.Get() : nullptr;
}

std::string Vector3Text(Engine::Vec3 value)
{
    return fmt::format("({}, {}, {})", value.x, value.y, value.z);
}

// The shared reply for arguments that don't parse or are out of range. The branches return it
// before they change anything.
const std::string WrongInput = "Wrong input data";

/// "/warp_character <who> <current map id> <x> <y> <z>", sent as a local chat message of `sender`.
void InjectWarp(const std::string& sender, const std::string& who, Engine::Vec3 position)
{
    const Engine::Ref<BaseGameNetworkManager> manager = Manager();
    const Engine::Ref<BaseMapInfo>& map = BaseGameNetworkManager::CurrentMapInfo();
    if (!manager || !map)
        return;
    // The line must split into exactly six words to pass the length check, hence the underscored
    // map id: "Old Town" is sent as "Old_Town", which FindMap matches again. The coordinates are
    // written so that ParseFloat can read them back.
    manager->ServerSendLocalMessage(sender, fmt::format("{} {} {} {} {} {}", DefaultGMCommands::WarpCharacter, who,
                                                        Underscored(map->Id()), position.x, position.y, position.z));
}

/// Adds `amount` of `item` to `target` unless it would overwhelm the inventory; true when added.
bool GiveItemTo(BasePlayerCharacterEntity& target, const BaseItem& item, std::int32_t amount)
{
    // The test covers the full amount, so the gift is all or nothing: if 10 don't fit, not even
    // one is added.
    if (CharacterDataExtensions::IncreasingItemsWillOverwhelming(target, item.DataId(), amount))
        return false;
    CharacterDataExtensions::IncreaseItems(target.NonEquipItems(), CharacterItem::Create(item, 1, amount));
    // The item is already in the inventory at this point, so missing message handlers cost the
    // notice but don't turn the result into a failure.
    if (IServerGameMessageHandlers* messages = GameMessages())
        messages->NotifyRewardItem(target.ConnectionId(), RewardGivenType::GM, item.DataId(), amount);
    return true;
}

}  // namespace gm_commands

// Returned as it stands and not passed through fmt::format, which would take the braces for
// fields. The command words are spelled out here rather than taken from the constants, so a
// renamed command has to be changed in both places. The string is built during static
// initialisation; other static initialisers must not rely on it.
const std::string DefaultGMCommands::HelpResponse =
    "/level {level} = Set character's level to {level} value.\n"
    "/statpoint {amount} = Set character's stat point to {amount} value.\n"
    "/skillpoint {amount} = Set character's skill point to {amount} value.\n"
    "/sc {amount} = Set character's soft currency to {amount} value.\n"
    "/add_item {item_id} {amount} = Add item which its ID is {item_id} (if item ID have spaces, use _ for spaces) x "
    "{amount}.\n"
    "/give_sc {name} {amount} = Increase {amount} of soft currency to character which its name is {name}.\n"
    "/give_item {name} {item_id} {amount} = Add item which its ID is {item_id} (if item ID have spaces, use _ for "
    "spaces) x {amount} to character which its name is {name}.\n"
    "/sc_rate {rate} = Set server's soft currency drop rate to {rate}.\n"
    "/exp_rate {rate} = Set server's exp rewarding rate to {rate}.\n"
    "/warp {map_id} = Warp to specific map (if map ID have spaces, use _ for spaces).\n"
    "/warp_character {name} {map_id} {x} {y} {z} = Warp to specific character to specific map and position (if map "
    "ID have spaces, use _ for spaces).\n"
    "/warp_to_character {name} = Warp to character which its name is {name}.\n"
    "/summon {name} = Summon character which its name is {name}.\n"
    "/monster {monster_id} {level} {amount} = Summon monster entity which its ID is {monster_id} (if prefab name have "
    "spaces, use _ for spaces), lv. {level}, amount {amount}.\n"
    "/kill {name} = Kill character which its name is {name}.\n"
    "/suicide = Kill yourself.\n"
    "/mute {name} {duration} = Mute character which its name is {name} for {duration} minutes.\n"
    "/unmute {name} = Unmute character which its name is {name}.\n"
    "/ban {name} {duration} = Ban character's account which its name is {name} for {duration} days.\n"
    "/unban {name} = Unban character's account which its name is {name}.\n"
    "/kick {name} = Kick character which its name is {name}.\n"
    "/visible = Show user character to other players.\n"
    "/invisible = Hide user character from other players.\n";

// Looks at the first word alone and leaves the arguments unchecked. On success `command` holds the
// word as typed, so "/Level 5" gives "/Level"; on failure it is empty.
bool DefaultGMCommands::IsGMCommand(const std::string& chatMessage, std::string& command)
{
    command.clear();
    if (chatMessage.empty())
        return false;
    command = gm_commands::SplitWords(chatMessage).front();
    const std::string lowered = gm_commands::Lower(command);
    for (const std::string_view word : gm_commands::CommandWords)
        if (lowered == word)
            return true;
    command.clear();
    return false;
}

// Any level above 0 may use any command; 0 and negative levels may use none. The command word is
// accepted but has no influence.
bool DefaultGMCommands::CanUseGMCommand(std::int32_t userLevel, const std::string&)
{
    return userLevel > 0;
}

// `dataLength` counts the command word itself, so "/level 5" has length 2. The counts must cover
// the highest index that the matching branch of HandleGMCommand reads, such as data[5] for a
// length of 6.
bool DefaultGMCommands::IsDataLengthValid(const std::string& command, std::size_t dataLength)
{
    if (command.empty())
        return false;
    const std::string word = gm_commands::Lower(command);
    // These take no arguments, and further words are ignored instead of refused: "/suicide now"
    // still runs.
    if (word == Help || word == Suicide || word == Visible || word == Invisible)
        return true;
    if (word == Level || word == StatPoint || word == SkillPoint || word == SoftCurrency || word == SoftCurrencyRate ||
        word == ExpRate || word == Warp || word == WarpToCharacter || word == Summon || word == Kill ||
        word == Unmute || word == Unban || word == Kick)
        return dataLength == 2;
    if (word == AddItem || word == GiveSoftCurrency || word == Mute || word == Ban)
        return dataLength == 3;
    if (word == GiveItem || word == Monster)
        return dataLength == 4;
    if (word == WarpCharacter)
        return dataLength == 6;
    return false;
}

// `sender` is the name that injected chat commands are sent under, while `senderCharacter` is the
// entity to act on and may be null. An empty result means there is no reply, which covers unknown
// commands, a wrong number of words and several cases where a character is missing.
std::string DefaultGMCommands::HandleGMCommand(const std::string& sender, BasePlayerCharacterEntity* senderCharacter,
                                               const std::string& chatMessage)
{
    using namespace gm_commands;
    if (chatMessage.empty())
        return {};
    const std::vector<std::string> data = SplitWords(chatMessage);
    // Refers into `data`, which therefore must not be changed while the key is in use.
    const std::string& commandKey = data.front();
    // The indexing of `data` in the branches below relies on this check; without it a short line
    // would read past the end of the vector.
    if (!IsDataLengthValid(commandKey, data.size()))
        return {};
    const std::string command = Lower(commandKey);

    if (command == Help)
        return HelpResponse;

    // These commands replace the value and don't add to it: "/sc 100" leaves a character who held
    // 250 with 100. The smallest accepted amount is 1, so none of them can set zero.
    if (command == Level || command == StatPoint || command == SkillPoint || command == SoftCurrency) {
        const std::optional<std::int32_t> amount = ParseInt(data[1]);
        if (!amount || *amount < 1)
            return WrongInput;
        // Tested after the amount, so a mistyped number is still reported when there is no
        // character.
        if (senderCharacter == nullptr)
            return {};
        if (command == Level) {
            senderCharacter->SetLevel(*amount);
            return fmt::format("Set character level to {}", *amount);
        }
        if (command == StatPoint) {
            // The points are passed on as a float, which holds whole numbers exactly up to
            // 16777216.
            senderCharacter->SetStatPoint(static_cast<float>(*amount));
            return fmt::format("Set character statpoint to {}", *amount);
        }
        if (command == SkillPoint) {
            senderCharacter->SetSkillPoint(static_cast<float>(*amount));
            return fmt::format("Set character skillpoint to {}", *amount);
        }
        PlayerCharacterDataExtensions::SetCharacterSoftCurrency(*senderCharacter, *amount);
        return fmt::format("Set character soft currency to {}", *amount);
    }

    if (command == AddItem || command == GiveItem) {
        // Giving to another puts the character's name first and moves the other arguments along by
        // one. "/add_item Iron_Ore 5" has the item in data[1] and the amount in data[2];
        // "/give_item Bob Iron_Ore 5" has them in data[2] and data[3].
        const bool toOther = command == GiveItem;
        const std::string& itemWord = data[toOther ? 2 : 1];
        const Engine::Ref<BaseItem> item = FindItem(itemWord);
        const std::optional<std::int32_t> amount = ParseInt(data[toOther ? 3 : 2]);
        // The amount is judged before the item, so when both are wrong the reply is about the
        // input.
        if (!amount || *amount <= 0)
            return WrongInput;
        if (!item)
            return "Cannot find the item";
        if (!toOther) {
            if (senderCharacter == nullptr)
                return {};
            if (!GiveItemTo(*senderCharacter, *item, *amount))
                return fmt::format("Cannot add item {}x{}, cannot carry any more of those items", item->Title(),
                                   *amount);
            return fmt::format("Add item {}x{} to character's inventory", item->Title(), *amount);
        }
        // The target must be online. If not, the command ends without a reply, whereas a full
        // inventory does get one.
        BasePlayerCharacterEntity* target = FindOnlineCharacter(data[1]);
        if (target == nullptr)
            return {};
        if (!GiveItemTo(*target, *item, *amount))
            return fmt::format("Cannot add item {}x{} to {}'s inventory, cannot carry any more of those items",
                               item->Title(), *amount, data[1]);
        return fmt::format("Add item {}x{} to {}'s inventory", item->Title(), *amount, data[1]);
    }

    // Adds to the balance, unlike the command that sets the sender's own: 250 held and 100 given
    // makes 350. The target is told through the message handlers if there are any.
    if (command == GiveSoftCurrency) {
        const std::optional<std::int32_t> amount = ParseInt(data[2]);
        if (!amount || *amount < 1)
            return WrongInput;
        BasePlayerCharacterEntity* target = FindOnlineCharacter(data[1]);
        if (target == nullptr)
            return {};
        PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*target, *amount);
        if (IServerGameMessageHandlers* messages = GameMessages())
            messages->NotifyRewardSoftCurrency(target->ConnectionId(), RewardGivenType::GM, *amount);
        return "Add soft currency for character: " + data[1];
    }

    // The rate is set on the game instance's gameplay rule, not on a character, so it needs no
    // sender character.
    if (command == SoftCurrencyRate || command == ExpRate) {
        const std::optional<float> rate = ParseFloat(data[1]);
        const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
        const Engine::Ref<BaseGameplayRule> rule =
            instance ? instance->GameplayRule() : Engine::Ref<BaseGameplayRule>{};
        // Written as !(rate >= 0) because "nan" parses as a float and compares false with
        // everything; rate < 0 would let it through. Zero is accepted. A missing rule gives the
        // same reply as a bad number.
        if (!rate || !(*rate >= 0) || !rule)
            return WrongInput;
        if (command == SoftCurrencyRate) {
            rule->SetSoftCurrencyRate(*rate);
            return fmt::format("Set soft currency rate to {}", *rate);
        }
        rule->SetExpRate(*rate);
        return fmt::format("Set exp rate to {}", *rate);
    }

    if (command == Warp) {
        const Engine::Ref<BaseMapInfo> map = FindMap(data[1]);
        if (!map)
            return "Cannot find the map";
        if (senderCharacter == nullptr)
            return {};
        // The typed word may be a name or use "_" for spaces: warp by the found map's id.
        if (const Engine::Ref<BaseGameNetworkManager> manager = Manager())
            manager->WarpCharacter(*senderCharacter, map->Id(), map->startPosition, false, Engine::Vec3(0.0f));
        // Echoes the word as typed, followed by the start position of the map that was found.
        return fmt::format("Warping to: {} {}", data[1], Vector3Text(map->startPosition));
    }

    // Also the form that InjectWarp writes. The coordinates are checked first, then the map, and
    // last the character.
    if (command == WarpCharacter) {
        const std::optional<float> x = ParseFloat(data[3]);
        const std::optional<float> y = ParseFloat(data[4]);
        const std::optional<float> z = ParseFloat(data[5]);
        if (!x || !y || !z)
            return WrongInput;
        const Engine::Ref<BaseMapInfo> map = FindMap(data[2]);
        if (!map)
            return "Cannot find the map";
        BasePlayerCharacterEntity* target = FindOnlineCharacter(data[1]);
        const Engine::Ref<BaseGameNetworkManager> manager = Manager();
        // A target that is offline and an absent manager are both passed over silently; the reply
        // is empty after a warp as well.
        if (target != nullptr && manager)
            manager->WarpCharacter(*target, map->Id(), Engine::Vec3(*x, *y, *z), false, Engine::Vec3(0.0f));
        return {};
    }

    if (command == WarpToCharacter) {
        // The sender is the one who moves, so the sender's name goes in as `who` with the target's
        // position.
        if (BasePlayerCharacterEntity* target = FindOnlineCharacter(data[1]))
            InjectWarp(sender, sender, target->EntityTransform().Position());
        return {};
    }

    // The reverse of warping to a character: the named character is sent to the sender's position.
    // Whether that character is online is not tested here but when the injected command looks the
    // name up.
    if (command == Summon) {
        if (senderCharacter != nullptr)
            InjectWarp(sender, data[1], senderCharacter->EntityTransform().Position());
        return {};
    }

    if (command == Monster) {
        // The template is looked up before the numbers are parsed, so an unknown name is reported
        // first.
        const std::optional<std::int32_t> hash = FindMonster(data[1]);
        if (!hash)
            return "Cannot find the monster";
        const std::optional<std::int32_t> level = ParseInt(data[2]);
        const std::optional<std::int32_t> amount = ParseInt(data[3]);
        // Only the parsing is checked. An amount of zero or less spawns nothing, since the loop
        // below doesn't start.
        if (!level || !amount)
            return WrongInput;
        const Engine::Ref<BaseGameNetworkManager> manager = Manager();
        if (senderCharacter == nullptr || !manager)
            return {};
        // Read once before the loop, so the monsters of one command are all created at the same
        // point.
        const Engine::Vec3 position = senderCharacter->EntityTransform().Position();
        for (std::int32_t i = 0; i < *amount; ++i) {
            const Engine::Ref<Engine::NetworkIdentity> identity =
                manager->InstantiateSpawnable(*hash, position, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
            // A failed creation ends the loop; the monsters spawned before it stay.
            if (!identity)
                break;
            // The level is set between creation and Spawn, so the monster already has it when it
            // is spawned.
            if (const Engine::Ref<BaseMonsterCharacterEntity> monster =
                    identity->GetComponent<BaseMonsterCharacterEntity>())
                monster->SetLevel(*level);
            manager->Spawn(*identity);
        }
        return {};
    }

    if (command == Kill) {
        BasePlayerCharacterEntity* target = FindOnlineCharacter(data[1]);
        if (target == nullptr)
            return {};
        // Refusing a dead character keeps Killed from running a second time for the same death.
        if (target->CurrentHp() <= 0)
            return "Character is already dead";
        // The hit points are set directly instead of through damage, so Killed has to be called by
        // hand. It gets the empty entity info because no entity did the killing.
        target->SetCurrentHp(0);
        target->Killed(EntityInfo::Empty);
        return "Kill character: " + data[1];
    }

    if (command == Suicide) {
        if (senderCharacter == nullptr)
            return {};
        senderCharacter->SetCurrentHp(0);
        senderCharacter->Killed(EntityInfo::Empty);
        return "Suicided";
    }

    // The number is handed on unconverted. The help text gives minutes for a mute and days for a
    // ban. Zero is accepted and negative values are refused.
    if (command == Mute || command == Ban) {
        const std::optional<std::int32_t> duration = ParseInt(data[2]);
        if (!duration || *duration < 0)
            return WrongInput;
        IServerUserHandlers* users = UserHandlers();
        if (command == Mute) {
            // The handlers get the name as typed, with no lookup through FindOnlineCharacter
            // first.
            if (users != nullptr)
                users->MuteCharacterByName(data[1], *duration);
            return "Mute character named: " + data[1];
        }
        if (users != nullptr)
            users->BanUserByCharacterName(data[1], *duration);
        return "Ban user's who own character named: " + data[1];
    }

    if (command == Unmute) {
        if (IServerUserHandlers* users = UserHandlers())
            users->UnmuteCharacterByName(data[1]);
        return "Unmute character named: " + data[1];
    }

    if (command == Unban) {
        if (IServerUserHandlers* users = UserHandlers())
            users->UnbanUserByCharacterName(data[1]);
        return "Unban user's who own character named: " + data[1];
    }

    // Kicking needs the connection id, which comes from the online character. Unlike the other
    // commands that look up a target, this one says so when there is none.
    if (command == Kick) {
        BasePlayerCharacterEntity* target = FindOnlineCharacter(data[1]);
        if (target == nullptr)
            return "Cannot find the character";
        if (const Engine::Ref<BaseGameNetworkManager> manager = Manager())
            manager->KickClient(target->ConnectionId(), UITextKeys::UI_ERROR_KICKED_FROM_SERVER);
        return "Kick character: " + data[1];
    }

    if (command == Visible || command == Invisible) {
        // The state follows from the word and isn't toggled, so repeating a command leaves it as
        // it was.
        const bool hide = command == Invisible;
        if (senderCharacter != nullptr)
            senderCharacter->ForceHide = hide;
        return hide ? "Your character is hidden from other players" : "Your character is shown to other players";
    }
    // Reached when a command has a word count in IsDataLengthValid but no branch above.
    return {};
}

DESCRIBE(BaseGMCommands, Engine::DataAsset);
DESCRIBE(DefaultGMCommands, BaseGMCommands);

}  // namespace Korvane
