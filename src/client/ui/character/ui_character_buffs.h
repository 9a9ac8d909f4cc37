#pragma once

#include "client/ui/character/ui_character_buff.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/authored_event.h"

#include <memory>
#include <vector>

namespace Engine {
class Transform;
}

namespace Korvane {

class ICharacterData;
template <class T>
class IRecordList;
class UIList;

class CharacterBuffEvent : public Engine::AuthoredEvent<CharacterBuff> {};
class UICharacterBuffEvent : public Engine::AuthoredEvent<Engine::Ref<UICharacterBuff>> {};

class UICharacterBuffSelectionManager
    : public UISelectionManager<CharacterBuff, UICharacterBuff, CharacterBuffEvent, UICharacterBuffEvent> {};

namespace UICharacterBuffsUtils {
/// The buffs with time left (above 0), in their order.
std::vector<CharacterBuff> GetFilteredList(const IRecordList<CharacterBuff>& list);
}  // namespace UICharacterBuffsUtils

/// The buffs a character carries now, one entry each, with the selected one in uiDialog. A rebuild keeps the
/// selection on the buff of the same id; when that buff is gone (or the character is dead or has no buff left) the
/// detail view is hidden. Its owner calls UpdateData whenever the character's buffs change.
class UICharacterBuffs : public UIBase {
public:
    Engine::Ref<UICharacterBuff> uiDialog;
    Engine::Ref<UICharacterBuff> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;

    const std::shared_ptr<ICharacterData>& Character() const { return _character; }
    virtual void UpdateData(std::shared_ptr<ICharacterData> character);
    /// Found on or added to this object; single selection.
    Engine::Ref<UICharacterBuffSelectionManager> CacheSelectionManager();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UICharacterBuff> ui);
    virtual void OnDeselect(Engine::Ref<UICharacterBuff> ui);

private:
    Engine::Ref<UIList> CacheList();
    void HideDialogAndEntries();

    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UICharacterBuffSelectionManager> _cacheSelectionManager;
    std::shared_ptr<ICharacterData> _character;
};

}  // namespace Korvane
