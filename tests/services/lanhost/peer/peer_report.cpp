/*
 * Turns this peer's view of the game into single-line JSON records on standard output. ReportLine
 * takes a snapshot on demand of the playing character, the network manager, the map, the other
 * characters and the drops, and returns it as text for the caller to print. WatchClientNotices
 * works the other way round: it registers listeners that print a line through Say whenever a
 * notice arrives. Keys keep the order in which they are added, because the JSON type is the
 * ordered one.
 */
#include "peer.h"

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/net/net_types.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/character/social_messages.h"
#include "game/data/items/base_item.h"
#include "game/data/world/map_info.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_generic_actions.h"
#include "game/network/day_night_time_updater.h"
#include "game/world/item_drop_entity.h"
#include "game/world/reward_drop_entities.h"
#include "title/gameplay/base_night_vision_manager.h"
#include "title/gameplay/character_ability_state_component.h"
#include "title/gameplay/flash_light_controller.h"
#include "title/gameplay/pet_activity_component.h"
#include "title/gameplay/pet_entity.h"
#include "title/gameplay/pet_model_controller.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace DravelPeer {
namespace peer_report_cpp {

using Json = nlohmann::ordered_json;

Json Position(glm::vec3 position)
{
    return Json::array({position.x, position.y, position.z});
}

std::string ItemId(const Korvane::CharacterItem& item)
{
    const Engine::Ref<Korvane::BaseItem> data = item.GetItem();
    return data ? data->Id() : std::string();
}

// Serves both the playing character and the others; ReportLine adds the bag and night vision to
// the first alone.
Json Character(const Korvane::BaseCharacterEntity& character)
{
    const Korvane::EquipWeapons weapons = character.EquipWeapons();
    // Whatever isn't a player entity is written as "monster", so that word also covers any further
    // kind of character.
    Json line{{"id", character.GetObjectId()},
              {"kind", dynamic_cast<const Korvane::BasePlayerCharacterEntity*>(&character) ? "player" : "monster"},
              {"name", character.CharacterName()},
              {"title", character.EntityTitle()},
              {"position", Position(character.GetTransform().Position())},
              {"hp", character.CurrentHp()},
              {"maxHp", character.MaxHp()},
              {"level", character.Level()},
              {"exp", character.Exp()},
              {"weapon", ItemId(weapons.rightHand)},
              {"ammo", weapons.rightHand.ammo},
              {"dead", character.IsDead()}};
    // Created as an array so that a character without hit boxes gets [] and not null.
    Json boxes = Json::array();
    for (const auto& box : character.GetComponentsInChildren<Korvane::DamageableHitBox>())
        if (box)
            boxes.push_back({{"part", static_cast<int>(box->position)}, {"center", Position(box->Bounds().center)}});
    line["hitBoxes"] = boxes;
    // The flashlight as the character's state has it, and whether a beam of its models shines here.
    const Engine::Ref<Dravel::CharacterAbilityStateComponent> abilities =
        character.GetComponent<Dravel::CharacterAbilityStateComponent>();
    // A character without the component reads as false, the same as a light that is off.
    line["flashLight"] = abilities && abilities->IsFlashLightOn();
    bool beam = false;
    // One active light object is enough. The flag is carried through the loop, so a later inactive
    // light can't clear it.
    for (const auto& light : character.GetComponentsInChildren<Dravel::FlashLightController>(true))
        beam = beam || (light && light->flashLightObject && light->flashLightObject->ActiveInHierarchy());
    line["beam"] = beam;
    // The pet this peer made beside the character: where it is and what its model plays.
    if (const auto* player = dynamic_cast<const Korvane::BasePlayerCharacterEntity*>(&character);
        player && player->PetEntity) {
        const Engine::Ref<Dravel::PetModelController> model =
            player->PetEntity->GetComponent<Dravel::PetModelController>();
        // The "pet" key exists only for a player with a pet. State 0 is also written when there is
        // no model controller, so it says something about the model only together with hasModel.
        line["pet"] = {{"position", Position(player->PetEntity->GetTransform().Position())},
                       {"active", player->PetEntity->Owner().ActiveInHierarchy()},
                       {"state", model ? static_cast<int>(model->CurrentAnimState()) : 0},
                       {"hasModel", model && model->Graph() && model->Graph()->IsValid()}};
        // How far the pet stands from the point it follows, in front of its owner; settled: not moving after it.
        if (const Engine::Ref<Dravel::PetActivityComponent> follow =
                player->PetEntity->GetComponent<Dravel::PetActivityComponent>()) {
            const Engine::Vec3 owner = character.GetTransform().Position();
            const Engine::Vec3 pet = player->PetEntity->GetTransform().Position();
            const Engine::Vec3 target = owner + follow->PlayerForwardPosition();
            // The pet's height is replaced by the owner's, so a hovering pet isn't counted as far
            // away. With the owner at (0, 5, 0), an offset of (0, 0, 2) and the pet at (0, 7, 3),
            // this compares (0, 5, 3) with (0, 5, 2) and gives 1.
            line["pet"]["toTarget"] = glm::distance(Engine::Vec3(pet.x, owner.y, pet.z), target);
            line["pet"]["startFollowDistance"] = follow->StartFollowDistance();
            line["pet"]["settled"] = follow->IsReachDestination();
        }
    }
    return line;
}

// There is no default case, so compilers that check enum switches can point out a channel without
// a name; a value outside these cases ends in "unknown".
std::string ChannelName(Korvane::ChatChannel channel)
{
    switch (channel) {
        case Korvane::ChatChannel::Local:
            return "local";
        case Korvane::ChatChannel::Global:
            return "global";
        case Korvane::ChatChannel::Whisper:
            return "whisper";
        case Korvane::ChatChannel::Party:
            return "party";
        case Korvane::ChatChannel::Guild:
            return "guild";
        case Korvane::ChatChannel::System:
            return "system";
    }
    return "unknown";
}

// Reasons that have no case of their own are folded into "other".
std::string ReasonName(Engine::DisconnectReason reason)
{
    switch (reason) {
        case Engine::DisconnectReason::RemoteConnectionClose:
            return "closed by the server";
        case Engine::DisconnectReason::DisconnectPeerCalled:
            return "left";
        case Engine::DisconnectReason::Timeout:
            return "timeout";
        default:
            return "other";
    }
}

/// Listeners are bound to this object, which lives as long as the process.
Engine::Object& Watcher()
{
    static Engine::Object watcher;
    return watcher;
}

}  // namespace peer_report_cpp

// Expects text without raw line breaks, since a reader takes one record per line. The compact
// dump() used by the callers here meets this: breaks inside strings are escaped as \n.
void Say(const std::string& jsonLine)
{
    std::fputs((jsonLine + "\n").c_str(), stdout);
    // Standard output is usually buffered in blocks when it is a pipe; without the flush a waiting
    // process would see the line late.
    std::fflush(stdout);
}

std::string ReportLine(const std::string& label)
{
    using peer_report_cpp::Json;
    Json report{{"event", "report"}, {"label", label}};
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> self = Korvane::GameInstance::PlayingCharacterEntity();
    // Null stands for no playing character; the bag and night vision are then left out as well.
    report["self"] = self ? peer_report_cpp::Character(*self) : Json();
    if (self) {
        Json bag = Json::array();
        // Entries are written in bag order, so the position in this array is the bag index that
        // storage-put takes.
        for (int index = 0; index < self->NonEquipItems().Count(); ++index)
            bag.push_back({{"item", peer_report_cpp::ItemId(self->NonEquipItems()[index])},
                           {"amount", self->NonEquipItems()[index].amount}});
        report["self"]["bag"] = bag;
        const Engine::Ref<Dravel::BaseNightVisionManager> nightVision = Dravel::BaseNightVisionManager::Singleton();
        report["self"]["nightVision"] = nightVision && nightVision->IsOn();
    }
    // Without a network manager the "server" key is missing, while "map" below is written in both
    // cases.
    if (const Engine::Ref<Korvane::BaseGameNetworkManager> manager = Korvane::BaseGameNetworkManager::Singleton()) {
        report["server"] = {{"type", static_cast<int>(manager->ServerType())},
                            {"channelId", manager->ChannelId},
                            {"channelTitle", manager->ChannelTitle},
                            {"isServer", manager->IsServer()}};
    }
    const Engine::Ref<Korvane::BaseMapInfo>& map = Korvane::BaseGameNetworkManager::CurrentMapInfo();
    report["map"] = map ? map->Id() : std::string();
    const Engine::Ref<Korvane::GameInstance> instance = Korvane::GameInstance::Singleton();
    report["gameplayRule"] = instance && instance->GameplayRule();
    // The time is left out, not set to 0, when no updater exists, so a missing time can't be
    // mistaken for a real 0.
    if (instance && instance->DayNightTimeUpdater())
        report["timeOfDay"] = instance->DayNightTimeUpdater()->TimeOfDay();
    Json characters = Json::array();
    // The own character is skipped because it already stands under "self".
    for (const auto& character : Engine::FindObjectsOfType<Korvane::BaseCharacterEntity>())
        if (character && character.Get() != self.Get())
            characters.push_back(peer_report_cpp::Character(*character));
    report["characters"] = characters;
    Json drops = Json::array();
    for (const auto& drop : Engine::FindObjectsOfType<Korvane::ItemDropEntity>()) {
        // What a pile gives is known on the host only.
        Json items = Json::array();
        for (const Korvane::CharacterItem& item : drop->DropItems)
            items.push_back({{"item", peer_report_cpp::ItemId(item)}, {"amount", item.amount}});
        drops.push_back({{"id", drop->GetObjectId()},
                         {"position", peer_report_cpp::Position(drop->GetTransform().Position())},
                         {"items", items}});
    }
    // Reward drops share the list but carry no "items" key, which is how a reader tells them from
    // item piles.
    for (const auto& drop : Engine::FindObjectsOfType<Korvane::BaseRewardDropEntity>())
        drops.push_back(
            {{"id", drop->GetObjectId()}, {"position", peer_report_cpp::Position(drop->GetTransform().Position())}});
    report["drops"] = drops;
    return report.dump();
}

// Call this once, before the notices of interest can arrive: it registers its listeners on each
// call. The lambdas capture nothing and use only their arguments, so they depend on no local of
// this function.
void WatchClientNotices()
{
    using peer_report_cpp::Json;
    namespace Actions = Korvane::ClientGenericActions;
    Engine::Object& watcher = peer_report_cpp::Watcher();
    Actions::onClientReceiveChatMessage().AddListener(watcher, [](const Korvane::ChatMessage& message) {
        Say(Json{{"event", "chat"},
                 {"channel", peer_report_cpp::ChannelName(message.channel)},
                 {"sender", message.senderName},
                 {"receiver", message.receiverName},
                 {"message", message.message},
                 {"guildName", message.guildName},
                 {"byServer", message.sendByServer}}
                .dump());
    });
    Actions::onClientReceiveGameMessage().AddListener(watcher, [](Korvane::UITextKeys key) {
        Say(Json{{"event", "game_message"}, {"key", Korvane::KeyName(key)}}.dump());
    });
    Actions::onClientDisconnected().AddListener(watcher, [](Engine::DisconnectReason reason, int,
                                                            Korvane::UITextKeys key) {
        Say(Json{
            {"event", "disconnected"}, {"reason", peer_report_cpp::ReasonName(reason)}, {"key", Korvane::KeyName(key)}}
                .dump());
    });
    Actions::onClientReadyResponse().AddListener(watcher, [](Engine::ResponseCode code) {
        Say(Json{{"event", "ready"}, {"success", code == Engine::ResponseCode::Success}}.dump());
    });
    Actions::onNotifyRewardExp().AddListener(watcher, [](Korvane::RewardGivenType, std::int32_t exp) {
        Say(Json{{"event", "reward_exp"}, {"exp", exp}}.dump());
    });
    // The item is given by its numeric data id here, unlike the bag and the drops, which use the
    // string id.
    Actions::onNotifyRewardItem().AddListener(
        watcher, [](Korvane::RewardGivenType, std::int32_t dataId, std::int32_t amount) {
            Say(Json{{"event", "reward_item"}, {"dataId", dataId}, {"amount", amount}}.dump());
        });
    // The playing character arrives once the map's own is spawned; each new one is told.
    Korvane::GameInstance::OnSetPlayingCharacterEvent().AddListener(
        watcher, [](const std::shared_ptr<Korvane::IPlayerCharacterData>& character) {
            // A null character gives no line, so a reader learns of new playing characters only.
            if (character)
                Say(Json{{"event", "playing"}, {"name", character->CharacterName()}}.dump());
        });
}

}  // namespace DravelPeer
