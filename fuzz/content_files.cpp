// Any bytes as one of the files the game reads as content or keeps for itself. The first byte (modulo the number of
// kinds) picks the kind; the rest is written where that kind's reader looks for it and read through that reader:
//   0 data, 1 settings, 2 materials, 3 UI sprites: a data asset of the asset catalog ("data/", "settings/",
//     "materials/", "ui/sprites/"), which gives the asset or throws an AssetError; the asset given is released and
//     unloaded;
//   4 templates, 5 UI screens: a template file ("templates/", "ui/"), read by the template store, which gives a
//     dormant object or throws a ContentError (or the AssetError of an asset it names that exists but does not
//     load);
//   6 scenes: a scene file, loaded over frames without being woken until it is built or failed (its error naming
//     a file), then dropped;
//   7 languages: a string table of "languages/", read as the language manager's tables are; a broken file is
//     left out, so at most this one locale is read;
//   8 preferences: the user's "preferences.json": read, or kept aside as "preferences.json.broken" when it cannot
//     be; either way a value saved afterwards reads back, with no file put aside;
//   9 catalog manifest: the remote catalog's cached "main.json": read at start-up as the game does (a broken one is
//     ignored), and its download size asked; the catalog then lists exactly what the manifest's own parser gives,
//     which either throws a CatalogError or gives a manifest whose keys stay in the cache and that reads back
//     from its written form the same.
// References in content files resolve against the real content folder (beside the build, or DRAVEL_CONTENT_DIR) and
// the art built beside the program, read by the game's own loaders of models, pictures, sounds and fonts. Nothing may
// escape but the kind's own error, no load may run on without end, and after each input the scene objects and
// components alive are as many as before it.
//
// DRAVEL_FUZZ_WRITE_SEEDS=<folder> writes the seeds instead (run from the source root): every JSON file of
// content/ behind its kind's byte, the user preferences of a played game, and the cached manifest the game writes
// for a catalog of all those files.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/assets/catalog_manifest.h"
#include "engine/assets/remote_catalog.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/object_io.h"
#include "engine/base/process_reset.h"
#include "engine/base/ref.h"
#include "engine/device/preferences.h"
#include "engine/render/model_asset.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/live_objects.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/font.h"
#include "game/instance/string_tables.h"

namespace fuzz_content_files {

namespace fs = std::filesystem;

enum class Reader : std::uint8_t { Asset, Template, Scene, Language, Preferences, Manifest };

struct Kind {
    std::string_view name;
    /// Where the input is written: a content key for the content kinds, else a path in the user or cache folder.
    std::string_view file;
    Reader reader;
};

constexpr Kind kinds[] = {
    {"data", "data/fuzz_input.json", Reader::Asset},
    {"settings", "settings/fuzz_input.json", Reader::Asset},
    {"materials", "materials/fuzz_input.json", Reader::Asset},
    {"sprites", "ui/sprites/fuzz_input.json", Reader::Asset},
    {"templates", "templates/fuzz_input.json", Reader::Template},
    {"ui", "ui/fuzz_input.json", Reader::Template},
    {"scenes", "scenes/fuzz_input.json", Reader::Scene},
    {"languages", "languages/fuzz_input.json", Reader::Language},
    {"preferences", "preferences.json", Reader::Preferences},
    {"manifest", "main.json", Reader::Manifest},
};
constexpr std::size_t kindCount = std::size(kinds);

/// The roots the game reads: the content folder, and the art made at build time (build/<preset>/art) when it is
/// there, as beside the game's program.
std::vector<fs::path> ContentRoots()
{
    // build/<preset>/fuzz/fuzz_content_files
    const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
    std::vector<fs::path> roots;
    if (const char* given = std::getenv("DRAVEL_CONTENT_DIR"))
        roots.emplace_back(given);
    else
        roots.push_back(build.parent_path().parent_path() / "content");
    if (fs::is_directory(build / "art"))
        roots.push_back(build / "art");
    return roots;
}

/// The folder the input is written into: a content root read before the real content, a user folder and a cache
/// folder. Made at the first input, and removed with all it holds when the program ends by itself (after its runs or
/// its time); a crash, which ends it at once, leaves it behind.
class InputFolder {
public:
    InputFolder() : _path(fs::temp_directory_path() / ("fuzz_content_files-" + std::to_string(::getpid())))
    {
        fs::create_directories(_path);
    }
    ~InputFolder()
    {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    InputFolder(const InputFolder&) = delete;
    InputFolder& operator=(const InputFolder&) = delete;

    const fs::path& Path() const { return _path; }
    fs::path Content() const { return _path / "content"; }
    fs::path User() const { return _path / "user"; }
    fs::path Cache() const { return _path / "cache"; }

    /// Empties the three folders, leaving them in place.
    void Clear() const
    {
        for (const fs::path& folder : {Content(), User(), Cache()}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
    }

private:
    fs::path _path;
};

const InputFolder& Input()
{
    static const InputFolder folder;
    return folder;
}

void WriteFile(const fs::path& path, std::string_view bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ReadAsset(Engine::AssetCatalog& catalog, const std::string& key)
{
    try {
        Engine::Ref<Engine::Object> asset = catalog.Load(key);
        if (!asset)
            std::abort();  // a load either gives an asset or throws
        if (!catalog.Release(key) || catalog.IsLoaded(key) || asset)
            std::abort();  // nothing else holds it, so the last release unloads it
    } catch (const Engine::AssetError&) {}
}

void ReadTemplate(const std::string& key)
{
    try {
        const Engine::SceneObject& made = Engine::SceneManager::LoadTemplateFile(key);
        if (!made.IsTemplate())
            std::abort();
        if (&Engine::SceneManager::LoadTemplateFile(key) != &made)
            std::abort();  // read once, then kept
    } catch (const Engine::ContentError&) {
    } catch (const Engine::AssetError&) {}  // an asset it names that exists but does not load
}

/// A scene load's error names the file (or the key) it is about before its first ": ", as content and asset errors
/// do; a standard library error's text does not.
bool NamesAFile(const std::string& error)
{
    const std::size_t colon = error.find(": ");
    return colon != std::string::npos && error.substr(0, colon).find('/') != std::string::npos;
}

void ReadScene(const std::string& key, std::size_t size, Engine::ManualClock& clock)
{
    const std::size_t scenes = Engine::SceneManager::SceneCount();
    const Engine::Ref<Engine::SceneOperation> load = Engine::SceneManager::LoadSceneAsync(key);
    load->SetAllowSceneActivation(false);
    // Opening takes a frame, and each later one makes several root objects or reads several fields, each of which
    // takes at least a byte of the file.
    const std::size_t frameLimit = size + 16;
    std::size_t frames = 0;
    while (!load->IsDone() && load->Progress() < 0.899f) {
        if (++frames > frameLimit)
            std::abort();  // a load that never ends
        clock.Advance(0.02);
        Engine::FrameLoop::Step();
    }
    if (load->IsDone()) {
        if (load->Error().empty() || !NamesAFile(load->Error()) || load->GetScene())
            std::abort();
    } else {
        const Engine::Ref<Engine::Scene> scene = load->GetScene();
        if (!scene || scene->IsLoaded() || !Engine::SceneManager::CancelLoad(*load) || load->GetScene() || scene)
            std::abort();  // built, still asleep, and dropped whole
    }
    if (Engine::SceneManager::SceneCount() != scenes)
        std::abort();
}

void ReadLanguage()
{
    const Korvane::ContentStringTables tables(std::vector<fs::path>{Input().Content()});
    const std::vector<std::string> codes = tables.LocaleCodes();
    if (codes.size() > 1 || (codes.size() == 1 && codes.front().empty()))
        std::abort();
    for (const std::string& code : codes)
        (void)tables.FindTable("String Table", code);
}

void ReadPreferences(const fs::path& file)
{
    fs::path broken = file;
    broken += ".broken";
    {
        Engine::Preferences preferences(file);
        if (fs::exists(broken) == fs::exists(file))
            std::abort();  // read in place, or put aside whole
        preferences.SetString("FUZZ_CHECK", "kept");
        if (!preferences.Save())
            std::abort();
    }
    fs::remove(broken);
    const Engine::Preferences again(file);
    if (fs::exists(broken) || again.GetString("FUZZ_CHECK") != "kept")
        std::abort();  // what the preferences write, they read
}

bool SameFiles(const Engine::CatalogManifest& a, const Engine::CatalogManifest& b)
{
    if (a.files.size() != b.files.size())
        return false;
    for (std::size_t i = 0; i < a.files.size(); ++i)
        if (a.files[i].key != b.files[i].key || a.files[i].size != b.files[i].size ||
            a.files[i].sha256 != b.files[i].sha256)
            return false;
    return true;
}

void ReadManifest(std::string_view text)
{
    Engine::RemoteCatalog remote(Input().Cache(), "http://127.0.0.1:9/main.json");
    remote.Initialize(nullptr);
    const std::vector<std::string> keys = remote.ResourceKeys();
    if (remote.GetDownloadSize(keys) < 0)
        std::abort();

    std::optional<Engine::CatalogManifest> parsed;
    try {
        parsed = Engine::CatalogManifest::Parse(text);
    } catch (const Engine::CatalogError&) {}
    if (!parsed) {
        if (!keys.empty())
            std::abort();  // a broken manifest is ignored whole
        return;
    }
    if (keys.size() != parsed->files.size())
        std::abort();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] != parsed->files[i].key || !Engine::IsPlainRelativePath(keys[i]) || parsed->files[i].size < 0)
            std::abort();
    if (!SameFiles(Engine::CatalogManifest::Parse(parsed->ToJson()), *parsed))
        std::abort();
}

std::string Prefixed(std::size_t kind, std::string_view bytes)
{
    std::string seed(1, static_cast<char>(kind));
    seed += bytes;
    return seed;
}

std::size_t KindIndex(std::string_view name)
{
    for (std::size_t i = 0; i < kindCount; ++i)
        if (kinds[i].name == name)
            return i;
    std::abort();
}

/// The kind that reads a file of content/ at `key`, or none.
std::optional<std::size_t> KindOfContent(const std::string& key)
{
    const std::string folder = key.substr(0, key.find('/'));
    if (folder == "ui")
        return KindIndex(key.find("/sprites/") != std::string::npos ? "sprites" : "ui");
    for (std::size_t i = 0; i < kindCount; ++i)
        if (kinds[i].file.starts_with(folder + "/"))
            return i;
    return std::nullopt;
}

void WriteSeeds(const fs::path& seeds)
{
    const fs::path content = "content";
    fs::create_directories(seeds);
    Engine::CatalogManifest manifest;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(content))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string key = fs::relative(path, content).generic_string();
        const std::optional<std::size_t> kind = KindOfContent(key);
        const std::optional<std::string> bytes = ReadFile(path);
        if (!kind || !bytes)
            continue;
        std::string name = key;
        std::replace(name.begin(), name.end(), '/', '_');
        WriteFile(seeds / name, Prefixed(*kind, *bytes));
        manifest.files.push_back(
            Engine::CatalogFile{key, static_cast<std::int64_t>(bytes->size()), Engine::Sha256Hex(*bytes)});
    }
    WriteFile(seeds / "cache_main.json", Prefixed(KindIndex("manifest"), manifest.ToJson()));

    // What a played game leaves: its language, a toggle and the camera of the shooter controls.
    const fs::path user = seeds / "user_preferences.tmp";
    {
        Engine::Preferences preferences(user);
        preferences.SetString("USER_LANG", "EN");
        preferences.SetInt("UI_PET_APPEARANCE", 1);
        preferences.SetFloat("SHOOTER_XRotation", 18.6f);
        preferences.SetFloat("SHOOTER_YRotation", 119.57154f);
        preferences.SetFloat("SHOOTER_ZoomDistance", 3.0f);
        if (!preferences.Save())
            std::abort();
    }
    WriteFile(seeds / "user_preferences.json", Prefixed(KindIndex("preferences"), ReadFile(user).value()));
    fs::remove(user);
}

}  // namespace fuzz_content_files

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    using namespace fuzz_content_files;
    Engine::Log::SetConsoleEnabled(false);
    if (const char* seeds = std::getenv("DRAVEL_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_content_files;
    if (size == 0)
        return 0;
    static const std::vector<fs::path> roots = ContentRoots();
    static const std::int64_t objectsBefore = (Engine::ProcessReset::ResetAll(), Engine::LiveObjects::SceneObjects());
    static const std::int64_t componentsBefore = Engine::LiveObjects::Components();

    const Kind& kind = kinds[data[0] % kindCount];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string key(kind.file);
    Input().Clear();
    {
        auto clock = std::make_shared<Engine::ManualClock>();
        Engine::InstallClock(clock);
        std::vector<fs::path> searched{Input().Content()};
        searched.insert(searched.end(), roots.begin(), roots.end());
        Engine::AssetCatalog catalog(searched);
        catalog.RegisterLoader(".wav", std::make_shared<Engine::WavLoader>());
        Engine::RenderAssets::RegisterLoaders(catalog);
        Engine::Font::RegisterLoaders(catalog);
        Engine::SceneManager::UseAssetCatalog(&catalog);
        switch (kind.reader) {
            case Reader::Asset:
                WriteFile(Input().Content() / key, bytes);
                ReadAsset(catalog, key);
                break;
            case Reader::Template:
                WriteFile(Input().Content() / key, bytes);
                ReadTemplate(key);
                break;
            case Reader::Scene:
                WriteFile(Input().Content() / key, bytes);
                ReadScene(key, size, *clock);
                break;
            case Reader::Language:
                WriteFile(Input().Content() / key, bytes);
                ReadLanguage();
                break;
            case Reader::Preferences:
                WriteFile(Input().User() / key, bytes);
                ReadPreferences(Input().User() / key);
                break;
            case Reader::Manifest:
                WriteFile(Input().Cache() / key, bytes);
                ReadManifest(bytes);
                break;
        }
        // Templates and what they hold go back to the catalog before it ends.
        Engine::ProcessReset::ResetAll();
    }
    if (Engine::LiveObjects::SceneObjects() != objectsBefore || Engine::LiveObjects::Components() != componentsBefore)
        std::abort();  // something read was kept
    return 0;
}
