#pragma once

#include "engine/base/ref.h"
#include "engine/net/net_value.h"
#include "engine/net/network_types.h"
#include "engine/scene/component.h"

#include <cstring>
#include <functional>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Engine {

class NetworkIdentity;
class NetworkManager;
class SyncElement;

/// A networked part of an object with a NetworkIdentity. Several may sit on one object; they must be
/// alike (same classes, same order) on every peer, since fields, lists and calls are numbered per
/// behaviour in declaration and registration order. Register remote calls in the constructor.
/// Order on each peer: wake; set-up (OnSetup: delivery and rights, then handlers); the state; then
/// OnSetOwnerClient once per ownership; OnNetworkDestroy when the layer takes the object away.
class NetworkBehaviour : public Component {
public:
    /// The identity on this object; empty before wake or when there is none.
    Ref<NetworkIdentity> Identity() const;
    /// The same identity without a handle, or null: for use at once, never to be stored.
    NetworkIdentity* IdentityIfAny() const;
    /// The identity kept at wake, or null, with no search for one: for loading ahead in a walk.
    NetworkIdentity* KeptIdentityIfAny() const noexcept { return _identity.Get(); }
    /// Starts loading the kept identity's record and object; changes nothing.
    void PrefetchKeptIdentity() const noexcept { _identity.Prefetch(); }
    /// Starts loading the handle of the kept identity itself, with no load of this object's memory.
    void PrefetchKeptIdentityHandle() const noexcept
    {
        __builtin_prefetch(&_identity);
        __builtin_prefetch(reinterpret_cast<const char*>(&_identity) + sizeof(_identity) - 1);
    }
    ObjectId GetObjectId() const;
    /// The owner's connection id, -1 for the server.
    Engine::ConnectionId ConnectionId() const;
    bool IsServer() const;
    bool IsClient() const;
    bool IsOwnerClient() const;
    /// On the server, owned by no client.
    bool IsOwnedByServer() const;
    bool IsSpawned() const;
    Ref<NetworkManager> Manager() const;

    std::size_t ElementCount() const noexcept { return _elements.size(); }
    SyncElement& ElementAt(std::size_t index) const { return *_elements.at(index); }
    std::uint8_t BehaviourIndex() const noexcept { return _behaviourIndex; }

    /// Called by the layer for the object's set-up, before any state is read or written.
    virtual void OnSetup() {}
    virtual void OnSetOwnerClient(bool isOwnerClient) {}
    virtual void OnNetworkDestroy(DestroyReason reason) {}

    /// Starts a registered call with a copy of the arguments taken now; false when it cannot go (not
    /// spawned, not allowed here, or unknown). Broadcasts run here at once where they may.
    template <class C, class... Params, class... Args>
    bool Call(void (C::*method)(Params...), Args&&... args)
    {
        return CallTo(ServerConnectionId, method, std::forward<Args>(args)...);
    }
    /// A ToOwner call to one named connection instead of the owner.
    template <class C, class... Params, class... Args>
    bool CallTo(Engine::ConnectionId target, void (C::*method)(Params...), Args&&... args)
    {
        int index = FindCall(Detail::KeyOf(method));
        if (index < 0)
            return false;
        BinaryWriter writer;
        (WriteNetValue(writer, static_cast<std::decay_t<Params>>(args)), ...);
        return StartCall(static_cast<std::uint8_t>(index), target, writer);
    }

    /// The number a registered call travels under; -1 when the method is not registered here.
    template <class C, class... Params>
    int CallIndexOf(void (C::*method)(Params...)) const
    {
        return FindCall(Detail::KeyOf(method));
    }

    // Used by the layer.
    void RegisterElement(SyncElement& element, std::uint8_t& index);
    void SetBehaviourIndex(std::uint8_t index) noexcept { _behaviourIndex = index; }
    /// Runs call `index` from a peer; throws ReadError on bad arguments before the method runs.
    void ReceiveCall(std::uint8_t index, Engine::ConnectionId sender, BinaryReader& reader);
    void ElementChanged(SyncElement& element);
    /// Runs a broadcast that a client started, as the server (see NetworkManager).
    void StartCallFrom(std::uint8_t index, const BinaryWriter& arguments);
    std::size_t CallCount() const noexcept { return _calls.size(); }
    /// Throws std::out_of_range.
    CallKind CallKindAt(std::size_t index) const { return _calls.at(index).kind; }

protected:
    NetworkBehaviour() = default;

    void Awake() override;

    template <class C, class... Params>
    void RegisterCall(CallKind kind, void (C::*method)(Params...), std::uint8_t channel = 0,
                      DeliveryMethod delivery = DeliveryMethod::ReliableOrdered)
    {
        static_assert(std::is_base_of_v<NetworkBehaviour, C>);
        CallEntry entry;
        entry.kind = kind;
        entry.channel = channel;
        entry.delivery = delivery;
        entry.key = Detail::KeyOf(method);
        entry.invoke = &InvokeCall<C, Params...>;
        _calls.push_back(std::move(entry));
    }

private:
    /// Reads the arguments of the method whose bytes are `key`, then runs it on `self`. A plain function and the
    /// key, rather than a bound closure, so that a received call copies no closure (which would allocate).
    using CallInvoker = void (*)(NetworkBehaviour& self, const Detail::MethodKey& key, BinaryReader& reader);
    struct CallEntry {
        CallKind kind = CallKind::Command;
        std::uint8_t channel = 0;
        DeliveryMethod delivery = DeliveryMethod::ReliableOrdered;
        Detail::MethodKey key{};
        CallInvoker invoke = nullptr;
    };

    template <class C, class... Params>
    static void InvokeCall(NetworkBehaviour& self, const Detail::MethodKey& key, BinaryReader& reader)
    {
        void (C::*method)(Params...) = nullptr;
        std::memcpy(&method, key.data(), sizeof(method));
        std::tuple<std::decay_t<Params>...> arguments;
        std::apply([&](auto&... argument) { (ReadNetValue(reader, argument), ...); }, arguments);
        std::apply([&](auto&... argument) { (static_cast<C&>(self).*method)(argument...); }, arguments);
    }

    int FindCall(const Detail::MethodKey& key) const;
    bool StartCall(std::uint8_t index, Engine::ConnectionId target, const BinaryWriter& arguments);

    std::vector<SyncElement*> _elements;  // members of this object
    std::vector<CallEntry> _calls;
    Ref<NetworkIdentity> _identity;
    std::uint8_t _behaviourIndex = 0;
};

}  // namespace Engine
