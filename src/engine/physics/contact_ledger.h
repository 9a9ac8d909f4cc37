#pragma once

#include "engine/physics/physics_world.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

/// The pairs of colliders that touch, step by step, for a world (3D or 2D): each pair is reported once a step,
/// Enter when it begins and Stay after, and Exit in the first step it is not found; the step's reports are then
/// handed to the listener. Pairs keep the order in which they began. A destroyed collider's pairs end without a report.
/// Pitfall: listeners may create and destroy colliders, so delivery looks each collider up again by id.
template <std::size_t MaxPoints>
class ContactLedger {
public:
    struct Pair {
        ColliderId a = 0;  ///< As when the pair began.
        ColliderId b = 0;
        bool trigger = false;
        std::uint32_t seenStep = 0;
    };

    struct Event {
        ContactPhase phase = ContactPhase::Enter;
        ColliderId a = 0;
        ColliderId b = 0;
        bool trigger = false;
        int pointCount = 0;
        std::array<WorldContactPoint, MaxPoints> points;
        Vec3 impulse{0.0f};
        Vec3 relativeVelocity{0.0f};
    };

    /// The same for (a, b) and (b, a).
    static std::uint64_t Key(ColliderId a, ColliderId b)
    {
        if (a > b)
            std::swap(a, b);
        return (static_cast<std::uint64_t>(a) << 32) | b;
    }

    /// Starts a step: no reports yet.
    void BeginStep()
    {
        ++_step;
        events.clear();
    }

    /// True when the pair has already been reported in this step.
    bool SeenThisStep(std::uint64_t key) const
    {
        auto found = _pairs.find(key);
        return found != _pairs.end() && found->second.seenStep == _step;
    }

    /// Marks the pair as touching in this step: its record, and true when it begins now.
    std::pair<const Pair&, bool> Touch(std::uint64_t key, ColliderId a, ColliderId b, bool trigger)
    {
        auto [it, isNew] = _pairs.try_emplace(key);
        Pair& pair = it->second;
        if (isNew) {
            pair.a = a;
            pair.b = b;
            pair.trigger = trigger;
            _order.push_back(key);
        }
        pair.seenStep = _step;
        return {pair, isNew};
    }

    /// Ends the pairs not touched in this step, adding an Exit for each for which `quiet(pair)` is false.
    template <class Quiet>
    void EndStep(Quiet&& quiet)
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _order.size(); ++i) {
            const std::uint64_t key = _order[i];
            auto it = _pairs.find(key);
            if (it == _pairs.end())
                continue;
            const Pair pair = it->second;
            if (pair.seenStep == _step) {
                _order[kept++] = key;
                continue;
            }
            _pairs.erase(it);
            if (quiet(pair))
                continue;
            Event& event = events.emplace_back();
            event.phase = ContactPhase::Exit;
            event.a = pair.a;
            event.b = pair.b;
            event.trigger = pair.trigger;
        }
        _order.resize(kept);
    }

    /// Forgets a destroyed collider's pairs: they end with no report.
    void Forget(ColliderId id)
    {
        std::erase_if(_pairs, [id](const auto& entry) { return entry.second.a == id || entry.second.b == id; });
        std::erase_if(_order, [this](std::uint64_t key) { return !_pairs.contains(key); });
    }

    /// Hands this step's reports to `listener`. `find(id)` gives the collider's record (with `id` and `user`), or
    /// null for one destroyed since, whose reports are skipped.
    template <class Find>
    void Deliver(ContactListener* listener, Find&& find)
    {
        if (listener == nullptr)
            return;
        _delivering.swap(events);
        for (const Event& event : _delivering) {
            auto* a = find(event.a);
            auto* b = find(event.b);
            if (a == nullptr || b == nullptr)
                continue;
            if (event.trigger)
                listener->OnTrigger(event.phase, a->id, a->user, b->id, b->user);
            else
                listener->OnCollision(
                    event.phase, a->id, a->user, b->id, b->user,
                    std::span<const WorldContactPoint>(event.points.data(), static_cast<std::size_t>(event.pointCount)),
                    event.impulse, event.relativeVelocity);
        }
        _delivering.clear();
        if (events.empty())
            events.swap(_delivering);
    }

    std::vector<Event> events;  ///< This step's reports, in order; reused each step.

private:
    std::unordered_map<std::uint64_t, Pair> _pairs;
    std::vector<std::uint64_t> _order;
    std::vector<Event> _delivering;
    std::uint32_t _step = 0;
};

}  // namespace Engine
