/*
 * Loads language files from disk into memory once, when ContentStringTables is constructed, and
 * answers later lookups from there. One process-wide pointer holds the installed tables: Install
 * sets it, and LanguageManager::Awake takes it through Installed(), asks for LocaleCodes and then
 * calls FindTable for each code. Tables must therefore be installed before a manager wakes to take
 * part.
 */
#include "game/instance/string_tables.h"

#include "engine/base/describe.h"
#include "engine/base/file_io.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/object_io.h"
#include "engine/base/process_reset.h"

#include <algorithm>
#include <map>
#include <system_error>

DESCRIBE_RECORD(Korvane::ContentStringTables::Table, FIELDS(name, entries));
DESCRIBE_RECORD(Korvane::ContentStringTables::Locale, FIELDS(code, tables));

namespace Korvane {

namespace StringTablesFile {

std::shared_ptr<const StringTables>& InstalledTables()
{
    static std::shared_ptr<const StringTables> tables;
    return tables;
}

void Reset()
{
    InstalledTables().reset();
}

const Engine::ProcessReset::Registration registration{"Korvane.StringTables", &Reset};

// 64 << 20 is 67,108,864 bytes, the limit that ReadLocale hands to ReadWholeFile.
constexpr std::uint64_t maxFileBytes = 64ull << 20;

std::optional<ContentStringTables::Locale> ReadLocale(const std::filesystem::path& file)
{
    std::string error;
    const std::optional<std::string> text = Engine::FileIo::ReadWholeFile(file, &error, maxFileBytes);
    if (!text) {
        Engine::Log::Error("StringTables", "Cannot read {}: {}", file.string(), error);
        return std::nullopt;
    }
    try {
        ContentStringTables::Locale locale;
        Engine::ReadContext context(Engine::ReadMode::Content, nullptr, file.string());
        Engine::ReadInto(locale, Engine::Json::Parse(*text), context);
        if (locale.code.empty())
            context.Fail("a locale needs a `code`");
        return locale;
    } catch (const Engine::ContentError& fault) {
        Engine::Log::Error("StringTables", "{}", fault.what());  // names the file and the field
        return std::nullopt;
    } catch (const std::exception& fault) {
        Engine::Log::Error("StringTables", "Cannot read {}: {}", file.string(), fault.what());
        return std::nullopt;
    }
}

}  // namespace StringTablesFile

void StringTables::Install(std::shared_ptr<const StringTables> tables)
{
    StringTablesFile::InstalledTables() = std::move(tables);
}

std::shared_ptr<const StringTables> StringTables::Installed()
{
    // Hands out a share, so a caller still has its tables if others are installed or a reset comes
    // while it reads them.
    return StringTablesFile::InstalledTables();
}

ContentStringTables::ContentStringTables(std::vector<std::filesystem::path> roots)
{
    // Sorted by name, so the load order does not depend on the directory's order. With en.json
    // under both the first and second root, emplace keeps the first path.
    std::map<std::string, std::filesystem::path> files;  // by file name, the first root winning
    for (const std::filesystem::path& root : roots) {
        const std::filesystem::path folder = root / "languages";
        std::error_code error;
        // A missing folder sets the error and the loop body never runs; a failed step ends this
        // root only, keeping the files already found.
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::filesystem::path& path = it->path();
            if (path.extension() == ".json" && it->is_regular_file(error))
                files.emplace(path.filename().string(), path);
        }
    }
    // The root was chosen by name alone: if the chosen file cannot be read, the same name under a
    // later root is not tried.
    for (const auto& [name, path] : files)
        if (std::optional<Locale> locale = StringTablesFile::ReadLocale(path))
            _locales.push_back(std::move(*locale));
}

std::vector<std::string> ContentStringTables::LocaleCodes() const
{
    std::vector<std::string> codes;
    for (const Locale& locale : _locales)
        codes.push_back(locale.code);
    return codes;
}

std::optional<std::vector<LanguageData>> ContentStringTables::FindTable(std::string_view collection,
                                                                        std::string_view localeCode) const
{
    for (const Locale& locale : _locales) {
        if (locale.code != localeCode)
            continue;
        for (const Table& table : locale.tables)
            if (table.name == collection)
                return table.entries;
        // The first locale with the code settles the answer. If two files share a code,
        // LocaleCodes lists it twice, but a table found only in the second is not returned.
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace Korvane
