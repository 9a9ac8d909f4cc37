#pragma once

#include "game/data/amounts.h"
#include "game/data/base_game_data.h"
#include "game/data/character_stats.h"
#include "game/data/game_data_helpers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class UISprite;
}

namespace Korvane {

class ExpTable;
class BaseCharacterSoundData;

enum class Gender : std::int32_t { Male = 0, Female = 1, Unspecified = 2 };

/// The data of a character class (playable classes, monsters, pets): biography, experience table, sounds, and the
/// stats, attributes, resistances, armours and status-effect resistances at each level, plus the skills it knows.
class BaseCharacter : public BaseGameData {
public:
    Engine::Ref<Korvane::ExpTable> expTable;  ///< Empty: the game's default table.
    Korvane::Gender gender = Korvane::Gender::Male;
    std::int32_t age = 0;
    std::int32_t height = 0;
    std::int32_t weight = 0;
    /// The images of the character selection screens; each optional.
    Engine::Ref<Engine::UISprite> nameSprite;
    Engine::Ref<Engine::UISprite> onSprite;
    Engine::Ref<Engine::UISprite> offSprite;
    Engine::Ref<Engine::UISprite> lockedSprite;
    Engine::Ref<Engine::UISprite> backgroundSprite;
    /// The content path of the video behind the selection screen; empty for none.
    std::string backgroundVideoClip;
    std::string defaultStory;
    std::vector<LanguageData> languageSpecificStories;
    Engine::Ref<BaseCharacterSoundData> characterSoundData;
    CharacterStatsIncremental stats;
    std::vector<AttributeIncremental> attributes;
    std::vector<ResistanceIncremental> resistances;
    std::vector<ArmorIncremental> armors;
    std::vector<StatusEffectResistanceIncremental> statusEffectResistances;

    BaseCharacter();
    ~BaseCharacter() override;

    /// `expTable`, or the game instance's default table.
    Engine::Ref<Korvane::ExpTable> ExpTable() const;
    Korvane::Gender Gender() const { return gender; }
    std::int32_t Age() const { return age; }
    std::int32_t Height() const { return height; }
    std::int32_t Weight() const { return weight; }
    const Engine::Ref<Engine::UISprite>& NameSprite() const { return nameSprite; }
    const Engine::Ref<Engine::UISprite>& OnSprite() const { return onSprite; }
    const Engine::Ref<Engine::UISprite>& OffSprite() const { return offSprite; }
    const Engine::Ref<Engine::UISprite>& LockedSprite() const { return lockedSprite; }
    const Engine::Ref<Engine::UISprite>& BackgroundSprite() const { return backgroundSprite; }
    const std::string& DefaultStory() const { return defaultStory; }
    const std::vector<LanguageData>& LanguageSpecificStories() const { return languageSpecificStories; }
    const Engine::Ref<BaseCharacterSoundData>& CharacterSoundData() const { return characterSoundData; }

    virtual std::string Story() const;
    virtual const CharacterStatsIncremental& Stats() const { return stats; }
    virtual void SetStats(CharacterStatsIncremental value) { stats = std::move(value); }
    virtual const std::vector<AttributeIncremental>& Attributes() const { return attributes; }
    virtual void SetAttributes(std::vector<AttributeIncremental> value) { attributes = std::move(value); }
    virtual const std::vector<ResistanceIncremental>& Resistances() const { return resistances; }
    virtual void SetResistances(std::vector<ResistanceIncremental> value) { resistances = std::move(value); }
    virtual const std::vector<ArmorIncremental>& Armors() const { return armors; }
    virtual void SetArmors(std::vector<ArmorIncremental> value) { armors = std::move(value); }
    virtual const std::vector<StatusEffectResistanceIncremental>& StatusEffectResistances() const
    {
        return statusEffectResistances;
    }
    virtual void SetStatusEffectResistances(std::vector<StatusEffectResistanceIncremental> value)
    {
        statusEffectResistances = std::move(value);
    }
    /// The skills a character of this class knows, with their levels.
    virtual const SkillLevelMap& CacheSkillLevels() = 0;

    CharacterStats GetCharacterStats(std::int32_t level) const;
    AttributeMap GetCharacterAttributes(std::int32_t level) const;
    DamageElementMap GetCharacterResistances(std::int32_t level) const;
    DamageElementMap GetCharacterArmors(std::int32_t level) const;
    StatusEffectMap GetCharacterStatusEffectResistances(std::int32_t level) const;

    /// Registers the attributes, the damage elements of resistances and armours, the status effects and the skills.
    void PrepareRelatesData() override;
};

}  // namespace Korvane
