#pragma once

#include "engine/assets/asset_error.h"
#include "engine/assets/asset_loader.h"
#include "engine/base/object_io.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {

/// The local asset catalog: loads content files by key (a path relative to a content root, "data/items/pistol.json")
/// and owns what it loads. Content roots are searched in the order added; the first that holds the key wins.
/// Loads are counted per key: each successful Load is matched by one Release. At a count of zero an asset is
/// unloaded unless another asset that is still held refers to it, so cycles of references are harmless. Refs to
/// catalog assets do not keep them alive: after unloading they read as null.
/// JSON files are data assets whose "$type" names a described DataAsset class; other files go to the loader
/// registered for their extension. Main thread only.
class AssetCatalog : public Object {
public:
    using Completion = std::function<void(Ref<Object> asset, std::exception_ptr error)>;

    AssetCatalog();
    explicit AssetCatalog(std::vector<std::filesystem::path> roots);
    AssetCatalog(const AssetCatalog&) = delete;
    AssetCatalog& operator=(const AssetCatalog&) = delete;
    /// Unloads everything, held or not. Pending background loads end without their completions.
    ~AssetCatalog() override;

    void AddRoot(std::filesystem::path root);
    /// Puts a root at `index` of the search order (clamped to the end), ahead of those after it.
    void InsertRoot(std::size_t index, std::filesystem::path root);
    std::span<const std::filesystem::path> Roots() const noexcept;
    /// `extension` with its dot, matched without case (".glb"). Replaces an earlier loader for it.
    void RegisterLoader(std::string extension, std::shared_ptr<AssetLoader> loader);

    /// Loads (or finds in the cache) and counts one load. Throws AssetError naming the file.
    Ref<Object> Load(std::string_view key);
    template <class T>
    Ref<T> Load(std::string_view key)
    {
        Ref<Object> asset = Load(key);
        Ref<T> typed = asset.template As<T>();
        if (!typed) {
            Release(key);
            FailWrongType(key);
        }
        return typed;
    }
    /// Loads as Load does, but where content names the file: one that fails, of a kind whose loader has a stand-in,
    /// is logged once as an error and its stand-in is counted under the key in its place.
    Ref<Object> LoadNamed(std::string_view key);
    /// Loads with the file read and parsed off the main thread; `done` runs from Poll on the main thread, or at once
    /// when the asset is cached. On failure `done` gets an empty Ref and the error, and nothing is counted.
    void LoadAsync(std::string_view key, Completion done);
    /// The awaited form of LoadAsync: finished at once when the asset is cached, else it polls once a frame until
    /// its file is read. Counts one load; throws AssetError. Cancelling it before it finishes counts nothing.
    Task<Ref<Object>> LoadAwaited(std::string key);
    /// Finishes the background loads whose files are read; call once a frame. Returns how many finished.
    std::size_t Poll();
    /// Waits for every background load and finishes it.
    void FinishPending();

    /// Gives back one load of `key`. Releasing more often than loading is ignored and reported false.
    bool Release(std::string_view key);
    bool Release(const Object& asset);

    bool IsLoaded(std::string_view key) const;
    /// Counted loads of the key now (an asset that is only referred to by others has 0).
    int LoadCount(std::string_view key) const;
    /// The key a catalog asset was loaded under; empty for other objects.
    std::string KeyOf(const Object& asset) const;
    /// The file that `key` names in the first root that holds it. Throws AssetError for a key that is no safe
    /// relative path (absolute, with "..", or empty).
    std::optional<std::filesystem::path> Locate(std::string_view key) const;

    /// Resolves content references by key, loading what they name (the loads are owned by the referring asset).
    ReferenceResolver& Resolver() noexcept;

private:
    struct Entry;
    struct Pending;
    class KeyResolver;

    [[noreturn]] static void FailWrongType(std::string_view key);
    Entry* Find(std::string_view key);
    const Entry* Find(std::string_view key) const;
    /// Loads without counting; a load made while another is in progress becomes its dependency.
    Entry& LoadEntry(const std::string& key, Value* preparsed, bool standIn = false);
    void MakeEntry(Entry& entry, Value* preparsed, bool standIn);
    AssetLoader* LoaderFor(const std::filesystem::path& file) const;
    void EnableLoaded();
    /// Unloads every asset that no held asset reaches.
    void Collect();
    void Finish(Pending& pending);

    std::vector<std::filesystem::path> _roots;
    std::vector<std::pair<std::string, std::shared_ptr<AssetLoader>>> _loaders;
    std::unordered_map<std::string, std::unique_ptr<Entry>> _entries;
    std::unordered_map<std::int64_t, Entry*> _byInstance;
    std::vector<std::unique_ptr<Pending>> _pending;
    std::vector<Entry*> _loading;  ///< Loads in progress, innermost last.
    std::vector<Entry*> _toEnable;
    std::unique_ptr<KeyResolver> _resolver;
    std::unordered_set<std::string> _reportedStandIns;  ///< Keys whose failure was logged, so it is logged once.
};

}  // namespace Engine
