/*
 * Reads and writes the JSON file list of a remote catalog and computes the digests its files are
 * checked against. Parse goes through the list entry by entry and throws CatalogError at the first
 * one it cannot accept, so a caller gets a whole manifest or none. Digests stay in lowercase hex,
 * the form both hash functions return, so plain string comparison matches a file with its entry.
 */
#include "engine/assets/catalog_manifest.h"

#include "engine/base/json.h"
#include "engine/base/value.h"

#include <fmt/core.h>
#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>
#include <vector>

namespace Engine {
namespace catalog_manifest_cpp {

constexpr int manifestFormat = 1;

// A SHA-256 digest is 32 bytes, hence 64 digits. Uppercase is refused here, so Parse lowers the
// text first.
bool IsLowerHexDigest(std::string_view text)
{
    if (text.size() != 64)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace catalog_manifest_cpp

bool IsPlainRelativePath(std::string_view path) noexcept
{
    if (path.empty() || path.front() == '/')
        return false;
    for (const char c : path) {
        // A plain char may be signed: bytes of UTF-8 names from 0x80 up would then be negative and
        // be refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '\\' || c == ':')
            return false;
    }
    std::size_t start = 0;
    // Runs while start <= size so that a trailing slash is noticed: for "data/" the second round
    // starts at 5, the size, and finds an empty part. After a last good name start is size + 1,
    // which ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string Sha256Hex(std::string_view bytes)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
    std::string hex;
    hex.reserve(length * 2);
    // The padding keeps two digits per byte: 10 becomes "0a", not "a".
    for (unsigned int i = 0; i < length; ++i)
        hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

// Hashes through one 256 KiB buffer, so memory use does not grow with the file. An unreadable file
// gives nothing, while a failure of the digest itself throws.
std::optional<std::string> Sha256HexOfFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
    std::vector<char> buffer(256 * 1024);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // A short last read sets the fail bit, yet gcount still tells how many bytes came; they
        // are hashed before the loop ends.
        if (in.gcount() > 0 &&
            EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(in.gcount())) != 1)
            throw std::runtime_error("SHA-256 is not available");
    }
    // Reaching the end sets eof and fail but not bad, so this catches real read errors and not a
    // normal finish.
    if (in.bad())
        return std::nullopt;
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1)
        throw std::runtime_error("SHA-256 is not available");
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i)
        hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

CatalogManifest CatalogManifest::Parse(std::string_view text)
{
    using namespace catalog_manifest_cpp;
    Value json;
    try {
        json = Json::Parse(text);
    } catch (const std::exception& error) {
        throw CatalogError(fmt::format("the manifest is not JSON: {}", error.what()));
    }
    if (!json.IsObject())
        throw CatalogError("the manifest is not a JSON object");
    if (const Value* format = json.Find("format"); format == nullptr || format->AsInt64(-1) != manifestFormat)
        throw CatalogError(fmt::format("the manifest is not of format {}", manifestFormat));
    const Value* files = json.Find("files");
    if (files == nullptr || !files->IsArray())
        throw CatalogError("the manifest has no list of files");
    CatalogManifest manifest;
    for (std::size_t i = 0; i < files->Size(); ++i) {
        const Value& entry = (*files)[i];
        const Value* key = entry.Find("key");
        const Value* size = entry.Find("size");
        const Value* digest = entry.Find("sha256");
        if (!entry.IsObject() || key == nullptr || !key->IsString() || size == nullptr || !size->IsInteger() ||
            digest == nullptr || !digest->IsString())
            throw CatalogError(fmt::format("file {} of the manifest lacks its key, size or sha256", i));
        // The key later becomes part of both a download address and a path in the cache folder, so
        // it is checked before it enters the manifest.
        if (!IsPlainRelativePath(*key->TryString()))
            throw CatalogError(fmt::format("file {} of the manifest names '{}', which is no plain relative path", i,
                                           *key->TryString()));
        const std::optional<std::int64_t> bytes = size->TryInt64();
        if (!bytes || *bytes < 0)
            throw CatalogError(fmt::format("'{}' has no valid size", *key->TryString()));
        std::string hex = LowerAscii(*digest->TryString());
        if (!IsLowerHexDigest(hex))
            throw CatalogError(fmt::format("'{}' has no valid sha256", *key->TryString()));
        // Drops an earlier entry of the same key and appends the new one: keys a, b, a end as b,
        // a. Find can therefore stop at its first match.
        std::erase_if(manifest.files, [&](const CatalogFile& known) { return known.key == *key->TryString(); });
        manifest.files.push_back(CatalogFile{*key->TryString(), *bytes, std::move(hex)});
    }
    return manifest;
}

// Entries are written in list order. RemoteCatalog compares manifests by this text, so the same
// files in another order count as a change.
std::string CatalogManifest::ToJson() const
{
    Value list = Value::MakeArray();
    for (const CatalogFile& file : files) {
        Value entry = Value::MakeObject();
        entry.MutableObject()["key"] = Value(file.key);
        entry.MutableObject()["size"] = Value(file.size);
        entry.MutableObject()["sha256"] = Value(file.sha256);
        list.MutableArray().push_back(std::move(entry));
    }
    Value json = Value::MakeObject();
    json.MutableObject()["format"] = Value(catalog_manifest_cpp::manifestFormat);
    json.MutableObject()["files"] = std::move(list);
    return Json::Write(json);
}

const CatalogFile* CatalogManifest::Find(std::string_view key) const
{
    for (const CatalogFile& file : files)
        if (file.key == key)
            return &file;
    return nullptr;
}

}  // namespace Engine
