// The bots of the load benchmark: each process holds a share of the players, every one a client of the message layer
// over ENet that joins the running host as a LAN guest does. It enters, reports ready with its character record (a copy
// of the host's saved one under its own id and name), then sends the owner's movement state ten times a second while
// walking a random course through the benchmark's area. As the owner client of its character it makes the calls its
// entity makes for a player: it attacks the nearest zombie in range, sends the attack's trigger when its weapon fires
// and a hit report on the zombie's body for the host to check, asks the host to reload when the magazine is empty and
// the bag holds rounds, and walks to item drops near it to pick them up. It knows its magazine and bag as a client
// does, from the character's state the host replicates to its owner. It counts the hits the host accepted by the damage
// the host then shows on that zombie, the reloads by the rounds the host put in the magazine, and the pick-ups by the
// host telling that a drop it asked for was picked up while its own bag gained items. In churn runs the bots also leave
// and come back, die and respawn, and follow the host's map changes; in flood runs they send what they may as fast as
// they can.

#include "load/load_bots.h"

#include "load/load_bot_calls.h"
#include "load/load_seeds.h"

#include "engine/base/binary.h"
#include "engine/device/data_folder.h"
#include "engine/net/enet_transport.h"
#include "engine/net/net_client.h"
#include "engine/net/net_value.h"
#include "engine/net/network_types.h"
#include "engine/net/transport.h"
#include "game/character/persistent_character_files.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/social_messages.h"
#include "game/core/movement_state.h"
#include "game/entities/combat/default_character_attack_component.h"
#include "game/entities/combat/hit_register_data.h"
#include "game/entities/combat/simulate_action_trigger_data.h"
#include "game/entities/entity_state_messages.h"
#include "game/entities/movement/entity_movement_messages.h"
#include "game/network/game_networking_consts.h"
#include "game/network/records/character_request_records.h"
#include "game/rules/gameplay_rule_types.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace load_bots {

using Clock = std::chrono::steady_clock;

/// Within this a zombie is shot at; the bench's weapons reach further, the zombies' interest range about as far.
constexpr float ShootRange = 20.0f;
/// How often a bot looks for a zombie to shoot, at the most; a weapon that fires slower sets a slower pace.
constexpr double AttackInterval = 1.0;
/// Added to the weapon's own trigger time before the trigger is sent: more than one frame of the host's at 30 a
/// second, so that it has begun the attack when the trigger reaches it. The old fixed half second came after the
/// handgun's whole attack (a fifth of a second at its rate of fire), and then no hit was taken.
constexpr double TriggerMargin = 0.05;
/// How often a bot without a drop to walk to looks for one.
constexpr double LootInterval = 2.0;
/// A drop this near, in the bot's cell, is one it walks to; one with no rounds left looks over its whole cell.
constexpr float LootRange = 15.0f;
/// Within this of a drop a bot asks the host for it, well inside the host's reach (2.5 m in the content).
constexpr float PickupReach = 1.5f;
/// A drop not reached and asked for within this is left where it lies.
constexpr double LootGiveUpSeconds = 8.0;
/// The host telling that a drop was picked up within this after the bot asked for it, and the bot's own bag gaining
/// items within it too, is the bot's pick-up landing: another bot may have taken the drop first.
constexpr double PickupCreditSeconds = 2.0;
/// Added to the weapon's reload time before a reload the host has not carried out is asked for again.
constexpr double ReloadPatience = 1.0;
/// A zombie taken away within this after this bot's last hit on it counts as killed.
constexpr double KillCreditSeconds = 15.0;
/// Damage the host shows on a zombie within this after the bot's hit report on it is the host accepting that hit.
constexpr double HitCreditSeconds = 1.0;
/// Churn: how long a bot is away before it comes back.
constexpr double AwaySeconds = 3.0;
/// Churn: a dead bot asks to respawn this long after its death (the host allows it after 3 s), and again after a
/// refusal.
constexpr double RespawnAfterSeconds = 4.0;
/// Churn: a bot that walks into danger stops this near a zombie, within the reach of its claws.
constexpr float DangerReach = 1.2f;
/// Churn: the health a bot that walks into danger enters with, each time it joins (it reports the record it brought): a
/// blow or two of the pack's from death, as a player's character after a lost fight. Whole, a character standing among
/// a pack withstands the blows that land for longer than a short run's stays. Following a map change it reports the
/// character whole, as it stands after the respawn that the pack's blows brought.
constexpr int WoundedHp = 5;
/// Churn: zombies within this of the cell's middle belong to its pack, or have come out of it after the bots there.
constexpr float PackReach = 2.0f * LoadField::PackSide;
/// An entity counts as moving in a second of play when it stands further than this from where it stood a second before.
constexpr float MovedMetres = 0.05f;
/// Flood: what one bot sends in each turn of the loop (about 200 turns a second).
constexpr int FloodBurst = 20;

std::int64_t UnixMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::atomic<bool> stopAsked{false};

void OnStopSignal(int)
{
    stopAsked.store(true);
}

/// Set by SIGUSR1, which the benchmark sends every bot process when its counted time begins, and by SIGUSR2, which
/// it sends when that time ends.
std::atomic<bool> countAsked{false};
std::atomic<bool> countEndAsked{false};

void OnCountSignal(int)
{
    countAsked.store(true);
}

void OnCountEndSignal(int)
{
    countEndAsked.store(true);
}

/// An ENet client end that counts what crosses it.
class CountingTransport final : public Engine::Transport {
public:
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
    SeedRecorder* recorder = nullptr;  ///< Given: keeps what crosses for fuzz seeds.

protected:
    bool OpenServer(const Engine::ServerOptions&) override { return false; }
    void CloseServer() override {}
    bool OpenClient(std::string_view address, std::uint16_t port, const Engine::ClientOptions& options) override
    {
        return _inner.StartClient(address, port, options);
    }
    void CloseClient() override { _inner.StopClient(); }
    bool SendToPeer(Engine::ConnectionId, std::uint8_t, Engine::DeliveryMethod, std::span<const std::uint8_t>) override
    {
        return false;
    }
    bool SendToServer(std::uint8_t channel, Engine::DeliveryMethod method, std::span<const std::uint8_t> data) override
    {
        sent += data.size();
        if (recorder)
            recorder->Sent(data,
                           method == Engine::DeliveryMethod::Sequenced || method == Engine::DeliveryMethod::Unreliable);
        return _inner.ClientSend(channel, method, data);
    }
    bool DisconnectPeer(Engine::ConnectionId, std::span<const std::uint8_t>) override { return false; }
    void PollSockets() override
    {
        _inner.Poll();
        Engine::TransportEvent event;
        while (_inner.ClientReceive(event)) {
            received += event.data.size();
            if (recorder && event.kind == Engine::TransportEvent::Kind::Data)
                recorder->Received(event.data);
            PushClientEvent(std::move(event));
        }
    }
    std::int64_t ServerRoundTripTime() const override { return _inner.ClientRoundTripTime(); }
    std::int64_t ServerSilenceMs() const override { return _inner.ClientSilenceMs(); }

private:
    Engine::EnetTransport _inner;
};

/// What one bot did and met, summed over a process's bots for its result.
struct BotCounts {
    int attacks = 0;
    int hitReports = 0;
    int hits = 0;  ///< Hit reports that the host accepted: it showed damage on the zombie right after.
    int reloadRequests = 0;
    int reloadAnswers = 0;  ///< Reloads the host began, as it told its peers.
    int reloads = 0;        ///< Reloads that put rounds in the magazine, as the host's state of the weapon showed.
    int pickupRequests = 0;
    int pickups = 0;     ///< Drops the bot asked for that the host then told picked up, into this bot's bag.
    int unreadGear = 0;  ///< The bot's own spawns or changes of its gear it could not read.
    int joins = 0;
    int leaves = 0;
    int deaths = 0;
    int respawns = 0;
    int mapChanges = 0;     ///< Scene changes the host sent a bot after the one it joined in (the most of any bot).
    int floodMessages = 0;  ///< Calls, messages and requests sent by a flooding bot.
    int lost = 0;           ///< Links the host dropped (a bot's own leaving is not counted).
    /// Once a second of play, the players and zombies spawned to a bot that moved in that second (present at both of
    /// its ends, at another place at its end), and all the players and zombies then spawned to it: sums and samples.
    double movingSum = 0.0;
    double inSightSum = 0.0;
    int inSightSamples = 0;

    void Add(const BotCounts& other)
    {
        attacks += other.attacks;
        hitReports += other.hitReports;
        hits += other.hits;
        reloadRequests += other.reloadRequests;
        reloadAnswers += other.reloadAnswers;
        reloads += other.reloads;
        pickupRequests += other.pickupRequests;
        pickups += other.pickups;
        unreadGear += other.unreadGear;
        joins += other.joins;
        leaves += other.leaves;
        deaths += other.deaths;
        respawns += other.respawns;
        mapChanges = std::max(mapChanges, other.mapChanges);
        floodMessages += other.floodMessages;
        lost += other.lost;
        movingSum += other.movingSum;
        inSightSum += other.inSightSum;
        inSightSamples += other.inSightSamples;
    }
};

/// Applies a change of a synchronised list as the host sends it (see Engine::SyncList) to a copy of the list: whole
/// or not at all, a bad index being a ReadError.
template <class T>
void ApplyListChange(Engine::BinaryReader& reader, std::vector<T>& items)
{
    std::vector<T> changed = items;
    const std::uint32_t count = reader.GetPackedUInt();
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto operation = static_cast<Engine::ListOperation>(reader.GetByte());
        const std::size_t index = reader.GetPackedUInt();
        const auto check = [&](std::size_t limit) {
            if (index >= limit)
                throw Engine::ReadError("list index out of range");
        };
        const auto at = [&] { return changed.begin() + static_cast<std::ptrdiff_t>(index); };
        switch (operation) {
            case Engine::ListOperation::Add:
                Engine::ReadNetValue(reader, changed.emplace_back());
                break;
            case Engine::ListOperation::Insert:
                check(changed.size() + 1);
                Engine::ReadNetValue(reader, *changed.emplace(at()));
                break;
            case Engine::ListOperation::Set:
            case Engine::ListOperation::Dirty:
                check(changed.size());
                Engine::ReadNetValue(reader, changed[index]);
                break;
            case Engine::ListOperation::RemoveAt:
                check(changed.size());
                changed.erase(at());
                break;
            case Engine::ListOperation::RemoveFirst:
                check(changed.size());
                changed.erase(changed.begin());
                break;
            case Engine::ListOperation::RemoveLast:
                check(changed.size());
                changed.pop_back();
                break;
            case Engine::ListOperation::Clear:
                changed.clear();
                break;
            default:
                throw Engine::ReadError("unknown list operation");
        }
    }
    items = std::move(changed);
}

/// What a bot is, besides its connection: its character's weapon, and the churn or flood it takes part in.
struct BotSetup {
    std::vector<std::uint8_t> ready;       ///< The record it reports on its first entry after each join.
    std::vector<std::uint8_t> readyAgain;  ///< The record it reports following a map change: the character whole.
    glm::vec2 home{0.0f};                  ///< The middle of its group's cell of the field.
    float reach = 40.0f;                   ///< Half the side of that cell.
    unsigned seed = 1;
    const LoadBotCalls* calls = nullptr;
    std::optional<LoadBotCalls::Weapon> weapon;  ///< The right hand's, when the content knows it.
    LoadBotGear gear;                            ///< What the character brings: its weapons and bag.
    bool churn = false;
    bool walksIntoDanger = false;
    double staySeconds = 60.0;
    bool flood = false;
    std::uint16_t port = 7770;  ///< The host's, on 127.0.0.1.
};

class Bot final : public Engine::NetClient {
public:
    Bot(std::shared_ptr<CountingTransport> transport, BotSetup setup)
        : Engine::NetClient(transport),
          _transport(std::move(transport)),
          _setup(std::move(setup)),
          _random(_setup.seed),
          _calls(_setup.calls)
    {
        RegisterMessageHandler(Engine::ObjectMessages::Spawn,
                               [this](Engine::MessageContext& context) { OnSpawn(context.reader); });
        RegisterMessageHandler(Engine::ObjectMessages::Destroy,
                               [this](Engine::MessageContext& context) { OnDestroy(context.reader); });
        RegisterMessageHandler(Engine::ObjectMessages::Call,
                               [this](Engine::MessageContext& context) { OnCall(context.reader); });
        RegisterMessageHandler(Korvane::EntityStateMessages::MessageId,
                               [this](Engine::MessageContext& context) { OnState(context.reader); });
        RegisterMessageHandler(Engine::ObjectMessages::FieldValue,
                               [this](Engine::MessageContext& context) { OnGearChange(context.reader, false); });
        RegisterMessageHandler(Engine::ObjectMessages::ListOperations,
                               [this](Engine::MessageContext& context) { OnGearChange(context.reader, true); });
    }

    /// The zombies this bot hit that then died: two bots that hit one zombie both name it, so these are merged.
    std::set<Engine::ObjectId> killed;
    BotCounts counts;

    bool Spawned() const { return _ownObject != 0; }
    /// The benchmark's counted time begins: the moving entities in sight are sampled at the end of each of its
    /// seconds, when the host has refreshed what every bot sees at least once.
    void BeginCounting(double seconds)
    {
        _counting = true;
        _nextSightCount = seconds + 1.0;
        _receivedBeforeCount = _transport->received;
    }
    /// The counted time is over: what it received in that time stays as it is now.
    void EndCounting()
    {
        if (!_counting)
            return;
        _counting = false;
        _countedReceived = _transport->received - _receivedBeforeCount;
    }
    bool EverSpawned() const { return _everSpawned; }
    std::uint64_t Received() const { return _transport->received; }
    /// What it received in the counted time (up to now, while that lasts).
    std::uint64_t CountedReceived() const
    {
        return _counting ? _transport->received - _receivedBeforeCount : _countedReceived;
    }

    /// Joins for the first time.
    bool Join(double seconds)
    {
        _clock = seconds;
        ScheduleLeave();
        return Start("127.0.0.1", _port);
    }

    /// One turn of the bot's loop: churn, walking, fighting, flooding.
    void Play(double seconds)
    {
        _clock = seconds;
        CountInSight();
        Churn();
        Walk();
        Fight();
        Loot();
        Flood();
    }

protected:
    void WriteClientReady(Engine::BinaryWriter& writer) override
    {
        for (std::uint8_t byte : _reportedThisJoin ? _setup.readyAgain : _setup.ready)
            writer.PutByte(byte);
        _reportedThisJoin = true;
    }
    void OnServerSceneChange(const std::string& sceneName) override
    {
        // Everything the bot knew of the map went with it; the host spawns the character anew in the next.
        if (_sceneChanges++ > 0)
            counts.mapChanges = std::max(counts.mapChanges, ++_mapChanges);
        ForgetMap();
        ClientSceneLoaded();
    }
    void OnStopped() override { ForgetMap(); }
    void OnDisconnected(Engine::DisconnectReason, int, std::span<const std::uint8_t>) override
    {
        if (!_leaving)
            ++counts.lost;
    }
    void OnConnectionRefused() override { ++counts.lost; }

private:
    struct Zombie {
        glm::vec3 position{0.0f};
        LoadBotCalls::Target body;
        double lastHit = -1.0;
        double lastReport = -1.0;  ///< The last hit report not yet matched by damage shown.
    };
    struct Drop {
        glm::vec3 position{0.0f};
        LoadBotCalls::Address pickedUp;
        double askedAt = -1.0;
        bool tried = false;  ///< Walked to and asked for, or given up: not gone for again.
    };
    /// The drop it last asked the host for, and which of the two signs of its pick-up landing have come.
    struct PickupAsk {
        Engine::ObjectId drop = 0;
        double askedAt = 0.0;
        bool pickedUp = false;   ///< The host told the drop picked up.
        bool bagGained = false;  ///< The bot's own bag gained items.
    };
    struct Shot {
        std::int64_t timestamp = 0;
        Engine::ObjectId target = 0;
        double triggerAt = 0.0;
    };

    void ForgetMap()
    {
        _ownObject = 0;
        _others.clear();
        _otherPositions.clear();
        _lastSight.reset();
        _zombies.clear();
        _drops.clear();
        _goal.reset();
        _asked.reset();
        _pending.reset();
        _dead = false;
        _confirmTeleport = false;
    }

    /// Once a second of play: the players and zombies the host has spawned to this bot, and those of them that moved
    /// since the last count. The first count after a spawn only notes where they stand.
    void CountInSight()
    {
        if (!Spawned() || !_counting || _clock < _nextSightCount)
            return;
        _nextSightCount = _clock + 1.0;
        std::map<Engine::ObjectId, glm::vec3> now;
        for (const auto& [objectId, zombie] : _zombies)
            now[objectId] = zombie.position;
        for (const auto& [objectId, asset] : _others)
            if (asset == _ownAsset)
                if (const auto at = _otherPositions.find(objectId); at != _otherPositions.end())
                    now[objectId] = at->second;
        if (_lastSight) {
            int moving = 0;
            for (const auto& [objectId, position] : now)
                if (const auto then = _lastSight->find(objectId);
                    then != _lastSight->end() && glm::distance(then->second, position) > MovedMetres)
                    ++moving;
            counts.movingSum += moving;
            counts.inSightSum += static_cast<double>(now.size());
            ++counts.inSightSamples;
        }
        _lastSight = std::move(now);
    }

    void ScheduleLeave()
    {
        std::uniform_real_distribution<double> stay(_setup.staySeconds / 3.0, _setup.staySeconds);
        _leaveAt = _clock + stay(_random);
    }

    /// Leaves when its stay is over and comes back a little later as the same character; asks to respawn when dead.
    void Churn()
    {
        if (!_setup.churn)
            return;
        // A dead bot stays until it has respawned, and one that walks into danger until the zombies have killed it.
        if (IsStarted() && _clock >= _leaveAt && Spawned() && !_dead && (!_setup.walksIntoDanger || _diedThisStay)) {
            _leaving = true;
            Stop();
            _leaving = false;
            ++counts.leaves;
            _rejoinAt = _clock + AwaySeconds;
        } else if (!IsStarted() && _rejoinAt > 0.0 && _clock >= _rejoinAt) {
            _rejoinAt = 0.0;
            _sceneChanges = 0;
            _reportedThisJoin = false;
            _diedThisStay = false;
            ScheduleLeave();
            if (Start("127.0.0.1", _port))
                ++counts.joins;
        }
        if (Spawned() && _dead && _clock >= _respawnAt) {
            _respawnAt = _clock + RespawnAfterSeconds;
            SendRequest<Korvane::RequestRespawnMessage, Korvane::ResponseRespawnMessage>(
                Korvane::GameNetworkingConsts::Respawn, Korvane::RequestRespawnMessage{},
                [this](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                       const Korvane::ResponseRespawnMessage&) {
                    if (code == Engine::ResponseCode::Success && _dead) {
                        _dead = false;
                        ++counts.respawns;
                    }
                });
        }
    }

    void Say(const std::string& text)
    {
        Korvane::ChatMessage chat;
        chat.channel = Korvane::ChatChannel::Local;
        chat.message = text;
        SendMessage(Korvane::GameNetworkingConsts::Chat, 0, Engine::DeliveryMethod::ReliableOrdered,
                    [&chat](Engine::BinaryWriter& writer) { chat.Serialize(writer); });
    }

    /// Sends the movement state when it is due; a bot that walks into danger heads for the nearest zombie of its
    /// cell's pack (for the pack's spot while none is there), or for the nearest zombie where it walks round another
    /// spot; one that goes for a drop heads for the drop and stops on it.
    void Walk()
    {
        if (!Spawned() || _clock < _nextSend)
            return;
        const double step = _clock - _lastSend;
        _lastSend = _clock;
        _nextSend = _clock + 0.1;
        const bool outside =
            std::abs(_position.x - _home.x) > _setup.reach || std::abs(_position.z - _home.y) > _setup.reach;
        const glm::vec2 position(_position.x, _position.z);
        // Stands still once a zombie is within its reach.
        bool standing = _dead;
        if (_setup.walksIntoDanger && !outside) {
            std::optional<glm::vec2> zombie;
            for (const auto& [id, candidate] : _zombies) {
                const glm::vec2 at(candidate.position.x, candidate.position.z);
                if ((!_inCell || InPack(candidate)) &&
                    (!zombie || glm::distance(at, position) < glm::distance(*zombie, position)))
                    zombie = at;
            }
            if (zombie || _inCell) {
                const glm::vec2 toward = zombie.value_or(_home) - position;
                _yaw = std::atan2(toward.x, toward.y) * 57.29578f;
                standing = standing || glm::length(toward) < (zombie ? DangerReach : 0.5f);
            }
        } else if (const Drop* goal = GoalDrop(); goal && !outside) {
            const glm::vec2 toward(goal->position.x - _position.x, goal->position.z - _position.z);
            _yaw = std::atan2(toward.x, toward.y) * 57.29578f;
            standing = standing || glm::length(toward) < 0.5f * PickupReach;
        } else if (_clock > _nextTurn || outside) {
            std::uniform_real_distribution<float> angle(0.0f, 360.0f);
            _yaw = angle(_random);
            // Back towards the middle of its cell when the bot has left it.
            if (outside)
                _yaw = std::atan2(_home.x - _position.x, _home.y - _position.z) * 57.29578f;
            _nextTurn = _clock + 3.0;
        }
        const float radians = _yaw / 57.29578f;
        const float speed = standing ? 0.0f : 3.5f;
        _position.x += std::sin(radians) * speed * static_cast<float>(step);
        _position.z += std::cos(radians) * speed * static_cast<float>(step);
        SendState();
    }

    void SendState()
    {
        SendMessage(Korvane::EntityStateMessages::MessageId, 3, Engine::DeliveryMethod::Sequenced,
                    [this](Engine::BinaryWriter& writer) {
                        writer.PutPackedUInt(_ownObject);
                        writer.PutPackedLong(UnixMs());
                        auto state = static_cast<std::uint32_t>(Korvane::MovementState::Forward) |
                                     static_cast<std::uint32_t>(Korvane::MovementState::IsGrounded);
                        // The host moved the character (a respawn, a warp): it waits for the owner to confirm.
                        if (_confirmTeleport)
                            state |= static_cast<std::uint32_t>(Korvane::MovementState::IsTeleport);
                        _confirmTeleport = false;
                        writer.PutPackedUInt(state);
                        writer.PutByte(0);
                        writer.PutVec3(_position);
                        writer.PutPackedInt(Korvane::EntityMovementFunctions::GetCompressedAngle(_yaw));
                    });
    }

    /// Churn: whether the zombie belongs to the pack of the cell this bot walks, or has come out of it after the bots
    /// there.
    bool InPack(const Zombie& zombie) const
    {
        return _setup.churn && _inCell &&
               glm::distance(glm::vec2(zombie.position.x, zombie.position.z), _setup.home) < PackReach;
    }

    /// The nearest zombie within `within` that is not its cell's pack's: the pack is left to the bots that walk into
    /// danger, whose deaths a zombie shot at would leave them for its shooter.
    std::optional<std::pair<Engine::ObjectId, const Zombie*>> Nearest(float within) const
    {
        std::optional<std::pair<Engine::ObjectId, const Zombie*>> nearest;
        float nearestDistance = within;
        for (const auto& [id, zombie] : _zombies)
            if (const float distance = glm::length(zombie.position - _position);
                distance < nearestDistance && !InPack(zombie)) {
                nearest.emplace(id, &zombie);
                nearestDistance = distance;
            }
        return nearest;
    }

    /// Attacks the nearest zombie in range when the last attack is done and the magazine holds a round, then sends
    /// the trigger when the weapon fires, with its hit report. An empty magazine it asks the host to reload while the
    /// bag holds rounds for it, and waits for the rounds the host puts in; with none it shoots no more.
    void Fight()
    {
        // A flooder's own attacks come faster than any weapon fires: it has no shots to report.
        if (!Spawned() || !_calls || _dead || _setup.walksIntoDanger || _setup.flood || !_setup.weapon)
            return;
        const LoadBotCalls::Weapon& weapon = *_setup.weapon;
        if (_pending && _clock >= _pending->triggerAt) {
            SendHit(*_pending);
            _pending.reset();
        }
        if (_pending || _clock < _nextAttack)
            return;
        if (weapon.ammoCapacity > 0 && _ammo <= 0) {
            if (_clock >= _nextReload && _gear.Rounds(weapon.ammoItemIds) > 0) {
                ++counts.reloadRequests;
                _nextReload = _clock + weapon.reloadSeconds + ReloadPatience;
                _nextAttack = _clock + std::max(AttackInterval, weapon.reloadSeconds);
                SendCall(_calls->reload, [](Engine::BinaryWriter& writer) { Engine::WriteNetValue(writer, false); });
            }
            return;
        }
        const auto nearest = Nearest(ShootRange);
        if (!nearest)
            return;
        Shot shot;
        shot.timestamp = UnixMs();
        shot.target = nearest->first;
        shot.triggerAt = _clock + weapon.triggerDelay + TriggerMargin;
        const glm::vec3 toward = nearest->second->position - _position;
        _yaw = std::atan2(toward.x, toward.z) * 57.29578f;
        _nextTurn = _clock + 1.5;
        SendAttack(shot.timestamp);
        ++counts.attacks;
        if (weapon.ammoCapacity > 0)
            --_ammo;
        _pending = shot;
        _nextAttack = _clock + std::max(AttackInterval, weapon.attackSeconds);
    }

    /// The drop the bot is going for, while the host still shows it.
    const Drop* GoalDrop() const
    {
        if (!_goal)
            return nullptr;
        const auto found = _drops.find(*_goal);
        return found == _drops.end() ? nullptr : &found->second;
    }

    /// Now and then picks a drop near it in its cell to go for (and one anywhere in its cell when its rounds are
    /// out), and asks the host for it once in reach, as a player picks up what lies in front of it.
    void Loot()
    {
        if (_asked && _clock - _asked->askedAt > PickupCreditSeconds)
            _asked.reset();
        if (!Spawned() || !_calls || _dead || _setup.walksIntoDanger || _setup.flood)
            return;
        if (_goal) {
            const auto found = _drops.find(*_goal);
            if (found == _drops.end()) {
                _goal.reset();
            } else if (_clock > _goalUntil ||
                       (found->second.askedAt >= 0.0 && _clock - found->second.askedAt > PickupCreditSeconds)) {
                found->second.tried = true;  // out of reach, not this bot's to take yet, or too much to carry
                _goal.reset();
            } else if (found->second.askedAt < 0.0 &&
                       glm::length(glm::vec2(found->second.position.x - _position.x,
                                             found->second.position.z - _position.z)) < PickupReach) {
                found->second.askedAt = _clock;
                _asked = PickupAsk{*_goal, _clock};
                ++counts.pickupRequests;
                SendCall(_calls->pickup, [objectId = *_goal](Engine::BinaryWriter& writer) {
                    Engine::WriteNetValue(writer, objectId);
                });
            }
        }
        if (_goal || _clock < _nextLoot)
            return;
        _nextLoot = _clock + LootInterval;
        const bool outOfRounds = _setup.weapon && _setup.weapon->ammoCapacity > 0 && _ammo <= 0 &&
                                 _gear.Rounds(_setup.weapon->ammoItemIds) == 0;
        float nearest = outOfRounds ? 4.0f * _setup.reach : LootRange;
        for (const auto& [objectId, drop] : _drops) {
            const glm::vec2 toward(drop.position.x - _position.x, drop.position.z - _position.z);
            const bool inCell = std::abs(drop.position.x - _home.x) <= _setup.reach &&
                                std::abs(drop.position.z - _home.y) <= _setup.reach;
            if (!drop.tried && inCell && glm::length(toward) < nearest) {
                nearest = glm::length(toward);
                _goal = objectId;
            }
        }
        _goalUntil = _clock + LootGiveUpSeconds;
    }

    /// Valid traffic of an entered player without pause: movement, attacks, pick-ups, reloads, chat and a request
    /// the host must answer.
    void Flood()
    {
        if (!_setup.flood || !Spawned() || !_calls)
            return;
        for (int i = 0; i < FloodBurst; ++i) {
            switch (_floodTurn++ % 6) {
                case 0:
                    SendState();
                    break;
                case 1:
                    SendAttack(UnixMs());
                    break;
                case 2:
                    SendCall(_calls->pickupNearby, [](Engine::BinaryWriter&) {});
                    break;
                case 3:
                    SendCall(_calls->reload,
                             [](Engine::BinaryWriter& writer) { Engine::WriteNetValue(writer, false); });
                    break;
                case 4:
                    Say("flood " + std::to_string(_floodTurn));
                    break;
                default:
                    SendRequest<Korvane::RequestRespawnMessage, Korvane::ResponseRespawnMessage>(
                        Korvane::GameNetworkingConsts::Respawn, Korvane::RequestRespawnMessage{});
                    break;
            }
            ++counts.floodMessages;
        }
    }

    template <class Write>
    void SendCall(LoadBotCalls::Address address, Write&& write)
    {
        SendMessage(Engine::ObjectMessages::Call, 3, Engine::DeliveryMethod::ReliableOrdered,
                    [&](Engine::BinaryWriter& writer) {
                        writer.PutPackedUInt(_ownObject);
                        writer.PutByte(address.behaviour);
                        writer.PutByte(address.call);
                        write(writer);
                    });
    }

    void SendAttack(std::int64_t timestamp)
    {
        SendCall(_calls->attack, [&](Engine::BinaryWriter& writer) {
            Engine::WriteNetValue(writer, timestamp);
            Engine::WriteNetValue(writer, false);
        });
    }

    /// The trigger of the shot, aimed at the zombie's body as it stands now, and the report of its hit there.
    void SendHit(const Shot& shot)
    {
        const auto found = _zombies.find(shot.target);
        if (found == _zombies.end())
            return;
        const glm::vec3 eye = _position + glm::vec3(0.0f, 1.5f, 0.0f);
        const glm::vec3 body = found->second.position + found->second.body.offset;
        const glm::vec3 direction = glm::length(body - eye) > 0.001f ? glm::normalize(body - eye) : glm::vec3(0, 0, 1);
        Korvane::SimulateActionTriggerData trigger;
        trigger.simulateSeed = Korvane::DefaultCharacterAttackComponent::GetSimulateSeed(shot.timestamp);
        trigger.triggerIndex = 0;
        trigger.aimPosition.type = Korvane::AimPositionType::Direction;
        trigger.aimPosition.position = eye;
        trigger.aimPosition.direction = direction;
        SendCall(_calls->attackTrigger, [&](Engine::BinaryWriter& writer) { Engine::WriteNetValue(writer, trigger); });
        Korvane::HitRegisterData hit;
        hit.SimulateSeed = trigger.simulateSeed;
        hit.LaunchTimestamp = shot.timestamp;
        hit.Origin = eye;
        hit.Direction = Korvane::DirectionVector3(direction);
        hit.HitTimestamp = UnixMs();
        hit.HitObjectId = shot.target;
        hit.HitBoxIndex = found->second.body.hitBox;
        hit.HitOrigin = body;
        SendCall(_calls->hitReport, [&](Engine::BinaryWriter& writer) { Engine::WriteNetValue(writer, hit); });
        ++counts.hitReports;
        found->second.lastHit = _clock;
        found->second.lastReport = _clock;
    }

    void OnSpawn(Engine::BinaryReader& reader)
    {
        const Engine::ObjectId objectId = reader.GetPackedUInt();
        const std::int32_t asset = reader.GetInt();
        reader.GetBool();
        const bool mine = reader.GetBool();
        glm::vec3 position(0.0f);
        Engine::ReadNetValue(reader, position);
        if (mine && _ownObject == 0) {
            _ownObject = objectId;
            _position = position;
            _everSpawned = true;
            // It walks its cell when it enters there; where the host put it elsewhere (another map, a warp's
            // arrival), it walks as far round that spot.
            const bool inCell = std::abs(position.x - _setup.home.x) <= _setup.reach + 1.0f &&
                                std::abs(position.z - _setup.home.y) <= _setup.reach + 1.0f;
            _home = inCell ? _setup.home : glm::vec2(position.x, position.z);
            _inCell = inCell;
            _ownAsset = asset;
            // Its weapons and bag as the host holds them now; what it brought, where that cannot be read.
            if (!_calls || !_calls->ReadSpawnedGear(reader, _gear)) {
                ++counts.unreadGear;
                _gear = _setup.gear;
            }
            TakeGear(false);
        } else if (!mine) {
            _others[objectId] = asset;
            _otherPositions[objectId] = position;
            if (_calls) {
                if (const auto kind = _calls->targets.find(asset); kind != _calls->targets.end())
                    _zombies[objectId] = Zombie{position, kind->second, -1.0, -1.0};
                if (const auto kind = _calls->drops.find(asset); kind != _calls->drops.end())
                    _drops[objectId] = Drop{position, kind->second};
            }
        }
    }

    /// A change of its character's weapon sets, the set in use or the bag, as the host sends its owner.
    void OnGearChange(Engine::BinaryReader& reader, bool list)
    {
        if (!_calls || !Spawned() || reader.GetPackedUInt() != _ownObject)
            return;
        LoadBotCalls::Element element;
        element.behaviour = reader.GetByte();
        element.element = reader.GetByte();
        try {
            if (list && element == _calls->weaponSets)
                ApplyListChange(reader, _gear.weaponSets);
            else if (list && element == _calls->bag)
                ApplyBagChange(reader);
            else if (!list && element == _calls->weaponSet)
                Engine::ReadNetValue(reader, _gear.weaponSet);
            else
                return;
        } catch (const Engine::ReadError&) {
            ++counts.unreadGear;
            return;
        }
        TakeGear(true);
    }

    /// A change of the bag; one that leaves more of some item in it than before is a sign of this bot's pick-up.
    void ApplyBagChange(Engine::BinaryReader& reader)
    {
        const std::map<std::int32_t, long> before = BagAmounts();
        ApplyListChange(reader, _gear.bag);
        bool gained = false;
        for (const auto& [dataId, amount] : BagAmounts())
            if (const auto then = before.find(dataId); then == before.end() || then->second < amount)
                gained = true;
        if (gained && _asked && _clock - _asked->askedAt <= PickupCreditSeconds) {
            _asked->bagGained = true;
            CreditPickup();
        }
    }

    /// How many of each item the bag holds.
    std::map<std::int32_t, long> BagAmounts() const
    {
        std::map<std::int32_t, long> amounts;
        for (const Korvane::CharacterItem& item : _gear.bag)
            if (item.dataId != 0 && item.amount > 0)
                amounts[item.dataId] += item.amount;
        return amounts;
    }

    /// The drop asked for was picked up, and into this bot's bag: whichever of the two the host told last, the
    /// pick-up is counted once.
    void CreditPickup()
    {
        if (_asked && _asked->pickedUp && _asked->bagGained) {
            ++counts.pickups;
            _asked.reset();
        }
    }

    /// Takes the magazine's count from the gear: rounds the host put in the same weapon are a reload.
    void TakeGear(bool counted)
    {
        const Korvane::CharacterItem hand = _gear.RightHand();
        if (counted && hand.id == _handId && hand.ammo > _handAmmo)
            ++counts.reloads;
        _handId = hand.id;
        _handAmmo = hand.ammo;
        _ammo = hand.ammo;
    }

    void OnDestroy(Engine::BinaryReader& reader)
    {
        const Engine::ObjectId objectId = reader.GetPackedUInt();
        _others.erase(objectId);
        _otherPositions.erase(objectId);
        _drops.erase(objectId);
        const auto found = _zombies.find(objectId);
        if (found == _zombies.end())
            return;
        // A zombie also leaves the view when either walks away; only one this bot hit lately is counted, and its
        // death shows on the host as the zombie being taken away.
        if (found->second.lastHit >= 0.0 && _clock - found->second.lastHit < KillCreditSeconds &&
            reader.GetByte() == static_cast<std::uint8_t>(Engine::DestroyReason::RequestedToDestroy))
            killed.insert(objectId);
        _zombies.erase(found);
    }

    /// The calls the host makes on entities: this bot's death and reloads, a drop picked up, and damage shown on a
    /// zombie it has just reported a hit on.
    void OnCall(Engine::BinaryReader& reader)
    {
        if (!_calls)
            return;
        const Engine::ObjectId objectId = reader.GetPackedUInt();
        const std::uint8_t behaviour = reader.GetByte();
        const std::uint8_t call = reader.GetByte();
        if (objectId == _ownObject && behaviour == _calls->dead.behaviour && call == _calls->dead.call) {
            if (!_dead) {
                _dead = true;
                _diedThisStay = true;
                ++counts.deaths;
                _respawnAt = _clock + RespawnAfterSeconds;
            }
            return;
        }
        if (objectId == _ownObject && behaviour == _calls->reloadStarted.behaviour &&
            call == _calls->reloadStarted.call) {
            ++counts.reloadAnswers;
            return;
        }
        if (const auto drop = _drops.find(objectId); drop != _drops.end()) {
            if (behaviour == drop->second.pickedUp.behaviour && call == drop->second.pickedUp.call) {
                if (_asked && _asked->drop == objectId && _clock - _asked->askedAt <= PickupCreditSeconds) {
                    _asked->pickedUp = true;
                    CreditPickup();
                }
                drop->second.tried = true;
                if (_goal == objectId)
                    _goal.reset();
            }
            return;
        }
        const auto found = _zombies.find(objectId);
        if (found == _zombies.end() || behaviour != found->second.body.combatText.behaviour ||
            call != found->second.body.combatText.call)
            return;
        Korvane::CombatAmountType amount{};
        Engine::ReadNetValue(reader, amount);
        const bool damage = amount == Korvane::CombatAmountType::NormalDamage ||
                            amount == Korvane::CombatAmountType::CriticalDamage ||
                            amount == Korvane::CombatAmountType::BlockedDamage;
        if (damage && found->second.lastReport >= 0.0 && _clock - found->second.lastReport <= HitCreditSeconds) {
            found->second.lastReport = -1.0;
            ++counts.hits;
        }
    }

    void OnState(Engine::BinaryReader& reader)
    {
        const Engine::ObjectId objectId = reader.GetPackedUInt();
        reader.GetPackedLong();
        const bool mine = objectId != 0 && objectId == _ownObject;
        const auto found = _zombies.find(objectId);
        const auto other = _otherPositions.find(objectId);
        if (!mine && found == _zombies.end() && other == _otherPositions.end())
            return;
        Korvane::MovementState state{};
        Korvane::ExtraMovementState extra{};
        glm::vec3 position(0.0f);
        float yaw = 0.0f;
        Korvane::EntityMovementForceList forces;
        Korvane::EntityMovementFunctions::ClientReadSyncTransformMessage3D(reader, state, extra, position, yaw, forces);
        if (!Korvane::EntityMovementFunctions::IsFinite(position))
            return;
        if (!mine) {
            if (found != _zombies.end())
                found->second.position = position;
            if (other != _otherPositions.end())
                other->second = position;
        } else if ((static_cast<std::uint32_t>(state) &
                    static_cast<std::uint32_t>(Korvane::MovementState::IsTeleport)) != 0) {
            _position = position;
            _confirmTeleport = true;
            _nextSend = 0.0;
        }
    }

    std::shared_ptr<CountingTransport> _transport;
    BotSetup _setup;
    std::mt19937 _random;
    std::uint16_t _port = _setup.port;
    Engine::ObjectId _ownObject = 0;
    bool _everSpawned = false;
    glm::vec3 _position{0.0f};
    glm::vec2 _home{0.0f};
    bool _inCell = false;  ///< It entered its own cell, whose middle holds the pack in a churn run.
    const LoadBotCalls* _calls;
    std::map<Engine::ObjectId, Zombie> _zombies;
    std::map<Engine::ObjectId, std::int32_t> _others;       ///< Everything else spawned to it, by its asset hash.
    std::map<Engine::ObjectId, glm::vec3> _otherPositions;  ///< Where each of those last stood, as the host said.
    std::int32_t _ownAsset = 0;                             ///< Its character's, which every player character shares.
    std::optional<std::map<Engine::ObjectId, glm::vec3>> _lastSight;  ///< The players and zombies at the last count.
    bool _counting = false;
    double _nextSightCount = 0.0;
    std::uint64_t _receivedBeforeCount = 0;
    std::uint64_t _countedReceived = 0;
    std::optional<Shot> _pending;
    LoadBotGear _gear = _setup.gear;
    int _ammo = _gear.RightHand().ammo;  ///< The magazine: the host's count, less the shots sent since it came.
    std::string _handId;                 ///< The weapon in the right hand, and its rounds, as the host last said.
    int _handAmmo = 0;
    double _nextAttack = 0.0;
    double _nextReload = 0.0;
    std::map<Engine::ObjectId, Drop> _drops;  ///< The item drops spawned to it.
    std::optional<Engine::ObjectId> _goal;    ///< The drop it goes for.
    std::optional<PickupAsk> _asked;
    double _goalUntil = 0.0;
    double _nextLoot = 0.0;
    float _yaw = 0.0f;
    double _nextSend = 0.0;
    double _lastSend = 0.0;
    double _nextTurn = 0.0;
    double _clock = 0.0;
    // Churn and flood.
    bool _dead = false;
    bool _diedThisStay = false;  ///< Killed since it last joined.
    double _respawnAt = 0.0;
    bool _confirmTeleport = false;
    bool _leaving = false;
    double _leaveAt = 0.0;
    double _rejoinAt = 0.0;
    int _sceneChanges = 0;           ///< In this connection.
    bool _reportedThisJoin = false;  ///< It has reported ready in this connection: it entered once already.
    int _mapChanges = 0;
    unsigned _floodTurn = 0;
};

/// The host's saved character under a new id and name, standing at `at` of the map it was saved on with at most
/// `hp` health, as a guest's machine would hold it, then the (empty) summon buffs and player storage.
std::vector<std::uint8_t> ReadyData(const Korvane::PlayerCharacterData& saved, int index, glm::vec2 at, int hp,
                                    std::int32_t petDataId)
{
    Korvane::PlayerCharacterData record;
    Korvane::PlayerCharacterDataExtensions::CloneTo(saved, record);
    record.SetCurrentHp(std::min(record.CurrentHp(), hp));
    record.SetId("bench-bot-" + std::to_string(index));
    record.SetCharacterName("Bot " + std::to_string(index));
    record.SetCurrentPosition(glm::vec3(at.x, saved.CurrentPosition().y, at.y));
    record.SetPetDataId(petDataId);
    Engine::BinaryWriter writer;
    Korvane::PlayerCharacterDataExtensions::SerializeCharacterData(record, writer);
    writer.PutInt(0);
    writer.PutInt(0);
    return writer.TakeData();
}

}  // namespace load_bots

int RunLoadBots(const LoadBotOptions& options)
{
    using namespace std::chrono_literals;
    std::signal(SIGTERM, &load_bots::OnStopSignal);
    std::signal(SIGINT, &load_bots::OnStopSignal);
    std::signal(SIGUSR1, &load_bots::OnCountSignal);
    std::signal(SIGUSR2, &load_bots::OnCountEndSignal);
    Engine::DataFolder::SetPath(options.hostDataDir);
    const auto saved = Korvane::PlayerCharacterDataExtensions::LoadAllPersistentCharacterData();
    if (saved.empty()) {
        std::fprintf(stderr, "bench_load bot: the host has saved no character to copy\n");
        return 2;
    }
    const Korvane::PlayerCharacterData& character = *saved.front();
    const std::optional<LoadBotCalls> calls = LearnLoadBotCalls(options.content);
    int errors = 0;
    // The weapon in the character's right hand, and the rounds in its magazine.
    const Korvane::CharacterItem rightHand = character.EquipWeapons().rightHand;
    std::optional<LoadBotCalls::Weapon> weapon;
    if (calls)
        if (const auto found = calls->weapons.find(rightHand.dataId); found != calls->weapons.end())
            weapon = found->second;
    if (calls && !weapon) {
        std::fprintf(stderr, "bench_load bot: the character's weapon %d is none the content's weapons know\n",
                     rightHand.dataId);
        ++errors;
    }
    LoadBotGear gear;
    for (int i = 0; i < character.SelectableWeaponSets().Count(); ++i)
        gear.weaponSets.push_back(character.SelectableWeaponSets().Get(i));
    gear.weaponSet = character.EquipWeaponSet();
    for (int i = 0; i < character.NonEquipItems().Count(); ++i)
        gear.bag.push_back(character.NonEquipItems().Get(i));
    // A pet comes with each character by its record, as a player's chosen one does.
    const std::int32_t pet = options.pets ? ContentPetDataId(options.content) : 0;
    if (options.pets && pet == 0)
        ++errors;
    // The first bot's session, both ways, for the network fuzz targets' seeds.
    SeedRecorder recorder;
    std::vector<std::unique_ptr<load_bots::Bot>> bots;
    for (int i = 0; i < options.count; ++i) {
        const int index = options.first + i;
        load_bots::BotSetup setup;
        setup.seed = static_cast<unsigned>(index * 7919 + 1);
        // Bot i belongs to cell i, and enters at a random spot of it.
        setup.home = options.field.CellCentre(index);
        setup.reach = options.field.CellHalfSide();
        setup.walksIntoDanger = options.churn && index % 2 == 1;
        std::mt19937 place(setup.seed);
        std::uniform_real_distribution<float> across(-setup.reach, setup.reach);
        glm::vec2 at = setup.home + glm::vec2(across(place), across(place));
        // One that walks into danger enters beside its cell's pack, wounded.
        if (setup.walksIntoDanger)
            at = setup.home + glm::vec2(LoadField::PackSide, 0.0f);
        setup.ready = load_bots::ReadyData(
            character, index, at, setup.walksIntoDanger ? load_bots::WoundedHp : std::numeric_limits<int>::max(), pet);
        setup.readyAgain = load_bots::ReadyData(character, index, at, std::numeric_limits<int>::max(), pet);
        setup.calls = calls ? &*calls : nullptr;
        setup.weapon = weapon;
        setup.gear = gear;
        setup.churn = options.churn;
        setup.staySeconds = options.staySeconds;
        setup.flood = options.flood;
        setup.port = options.port;
        auto transport = std::make_shared<load_bots::CountingTransport>();
        if (i == 0 && !options.seedsDir.empty())
            transport->recorder = &recorder;
        bots.push_back(std::make_unique<load_bots::Bot>(transport, std::move(setup)));
    }
    // Joins are spread out a little, as players come one after another.
    const auto began = load_bots::Clock::now();
    std::size_t started = 0;
    bool reported = false;
    bool counting = false;
    auto since = [&] { return std::chrono::duration<double>(load_bots::Clock::now() - began).count(); };
    while (!load_bots::stopAsked.load()) {
        const double now = since();
        if (started < bots.size() && now >= 0.05 * static_cast<double>(started)) {
            if (!bots[started]->Join(now))
                ++errors;
            ++started;
        }
        std::size_t spawned = 0;
        for (auto& bot : bots) {
            bot->Update();
            bot->Play(now);
            spawned += bot->EverSpawned() ? 1 : 0;
        }
        if (!reported && (spawned == bots.size() || now > options.joinSeconds)) {
            reported = true;
            std::ofstream(options.readyFile) << spawned << "\n";
        }
        // The benchmark's counted time has begun, every process's bots being in: the figures of play begin.
        if (!counting && load_bots::countAsked.load()) {
            counting = true;
            for (auto& bot : bots)
                bot->BeginCounting(now);
        }
        if (counting && load_bots::countEndAsked.load())
            for (auto& bot : bots)
                bot->EndCounting();
        // The benchmark stops the bots well before this; a benchmark that has gone or hung does not.
        if (now > options.endSeconds) {
            std::fprintf(stderr, "bench_load bot: nobody stopped the bots %.0f s after they started; they stop\n",
                         options.endSeconds);
            ++errors;
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    std::uint64_t received = 0, countedReceived = 0;
    int spawned = 0;
    std::set<Engine::ObjectId> killed;
    load_bots::BotCounts counts;
    for (auto& bot : bots) {
        killed.insert(bot->killed.begin(), bot->killed.end());
        counts.Add(bot->counts);
        received += bot->Received();
        countedReceived += bot->CountedReceived();
        spawned += bot->EverSpawned() ? 1 : 0;
    }
    // A flooding bot may be dropped by the host for what it sends; that is the host defending itself, not a fault.
    if (!options.flood)
        errors += counts.lost;
    errors += counts.unreadGear;
    if (!calls)
        ++errors;
    const double seconds = since();
    std::fprintf(stderr,
                 "bench_load bot: %d attacks, %d hit reports, %d hits, %d reloads asked, %d begun and %d done, %d "
                 "pick-ups asked and %d done, %d kills, %d joins, %d leaves, %d deaths, %d respawns, %d map changes, "
                 "%d flood messages, %d links lost, %d states of its gear unread\n",
                 counts.attacks, counts.hitReports, counts.hits, counts.reloadRequests, counts.reloadAnswers,
                 counts.reloads, counts.pickupRequests, counts.pickups, static_cast<int>(killed.size()), counts.joins,
                 counts.leaves, counts.deaths, counts.respawns, counts.mapChanges, counts.floodMessages, counts.lost,
                 counts.unreadGear);
    nlohmann::json result{{"spawned", spawned},
                          {"received", received},
                          {"counted_received", countedReceived},
                          {"seconds", seconds},
                          {"errors", errors},
                          {"killed", killed},
                          {"attacks", counts.attacks},
                          {"hit_reports", counts.hitReports},
                          {"hits", counts.hits},
                          {"reload_requests", counts.reloadRequests},
                          {"reloads", counts.reloads},
                          {"pickup_requests", counts.pickupRequests},
                          {"pickups", counts.pickups},
                          {"joins", counts.joins},
                          {"leaves", counts.leaves},
                          {"deaths", counts.deaths},
                          {"respawns", counts.respawns},
                          {"map_changes", counts.mapChanges},
                          {"flood_messages", counts.floodMessages},
                          {"lost", counts.lost},
                          {"moving_sum", counts.movingSum},
                          {"in_sight_sum", counts.inSightSum},
                          {"in_sight_samples", counts.inSightSamples}};
    std::ofstream(options.resultFile) << result.dump() << "\n";
    for (auto& bot : bots)
        bot->Stop();
    if (!options.seedsDir.empty()) {
        const std::string prefix = (options.flood ? "flood_" : "play_") + std::to_string(options.first) + "_";
        const std::size_t written = recorder.Write(options.seedsDir / "host_client_packets",
                                                   options.seedsDir / "client_hostile_host", 20, prefix);
        std::fprintf(stderr, "bench_load bot: %zu fuzz seeds written\n", written);
    }
    return 0;
}
