/*
 * Loads content files by key, keeps one entry per key and drops entries that nothing holds.
 * LoadEntry is the one way in: it locates the file, registers the entry, has MakeEntry build the
 * object and enables assets once the outermost load is done. The stack of loads in progress
 * records which asset refers to which, and Collect follows those links from the counted entries.
 * Asynchronous loads parse JSON in the background, but objects are made in Finish, which Poll and
 * FinishPending call. Each successful load raises a count that a Release must lower again.
 */
#include "engine/assets/asset_catalog.h"

#include "engine/assets/data_asset.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/type.h"
#include "engine/base/wait.h"

#include <fmt/core.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <sstream>
#include <unordered_set>

namespace Engine {
namespace {

// Accepts relative paths with forward slashes and plain parts, so a key cannot climb out of a
// root: "units/knight.json" passes, "../knight.json" does not.
bool IsSafeAssetKey(std::string_view key)
{
    if (key.empty() || key.front() == '/' || key.find('\\') != std::string_view::npos ||
        key.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The bound includes the size itself, so a trailing slash is seen: for "a/" the second round
    // starts at 2 and finds an empty part.
    while (start <= key.size()) {
        std::size_t end = key.find('/', start);
        if (end == std::string_view::npos)
            end = key.size();
        const std::string_view part = key.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// Lowers ASCII letters alone, whatever the locale: "Knight.JSON" gives ".json".
std::string LowerAssetExtension(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

// The errors thrown here carry no file name; LoadEntry and Finish add it when they turn them into
// an AssetError.
std::string ReadAssetFile(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        throw std::runtime_error("cannot be opened");
    std::ostringstream text;
    text << stream.rdbuf();
    if (stream.bad())
        throw std::runtime_error("cannot be read");
    return std::move(text).str();
}

// Logs what a completion threw instead of letting it out, so one failing callback does not keep
// the others from being called.
void ReportCompletionError(std::string_view key, const std::exception_ptr& error) noexcept
{
    Log::Exception(error, nullptr, fmt::format("the completion of loading '{}'", key));
}

}  // namespace

// One loaded or loading asset. Entries are held by pointer in the map, so the raw pointers in the
// dependency lists, the load stack and the instance table stay valid until the entry is erased.
struct AssetCatalog::Entry {
    std::string key;
    std::filesystem::path file;
    OwnedObject object;
    // Loads not yet released. An entry at 0 can still be kept by a counted one that depends on it.
    int count = 0;
    bool ready = false;
    // What this asset referred to while it loaded. The same entry may appear more than once, which
    // marking tolerates.
    std::vector<Entry*> dependencies;
    // Scratch for Collect, reset at the start of each pass.
    bool marked = false;
};

// A load asked for but not finished. Later requests for the same key add their completion here
// instead of reading the file again.
struct AssetCatalog::Pending {
    std::string key;
    std::filesystem::path file;
    std::future<Value> parsed;  ///< JSON read and parsed in the background; empty for other files.
    std::vector<Completion> completions;
};

// Resolves asset references met while fields are read. The load runs nested in the referring one,
// so it becomes a dependency of that asset and raises no count.
class AssetCatalog::KeyResolver final : public ReferenceResolver {
public:
    explicit KeyResolver(AssetCatalog& catalog) : _catalog(catalog) {}

    Ref<Object> Resolve(std::string_view key) override
    {
        // The key is checked first because Locate throws on a malformed one, while a reference
        // should just come back null.
        if (!IsSafeAssetKey(key) || !_catalog.Locate(key))
            return nullptr;  // read as "no such asset"
        Entry& entry = _catalog.LoadEntry(std::string(key), nullptr, true);
        return Ref<Object>(*entry.object);
    }
    std::string KeyOf(const Object& object) override { return _catalog.KeyOf(object); }
    std::string_view Noun() const override { return "asset"; }

private:
    AssetCatalog& _catalog;
};

AssetCatalog::AssetCatalog() : _resolver(std::make_unique<KeyResolver>(*this)) {}

AssetCatalog::AssetCatalog(std::vector<std::filesystem::path> roots) : AssetCatalog()
{
    _roots = std::move(roots);
}

AssetCatalog::~AssetCatalog()
{
    // Background reads are waited for; their completions are not called any more.
    _pending.clear();
    // Assets are disabled while every entry still exists, since one may look at another as it
    // shuts down.
    for (auto& [key, entry] : _entries)
        if (auto* asset = dynamic_cast<DataAsset*>(entry->object.get()))
            asset->Disable();
    _byInstance.clear();
    _entries.clear();
}

void AssetCatalog::AddRoot(std::filesystem::path root)
{
    _roots.push_back(std::move(root));
}

void AssetCatalog::InsertRoot(std::size_t index, std::filesystem::path root)
{
    // An index past the end appends. The place matters because Locate takes the first root that
    // has the file.
    _roots.insert(_roots.begin() + static_cast<std::ptrdiff_t>(std::min(index, _roots.size())), std::move(root));
}

std::span<const std::filesystem::path> AssetCatalog::Roots() const noexcept
{
    return _roots;
}

void AssetCatalog::RegisterLoader(std::string extension, std::shared_ptr<AssetLoader> loader)
{
    // The "x" is needed because a path of just ".png" counts as a name without an extension. With
    // it, ".PNG" is stored as ".png", the form LoaderFor compares.
    extension = LowerAssetExtension(std::filesystem::path("x" + extension));
    for (auto& [known, registered] : _loaders)
        if (known == extension) {
            registered = std::move(loader);
            return;
        }
    _loaders.emplace_back(std::move(extension), std::move(loader));
}

// A malformed key throws, while a well-formed key that no root holds gives an empty result.
std::optional<std::filesystem::path> AssetCatalog::Locate(std::string_view key) const
{
    if (!IsSafeAssetKey(key))
        throw AssetError(std::string(key), {}, fmt::format("'{}' is no content path", key));
    for (const std::filesystem::path& root : _roots) {
        std::filesystem::path file = root / std::filesystem::path(std::string(key));
        std::error_code error;
        // With the error code passed in, a root that cannot be read counts as not having the file,
        // and the search goes on.
        if (std::filesystem::is_regular_file(file, error))
            return file;
    }
    return std::nullopt;
}

AssetCatalog::Entry* AssetCatalog::Find(std::string_view key)
{
    const auto found = _entries.find(std::string(key));
    return found == _entries.end() ? nullptr : found->second.get();
}

const AssetCatalog::Entry* AssetCatalog::Find(std::string_view key) const
{
    const auto found = _entries.find(std::string(key));
    return found == _entries.end() ? nullptr : found->second.get();
}

void AssetCatalog::FailWrongType(std::string_view key)
{
    throw AssetError(std::string(key), {}, fmt::format("'{}' is not of the kind asked for", key));
}

Ref<Object> AssetCatalog::Load(std::string_view key)
{
    Entry& entry = LoadEntry(std::string(key), nullptr);
    ++entry.count;
    return Ref<Object>(*entry.object);
}

Ref<Object> AssetCatalog::LoadNamed(std::string_view key)
{
    Entry& entry = LoadEntry(std::string(key), nullptr, true);
    ++entry.count;
    return Ref<Object>(*entry.object);
}

AssetLoader* AssetCatalog::LoaderFor(const std::filesystem::path& file) const
{
    const std::string extension = LowerAssetExtension(file);
    for (const auto& [known, loader] : _loaders)
        if (known == extension)
            return loader.get();
    return nullptr;
}

// Returns the entry for `key`, loading it if needed, without raising its count: callers do that
// themselves or rely on the dependency link. `preparsed` is JSON already read for this key and is
// moved from when used; it may be null.
AssetCatalog::Entry& AssetCatalog::LoadEntry(const std::string& key, Value* preparsed, bool standIn)
{
    if (Entry* known = Find(key)) {
        // Already loaded, or being loaded further up (a cycle): the referring asset gets it as it is.
        if (!_loading.empty() && _loading.back() != known)
            _loading.back()->dependencies.push_back(known);
        return *known;
    }
    const std::optional<std::filesystem::path> file = Locate(key);
    if (!file)
        throw AssetError(key, {}, fmt::format("no such asset '{}'", key));

    auto made = std::make_unique<Entry>();
    made->key = key;
    made->file = *file;
    Entry& entry = *made;
    // Registered before it is made, so a reference back to this key during the load finds the
    // entry above instead of starting a second load.
    _entries.emplace(key, std::move(made));
    if (!_loading.empty())
        _loading.back()->dependencies.push_back(&entry);
    _loading.push_back(&entry);
    try {
        MakeEntry(entry, preparsed, standIn);
    } catch (...) {
        _loading.pop_back();
        std::exception_ptr error = std::current_exception();
        const std::string fileName = entry.file.generic_string();
        // Forget it, and whatever it alone brought in; loads further up fail with this error too.
        std::erase_if(_toEnable, [&](Entry* pending) { return pending == &entry; });
        // The outer loads still list this entry, and the pointer would dangle once it is erased
        // below.
        for (Entry* outer : _loading)
            std::erase(outer->dependencies, &entry);
        if (entry.object)
            _byInstance.erase(entry.object->InstanceId());
        _entries.erase(key);
        // Just the outermost failure cleans up. Assets that loaded fine for it have no count of
        // their own, so Collect drops them unless another holder keeps them.
        if (_loading.empty()) {
            _toEnable.clear();
            Collect();
        }
        // Thrown again to sort it by type. An AssetError passes unchanged, so when a dependency
        // fails, the error still names that dependency and not the asset that asked for it.
        try {
            std::rethrow_exception(error);
        } catch (const AssetError&) {
            throw;
        } catch (const ContentError& content) {
            throw AssetError(key, fileName, content.what());
        } catch (const JsonError& json) {
            throw AssetError(key, fileName, fmt::format("{}: {}", fileName, json.what()));
        } catch (const std::exception& other) {
            throw AssetError(key, fileName, fmt::format("{}: {}", fileName, other.what()));
        }
    }
    // Popped before the check below, so that an empty stack means this was the outermost load.
    // Dependencies finish first and so stand ahead of their referrer in the list to enable.
    _loading.pop_back();
    entry.ready = true;
    _toEnable.push_back(&entry);
    if (_loading.empty())
        EnableLoaded();
    return entry;
}

// Fills the entry's object: through a registered loader for other files, or for JSON by creating
// the class the file names and reading its fields. Throws on failure and leaves the undoing to
// LoadEntry.
void AssetCatalog::MakeEntry(Entry& entry, Value* preparsed, bool standIn)
{
    const std::string extension = LowerAssetExtension(entry.file);
    const std::string fileName = entry.file.generic_string();
    if (extension != ".json") {
        AssetLoader* loader = LoaderFor(entry.file);
        if (loader == nullptr)
            throw std::runtime_error(fmt::format("no loader for '{}' files", extension));
        try {
            entry.object = loader->Load(entry.file, entry.key);
            if (!entry.object)
                throw std::runtime_error("its loader made nothing");
        } catch (const std::exception& error) {
            OwnedObject replacement = standIn ? loader->StandIn(entry.key) : nullptr;
            if (!replacement)
                throw;
            // The insert succeeds once per key, so a broken file that is loaded again and again is
            // logged a single time.
            if (_reportedStandIns.insert(entry.key).second) {
                const std::string why = error.what();
                Log::Error("assets", "{}; it is used as a stand-in",
                           why.find(fileName) != std::string::npos ? why : fmt::format("{}: {}", fileName, why));
            }
            entry.object = std::move(replacement);
        }
        _byInstance[entry.object->InstanceId()] = &entry;
        return;
    }

    const Value json = preparsed != nullptr ? std::move(*preparsed) : Json::Parse(ReadAssetFile(entry.file));
    ReadContext context(ReadMode::Content, _resolver.get(), fileName);
    if (!json.IsObject())
        context.Fail(fmt::format("expected a record, got {}", DescribeKind(json.Kind())));
    const Value* named = json.Find(TypeMember);
    const TypeInfo* type = nullptr;
    {
        // While this step is open, the context places errors at the type member instead of at the
        // record as a whole.
        ReadContext::Step step(context, TypeMember);
        if (named == nullptr || !named->IsString())
            context.Fail("a data asset names its class");
        type = Types::Find(*named->TryString());
        if (type == nullptr)
            context.Fail(fmt::format("no such type '{}'", *named->TryString()));
        if (!type->IsA(TypeOf<DataAsset>()))
            context.Fail(fmt::format("{} is no data asset", type->FullName()));
        if (type->IsAbstract())
            context.Fail(fmt::format("{} is abstract", type->FullName()));
    }
    // Made and registered before its fields are read, so references back to it (cycles) find it.
    const Instance instance = type->New();
    entry.object = OwnedObject(type->AsObject(instance.address));
    _byInstance[entry.object->InstanceId()] = &entry;
    // The cast holds because the type was checked above to be a DataAsset.
    auto& asset = static_cast<DataAsset&>(*entry.object);
    asset._key = entry.key;
    // The name is the last part of the key without its extension: "units/knight.json" gives
    // "knight".
    asset._name = std::filesystem::path(entry.key).stem().string();
    ReadFields(instance, json, context);
    // Ranges are checked last, when the values from the file are in place.
    asset.CheckRanges(FieldRanges(fileName));
}

void AssetCatalog::EnableLoaded()
{
    // Enabling may load more; walk by index and take what was added.
    for (std::size_t i = 0; i < _toEnable.size(); ++i)
        if (auto* asset = dynamic_cast<DataAsset*>(_toEnable[i]->object.get()))
            asset->Enable();
    _toEnable.clear();
}

bool AssetCatalog::Release(std::string_view key)
{
    Entry* entry = Find(key);
    // False also for an asset that is loaded just as a dependency, since there is no count to give
    // back.
    if (entry == nullptr || entry->count <= 0)
        return false;
    // During a load nothing is collected; an entry that falls to 0 then waits for the next
    // Collect.
    if (--entry->count == 0 && _loading.empty())
        Collect();
    return true;
}

bool AssetCatalog::Release(const Object& asset)
{
    const auto found = _byInstance.find(asset.InstanceId());
    if (found == _byInstance.end())
        return false;
    return Release(found->second->key);
}

// Marks all that can be reached from counted entries and from loads in progress, then drops the
// rest. If A and B refer to each other and A has count 1, both stay; once A is released neither is
// reached and both go, which counting references alone would not achieve.
void AssetCatalog::Collect()
{
    std::vector<Entry*> stack;
    for (auto& [key, entry] : _entries) {
        entry->marked = false;
        if (entry->count > 0)
            stack.push_back(entry.get());
    }
    for (Entry* loading : _loading)
        stack.push_back(loading);
    while (!stack.empty()) {
        Entry* entry = stack.back();
        stack.pop_back();
        // An entry can be pushed twice before it is visited, and cycles lead back to it; the mark
        // ends both.
        if (entry->marked)
            continue;
        entry->marked = true;
        for (Entry* dependency : entry->dependencies)
            if (!dependency->marked)
                stack.push_back(dependency);
    }
    // Keys are gathered first because erasing while walking the map would invalidate the walk.
    std::vector<std::string> unused;
    for (auto& [key, entry] : _entries)
        if (!entry->marked)
            unused.push_back(key);
    // Disable them all first: one may still look at another while it is disabled.
    for (const std::string& key : unused)
        if (auto* asset = dynamic_cast<DataAsset*>(_entries[key]->object.get()))
            asset->Disable();
    for (const std::string& key : unused) {
        const auto found = _entries.find(key);
        if (found == _entries.end())
            continue;
        // The id has to be read while the object still exists, and removing it keeps the instance
        // table from pointing at an erased entry.
        if (found->second->object)
            _byInstance.erase(found->second->object->InstanceId());
        _entries.erase(found);
    }
}

bool AssetCatalog::IsLoaded(std::string_view key) const
{
    const Entry* entry = Find(key);
    return entry != nullptr && entry->ready;
}

int AssetCatalog::LoadCount(std::string_view key) const
{
    const Entry* entry = Find(key);
    return entry != nullptr ? entry->count : 0;
}

std::string AssetCatalog::KeyOf(const Object& asset) const
{
    const auto found = _byInstance.find(asset.InstanceId());
    return found == _byInstance.end() ? std::string() : found->second->key;
}

ReferenceResolver& AssetCatalog::Resolver() noexcept
{
    return *_resolver;
}

// An asset that is ready is counted and handed to `done` inside this call. Otherwise `done` waits
// for Poll or FinishPending, and errors reach it as its second argument.
void AssetCatalog::LoadAsync(std::string_view key, Completion done)
{
    if (Entry* entry = Find(key); entry != nullptr && entry->ready) {
        ++entry->count;
        Ref<Object> asset(*entry->object);
        try {
            done(std::move(asset), nullptr);
        } catch (...) {
            ReportCompletionError(key, std::current_exception());
        }
        return;
    }
    for (const std::unique_ptr<Pending>& pending : _pending)
        if (pending->key == key) {
            pending->completions.push_back(std::move(done));
            return;
        }
    auto pending = std::make_unique<Pending>();
    pending->key = std::string(key);
    pending->completions.push_back(std::move(done));
    try {
        // Files other than JSON get no background work and are loaded whole in Finish. A missing
        // file is queued too, and fails there.
        if (const auto file = Locate(key)) {
            pending->file = *file;
            if (LowerAssetExtension(*file) == ".json")
                pending->parsed =
                    std::async(std::launch::async, [file = *file] { return Json::Parse(ReadAssetFile(file)); });
        }
    } catch (const AssetError&) {
        // An unsafe key fails when it is finished, like any other failure.
    }
    _pending.push_back(std::move(pending));
}

// Gives the asset with one count raised, which the caller must release. Each waiting task polls on
// every frame, so the load moves on without anyone else calling Poll.
Task<Ref<Object>> AssetCatalog::LoadAwaited(std::string key)
{
    if (Entry* entry = Find(key); entry != nullptr && entry->ready) {
        ++entry->count;
        co_return Ref<Object>(*entry->object);
    }
    struct Outcome {
        Ref<Object> asset;
        std::exception_ptr error;
        bool done = false;
        bool abandoned = false;
    };
    // Shared with the completion, which may run after a cancelled coroutine's frame is gone.
    auto outcome = std::make_shared<Outcome>();
    LoadAsync(key, [this, outcome, key](Ref<Object> asset, std::exception_ptr error) {
        if (outcome->abandoned) {
            // Finish raised the count before calling, so this evens it out.
            if (asset)
                Release(key);
            return;
        }
        outcome->asset = std::move(asset);
        outcome->error = std::move(error);
        outcome->done = true;
    });
    // A load that is not cached finishes on a later frame, never inside this call: so a caller that cancels right
    // away always cancels, however fast the file was read.
    try {
        do {
            co_await Wait::NextFrame();
            Poll();
        } while (!outcome->done);
    } catch (...) {
        outcome->abandoned = true;  // cancelled: a load that still finishes is given back
        throw;
    }
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return std::move(outcome->asset);
}

// Finishes each pending load whose background read is done, or that had none, and returns how
// many; it does not wait for the others.
std::size_t AssetCatalog::Poll()
{
    std::size_t finished = 0;
    for (std::size_t i = 0; i < _pending.size();) {
        Pending& pending = *_pending[i];
        if (pending.parsed.valid() && pending.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++i;
            continue;
        }
        // Taken out of the list before it is finished, since a completion may call LoadAsync and
        // so change the list. The index stays, as the next element has moved into its place.
        std::unique_ptr<Pending> taken = std::move(_pending[i]);
        _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
        Finish(*taken);
        ++finished;
    }
    return finished;
}

// Waits for each read in turn. The loop runs until the list is empty, so loads that completions
// ask for on the way are finished too.
void AssetCatalog::FinishPending()
{
    while (!_pending.empty()) {
        std::unique_ptr<Pending> taken = std::move(_pending.front());
        _pending.erase(_pending.begin());
        if (taken->parsed.valid())
            taken->parsed.wait();
        Finish(*taken);
    }
}

// Makes the asset from the parsed JSON or straight from the file, then calls every completion with
// either the asset or the error. Two requests for one key thus share one load but leave a count of
// 2, and need two releases.
void AssetCatalog::Finish(Pending& pending)
{
    Ref<Object> asset;
    std::exception_ptr error;
    try {
        Value parsed;
        bool hasParsed = false;
        if (pending.parsed.valid()) {
            // An error from the background read surfaces at get(), outside LoadEntry, so the file
            // name is added here in the same form.
            try {
                parsed = pending.parsed.get();
                hasParsed = true;
            } catch (const JsonError& json) {
                const std::string fileName = pending.file.generic_string();
                throw AssetError(pending.key, fileName, fmt::format("{}: {}", fileName, json.what()));
            } catch (const std::exception& other) {
                const std::string fileName = pending.file.generic_string();
                throw AssetError(pending.key, fileName, fmt::format("{}: {}", fileName, other.what()));
            }
        }
        // If the asset was loaded by other means in the meantime, the existing entry is returned
        // and the parsed value goes unused.
        Entry& entry = LoadEntry(pending.key, hasParsed ? &parsed : nullptr);
        asset = Ref<Object>(*entry.object);
    } catch (...) {
        error = std::current_exception();
    }
    for (Completion& done : pending.completions) {
        if (!error) {
            // Counted per completion, unless it was unloaded by an earlier completion meanwhile.
            Entry* entry = Find(pending.key);
            if (entry == nullptr || !asset) {
                // The error stays set, so the completions after this one receive it as well.
                error = std::make_exception_ptr(
                    AssetError(pending.key, {}, fmt::format("'{}' was unloaded while it loaded", pending.key)));
            } else
                ++entry->count;
        }
        try {
            done(error ? Ref<Object>() : asset, error);
        } catch (...) {
            ReportCompletionError(pending.key, std::current_exception());
        }
    }
    // Nothing counted it (all failed): drop what was loaded for it.
    if (Entry* entry = Find(pending.key); entry != nullptr && entry->count == 0 && _loading.empty())
        Collect();
}

}  // namespace Engine
