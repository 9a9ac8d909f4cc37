#pragma once

#include "client/ui/character/character_data_handle.h"
#include "client/ui/framework/ui_selection_entry.h"

#include <cstdint>
#include <memory>

namespace Korvane {

class ICharacterData;

namespace UIDataForCharacterDetail {
/// The game instance's playing character, none without one.
std::shared_ptr<ICharacterData> PlayingCharacter();
/// Both present and their ids equal.
bool IsSameCharacter(const std::shared_ptr<ICharacterData>& a, const std::shared_ptr<ICharacterData>& b);
}  // namespace UIDataForCharacterDetail

/// A data view of one value out of a character's lists: it remembers whose value it is and where it sits, so that
/// the derived view can phrase requests and tell whether the value is the player's own. With no character set it
/// stands for the playing character; a character set as an entity that has been destroyed since reads as none
/// (it does not fall back). The view does not own the character. Setting Character or IndexOfData does not refresh.
/// Pitfall: a clone receives the data and the index, never the character (its own stays).
template <class T>
class UIDataForCharacter : public UISelectionEntry<T> {
public:
    std::shared_ptr<ICharacterData> Character() const
    {
        if (_character.IsSet())
            return _character.Get();
        return UIDataForCharacterDetail::PlayingCharacter();
    }
    void SetCharacter(CharacterDataHandle character) { _character = std::move(character); }
    int32_t IndexOfData() const { return _indexOfData; }
    void SetIndexOfData(int32_t value) { _indexOfData = value; }

    /// Character and index first, then the data, which runs the full refresh (also for an unchanged value).
    virtual void Setup(const T& data, CharacterDataHandle character, int32_t indexOfData)
    {
        _character = std::move(character);
        _indexOfData = indexOfData;
        this->SetData(data);
    }

    /// The view's character (after the fallback) has the playing character's id.
    bool IsOwningCharacter() const
    {
        return UIDataForCharacterDetail::IsSameCharacter(Character(), UIDataForCharacterDetail::PlayingCharacter());
    }

protected:
    UIDataForCharacter() = default;

    void CloneTo(const Engine::Ref<UISelectionEntry<T>>& target) override
    {
        UISelectionEntry<T>::CloneTo(target);
        if (!target)
            return;
        if (auto* view = dynamic_cast<UIDataForCharacter<T>*>(target.Get()))
            view->_indexOfData = _indexOfData;
    }
    void OnDestroy() override
    {
        UISelectionEntry<T>::OnDestroy();
        _character = nullptr;
    }

    CharacterDataHandle _character;
    int32_t _indexOfData = 0;
};

}  // namespace Korvane
