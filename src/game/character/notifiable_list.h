#pragma once

#include "game/character/record_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Korvane {

/// The kind of change a notifiable list reports, with the position it applies to.
enum class NotifiableListAction : uint8_t {
    Add = 0,          ///< The count before the append.
    Clear = 1,        ///< -1, also for a list that was empty.
    Insert = 2,       ///< The position given, also when it appends.
    RemoveAt = 3,     ///< A position that is neither the first nor the last.
    Set = 4,          ///< Also when the value written equals the one replaced.
    Dirty = 5,        ///< The caller's position, not range-tested.
    RemoveFirst = 6,  ///< 0, also for a list of one.
    RemoveLast = 7,   ///< The last position, when that is not 0.
};

using NotifiableListChangedHandler = std::function<void(NotifiableListAction action, int index)>;

/// A record list that reports every change to its handlers right after making it, in subscription order. The report
/// carries no element: a handler that needs one reads it by index. A handler that throws stops the raise and its
/// error reaches the caller; the change stays made. Local only: it is not synchronised over the network.
template <class T>
class NotifiableList final : public IRecordList<T> {
public:
    NotifiableList() = default;
    explicit NotifiableList(std::vector<T> values) : _list(std::move(values)) {}
    NotifiableList(const NotifiableList&) = delete;
    NotifiableList& operator=(const NotifiableList&) = delete;

    /// Returns a token for Unsubscribe.
    int Subscribe(NotifiableListChangedHandler handler)
    {
        auto chain = std::make_shared<Chain>(_chain ? *_chain : Chain{});
        chain->push_back({++_lastToken, std::move(handler)});
        _chain = std::move(chain);
        return _lastToken;
    }
    /// False when no handler has that token.
    bool Unsubscribe(int token)
    {
        if (!_chain)
            return false;
        auto chain = std::make_shared<Chain>(*_chain);
        for (auto it = chain->end(); it != chain->begin();) {
            --it;
            if (it->token == token) {
                chain->erase(it);
                _chain = chain->empty() ? nullptr : std::move(chain);
                return true;
            }
        }
        return false;
    }
    std::size_t HandlerCount() const { return _chain ? _chain->size() : 0; }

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
        Raise(NotifiableListAction::Set, index);
    }
    void Add(const T& value) override
    {
        int index = Count();
        _list.push_back(value);
        Raise(NotifiableListAction::Add, index);
    }
    void Insert(int index, const T& value) override
    {
        this->CheckIndex(index, Count() + 1, "Insert");
        _list.insert(_list.begin() + index, value);
        Raise(NotifiableListAction::Insert, index);
    }
    void RemoveAt(int index) override
    {
        this->CheckIndex(index, Count(), "RemoveAt");
        bool last = index == Count() - 1;
        _list.erase(_list.begin() + index);
        if (index == 0)
            Raise(NotifiableListAction::RemoveFirst, 0);
        else
            Raise(last ? NotifiableListAction::RemoveLast : NotifiableListAction::RemoveAt, index);
    }
    void Clear() override
    {
        _list.clear();
        Raise(NotifiableListAction::Clear, -1);
    }
    void Dirty(int index) override { Raise(NotifiableListAction::Dirty, index); }

    const std::vector<T>& Values() const { return _list; }

private:
    struct Handler {
        int token;
        NotifiableListChangedHandler call;
    };
    using Chain = std::vector<Handler>;

    void Raise(NotifiableListAction action, int index)
    {
        if (!_chain)
            return;
        // The chain as it was when the raise began: a handler may subscribe or unsubscribe.
        std::shared_ptr<const Chain> chain = _chain;
        for (const Handler& handler : *chain)
            handler.call(action, index);
    }

    std::vector<T> _list;
    std::shared_ptr<const Chain> _chain;
    int _lastToken = 0;
};

}  // namespace Korvane
