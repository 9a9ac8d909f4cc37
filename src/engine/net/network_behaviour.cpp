/*
 * Links a networked behaviour to its identity and manager, and numbers its synchronised elements
 * and remote calls. Elements register themselves while the behaviour is being constructed, and
 * later report changes through it to the manager. An outgoing call is found by key, then sent
 * under its table index; an incoming one uses that index to reach the invoker. Questions about
 * role and ownership go to the identity.
 */
#include "engine/net/network_behaviour.h"

#include "engine/base/describe.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/net/sync_element.h"

namespace Engine {

// Runs as members of the behaviour are built, so declaration order sets the numbers. The owner
// keeps a bare pointer to this element, which must therefore stay at its address.
SyncElement::SyncElement(NetworkBehaviour& owner) : _owner(owner)
{
    owner.RegisterElement(*this, _index);
}

void SyncElement::MarkChanged()
{
    _owner.ElementChanged(*this);
}

bool SyncElement::IsServer() const
{
    return _owner.IsServer();
}

bool SyncElement::IsOwnerClient() const
{
    return _owner.IsOwnerClient();
}

bool SyncElement::IsSpawned() const
{
    return _owner.IsSpawned();
}

void NetworkBehaviour::Awake()
{
    _identity = GetComponent<NetworkIdentity>();
}

Ref<NetworkIdentity> NetworkBehaviour::Identity() const
{
    if (_identity)
        return _identity;
    // Before Awake has kept a handle, each call searches again and does not store what it finds.
    return Owner().GetComponent<NetworkIdentity>();
}

NetworkIdentity* NetworkBehaviour::IdentityIfAny() const
{
    // These questions are asked many times a frame of every entity: the kept identity is read in place, as
    // copying its handle would write to its shared record each time.
    if (NetworkIdentity* kept = _identity.Get())
        return kept;
    return Owner().GetComponent<NetworkIdentity>().Get();
}

ObjectId NetworkBehaviour::GetObjectId() const
{
    NetworkIdentity* identity = IdentityIfAny();
    return identity ? identity->GetObjectId() : 0;
}

// Gives -1 without an identity too, the same answer as for an object the server owns. Inside the
// class this name hides the type, hence Engine::ConnectionId elsewhere.
ConnectionId NetworkBehaviour::ConnectionId() const
{
    NetworkIdentity* identity = IdentityIfAny();
    return identity ? identity->OwnerConnectionId() : ServerConnectionId;
}

// False until the identity is spawned, whatever the peer's role, so a false here does not mean
// that this is a client.
bool NetworkBehaviour::IsServer() const
{
    NetworkIdentity* identity = IdentityIfAny();
    return identity && identity->IsSpawned() && identity->IsServer();
}

bool NetworkBehaviour::IsClient() const
{
    NetworkIdentity* identity = IdentityIfAny();
    return identity && identity->IsSpawned() && identity->IsClient();
}

bool NetworkBehaviour::IsOwnerClient() const
{
    NetworkIdentity* identity = IdentityIfAny();
    return identity && identity->IsSpawned() && identity->IsOwnerClient();
}

bool NetworkBehaviour::IsOwnedByServer() const
{
    NetworkIdentity* identity = IdentityIfAny();
    return identity && identity->IsSpawned() && identity->IsOwnedByServer();
}

bool NetworkBehaviour::IsSpawned() const
{
    NetworkIdentity* identity = IdentityIfAny();
    return identity && identity->IsSpawned();
}

Ref<NetworkManager> NetworkBehaviour::Manager() const
{
    NetworkIdentity* identity = IdentityIfAny();
    return identity ? identity->Manager() : Ref<NetworkManager>();
}

void NetworkBehaviour::RegisterElement(SyncElement& element, std::uint8_t& index)
{
    // Indices run from 0 to 254. The check comes first, so a refused element changes neither the
    // list nor its index.
    if (_elements.size() >= 255)
        throw std::length_error("a networked behaviour holds at most 255 synchronised members");
    index = static_cast<std::uint8_t>(_elements.size());
    _elements.push_back(&element);
}

// With no manager to tell, the change is not recorded here for later.
void NetworkBehaviour::ElementChanged(SyncElement& element)
{
    if (Ref<NetworkManager> manager = Manager())
        manager->ElementChanged(element);
}

// The first match wins: a method registered twice is sent with the kind, channel and delivery of
// its first entry. CallTo must test for -1 before narrowing, as it would turn into index 255.
int NetworkBehaviour::FindCall(const Detail::MethodKey& key) const
{
    for (std::size_t i = 0; i < _calls.size(); ++i)
        if (_calls[i].key == key)
            return static_cast<int>(i);
    return -1;
}

bool NetworkBehaviour::StartCall(std::uint8_t index, Engine::ConnectionId target, const BinaryWriter& arguments)
{
    Ref<NetworkManager> manager = Manager();
    if (!manager || index >= _calls.size())
        return false;
    const CallEntry& entry = _calls[index];
    return manager->SendCall(*this, index, entry.kind, entry.channel, entry.delivery, target, arguments);
}

// Uses the target that Call passes when no connection is named, and drops the result.
void NetworkBehaviour::StartCallFrom(std::uint8_t index, const BinaryWriter& arguments)
{
    StartCall(index, ServerConnectionId, arguments);
}

void NetworkBehaviour::ReceiveCall(std::uint8_t index, Engine::ConnectionId sender, BinaryReader& reader)
{
    // The index comes from a peer: with 3 calls registered, 3 is already out of range and throws.
    if (index >= _calls.size())
        throw ReadError("unknown remote call");
    // The call may change the table: what it needs is copied out first.
    const CallInvoker invoke = _calls[index].invoke;
    const Detail::MethodKey key = _calls[index].key;
    invoke(*this, key, reader);
}

}  // namespace Engine

DESCRIBE(Engine::NetworkBehaviour, Engine::Component);
