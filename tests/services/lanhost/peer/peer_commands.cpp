/*
 * Takes one command line for the test peer, splits it into words and carries it out on the playing
 * character. RunCommand handles report and quit itself, then offers the words to the other command
 * groups, and only then looks up the playing character for the commands defined here. Most
 * handlers check their words, act and reply through Answer at once, while the equipment commands
 * reply from the callback of their inventory request. Shooting leaves state behind: HeldAim keeps
 * correcting the aim each frame until the attack is over.
 */
#include "peer.h"

#include "app/quit_request.h"
#include "engine/base/rotation.h"
#include "engine/net/net_messages.h"
#include "engine/scene/component.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/assets/typed_asset_references.h"
#include "game/character/social_messages.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/inventory_request_records.h"
#include "title/gameplay/character_ability_state_component.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace DravelPeer {
namespace peer_commands_cpp {

using Json = nlohmann::ordered_json;

// Accepts a word only if all of it is a number: for "3.5" stof uses 3 of 3 characters and the
// value is returned, for "3x" it uses 1 of 2 and the result is empty. Words that are no number or
// are out of range make stof throw, which also ends as empty.
std::optional<float> Number(const std::string& word)
{
    try {
        std::size_t used = 0;
        const float value = std::stof(word, &used);
        if (used == word.size())
            return value;
    } catch (const std::exception&) {}
    return std::nullopt;
}

// Matches the exact lower-case names in the table, so "Party" is not recognized and gives an empty
// result.
std::optional<Korvane::ChatChannel> Channel(const std::string& word)
{
    static const std::pair<const char*, Korvane::ChatChannel> names[] = {
        {"local", Korvane::ChatChannel::Local},     {"global", Korvane::ChatChannel::Global},
        {"whisper", Korvane::ChatChannel::Whisper}, {"party", Korvane::ChatChannel::Party},
        {"guild", Korvane::ChatChannel::Guild},     {"system", Korvane::ChatChannel::System}};
    for (const auto& [name, channel] : names)
        if (word == name)
            return channel;
    return std::nullopt;
}

// Returns the first character in the scene with that object id, or an empty Ref when there is
// none.
Engine::Ref<Korvane::BaseCharacterEntity> CharacterById(std::uint32_t id)
{
    for (const auto& character : Engine::FindObjectsOfType<Korvane::BaseCharacterEntity>())
        if (character && character->GetObjectId() == id)
            return character;
    return {};
}

/// Where a shot at that part of the target goes: the middle of its hit box of that kind, else its aim point.
glm::vec3 AimPoint(const Korvane::BaseCharacterEntity& target, Korvane::HitBoxPosition part)
{
    // The first box of the wanted kind decides. A target without one falls back to its aim
    // transform, and one without that to its own position, so there is a point to aim at in every
    // case.
    for (const auto& box : target.GetComponentsInChildren<Korvane::DamageableHitBox>())
        if (box && box->position == part)
            return box->Bounds().center;
    if (const Engine::Ref<Engine::Transform> aim = target.OpponentAimTransform())
        return aim->Position();
    return target.GetTransform().Position();
}

// Turns a server response into the peer's answer: only Success counts as ok, and the message key
// goes out by name so that a refusal can be told apart by its reason.
void RequestAnswer(const std::string& command, Engine::ResponseCode code, Korvane::UITextKeys message)
{
    Answer(command, code == Engine::ResponseCode::Success, std::string(Korvane::KeyName(message)));
}

// Answers as soon as the movement has been asked for; ok does not mean that the character has
// arrived.
void Move(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const std::optional<float> x = words.size() == 3 ? Number(words[1]) : std::nullopt;
    const std::optional<float> z = words.size() == 3 ? Number(words[2]) : std::nullopt;
    if (!x || !z)
        return Answer("move", false, "usage: move X Z");
    // A dead character does not move: say so rather than answer as if it would.
    if (self.IsDead())
        return Answer("move", false, "dead");
    // The command gives only X and Z, so the height is taken from where the character stands. At
    // height 2, `move 10 -5` asks for (10, 2, -5).
    const glm::vec3 from = self.GetTransform().Position();
    self.PointClickMovement(glm::vec3(*x, from.y, *z));
    Answer("move", true);
}

// Sends a request and leaves the answer to its callback, so on success nothing is answered here. A
// missing index and missing handlers both end in the usage answer.
void EquipWeapon(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const std::optional<float> index = words.size() >= 2 ? Number(words[1]) : std::nullopt;
    const Engine::Ref<Korvane::IClientInventoryHandlers>& handlers = Korvane::GameInstance::ClientInventoryHandlers();
    if (!index || !handlers)
        return Answer("equip-weapon", false, "usage: equip-weapon BAG_INDEX [left]");
    Korvane::RequestEquipWeaponMessage request;
    // Number allows fractions and the cast drops them, so 2.7 becomes bag index 2.
    request.nonEquipIndex = static_cast<std::int32_t>(*index);
    // The request names the weapon set in use now, so the weapon goes into that set.
    request.equipWeaponSet = self.EquipWeaponSet();
    request.isLeftHand = words.size() >= 3 && words[2] == "left";
    handlers->RequestEquipWeapon(request, [](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                             const Korvane::ResponseEquipWeaponMessage& response) {
        // The client's own response action runs before the answer, so whoever reads the answer
        // finds the response already handled.
        Korvane::ClientInventoryActions::ResponseEquipWeapon(data, code, response);
        RequestAnswer("equip-weapon", code, response.message);
    });
}

// Works like EquipWeapon but needs no bag index: the hand is right unless the word "left" follows,
// and the set is the one in use.
void UnEquipWeapon(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const Engine::Ref<Korvane::IClientInventoryHandlers>& handlers = Korvane::GameInstance::ClientInventoryHandlers();
    if (!handlers)
        return Answer("unequip-weapon", false, "no inventory handlers");
    Korvane::RequestUnEquipWeaponMessage request;
    request.equipWeaponSet = self.EquipWeaponSet();
    request.isLeftHand = words.size() >= 2 && words[1] == "left";
    request.nonEquipIndex = -1;
    handlers->RequestUnEquipWeapon(request, [](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                               const Korvane::ResponseUnEquipWeaponMessage& response) {
        Korvane::ClientInventoryActions::ResponseUnEquipWeapon(data, code, response);
        RequestAnswer("unequip-weapon", code, response.message);
    });
}

// Needs no character, since the request carries only the bag index. The reply again comes from the
// callback, after the client's response action.
void EquipArmor(const std::vector<std::string>& words)
{
    const std::optional<float> index = words.size() >= 2 ? Number(words[1]) : std::nullopt;
    const Engine::Ref<Korvane::IClientInventoryHandlers>& handlers = Korvane::GameInstance::ClientInventoryHandlers();
    if (!index || !handlers)
        return Answer("equip-armor", false, "usage: equip-armor BAG_INDEX");
    Korvane::RequestEquipArmorMessage request;
    request.nonEquipIndex = static_cast<std::int32_t>(*index);
    handlers->RequestEquipArmor(request, [](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                            const Korvane::ResponseEquipArmorMessage& response) {
        Korvane::ClientInventoryActions::ResponseEquipArmor(data, code, response);
        RequestAnswer("equip-armor", code, response.message);
    });
}

/// `toggle flashlight|nightvision`: what the player's keys do.
void Toggle(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const Engine::Ref<Dravel::CharacterAbilityStateComponent> abilities =
        self.GetComponent<Dravel::CharacterAbilityStateComponent>();
    // Both accepted words are checked here, which is why the else branch below can take anything
    // but flashlight to mean nightvision.
    if (!abilities || words.size() < 2 || (words[1] != "flashlight" && words[1] != "nightvision"))
        return Answer("toggle", false, "usage: toggle flashlight|nightvision");
    if (words[1] == "flashlight")
        abilities->ToggleFlashLight();
    else
        abilities->ToggleNightVision();
    Answer("toggle", true);
}

/// `pet NAME`: gives the player the pet whose template path holds NAME, as the pet screen's choice does; `pet none`
/// takes it away. On the host the choice reaches everyone through the character's pet data id.
void Pet(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    if (words.size() < 2)
        return Answer("pet", false, "usage: pet NAME|none");
    // Zero stands both for no pet and for nothing found. The test after the loop therefore sits
    // inside the branch for a real name, so that `pet none` can pass 0 on.
    std::int32_t chosen = 0;
    if (words[1] != "none") {
        // A part of the path is enough to match, and the loop does not stop at the first hit: if
        // several paths hold the name, the last one visited is chosen.
        for (const auto& [hashAssetId, reference] : Korvane::GameInstance::RemotePetEntities())
            if (reference.RuntimeKey().find(words[1]) != std::string::npos)
                chosen = hashAssetId;
        if (chosen == 0)
            return Answer("pet", false, "no such pet");
    }
    self.SetPetDataId(chosen);
    Answer("pet", true);
}

/// `chat CHANNEL TEXT...`; on the whisper channel the first word of the text is the receiver's name.
void Chat(const std::string& line, const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const std::optional<Korvane::ChatChannel> channel = words.size() >= 3 ? Channel(words[1]) : std::nullopt;
    const Engine::Ref<Korvane::IClientChatHandlers>& handlers = Korvane::GameInstance::ClientChatHandlers();
    if (!channel || !handlers)
        return Answer("chat", false, "usage: chat local|global|whisper|party|guild|system TEXT");
    // The text is cut from the raw line instead of being joined from words, which keeps its inner
    // spacing. In "chat local hello there" the channel starts at 5 and is 5 long, so the text
    // starts at 5 + 5 + 1 = 11.
    std::size_t textStart = line.find(words[1]) + words[1].size() + 1;
    Korvane::ChatMessage message;
    message.channel = *channel;
    message.senderName = self.CharacterName();
    if (*channel == Korvane::ChatChannel::Whisper) {
        message.receiverName = words[2];
        // The search starts after the channel, so a name that also occurs earlier in the line is
        // not mistaken for the receiver. In "chat whisper Bob hi" it finds 13, and the text starts
        // at 13 + 3 + 1 = 17.
        textStart = line.find(words[2], textStart) + words[2].size() + 1;
    }
    // With a receiver and no text the start lies past the end of the line, where substr could
    // throw, so an empty message is sent instead.
    message.message = textStart < line.size() ? line.substr(textStart) : std::string();
    handlers->SendChatMessage(message);
    Answer("chat", true);
}

/// A player keeps the crosshair on the target until the shot leaves: the controller sets the aim from the view in
/// its update, and the attack reads it when its trigger comes. This runs after every other update of the frame and
/// puts the peer's aim back while the attack lasts.
class HeldAim : public Engine::Component {
public:
    glm::vec3 point{0.0f};
    // Set by Shoot when an attack has started and cleared by Update once it is over.
    bool holding = false;

    std::int32_t ExecutionOrder() const override { return 100000; }

protected:
    void Update() override
    {
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> self = Korvane::GameInstance::PlayingCharacterEntity();
        if (!holding || !self)
            return;
        // Letting go here keeps a later attack, or the player's normal view, from being pulled
        // back to the old point.
        if (!self->IsAttacking()) {
            holding = false;
            return;
        }
        bool isLeftHand = false;
        // The aim is worked out anew each frame from the fixed point, so it stays on that point
        // even if the shooter moves. It does not follow a target that moves away.
        self->SetAimPosition(self->GetAttackAimPosition(isLeftHand, point));
    }
};

// Creates the component once, on an object kept across scene loads, and hands out that same one,
// so Shoot and the frame update share one point and one flag.
HeldAim& Aim()
{
    static Engine::Ref<HeldAim> aim;
    if (!aim) {
        Engine::SceneObject& object = Engine::CreateObject("Peer Aim");
        Engine::SceneManager::KeepAcrossLoads(object);
        aim = Engine::RefTo(object.AddComponent<HeldAim>());
    }
    return *aim;
}

// Turns to the target, sets the aim, starts the attack and then hands the point to HeldAim. The
// answer tells whether the attack started, not whether it hit.
void Shoot(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const std::optional<float> id = words.size() >= 2 ? Number(words[1]) : std::nullopt;
    const Engine::Ref<Korvane::BaseCharacterEntity> target =
        id ? CharacterById(static_cast<std::uint32_t>(*id)) : Engine::Ref<Korvane::BaseCharacterEntity>();
    if (!target)
        return Answer("shoot", false, "no such character in view");
    const bool head = words.size() >= 3 && words[2] == "head";
    const glm::vec3 point = AimPoint(*target, head ? Korvane::HitBoxPosition::Head : Korvane::HitBoxPosition::Body);
    glm::vec3 flat = point - self.GetTransform().Position();
    // Dropping the height makes the character turn without tilting. For a point at (3, 1.5, 4)
    // seen from the origin this leaves (3, 0, 4), normalized to (0.6, 0, 0.8). A target straight
    // above or below leaves no direction, so the turn is skipped.
    flat.y = 0.0f;
    if (glm::length(flat) > 0.0001f)
        self.SetLookRotation(Engine::Rotation::LookRotation(glm::normalize(flat)), false);
    bool isLeftHand = false;
    self.SetAimPosition(self.GetAttackAimPosition(isLeftHand, point));
    const bool started = self.Attack(isLeftHand);
    Aim().point = point;
    // An attack that did not start must not be held, and this also releases a hold left from an
    // earlier shot.
    Aim().holding = started;
    const Korvane::AimPosition aim = self.AimPosition();
    Answer("shoot", started,
           fmt::format("{}aim from ({:.2f}, {:.2f}, {:.2f}) along ({:.3f}, {:.3f}, {:.3f})",
                       started ? "" : "the attack did not start; ", aim.position.x, aim.position.y, aim.position.z,
                       aim.direction.x, aim.direction.y, aim.direction.z));
}

void Reload(Korvane::BasePlayerCharacterEntity& self)
{
    const bool started = self.Reload(false);
    Answer("reload", started, started ? std::string() : std::string("the reload did not start"));
}

}  // namespace peer_commands_cpp

void RunCommand(const std::string& line)
{
    using namespace peer_commands_cpp;
    std::vector<std::string> words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;)
        words.push_back(word);
    // A blank line gives no words and no answer. The return also protects the command groups
    // below, which read words[0] without a check.
    if (words.empty())
        return;
    const std::string& command = words[0];
    if (command == "report")
        return Say(ReportLine(words.size() >= 2 ? words[1] : std::string()));
    if (command == "quit") {
        // Answered before the quit is requested, so that the reply goes out ahead of the shutdown.
        Answer("quit", true);
        return Dravel::RequestQuit();
    }
    // The groups are asked in this order and the first to return true ends the search, so a name
    // claimed by an earlier group never reaches a later one. They run before the character check
    // because some of their commands need no playing character.
    if (RunMovementCommand(words) || RunCombatCommand(words) || RunMonsterCommand(words) ||
        RunSocialCommand(line, words) || RunCommerceCommand(words) || RunWorldCommand(words))
        return;
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> self = Korvane::GameInstance::PlayingCharacterEntity();
    if (!self)
        return Answer(command, false, "no playing character");
    if (command == "move")
        return Move(words, *self);
    if (command == "equip-weapon")
        return EquipWeapon(words, *self);
    if (command == "unequip-weapon")
        return UnEquipWeapon(words, *self);
    if (command == "equip-armor")
        return EquipArmor(words);
    if (command == "toggle")
        return Toggle(words, *self);
    if (command == "pet")
        return Pet(words, *self);
    if (command == "chat")
        return Chat(line, words, *self);
    if (command == "shoot")
        return Shoot(words, *self);
    if (command == "reload")
        return Reload(*self);
    Answer(command, false, "unknown command");
}

}  // namespace DravelPeer
