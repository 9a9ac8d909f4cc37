// The bots of the load benchmark: each process holds a share of the players, every one a client of the message
// layer over ENet that joins the running host as a LAN guest does. It enters, reports ready with its character
// record (a copy of the host's saved one under its own id and name), then sends the owner's movement state ten
// times a second while walking a random course through the benchmark's area. As the owner client of its character
// it makes the calls its entity makes for a player: it attacks the nearest zombie in range, sends the attack's
// trigger and a hit report on the zombie's body for the host to check, reloads after a magazine's worth of shots
// and picks up what lies near.

#include "load/load_bots.h"

#include "load/load_bot_calls.h"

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
#include "game/core/movement_state.h"
#include "game/entities/combat/default_character_attack_component.h"
#include "game/entities/combat/hit_register_data.h"
#include "game/entities/combat/simulate_action_trigger_data.h"
#include "game/entities/entity_state_messages.h"
#include "game/entities/movement/entity_movement_messages.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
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
/// Seconds between the attack and its trigger: the host waits the weapon's trigger time before it takes one.
constexpr double TriggerDelay = 0.5;
constexpr double AttackInterval = 1.0;
/// Shots before a bot reloads: fewer than the starting handgun's magazine holds, so it reloads before it runs dry.
constexpr int ShotsPerReload = 8;
constexpr double PickupInterval = 2.0;
/// A zombie taken away within this after this bot's last hit on it counts as killed.
constexpr double KillCreditSeconds = 15.0;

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

/// An ENet client end that counts what crosses it.
class CountingTransport final : public Engine::Transport {
public:
    std::uint64_t received = 0;
    std::uint64_t sent = 0;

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
        return _inner.ClientSend(channel, method, data);
    }
    bool DisconnectPeer(Engine::ConnectionId, std::span<const std::uint8_t>) override { return false; }
    void PollSockets() override
    {
        _inner.Poll();
        Engine::TransportEvent event;
        while (_inner.ClientReceive(event)) {
            received += event.data.size();
            PushClientEvent(std::move(event));
        }
    }
    std::int64_t ServerRoundTripTime() const override { return _inner.ClientRoundTripTime(); }
    std::int64_t ServerSilenceMs() const override { return _inner.ClientSilenceMs(); }

private:
    Engine::EnetTransport _inner;
};

class Bot final : public Engine::NetClient {
public:
    Bot(std::shared_ptr<CountingTransport> transport, std::vector<std::uint8_t> ready, float area, unsigned seed,
        const LoadBotCalls* calls)
        : Engine::NetClient(transport),
          _transport(std::move(transport)),
          _ready(std::move(ready)),
          _area(area),
          _random(seed),
          _calls(calls)
    {
        RegisterMessageHandler(Engine::ObjectMessages::Spawn,
                               [this](Engine::MessageContext& context) { OnSpawn(context.reader); });
        RegisterMessageHandler(Engine::ObjectMessages::Destroy,
                               [this](Engine::MessageContext& context) { OnDestroy(context.reader); });
        RegisterMessageHandler(Korvane::EntityStateMessages::MessageId,
                               [this](Engine::MessageContext& context) { OnState(context.reader); });
    }

    /// The zombies this bot hit that then died: two bots that hit one zombie both name it, so these are merged.
    std::set<Engine::ObjectId> killed;
    int attacks = 0;
    int hitReports = 0;
    int reloads = 0;

    bool Spawned() const { return _ownObject != 0; }
    bool lost = false;
    std::uint64_t Received() const { return _transport->received; }

    /// Sends the movement state when it is due.
    void Walk(double seconds)
    {
        _clock = seconds;
        if (!Spawned() || seconds < _nextSend)
            return;
        const double step = seconds - _lastSend;
        _lastSend = seconds;
        _nextSend = seconds + 0.1;
        if (seconds > _nextTurn || std::abs(_position.x) > _area || std::abs(_position.z) > _area) {
            std::uniform_real_distribution<float> angle(0.0f, 360.0f);
            _yaw = angle(_random);
            // Back towards the middle when the bot has left the area.
            if (std::abs(_position.x) > _area || std::abs(_position.z) > _area)
                _yaw = std::atan2(-_position.x, -_position.z) * 57.29578f;
            _nextTurn = seconds + 3.0;
        }
        const float radians = _yaw / 57.29578f;
        const float speed = 3.5f;
        _position.x += std::sin(radians) * speed * static_cast<float>(step);
        _position.z += std::cos(radians) * speed * static_cast<float>(step);
        SendMessage(Korvane::EntityStateMessages::MessageId, 3, Engine::DeliveryMethod::Sequenced,
                    [this](Engine::BinaryWriter& writer) {
                        writer.PutPackedUInt(_ownObject);
                        writer.PutPackedLong(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::system_clock::now().time_since_epoch())
                                                 .count());
                        const auto state = static_cast<std::uint32_t>(Korvane::MovementState::Forward) |
                                           static_cast<std::uint32_t>(Korvane::MovementState::IsGrounded);
                        writer.PutPackedUInt(state);
                        writer.PutByte(0);
                        writer.PutVec3(_position);
                        writer.PutPackedInt(Korvane::EntityMovementFunctions::GetCompressedAngle(_yaw));
                    });
    }

    /// Attacks the nearest zombie in range when the last attack is done, then sends its trigger and hit report;
    /// reloads and picks up between attacks.
    void Fight(double seconds)
    {
        if (!Spawned() || !_calls)
            return;
        if (_pending && seconds >= _pending->triggerAt) {
            SendHit(*_pending);
            _pending.reset();
        }
        if (seconds >= _nextPickup) {
            _nextPickup = seconds + PickupInterval;
            SendCall(_calls->pickupNearby, [](Engine::BinaryWriter&) {});
        }
        if (_pending || seconds < _nextAttack)
            return;
        if (_shots >= ShotsPerReload) {
            _shots = 0;
            ++reloads;
            _nextAttack = seconds + AttackInterval;
            SendCall(_calls->reload, [](Engine::BinaryWriter& writer) { Engine::WriteNetValue(writer, false); });
            return;
        }
        const Zombie* nearest = nullptr;
        Engine::ObjectId nearestId = 0;
        float nearestDistance = ShootRange;
        for (const auto& [id, zombie] : _zombies)
            if (const float distance = glm::length(zombie.position - _position); distance < nearestDistance) {
                nearest = &zombie;
                nearestId = id;
                nearestDistance = distance;
            }
        if (!nearest)
            return;
        Shot shot;
        shot.timestamp = UnixMs();
        shot.target = nearestId;
        shot.triggerAt = seconds + TriggerDelay;
        const glm::vec3 toward = nearest->position - _position;
        _yaw = std::atan2(toward.x, toward.z) * 57.29578f;
        _nextTurn = seconds + 1.5;
        SendCall(_calls->attack, [&](Engine::BinaryWriter& writer) {
            Engine::WriteNetValue(writer, shot.timestamp);
            Engine::WriteNetValue(writer, false);
        });
        ++attacks;
        ++_shots;
        _pending = shot;
        _nextAttack = seconds + AttackInterval;
    }

protected:
    void WriteClientReady(Engine::BinaryWriter& writer) override
    {
        for (std::uint8_t byte : _ready)
            writer.PutByte(byte);
    }
    void OnDisconnected(Engine::DisconnectReason, int, std::span<const std::uint8_t>) override { lost = true; }
    void OnConnectionRefused() override { lost = true; }

private:
    struct Zombie {
        glm::vec3 position{0.0f};
        LoadBotCalls::Target body;
        double lastHit = -1.0;
    };
    struct Shot {
        std::int64_t timestamp = 0;
        Engine::ObjectId target = 0;
        double triggerAt = 0.0;
    };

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
        ++hitReports;
        found->second.lastHit = _clock;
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
        } else if (_calls) {
            if (const auto kind = _calls->targets.find(asset); kind != _calls->targets.end())
                _zombies[objectId] = Zombie{position, kind->second, -1.0};
        }
    }

    void OnDestroy(Engine::BinaryReader& reader)
    {
        const Engine::ObjectId objectId = reader.GetPackedUInt();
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

    void OnState(Engine::BinaryReader& reader)
    {
        const Engine::ObjectId objectId = reader.GetPackedUInt();
        reader.GetPackedLong();
        const auto found = _zombies.find(objectId);
        if (found == _zombies.end())
            return;
        Korvane::MovementState state{};
        Korvane::ExtraMovementState extra{};
        glm::vec3 position(0.0f);
        float yaw = 0.0f;
        Korvane::EntityMovementForceList forces;
        Korvane::EntityMovementFunctions::ClientReadSyncTransformMessage3D(reader, state, extra, position, yaw, forces);
        if (Korvane::EntityMovementFunctions::IsFinite(position))
            found->second.position = position;
    }

    std::shared_ptr<CountingTransport> _transport;
    std::vector<std::uint8_t> _ready;
    float _area;
    std::mt19937 _random;
    Engine::ObjectId _ownObject = 0;
    glm::vec3 _position{0.0f};
    const LoadBotCalls* _calls;
    std::map<Engine::ObjectId, Zombie> _zombies;
    std::optional<Shot> _pending;
    int _shots = 0;
    double _nextAttack = 0.0;
    double _nextPickup = 0.0;
    float _yaw = 0.0f;
    double _nextSend = 0.0;
    double _lastSend = 0.0;
    double _nextTurn = 0.0;
    double _clock = 0.0;
};

/// The host's saved character under a new id and name, as a guest's machine would hold it, then the (empty) summon
/// buffs and player storage.
std::vector<std::uint8_t> ReadyData(const Korvane::PlayerCharacterData& saved, int index)
{
    Korvane::PlayerCharacterData record;
    Korvane::PlayerCharacterDataExtensions::CloneTo(saved, record);
    record.SetId("bench-bot-" + std::to_string(index));
    record.SetCharacterName("Bot " + std::to_string(index));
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
    Engine::DataFolder::SetPath(options.hostDataDir);
    const auto saved = Korvane::PlayerCharacterDataExtensions::LoadAllPersistentCharacterData();
    if (saved.empty()) {
        std::fprintf(stderr, "bench_load bot: the host has saved no character to copy\n");
        return 2;
    }
    const std::optional<LoadBotCalls> calls = LearnLoadBotCalls(options.content);
    std::vector<std::unique_ptr<load_bots::Bot>> bots;
    for (int i = 0; i < options.count; ++i) {
        const int index = options.first + i;
        auto transport = std::make_shared<load_bots::CountingTransport>();
        bots.push_back(std::make_unique<load_bots::Bot>(transport, load_bots::ReadyData(*saved.front(), index),
                                                        options.area, static_cast<unsigned>(index * 7919 + 1),
                                                        calls ? &*calls : nullptr));
    }
    // Joins are spread out a little, as players come one after another.
    const auto began = load_bots::Clock::now();
    std::size_t started = 0;
    bool reported = false;
    int errors = 0;
    auto since = [&] { return std::chrono::duration<double>(load_bots::Clock::now() - began).count(); };
    double playFrom = -1.0;
    while (!load_bots::stopAsked.load()) {
        const double now = since();
        if (started < bots.size() && now >= 0.05 * static_cast<double>(started)) {
            if (!bots[started]->Start("127.0.0.1", options.port))
                ++errors;
            ++started;
        }
        std::size_t spawned = 0;
        for (auto& bot : bots) {
            bot->Update();
            bot->Walk(now);
            bot->Fight(now);
            spawned += bot->Spawned() ? 1 : 0;
        }
        if (!reported && (spawned == bots.size() || now > options.joinSeconds)) {
            reported = true;
            playFrom = now;
            std::ofstream(options.readyFile) << spawned << "\n";
        }
        if (reported && now - playFrom > options.seconds + 30.0)
            break;  // the parent stops us; this only bounds a run whose parent has gone
        std::this_thread::sleep_for(5ms);
    }
    std::uint64_t received = 0;
    int spawned = 0;
    std::set<Engine::ObjectId> killed;
    int attacks = 0, hitReports = 0, reloads = 0;
    for (auto& bot : bots) {
        killed.insert(bot->killed.begin(), bot->killed.end());
        attacks += bot->attacks;
        hitReports += bot->hitReports;
        reloads += bot->reloads;
        received += bot->Received();
        spawned += bot->Spawned() ? 1 : 0;
        if (bot->lost)
            ++errors;
    }
    if (!calls)
        ++errors;
    const double seconds = since();
    std::fprintf(stderr, "bench_load bot: %d attacks, %d hit reports, %d reloads, %d kills\n", attacks, hitReports,
                 reloads, static_cast<int>(killed.size()));
    std::ofstream result(options.resultFile);
    result << spawned << " " << received << " " << seconds << " " << errors;
    for (Engine::ObjectId id : killed)
        result << " " << id;
    result << "\n";
    for (auto& bot : bots)
        bot->Stop();
    return 0;
}
