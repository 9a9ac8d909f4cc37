#pragma once

#include "client/ui/character/character_data_handle.h"
#include "client/ui/character/ui_character_skill.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/ref.h"
#include "game/data/game_data_helpers.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BasePlayerCharacterEntity;
class TextWrapper;
class UIList;
enum class SkillType : std::uint8_t;
struct SkillLevel;

class UICharacterSkillSelectionManager
    : public UISelectionManager<UICharacterSkillData, UICharacterSkill, CharacterSkillEvent, UICharacterSkillEvent> {};

namespace UICharacterSkillsUtils {
/// The pairs whose skill's category (trimmed, lower case) is in `filterCategories` and whose type is in
/// `filterSkillTypes`; an empty filter lets everything through. The categories are normalised in place.
SkillLevelMap GetFilteredList(const SkillLevelMap& list, std::vector<std::string>& filterCategories,
                              const std::vector<SkillType>& filterSkillTypes);
}  // namespace UICharacterSkillsUtils

/// A character's learned skills, one entry each, the selected one in uiDialog, and the free skill points. Unless
/// notForOwningCharacter it follows the playing character and rebuilds when its entity rebuilds its stat caches.
/// The filters only decide whether the list shows at all: when the character's aggregated skill table has nothing
/// they let through, the empty state shows; otherwise every learned skill is listed. A rebuild reselects the entry
/// of the same skill, and hides the dialog when that skill is gone.
/// The panel keeps its own copy of each shown character's skill points and learned skills (and of any table given);
/// a successful raise in the dialog patches that copy at once, never the character, whose synchronised data comes
/// with the next rebuild.
class UICharacterSkills : public UIBase {
public:
    std::vector<std::string> filterCategories;
    std::vector<SkillType> filterSkillTypes;
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UICharacterSkill> uiDialog;
    Engine::Ref<UICharacterSkill> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<TextWrapper> uiSkillPoint;
    /// Called by the dialog after a successful raise; the panel installs OnEventSkillLevelUp here when enabled.
    std::function<void(const UICharacterSkillData&)> OnSkillLevelUp;

    /// What the panel shows of one player character: its free skill points and learned skills, as last read.
    struct ShownCharacter {
        float skillPoint = 0;
        std::vector<CharacterSkill> skills;
    };

    bool NotForOwningCharacter() const { return _notForOwningCharacter; }
    void SetNotForOwningCharacter(bool value);

    std::shared_ptr<ICharacterData> Character() const { return _character.Get(); }
    const SkillLevelMap& LoadedList() const { return _loadedList; }
    /// The copies by character data id; a character that is not a player record has none.
    const tsl::ordered_map<std::int32_t, ShownCharacter>& Characters() const { return _characters; }
    Engine::Ref<UICharacterSkillSelectionManager> CacheSelectionManager();

    /// The character with its aggregated skills (equipment and skills, no buffs); none without a definition.
    void UpdateData(CharacterDataHandle character);
    void UpdateData(CharacterDataHandle character, const SkillLevelMap& skills);
    /// Ids the game does not know are skipped.
    void UpdateData(CharacterDataHandle character, const tsl::ordered_map<std::int32_t, std::int32_t>& skills);
    void UpdateData(CharacterDataHandle character, const std::vector<SkillLevel>& skills);
    virtual void GenerateList();
    void OnEventSkillLevelUp(const UICharacterSkillData& skillData);

    void RegisterOwningCharacterEvents();
    void UnregisterOwningCharacterEvents();
    void UpdateOwningCharacterData();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UICharacterSkill> ui);
    virtual void OnDeselect(Engine::Ref<UICharacterSkill> ui);

private:
    Engine::Ref<UIList> CacheList();
    /// Stores the character, and a copy of its learned skills and points when it is a player record.
    void TakeCharacter(CharacterDataHandle character);
    const ShownCharacter* ShownCopy() const;
    void ShowEmpty(const Engine::Ref<UICharacterSkill>& selected);
    void WriteSkillPoint(float skillPoint);

    bool _notForOwningCharacter = false;
    CharacterDataHandle _character;
    SkillLevelMap _loadedList;
    tsl::ordered_map<std::int32_t, ShownCharacter> _characters;
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UICharacterSkillSelectionManager> _cacheSelectionManager;
    Engine::Ref<BasePlayerCharacterEntity> _subscribedEntity;
};

}  // namespace Korvane
