#pragma once

#include "client/ui/character/ui_character_summon.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/authored_event.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Transform;
enum class ListOperation : std::uint8_t;
}  // namespace Engine

namespace Korvane {

class BasePlayerCharacterEntity;
class ICharacterData;
class UIList;

class CharacterSummonEvent : public Engine::AuthoredEvent<CharacterSummon> {};
class UICharacterSummonEvent : public Engine::AuthoredEvent<Engine::Ref<UICharacterSummon>> {};
class UICharacterSummonSelectionManager
    : public UISelectionManager<CharacterSummon, UICharacterSummon, CharacterSummonEvent, UICharacterSummonEvent> {};

/// The summons of the playing character, kept current while its summon list changes: a pet first, the summons of
/// one skill folded into one entry with a stack count. A rebuild keeps the selection on the summon of the same
/// object id; when there is none the detail view is hidden.
class UICharacterSummons : public UIBase {
public:
    Engine::Ref<UICharacterSummon> uiDialog;
    Engine::Ref<UICharacterSummon> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;

    const std::shared_ptr<ICharacterData>& Character() const { return _character; }
    virtual void UpdateData(std::shared_ptr<ICharacterData> character);
    void UpdateOwningCharacterData();
    void OnSummonsOperation(Engine::ListOperation operation, int32_t index);
    /// Found on or added to this object; single selection.
    Engine::Ref<UICharacterSummonSelectionManager> CacheSelectionManager();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UICharacterSummon> ui);
    virtual void OnDeselect(Engine::Ref<UICharacterSummon> ui);

private:
    Engine::Ref<UIList> CacheList();

    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UICharacterSummonSelectionManager> _cacheSelectionManager;
    Engine::Ref<BasePlayerCharacterEntity> _subscribedEntity;
    std::shared_ptr<ICharacterData> _character;
};

}  // namespace Korvane
