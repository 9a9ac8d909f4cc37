/*
 * Works out what a connection should observe and turns the difference from what it observes now
 * into spawn and destroy messages. WantedBy builds the target list, RefreshObserver compares it
 * with observedBy, and Subscribe and Unsubscribe apply the result. The relation is stored twice,
 * as subscribers on the identity and as ids in observedBy, and the two must change together. A
 * connection has to be ready on the server before it can gain objects. The interest manager's own
 * visibility tests come last.
 */
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/net/network_manager_state.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <iterator>

namespace Engine {

namespace network_manager_interest {

void ClearForceHidePredicates()
{
    NetworkManager::ForceHidePredicates().clear();
}

// The predicate list belongs to the process and not to a manager, so no manager's end empties it;
// this registration ties the clearing to the process reset.
const ProcessReset::Registration reset{"net force-hide predicates", &ClearForceHidePredicates};

}  // namespace network_manager_interest

std::vector<ForceHidePredicate>& NetworkManager::ForceHidePredicates()
{
    // Built on first use, so code that runs during static initialisation can add to it in whatever
    // order the files are initialised.
    static std::vector<ForceHidePredicate> predicates;
    return predicates;
}

bool NetworkManager::IsForceHidden(const NetworkIdentity& target, const NetworkIdentity& watcher)
{
    // One yes is enough. Empty functions are skipped, since calling one would throw.
    for (auto& predicate : ForceHidePredicates())
        if (predicate && predicate(target, watcher))
            return true;
    return false;
}

void NetworkManager::SetInterestManager(InterestManager* manager)
{
    auto& s = *_state;
    s.interest = manager ? Ref<InterestManager>(*manager) : Ref<InterestManager>();
    // The old lists came from the previous arrangement. Until SetSubscriptions fills them again,
    // WantedBy with a manager set yields just the connection's own objects.
    s.interestOf.clear();
    if (manager && s.server)
        manager->Setup(*this);
}

void NetworkManager::SetSubscriptions(NetworkIdentity& subscriber, const std::vector<ObjectId>& ids)
{
    auto& s = *_state;
    if (!s.server || !subscriber.IsSpawned())
        return;
    // The new list replaces the old one whole, and is kept even when the owner observes nothing
    // yet. Its ids need not be spawned, since WantedBy filters them.
    s.interestOf.insert_or_assign(subscriber.GetObjectId(), ids);
    ConnectionId owner = subscriber.OwnerConnectionId();
    if (owner != ServerConnectionId && s.observedBy.contains(owner))
        RefreshObserver(owner);
}

// The result holds no id twice and is sorted, which the set differences in RefreshObserver rely
// on. Although const, this also tidies the ownedIds list in the shared state.
std::vector<ObjectId> NetworkManager::WantedBy(ConnectionId id) const
{
    auto& s = *_state;
    std::vector<ObjectId> wanted;
    auto addOwn = [&](ObjectId objectId) {
        wanted.push_back(objectId);  // own objects, always
        // If object 5 is owned and its list is 9 and 12, with 12 not spawned, then 5 and 9 are
        // added.
        if (auto found = s.interestOf.find(objectId); found != s.interestOf.end())
            for (ObjectId seen : found->second)
                if (s.spawned.contains(seen))
                    wanted.push_back(seen);
    };
    auto ownedBy = [&](ObjectId objectId) {
        auto found = s.spawned.find(objectId);
        return found != s.spawned.end() && found->second && found->second->OwnerConnectionId() == id;
    };
    if (s.interest) {
        // Only the connection's own objects and what they see; the index drops what it no longer owns.
        if (auto owned = s.ownedIds.find(id); owned != s.ownedIds.end()) {
            // Spawn and ChangeOwner append to this list and do not take the id out of a former
            // owner's, so it is repaired here. An object 7 passed from connection 2 to 3 and back
            // is listed twice for 2; sort and unique leave one 7.
            std::vector<ObjectId>& ids = owned->second;
            std::sort(ids.begin(), ids.end());
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
            std::erase_if(ids, [&](ObjectId objectId) { return !ownedBy(objectId); });
            for (ObjectId objectId : ids)
                addOwn(objectId);
        }
    } else {
        for (auto& [objectId, identity] : s.spawned) {
            if (!identity)
                continue;
            if (identity->OwnerConnectionId() == id)
                addOwn(objectId);
            else
                wanted.push_back(objectId);
        }
    }
    // Two owned objects can see the same target, and one owned object can see another, so ids may
    // repeat up to here.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    if (!s.interest) {
        // Without an interest manager everyone sees everything that is not hidden from one of its objects.
        std::vector<Ref<NetworkIdentity>> watchers = OwnedObjects(id);
        // A connection that owns nothing has no watcher, so nothing is hidden from it.
        if (!watchers.empty() && !ForceHidePredicates().empty())
            std::erase_if(wanted, [&](ObjectId objectId) {
                Ref<NetworkIdentity> target = FindSpawned(objectId);
                // The connection's own objects stay, even if a predicate would hide them.
                if (!target || target->OwnerConnectionId() == id)
                    return false;
                for (auto& watcher : watchers)
                    if (watcher && IsForceHidden(*target, *watcher))
                        return true;
                return false;
            });
    }
    return wanted;
}

std::vector<ObjectId> NetworkManager::SubscribedObjects(ConnectionId id) const
{
    auto found = _state->observedBy.find(id);
    if (found == _state->observedBy.end())
        return {};
    return {found->second.begin(), found->second.end()};
}

void NetworkManager::RefreshObserver(ConnectionId id)
{
    auto& s = *_state;
    if (!s.server || !s.server->IsReady(id))
        return;
    // Both sides are in id order, so one walk tells what leaves and what comes; both lists are taken before any
    // change, and the changes go in id order.
    std::vector<ObjectId> wanted = WantedBy(id);
    // Indexing creates the entry on a connection's first refresh, which lets SetSubscriptions
    // refresh it from then on. The reference is not used after the two differences, because the
    // calls below alter the set.
    const std::set<ObjectId>& current = s.observedBy[id];
    std::vector<ObjectId> leaving;
    std::vector<ObjectId> coming;
    // With 1, 2, 5 observed and 2, 5, 8 wanted, leaving is 1 and coming is 8.
    std::set_difference(current.begin(), current.end(), wanted.begin(), wanted.end(), std::back_inserter(leaving));
    std::set_difference(wanted.begin(), wanted.end(), current.begin(), current.end(), std::back_inserter(coming));
    for (ObjectId objectId : leaving)
        if (Ref<NetworkIdentity> identity = FindSpawned(objectId))
            Unsubscribe(id, *identity, DestroyReason::RemovedFromSubscribing);
    for (ObjectId objectId : coming)
        if (Ref<NetworkIdentity> identity = FindSpawned(objectId))
            Subscribe(id, *identity);
}

// Drops both halves of the relation but, unlike Unsubscribe, sends no destroy messages.
void NetworkManager::ForgetObserver(ConnectionId id)
{
    auto& s = *_state;
    auto found = s.observedBy.find(id);
    if (found == s.observedBy.end())
        return;
    std::set<ObjectId> observed = found->second;
    for (ObjectId objectId : observed)
        if (Ref<NetworkIdentity> identity = FindSpawned(objectId))
            identity->RemoveSubscriber(id);
    s.observedBy.erase(id);
}

void NetworkManager::Subscribe(ConnectionId id, NetworkIdentity& identity)
{
    auto& s = *_state;
    // A repeated call ends here, so callers need not check for an existing subscription first.
    if (!s.server || !identity.IsSpawned() || !s.server->IsReady(id) || identity.IsSubscribedBy(id))
        return;
    // What changed before this observer came goes to the others first; the new one gets the state.
    FlushObject(identity);
    identity.AddSubscriber(id);
    s.observedBy[id].insert(identity.GetObjectId());
    if (s.server->IsLocalConnection(id))
        return;  // the host's client shares the server's objects
    s.server->SendMessage(id, ObjectMessages::Spawn, 0, DeliveryMethod::ReliableOrdered,
                          [&](BinaryWriter& w) { WriteSpawn(w, identity, id); });
}

void NetworkManager::Unsubscribe(ConnectionId id, NetworkIdentity& identity, DestroyReason reason)
{
    auto& s = *_state;
    // False means the connection was not subscribed, so no second destroy message goes out.
    if (!identity.RemoveSubscriber(id))
        return;
    if (auto found = s.observedBy.find(id); found != s.observedBy.end())
        found.value().erase(identity.GetObjectId());
    if (!s.server || s.server->IsLocalConnection(id))
        return;
    s.server->SendMessage(id, ObjectMessages::Destroy, 0, DeliveryMethod::ReliableOrdered, [&](BinaryWriter& w) {
        // The id must still be set at this point, which is why UnspawnAtServer unsubscribes before
        // it calls SetUnspawned. ReceiveDestroy reads the two values in this order.
        w.PutPackedUInt(identity.GetObjectId());
        w.PutByte(static_cast<std::uint8_t>(reason));
    });
}

float InterestManager::VisibleRangeOf(const NetworkIdentity& target) const
{
    // Zero or less means no range of its own: with a default of 30, a target set to 0 gets 30 and
    // one set to 12 keeps 12.
    return target.visibleRange > 0 ? target.visibleRange : defaultVisibleRange;
}

bool InterestManager::ShouldSubscribe(const NetworkIdentity& subscriber, const NetworkIdentity& target,
                                      bool checkDistance) const
{
    if (!subscriber.IsSpawned() || !target.IsSpawned())
        return false;
    // This comes before the ownership test, so a hidden target is refused here even to its owner's
    // objects; WantedBy still adds what the connection owns.
    if (NetworkManager::IsForceHidden(target, subscriber))
        return false;
    if (subscriber.OwnerConnectionId() == ServerConnectionId)
        return false;
    if (target.OwnerConnectionId() == subscriber.OwnerConnectionId())
        return true;
    if (!checkDistance)
        return true;
    float range = VisibleRangeOf(target);
    // The limit itself counts as visible: with a range of 5, objects at (0, 0, 0) and (3, 0, 4)
    // are exactly 5 apart and pass.
    return glm::distance(subscriber.GetTransform().Position(), target.GetTransform().Position()) <= range;
}

}  // namespace Engine

DESCRIBE(Engine::InterestManager, Engine::Component, FIELDS(defaultVisibleRange));
DESCRIBE(Engine::VisibleChecker, Engine::Component);
