/*
 * Fills placeholders in a text with the values of a player character. The instance method looks up
 * the playing character and hands it to the static overload, which collects one value per
 * placeholder and substitutes them in turn. Keys and values are paired by index, so the two arrays
 * must keep the same length and order.
 */
#include "game/data/message_manager.h"

#include "engine/base/describe.h"
#include "engine/base/number_format.h"
#include "game/character/character_data_queries.h"
#include "game/character/player_character_data.h"
#include "game/data/base_character.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

#include <fmt/core.h>

#include <array>
#include <string_view>

namespace Korvane {

namespace MessageManagerText {

void ReplaceAll(std::string& text, std::string_view key, const std::string& value)
{
    std::size_t at = 0;
    while ((at = text.find(key, at)) != std::string::npos) {
        text.replace(at, key.size(), value);
        // Continues behind the inserted value, so a value that contains its own key is not
        // expanded again and the loop ends.
        at += value.size();
    }
}

std::string Number(std::int64_t value)
{
    return Engine::Strings::FormatNumber(value, "N0");
}

std::string ClassTitle(const IPlayerCharacterData& character)
{
    const auto& classes = GameInstance::Characters();
    const auto found = classes.find(character.DataId());
    // A class id that is not registered, or is registered with an empty entry, gives an empty
    // title.
    return found != classes.end() && found->second ? found->second->Title() : std::string();
}

}  // namespace MessageManagerText

std::string DefaultMessageManager::ReplaceKeysToMessages(const std::string& format)
{
    return ReplaceKeysToMessages(format, GameInstance::PlayingCharacter().get());
}

std::string DefaultMessageManager::ReplaceKeysToMessages(const std::string& format,
                                                         const IPlayerCharacterData* character)
{
    // No key is the beginning of another, so replacing one cannot cut into a different one. A new
    // key such as "@levelCap" would break this, as "@level" is replaced first.
    static constexpr std::array<std::string_view, 11> keys = {
        "@characterName", "@level",          "@characterClass",  "@exp",
        "@nextExp",       "@currentHp",      "@maxHp",           "@currentMp",
        "@maxMp",         "@currentMapName", "@currentPosition",
    };
    std::string text = format;
    // Plain text leaves here before the character or its caches are touched.
    if (text.find('@') == std::string::npos)
        return text;
    if (character == nullptr) {
        for (std::string_view key : keys)
            MessageManagerText::ReplaceAll(text, key, "?");
        return text;
    }
    const glm::vec3 position = character->CurrentPosition();
    const Engine::Ref<CharacterDataCache> caches = CharacterDataCacheManager::GetCaches(*character);
    // All eleven values are computed even if the text uses one.
    const std::array<std::string, 11> values = {
        character->CharacterName(),
        MessageManagerText::Number(character->Level()),
        MessageManagerText::ClassTitle(*character),
        MessageManagerText::Number(character->Exp()),
        MessageManagerText::Number(CharacterDataExtensions::GetNextLevelExp(character)),
        MessageManagerText::Number(character->CurrentHp()),
        MessageManagerText::Number(caches->MaxHp()),
        MessageManagerText::Number(character->CurrentMp()),
        MessageManagerText::Number(caches->MaxMp()),
        character->CurrentMapName(),
        fmt::format("({}, {}, {})", Engine::Strings::FormatNumber(position.x, "F2"),
                    Engine::Strings::FormatNumber(position.y, "F2"), Engine::Strings::FormatNumber(position.z, "F2")),
    };
    // Order matters when a value holds a key: a character named "@level" at level 7 is shown as
    // "7".
    for (std::size_t i = 0; i < keys.size(); ++i)
        MessageManagerText::ReplaceAll(text, keys[i], values[i]);
    return text;
}

DESCRIBE(BaseMessageManager, Engine::DataAsset);
DESCRIBE(DefaultMessageManager, BaseMessageManager);

}  // namespace Korvane
