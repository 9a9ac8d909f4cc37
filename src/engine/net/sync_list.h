#pragma once

#include "engine/base/event.h"
#include "engine/net/net_value.h"
#include "engine/net/sync_element.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace Engine {

/// A list that the server writes and observers mirror (all of them, or with ServerToOwnerClient only
/// the owner). Add and insert carry the whole entry; set and dirty go through the overridable
/// SerializeValueForSetOrDirty / DeserializeValueForSetOrDirty, which reads into the receiver's current
/// entry. A new observer gets the whole list, raised entry by entry as AddInitial. Handlers get
/// (operation, index) after the change, on every side. Entries are handed out as copies or const
/// references; write through the operations so that nothing bypasses synchronisation.
/// Declare as a member: `SyncList<Item> items{*this};`.
template <class T>
class SyncList : public SyncElement {
public:
    explicit SyncList(NetworkBehaviour& owner) : SyncElement(owner) {}
    virtual ~SyncList() = default;

    std::size_t Count() const noexcept { return _items.size(); }
    bool Empty() const noexcept { return _items.empty(); }
    /// Throws std::out_of_range.
    const T& At(std::size_t index) const { return _items.at(index); }
    const T& operator[](std::size_t index) const { return _items.at(index); }
    const std::vector<T>& Items() const noexcept { return _items; }
    auto begin() const noexcept { return _items.begin(); }
    auto end() const noexcept { return _items.end(); }
    int IndexOf(const T& value) const
    {
        for (std::size_t i = 0; i < _items.size(); ++i)
            if (_items[i] == value)
                return static_cast<int>(i);
        return -1;
    }

    void Add(T value)
    {
        _items.push_back(std::move(value));
        Changed(ListOperation::Add, _items.size() - 1);
    }
    void AddRange(const std::vector<T>& values)
    {
        for (const T& value : values)
            Add(value);
    }
    void Insert(std::size_t index, T value)
    {
        if (index > _items.size())
            throw std::out_of_range("SyncList::Insert");
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
        Changed(ListOperation::Insert, index);
    }
    void Set(std::size_t index, T value)
    {
        _items.at(index) = std::move(value);
        Changed(ListOperation::Set, index);
    }
    /// The entry at `index` changed in place (through a copy written back with Set, or a field of it).
    void Dirty(std::size_t index)
    {
        (void)_items.at(index);
        Changed(ListOperation::Dirty, index);
    }
    void RemoveAt(std::size_t index)
    {
        (void)_items.at(index);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
        Changed(ListOperation::RemoveAt, index);
    }
    bool Remove(const T& value)
    {
        int index = IndexOf(value);
        if (index < 0)
            return false;
        RemoveAt(static_cast<std::size_t>(index));
        return true;
    }
    void RemoveFirst()
    {
        if (_items.empty())
            throw std::out_of_range("SyncList::RemoveFirst");
        _items.erase(_items.begin());
        Changed(ListOperation::RemoveFirst, 0);
    }
    void RemoveLast()
    {
        if (_items.empty())
            throw std::out_of_range("SyncList::RemoveLast");
        _items.pop_back();
        Changed(ListOperation::RemoveLast, _items.size());
    }
    void Clear()
    {
        _items.clear();
        Changed(ListOperation::Clear, 0);
    }

    /// (operation, index).
    Event<ListOperation, int> onOperation;

    bool IsList() const noexcept override { return true; }
    void WriteState(BinaryWriter& writer) const override
    {
        writer.PutInt(static_cast<std::int32_t>(_items.size()));
        for (const T& item : _items)
            WriteNetValue(writer, item);
    }
    void ReadState(BinaryReader& reader) override
    {
        std::size_t count = reader.GetCount(1);
        std::vector<T> items;
        for (std::size_t i = 0; i < count; ++i) {
            T item{};
            ReadNetValue(reader, item);
            items.push_back(std::move(item));
        }
        _items = std::move(items);
        _pending.Reset();
        for (std::size_t i = 0; i < _items.size(); ++i)
            onOperation.Invoke(ListOperation::AddInitial, static_cast<int>(i));
    }
    void RaiseInitial() override
    {
        for (std::size_t i = 0; i < _items.size(); ++i)
            onOperation.Invoke(ListOperation::AddInitial, static_cast<int>(i));
    }
    void WriteChange(BinaryWriter& writer) const override
    {
        writer.PutPackedUInt(_pendingCount);
        writer.PutRaw(_pending.Data());
    }
    void ClearChange() override
    {
        _pending.Reset();
        _pendingCount = 0;
    }
    /// A change from the server is all or nothing: its operations are first run on the list quietly,
    /// which is then put back, so that a bad index or short data throws ReadError with the list and its
    /// handlers untouched; only then are they applied for real, each raising its handlers.
    void ReadChange(BinaryReader& reader) override
    {
        BinaryReader trial = reader;
        std::vector<T> kept = _items;
        _quiet = true;
        try {
            ApplyAll(trial);
        } catch (...) {
            _items = std::move(kept);
            _quiet = false;
            throw;
        }
        _items = std::move(kept);
        _quiet = false;
        ApplyAll(reader);
    }

protected:
    virtual void SerializeValueForSetOrDirty(std::size_t index, BinaryWriter& writer, const T& value) const
    {
        WriteNetValue(writer, value);
    }
    virtual void DeserializeValueForSetOrDirty(std::size_t index, BinaryReader& reader)
    {
        ReadNetValue(reader, _items[index]);
    }
    /// For overrides of DeserializeValueForSetOrDirty: the entry being read into.
    T& EntryForRead(std::size_t index) { return _items.at(index); }

private:
    void Changed(ListOperation operation, std::size_t index)
    {
        if (IsServer()) {
            _pending.PutByte(static_cast<std::uint8_t>(operation));
            _pending.PutPackedUInt(static_cast<std::uint32_t>(index));
            if (operation == ListOperation::Add || operation == ListOperation::Insert)
                WriteNetValue(_pending, _items[index]);
            else if (operation == ListOperation::Set || operation == ListOperation::Dirty)
                SerializeValueForSetOrDirty(index, _pending, _items[index]);
            ++_pendingCount;
            MarkChanged();
        }
        onOperation.Invoke(operation, static_cast<int>(index));
    }

    void ApplyAll(BinaryReader& reader)
    {
        std::uint32_t count = reader.GetPackedUInt();
        for (std::uint32_t i = 0; i < count; ++i)
            ApplyOne(reader);
    }

    void ApplyOne(BinaryReader& reader)
    {
        auto operation = static_cast<ListOperation>(reader.GetByte());
        std::size_t index = reader.GetPackedUInt();
        auto check = [&](std::size_t limit) {
            if (index >= limit)
                throw ReadError("list index out of range");
        };
        switch (operation) {
            case ListOperation::Add: {
                T item{};
                ReadNetValue(reader, item);
                _items.push_back(std::move(item));
                index = _items.size() - 1;
                break;
            }
            case ListOperation::Insert: {
                check(_items.size() + 1);
                T item{};
                ReadNetValue(reader, item);
                _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
                break;
            }
            case ListOperation::Set:
            case ListOperation::Dirty:
                check(_items.size());
                DeserializeValueForSetOrDirty(index, reader);
                break;
            case ListOperation::RemoveAt:
                check(_items.size());
                _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
                break;
            case ListOperation::RemoveFirst:
                check(_items.size());
                _items.erase(_items.begin());
                index = 0;
                break;
            case ListOperation::RemoveLast:
                check(_items.size());
                _items.pop_back();
                index = _items.size();
                break;
            case ListOperation::Clear:
                _items.clear();
                index = 0;
                break;
            default:
                throw ReadError("unknown list operation");
        }
        if (!_quiet)
            onOperation.Invoke(operation, static_cast<int>(index));
    }

    std::vector<T> _items;
    bool _quiet = false;
    BinaryWriter _pending;
    std::uint32_t _pendingCount = 0;
};

}  // namespace Engine
