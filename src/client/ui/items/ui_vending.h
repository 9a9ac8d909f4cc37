#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/items/ui_vending_item.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/entities/player/vending_records.h"
#include "game/instance/ui_locale_key_setting.h"

#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BasePlayerCharacterEntity;
class TextWrapper;

/// The shop of one vendor (the playing character's own, or another player's): title, entries, buying, and closing
/// one's own shop. Setting the vendor subscribes to its shop, whose list the server then sends; the view closes
/// itself when that shop closes.
class UIVending : public UISelectionEntry<Engine::Ref<BasePlayerCharacterEntity>> {
public:
    UILocaleKeySetting formatKeyTitle;
    Engine::Ref<TextWrapper> textTitle;
    Engine::Ref<UIVendingItem> uiSelectedItem;
    Engine::Ref<UIVendingItem> uiItemPrefab;
    Engine::Ref<Engine::Transform> uiItemContainer;
    std::vector<Engine::Ref<Engine::SceneObject>> ownerObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> nonOwnerObjects;

    UIVending();

    void UpdateItemList(const VendingItems& items);
    void Vending_onVendingDataChange(const VendingData& data);
    void Vending_onUpdateItems(const VendingItems& items);
    /// Confirms, then closes the playing character's shop and hides the view.
    void OnClickStop();

protected:
    void UpdateData() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    Engine::Ref<UIVendingItemList> _list = Engine::MakeShared<UIVendingItemList>();
    Engine::Ref<BasePlayerCharacterEntity> _entity;
};

/// Shown while the character's shop is open, above the character; a click opens the shop.
class UIVendingSign : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> uiRoot;
    Engine::Ref<TextWrapper> textTitle;

    void UpdateUI(const VendingData& data);
    void OnClickVending();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Ref<BasePlayerCharacterEntity> _entity;
};

}  // namespace Korvane
