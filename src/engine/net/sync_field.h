#pragma once

#include "engine/base/event.h"
#include "engine/net/net_value.h"
#include "engine/net/sync_element.h"

#include <concepts>
#include <utility>

namespace Engine {

/// A value that the server (or, in ClientMulticast mode, the owning client) writes and every observer
/// mirrors; only changes travel. Handlers get (isInitial, value) on every side: on the server when it
/// writes and at spawn, on clients for the first value and each change. A value set before the spawn
/// travels with it. A client may write a server field locally: it holds until the next server value.
/// Declare as a member: `SyncField<int> hp{*this};`.
template <class T>
class SyncField : public SyncElement {
public:
    explicit SyncField(NetworkBehaviour& owner, T initial = T{}) : SyncElement(owner), _value(std::move(initial)) {}
    virtual ~SyncField() = default;

    const T& Value() const noexcept { return _value; }
    operator const T&() const noexcept { return _value; }

    /// Sets the value; it travels when this peer may write the field, else it is a local change only.
    void SetValue(T value)
    {
        if (!IsValueChanged(value))
            return;
        _value = std::move(value);
        if (MayWrite())
            MarkChanged();
        onChange.Invoke(false, _value);
    }
    SyncField& operator=(T value)
    {
        SetValue(std::move(value));
        return *this;
    }
    /// Sends the current value at the next tick even when it did not change.
    void SendNow()
    {
        if (MayWrite())
            MarkChanged();
    }

    /// (isInitial, value).
    Event<bool, const T&> onChange;

    void WriteState(BinaryWriter& writer) const override { WriteNetValue(writer, _value); }
    void ReadState(BinaryReader& reader) override
    {
        T value = _value;
        ReadNetValue(reader, value);
        _value = std::move(value);
        onChange.Invoke(true, _value);
    }
    void RaiseInitial() override { onChange.Invoke(true, _value); }
    void WriteChange(BinaryWriter& writer) const override { WriteNetValue(writer, _value); }
    void ClearChange() override {}
    void ReadChange(BinaryReader& reader) override
    {
        T value = _value;
        ReadNetValue(reader, value);
        if (!IsValueChanged(value))
            return;
        _value = std::move(value);
        if (IsServer())
            MarkChanged();  // an owner's value, relayed to the others
        onChange.Invoke(false, _value);
    }

protected:
    /// Whether `newValue` counts as a change; by default it differs by ==, and types without == always do.
    virtual bool IsValueChanged(const T& newValue) const
    {
        if constexpr (std::equality_comparable<T>)
            return !(newValue == _value);
        else
            return true;
    }

private:
    bool MayWrite() const
    {
        if (IsServer())
            return true;
        return settings.syncMode == SyncMode::ClientMulticast && IsOwnerClient() && IsSpawned();
    }

    T _value;
};

}  // namespace Engine
