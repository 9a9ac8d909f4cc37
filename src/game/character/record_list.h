#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Korvane {

/// The one face of a character's record lists, whoever keeps them (a plain record's notifiable list, an entity's
/// synchronised list). Entries are values: reading gives a copy, and a changed copy reaches the list only when it is
/// written back by index, so observers and synchronisation cannot be bypassed. Indexes outside the list throw
/// std::out_of_range before anything changes. Walk a copy (`ToVector`) where a listener may change the list.
template <class T>
class IRecordList {
public:
    virtual ~IRecordList() = default;

    virtual int Count() const = 0;
    virtual T Get(int index) const = 0;
    virtual void Set(int index, const T& value) = 0;
    virtual void Add(const T& value) = 0;
    /// `index` equal to Count appends.
    virtual void Insert(int index, const T& value) = 0;
    virtual void RemoveAt(int index) = 0;
    virtual void Clear() = 0;
    /// Reports the entry at `index` as changed without changing it.
    virtual void Dirty(int index) = 0;

    T operator[](int index) const { return Get(index); }
    bool Empty() const { return Count() == 0; }

    /// The first position of an entry equal to `value`, or -1.
    int IndexOf(const T& value) const
    {
        for (int i = 0; i < Count(); ++i)
            if (Get(i) == value)
                return i;
        return -1;
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }
    bool Remove(const T& value)
    {
        int index = IndexOf(value);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }
    /// Appends each entry in order, one Add each.
    template <class Range>
    void AddRange(const Range& values)
    {
        for (const T& value : values)
            Add(value);
    }
    /// Replaces the content: one Clear, then one Add per entry. Takes a copy, so the list's own content may be given.
    void Assign(std::vector<T> values)  // NOLINT(performance-unnecessary-value-param)
    {
        Clear();
        for (const T& value : values)
            Add(value);
    }
    std::vector<T> ToVector() const
    {
        std::vector<T> values;
        for (int i = 0; i < Count(); ++i)
            values.push_back(Get(i));
        return values;
    }

protected:
    static void CheckIndex(int index, int count, const char* operation)
    {
        if (index < 0 || index >= count)
            throw std::out_of_range(std::string(operation) + ": index " + std::to_string(index) +
                                    " outside a list of " + std::to_string(count));
    }
};

/// A record list that raises nothing: the plain lists of a record (skill usages, hotkeys, quests, guild skills).
template <class T>
class RecordList final : public IRecordList<T> {
public:
    RecordList() = default;
    explicit RecordList(std::vector<T> values) : _list(std::move(values)) {}

    int Count() const override { return static_cast<int>(_list.size()); }
    T Get(int index) const override
    {
        this->CheckIndex(index, Count(), "Get");
        return _list[static_cast<std::size_t>(index)];
    }
    void Set(int index, const T& value) override
    {
        this->CheckIndex(index, Count(), "Set");
        _list[static_cast<std::size_t>(index)] = value;
    }
    void Add(const T& value) override { _list.push_back(value); }
    void Insert(int index, const T& value) override
    {
        this->CheckIndex(index, Count() + 1, "Insert");
        _list.insert(_list.begin() + index, value);
    }
    void RemoveAt(int index) override
    {
        this->CheckIndex(index, Count(), "RemoveAt");
        _list.erase(_list.begin() + index);
    }
    void Clear() override { _list.clear(); }
    void Dirty(int) override {}

    const std::vector<T>& Values() const { return _list; }

private:
    std::vector<T> _list;
};

}  // namespace Korvane
