#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"

namespace Engine {
class Transform;
}

namespace Korvane {

class UICharacterHotkey;
class BasePlayerCharacterEntity;
class GuildSkill;
class UICharacterItem;
class UICharacterSkill;
class UICharacterSkillSelectionManager;
class UICharacterItemSelectionManager;
class UIList;

/// The dialog that lists what may be bound to one hotkey slot under the bar's filters and binds the entry the player
/// picks (or clears the slot). Bindings go to the server as the playing character's hotkey command; the slot changes
/// when the hotkey list comes back. The lists and their entries live on the dialog's own object.
class UICharacterHotkeyAssigner : public UIBase {
public:
    Engine::Ref<UICharacterHotkey> uiCharacterHotkey;
    Engine::Ref<UICharacterSkill> uiCharacterSkillPrefab;
    Engine::Ref<Engine::Transform> uiCharacterSkillContainer;
    Engine::Ref<UICharacterItem> uiCharacterItemPrefab;
    Engine::Ref<Engine::Transform> uiCharacterItemContainer;
    /// A guild skill entry of the social floor, an IHotkeyGuildSkillView.
    Engine::Ref<UIBase> uiGuildSkillPrefab;
    Engine::Ref<Engine::Transform> uiGuildSkillContainer;
    bool autoHideIfNothingToAssign = false;
    bool hideFoundUsableItems = true;

    void Setup(const Engine::Ref<UICharacterHotkey>& slot) { uiCharacterHotkey = slot; }
    Engine::Ref<UIList> CacheSkillList();
    Engine::Ref<UICharacterSkillSelectionManager> CacheSkillSelectionManager();
    Engine::Ref<UIList> CacheItemList();
    Engine::Ref<UICharacterItemSelectionManager> CacheItemSelectionManager();
    Engine::Ref<UIList> CacheGuildSkillList();
    void Show() override;
    void OnSelectCharacterSkill(const Engine::Ref<UICharacterSkill>& ui);
    void OnSelectCharacterItem(const Engine::Ref<UICharacterItem>& ui);
    void OnSelectGuildSkill(const Engine::Ref<GuildSkill>& guildSkill);
    void OnClickUnAssign();

protected:
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;

private:
    /// The skills of the entity's aggregated table that the slot accepts, counted into `count`.
    void GenerateSkillEntries(const Engine::Ref<BasePlayerCharacterEntity>& entity, int& count);
    /// The skills the joined guild has learned that the slot accepts, counted into `count`.
    void GenerateGuildSkillEntries(int& count);

    Engine::Ref<UIList> _cacheSkillList;
    Engine::Ref<UICharacterSkillSelectionManager> _cacheSkillSelectionManager;
    Engine::Ref<UIList> _cacheItemList;
    Engine::Ref<UICharacterItemSelectionManager> _cacheItemSelectionManager;
    Engine::Ref<UIList> _cacheGuildSkillList;
};

}  // namespace Korvane
