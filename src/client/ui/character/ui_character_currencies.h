#pragma once

#include "client/ui/character/character_data_handle.h"
#include "client/ui/character/ui_character_currency.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/ref.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace Korvane {

class UIList;
struct CurrencyAmount;

class UICharacterCurrencySelectionManager
    : public UISelectionManager<UICharacterCurrencyData, UICharacterCurrency, CharacterCurrencyEvent,
                                UICharacterCurrencyEvent> {};

/// A list of custom currency records given by its owner (a reward, a price), one entry each, with the selected one
/// in uiDialog. An update keeps the selection on the entry of the same currency; when that currency is gone, or
/// there is no character or nothing to list, nothing stays selected and the dialog is hidden.
/// Characters carry no custom currency list of their own, so the panel shows only what it is given;
/// NotForOwningCharacter is stored for the owners that set it.
class UICharacterCurrencies : public UIBase {
public:
    Engine::Ref<UICharacterCurrency> uiDialog;
    Engine::Ref<UICharacterCurrency> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;

    bool NotForOwningCharacter() const { return _notForOwningCharacter; }
    void SetNotForOwningCharacter(bool value) { _notForOwningCharacter = value; }
    std::shared_ptr<ICharacterData> Character() const { return _character.Get(); }
    Engine::Ref<UICharacterCurrencySelectionManager> CacheSelectionManager();

    virtual void UpdateData(CharacterDataHandle character, const std::vector<CharacterCurrency>& records);
    void UpdateData(CharacterDataHandle character, const std::vector<CurrencyAmount>& amounts);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UICharacterCurrency> ui);
    virtual void OnDeselect(Engine::Ref<UICharacterCurrency> ui);

private:
    Engine::Ref<UIList> CacheList();

    bool _notForOwningCharacter = false;
    CharacterDataHandle _character;
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UICharacterCurrencySelectionManager> _cacheSelectionManager;
};

}  // namespace Korvane
