#pragma once

#include "engine/base/binary.h"
#include "engine/net/network_types.h"

#include <cstdint>

namespace Engine {

class NetworkBehaviour;

/// A synchronised field or list: a member of a NetworkBehaviour, which it joins in its constructor, so
/// that members are numbered in declaration order, alike on every peer. Configure delivery, channel and
/// mode in the behaviour's OnSetup; they are read when a change is sent.
class SyncElement {
public:
    explicit SyncElement(NetworkBehaviour& owner);
    virtual ~SyncElement() = default;
    SyncElement(const SyncElement&) = delete;
    SyncElement& operator=(const SyncElement&) = delete;

    SyncSettings settings;

    NetworkBehaviour& Behaviour() const noexcept { return _owner; }
    std::uint8_t Index() const noexcept { return _index; }

    // Used by the layer. The state is what a new observer receives; a change is what went since the
    // last send. Reads throw ReadError on bad data before they change anything they cannot undo.
    virtual void WriteState(BinaryWriter& writer) const = 0;
    virtual void ReadState(BinaryReader& reader) = 0;
    /// Runs the handlers for the state as it is, with the initial flag (the server's side of a spawn).
    virtual void RaiseInitial() = 0;
    virtual void WriteChange(BinaryWriter& writer) const = 0;
    virtual void ClearChange() = 0;
    /// A change from a peer; `relay` receives the bytes to pass on (owner-multicast at the server).
    virtual void ReadChange(BinaryReader& reader) = 0;
    virtual bool IsList() const noexcept { return false; }

    bool IsQueued() const noexcept { return _queued; }
    void SetQueued(bool queued) noexcept { _queued = queued; }
    double LastSentSeconds() const noexcept { return _lastSent; }
    void SetLastSentSeconds(double seconds) noexcept { _lastSent = seconds; }

protected:
    /// Tells the layer that a change waits to be sent at the next tick.
    void MarkChanged();
    /// Where this peer stands for the element's object.
    bool IsServer() const;
    bool IsOwnerClient() const;
    bool IsSpawned() const;

private:
    NetworkBehaviour& _owner;
    std::uint8_t _index = 0;
    bool _queued = false;
    double _lastSent = -1e30;
};

}  // namespace Engine
