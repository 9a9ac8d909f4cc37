#pragma once

#include "game/instance/language.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

/// Localized string tables per locale: named collections of (key, text) entries, in authored order, duplicates
/// included. The language manager reads one collection of every locale at start-up.
class StringTables {
public:
    virtual ~StringTables() = default;

    /// The locale codes ("EN", "TH"), in a fixed order.
    virtual std::vector<std::string> LocaleCodes() const = 0;
    /// The entries of the named collection in that locale; nullopt when the locale has no such table.
    virtual std::optional<std::vector<LanguageData>> FindTable(std::string_view collection,
                                                               std::string_view localeCode) const = 0;

    /// The tables the language managers read; none installed means no locale at all. Reset with the process.
    static void Install(std::shared_ptr<const StringTables> tables);
    static std::shared_ptr<const StringTables> Installed();
};

/// Tables authored as content: every "languages/*.json" of the content roots, one locale to a file, e.g.
/// `{"code": "TH", "tables": [{"name": "String Table", "entries": [{"key": "UI_LABEL_ERROR", "value": "..."}]}]}`.
/// Files are taken in file-name order; a name in an earlier root hides the same name in a later one. The files are
/// read once, when the tables are made; a file that cannot be read is logged with its error and left out.
class ContentStringTables final : public StringTables {
public:
    explicit ContentStringTables(std::vector<std::filesystem::path> roots);

    std::vector<std::string> LocaleCodes() const override;
    std::optional<std::vector<LanguageData>> FindTable(std::string_view collection,
                                                       std::string_view localeCode) const override;

    struct Table {
        std::string name;
        std::vector<LanguageData> entries;
    };
    struct Locale {
        std::string code;
        std::vector<Table> tables;
    };

private:
    std::vector<Locale> _locales;
};

}  // namespace Korvane
