#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// One file that a remote catalog serves: its content key (also its path beside the manifest and in the cache),
/// its size in bytes and the SHA-256 digest of its bytes in lowercase hex.
struct CatalogFile {
    std::string key;
    std::int64_t size = 0;
    std::string sha256;
};

/// A manifest that cannot be used: not JSON, a member missing or of the wrong kind, or a key that is no plain
/// relative path.
class CatalogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The list of files of a remote catalog, as `tools/make_catalog.py` writes it:
/// {"format": 1, "files": [{"key": "data/items/pistol.json", "size": 512, "sha256": "..."}, ...]}.
/// Any static web server can serve it with the files beside it. Pitfall: a manifest is outside input, so Parse
/// refuses every key that could leave the cache folder; code that writes files by key relies on that.
struct CatalogManifest {
    std::vector<CatalogFile> files;

    /// Throws CatalogError. A key named twice keeps its last entry.
    static CatalogManifest Parse(std::string_view text);
    std::string ToJson() const;
    /// The entry of `key`, or null.
    const CatalogFile* Find(std::string_view key) const;
};

/// True for a non-empty path of "/"-separated names, none empty, "." or "..", with no backslash, colon, control
/// character or leading "/": a path that stays inside whatever folder it is joined to.
bool IsPlainRelativePath(std::string_view path) noexcept;

/// The SHA-256 digest of `bytes` in lowercase hex.
std::string Sha256Hex(std::string_view bytes);
/// The same of a file, read a piece at a time; nothing when it cannot be read.
std::optional<std::string> Sha256HexOfFile(const std::filesystem::path& file);

}  // namespace Engine
