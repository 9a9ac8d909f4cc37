#include "game/character/character_quest.h"

#include "game/character/record_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Korvane {

namespace character_quest {

int32_t RequireInt(std::string_view piece)
{
    auto value = RecordText::ParseInt32(piece);
    if (!value)
        throw std::invalid_argument(fmt::format("'{}' is not a decimal integer", piece));
    return *value;
}

}  // namespace character_quest

const CharacterQuest CharacterQuest::Empty{};

CharacterQuest CharacterQuest::Create(int32_t dataId, uint8_t randomTasksIndex)
{
    CharacterQuest quest;
    quest.dataId = dataId;
    quest.randomTasksIndex = randomTasksIndex;
    return quest;
}

int32_t CharacterQuest::CountKillMonster(int32_t monsterDataId) const
{
    auto it = killedMonsters.find(monsterDataId);
    return it == killedMonsters.end() ? 0 : it->second;
}

std::string CharacterQuest::WriteKilledMonsters() const
{
    std::string text;
    for (const auto& [monsterDataId, count] : killedMonsters)
        text += fmt::format("{}:{};", monsterDataId, count);
    return text;
}

const CharacterQuest::KilledMonsters& CharacterQuest::ReadKilledMonsters(std::string_view text)
{
    killedMonsters.clear();
    for (std::string_view piece : RecordText::Split(text, ';')) {
        if (piece.empty())
            continue;
        auto parts = RecordText::Split(piece, ':');
        if (parts.size() != 2)
            continue;
        int32_t monsterDataId = character_quest::RequireInt(parts[0]);
        killedMonsters[monsterDataId] = character_quest::RequireInt(parts[1]);
    }
    return killedMonsters;
}

std::string CharacterQuest::WriteCompletedTasks() const
{
    std::string text;
    for (int32_t index : completedTasks)
        text += fmt::format("{};", index);
    return text;
}

const std::vector<int32_t>& CharacterQuest::ReadCompletedTasks(std::string_view text)
{
    completedTasks.clear();
    for (std::string_view piece : RecordText::Split(text, ';')) {
        if (!piece.empty())
            completedTasks.push_back(character_quest::RequireInt(piece));
    }
    return completedTasks;
}

void CharacterQuest::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedInt(dataId);
    writer.PutByte(randomTasksIndex);
    writer.PutBool(isComplete);
    writer.PutPackedLong(completeTime);
    writer.PutBool(isTracking);
    // Counts travel in one byte: at most 255 entries of each are written, so the stream stays readable.
    std::size_t killCount = std::min<std::size_t>(killedMonsters.size(), 255);
    writer.PutByte(static_cast<uint8_t>(killCount));
    std::size_t written = 0;
    for (auto it = killedMonsters.begin(); written < killCount; ++it, ++written) {
        writer.PutPackedInt(it->first);
        writer.PutPackedInt(it->second);
    }
    std::size_t taskCount = std::min<std::size_t>(completedTasks.size(), 255);
    writer.PutByte(static_cast<uint8_t>(taskCount));
    for (std::size_t i = 0; i < taskCount; ++i)
        writer.PutPackedInt(completedTasks[i]);
}

void CharacterQuest::Deserialize(Engine::BinaryReader& reader)
{
    dataId = reader.GetPackedInt();
    randomTasksIndex = reader.GetByte();
    isComplete = reader.GetBool();
    completeTime = reader.GetPackedLong();
    isTracking = reader.GetBool();
    killedMonsters.clear();
    uint8_t killCount = reader.GetByte();
    for (uint8_t i = 0; i < killCount; ++i) {
        int32_t monsterDataId = reader.GetPackedInt();
        int32_t count = reader.GetPackedInt();
        if (!killedMonsters.emplace(monsterDataId, count).second)
            throw Engine::ReadError(fmt::format("monster {} is counted twice", monsterDataId));
    }
    completedTasks.clear();
    uint8_t taskCount = reader.GetByte();
    for (uint8_t i = 0; i < taskCount; ++i)
        completedTasks.push_back(reader.GetPackedInt());
}

}  // namespace Korvane
