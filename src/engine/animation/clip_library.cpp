/*
 * Resolves clip sources to clips and remembers the outcome of each file read, good or bad. Find
 * takes a source without '#' from the table filled by Add; for the others it gets the file's clips
 * from ClipsOf, which has LocateFile choose a path and ClipImport read it. All of this shares one
 * static state without a lock. Clear drops clips and remembered failures but keeps the roots,
 * while the process reset drops the roots too.
 */
#include "engine/animation/clip_library.h"

#include "engine/animation/clip_import.h"
#include "engine/assets/asset_catalog.h"
#include "engine/base/process_reset.h"
#include "engine/render/render_error.h"
#include "engine/scene/scene_manager.h"

#include <fmt/core.h>

#include <stdexcept>
#include <unordered_map>

namespace Engine::ClipLibrary {
namespace {

struct LibraryState {
    std::vector<std::filesystem::path> roots;
    std::unordered_map<std::string, Ref<AnimationClip>> added;
    std::unordered_map<std::string, std::vector<Ref<AnimationClip>>> files;
    std::unordered_map<std::string, std::string> unreadable;  ///< Files whose clips could not be read, and why.
};

LibraryState& State()
{
    static LibraryState state;
    return state;
}

const ProcessReset::Registration clipLibraryReset{"ClipLibrary", [] { State() = LibraryState(); }};

// Looks only at the text of the path, not at the disk. Any ".." part is refused, so "a/../b" fails
// although it would end up inside the content.
bool IsSafeRelative(std::string_view file)
{
    const std::filesystem::path path{std::string(file)};
    if (file.empty() || path.is_absolute() || path.has_root_name())
        return false;
    for (const auto& part : path)
        if (part == "..")
            return false;
    return true;
}

std::string LocateFile(std::string_view file)
{
    if (!IsSafeRelative(file))
        throw std::invalid_argument(fmt::format("clip source '{}' is not a path inside the content", file));
    // The catalog in use finds a file as every other asset does, a downloaded copy ahead of the local content.
    if (const AssetCatalog* catalog = SceneManager::AssetCatalogInUse())
        if (const std::optional<std::filesystem::path> found = catalog->Locate(file))
            return found->string();
    for (const std::filesystem::path& root : State().roots) {
        const std::filesystem::path candidate = root / std::string(file);
        // With an error code, a candidate that cannot be examined counts as not found instead of
        // throwing, and the search goes on to the next root.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    // Nothing matched, yet a path is still returned, so that reading it gives an error about a
    // definite file: the name as given when there are no roots, else its place below the first
    // one.
    if (State().roots.empty())
        return std::string(file);
    return (State().roots.front() / std::string(file)).string();
}

}  // namespace

void AddRoot(std::filesystem::path root)
{
    State().roots.push_back(std::move(root));
}

void Add(std::string source, Ref<AnimationClip> clip)
{
    State().added[std::move(source)] = std::move(clip);
}

// Both tables are keyed by the name asked for, not by the path it was located at. A root added
// later therefore changes nothing for a file already read or failed until Clear.
std::vector<Ref<AnimationClip>> ClipsOf(std::string_view file)
{
    LibraryState& state = State();
    const std::string key(file);
    if (auto found = state.files.find(key); found != state.files.end())
        return found->second;
    // A damaged model is read once: each character that asks for its clips again hears the same reason.
    if (auto failed = state.unreadable.find(key); failed != state.unreadable.end())
        throw std::runtime_error(failed->second);
    std::vector<Ref<AnimationClip>> clips;
    try {
        clips = ClipImport::FromFile(LocateFile(file));
    } catch (const std::exception& error) {
        state.unreadable[key] = error.what();
        throw;
    }
    state.files[key] = clips;
    return clips;
}

Ref<AnimationClip> Find(std::string_view source)
{
    const std::size_t hash = source.find('#');
    if (hash == std::string_view::npos) {
        const auto found = State().added.find(std::string(source));
        // A null clip that was added counts as missing.
        if (found == State().added.end() || !found->second)
            throw std::invalid_argument(fmt::format("no clip '{}'", source));
        return found->second;
    }
    const std::string_view name = source.substr(hash + 1);
    // The first clip of that name wins when a file holds several.
    for (const Ref<AnimationClip>& clip : ClipsOf(source.substr(0, hash)))
        if (clip->name == name)
            return clip;
    throw std::invalid_argument(fmt::format("'{}' has no clip '{}'", source.substr(0, hash), name));
}

void Clear()
{
    State().files.clear();
    State().unreadable.clear();
    State().added.clear();
}

}  // namespace Engine::ClipLibrary
