#pragma once

#include "engine/base/log.h"
#include "engine/device/data_folder.h"
#include "game/character/player_character_data.h"

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Korvane::Testing {

/// Points the data folder at a fresh folder of its own for the life of the object, and keeps the warnings logged.
class SaveFolder {
public:
    SaveFolder(const std::string& leaf = "saves")
    {
        static std::atomic<int> counter{0};
        _root = std::filesystem::temp_directory_path() /
                ("dravel-saves-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        _folder = _root / leaf;
        std::filesystem::create_directories(_folder);
        Engine::DataFolder::SetPath(_folder);
        _listener = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view, std::string_view text) {
            if (level == Engine::LogLevel::Warning) {
                std::lock_guard lock(_mutex);
                _warnings.emplace_back(text);
            }
        });
    }
    ~SaveFolder()
    {
        Engine::Log::RemoveListener(_listener);
        Engine::DataFolder::SetPath({});
        std::error_code error;
        std::filesystem::remove_all(_root, error);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    const std::filesystem::path& Path() const { return _folder; }
    const std::filesystem::path& Root() const { return _root; }

    /// Every file name below the root, folders included, with its path relative to the root.
    std::set<std::string> Listing() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(_root))
            names.insert(std::filesystem::relative(entry.path(), _root).string());
        return names;
    }

    std::vector<std::string> Warnings()
    {
        std::lock_guard lock(_mutex);
        return _warnings;
    }

private:
    std::filesystem::path _root;
    std::filesystem::path _folder;
    Engine::Log::ListenerId _listener = 0;
    std::mutex _mutex;
    std::vector<std::string> _warnings;
};

/// A loaded character without what the save file leaves out, so that what comes back must equal it whole.
inline void LeaveOutUnsavedFields(PlayerCharacterData& c)
{
    c.SetUserId("");
    c.SetPartyId(0);
    c.SetGuildId(0);
    c.SetGuildRole(0);
    c.SetCurrentChannel("");
    c.SetCurrentSafeArea("");
    c.SetUnmuteTime(0);
    UserCurrencies user;
    user.softCurrency = c.UserCurrencies().softCurrency;
    user.hardCurrency = c.UserCurrencies().hardCurrency;
    c.SetUserCurrencies(user);
    std::vector<CharacterSummon> summons = c.Summons().ToVector();
    for (CharacterSummon& summon : summons) {
        summon.objectId = 0;
        summon.isLivePermanently = false;
    }
    c.SetSummons(summons);
}

}  // namespace Korvane::Testing
