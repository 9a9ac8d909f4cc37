/*
 * Supports the language tests with string tables held in memory, a scene fixture and a recorder of
 * warnings. The fixture gives the shared preferences an empty folder for each test, so that a
 * saved language choice does not reach the next one. A test installs its tables first and then
 * starts a manager, because the manager reads its settings as it wakes.
 */
#pragma once

#include "engine/base/log.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/instance/language_manager.h"
#include "game/instance/string_tables.h"
#include "support/scene_test.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace language_test {

/// String tables held in memory, as a test writes them: locale code to collection name to entries.
class FixedStringTables final : public Korvane::StringTables {
public:
    using Collections = std::map<std::string, std::vector<Korvane::LanguageData>>;
    // A vector rather than a map keeps the locales in the order the test wrote them, and
    // LocaleCodes passes that order on.
    std::vector<std::pair<std::string, Collections>> locales;

    std::vector<std::string> LocaleCodes() const override
    {
        std::vector<std::string> codes;
        for (const auto& [code, collections] : locales)
            codes.push_back(code);
        return codes;
    }
    std::optional<std::vector<Korvane::LanguageData>> FindTable(std::string_view collection,
                                                                std::string_view code) const override
    {
        // The first locale with the code decides: if it lacks the collection the answer is
        // nothing, even when a later entry repeats the code.
        for (const auto& [localeCode, collections] : locales)
            if (localeCode == code) {
                const auto found = collections.find(std::string(collection));
                if (found != collections.end())
                    return found->second;
                return std::nullopt;
            }
        return std::nullopt;
    }
};

/// A scene with the player preferences in a fresh data folder of its own.
class LanguageTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run at the same time out of each other's
        // folders. The folder is still cleared first, as an earlier process may have had the same
        // id.
        _folder = std::filesystem::temp_directory_path() /
                  (std::string("language_test-") + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        Engine::DataFolder::SetPath(_folder);
        // This must follow the change of path, so that the next use of the shared preferences
        // starts from the new folder.
        Engine::Preferences::ResetShared();
    }
    void TearDown() override
    {
        Engine::Preferences::ResetShared();
        Engine::DataFolder::SetPath({});
        std::filesystem::remove_all(_folder);
        SceneTest::TearDown();
    }

    /// Installs the tables; returns them for further editing before a manager starts.
    FixedStringTables& InstallTables(std::vector<std::pair<std::string, FixedStringTables::Collections>> locales)
    {
        auto tables = std::make_shared<FixedStringTables>();
        tables->locales = std::move(locales);
        Korvane::StringTables::Install(tables);
        // The local pointer ends here, so the reference relies on the installed tables staying
        // installed.
        return *tables;
    }

    /// A manager whose settings `configure` sets before it wakes.
    template <class F>
    Korvane::LanguageManager& StartManager(F configure)
    {
        Engine::SceneObject& object = Engine::CreateObject("Language");
        // While the object is inactive, adding the component does not wake it, which leaves time
        // for `configure`. Activating the object then wakes the manager with its final settings.
        object.SetActive(false);
        auto& manager = object.AddComponent<Korvane::LanguageManager>();
        configure(manager);
        object.SetActive(true);
        return manager;
    }
    Korvane::LanguageManager& StartManager()
    {
        return StartManager([](Korvane::LanguageManager&) {});
    }

    std::filesystem::path _folder;
};

inline Korvane::Language MakeLanguage(std::string key, std::vector<Korvane::LanguageData> texts)
{
    return Korvane::Language{std::move(key), std::move(texts)};
}

}  // namespace language_test

namespace language_test {

/// The warnings logged while it lives.
class WarningLog {
public:
    WarningLog()
        : _id(Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view, std::string_view text) {
              if (level == Engine::LogLevel::Warning)
                  lines.emplace_back(text);
          }))
    {}
    ~WarningLog() { Engine::Log::RemoveListener(_id); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    // Declared before `_id`, so the list exists by the time the listener that fills it is
    // registered. The listener holds `this`, which is why copies are forbidden.
    std::vector<std::string> lines;

private:
    Engine::Log::ListenerId _id;
};

}  // namespace language_test
