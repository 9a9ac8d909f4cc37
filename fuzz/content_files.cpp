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
//     from its written form the same;
//   10 binary models, 11 text models, 12 pictures, 13 sounds, 14 and 15 fonts: an art file ("models/*.glb",
//     "models/*.gltf", "icons/*.png", "sounds/*.wav", "fonts/*.ttf", "fonts/*.otf", as a downloaded one lies ahead
//     of the local content) loaded through the catalog by the game's own loaders, with no window or GPU. It gives
//     its asset, which is used as the game first uses it (a model's triangles, a font laying out text in every
//     style) and then released and unloaded; or an AssetError naming the file, in which case the loader itself,
//     given the file alone, fails too and with its own error (a model's, picture's or font's AssetLoadError, a
//     sound's AudioError), never another.
// References in content files resolve against the real content folder (beside the build, or DRAVEL_CONTENT_DIR) and
// the art built beside the program, read by the game's own loaders of models, pictures, sounds and fonts. Nothing may
// escape but the kind's own error, no load may run on without end, and after each input the scene objects and
// components alive are as many as before it. Each input starts the one clock of the process at the same reading and
// an emptied folder, so that it reads the same alone as after others.
//
// DRAVEL_FUZZ_WRITE_SEEDS=<folder> writes the seeds instead (run from the source root): every JSON file of
// content/ behind its kind's byte, the user preferences of a played game, the cached manifest the game writes
// for a catalog of all those files, and a few of the smallest files of the built art: three models (the smallest
// also as a text model), the smallest picture of each folder, two sounds and the game's font cut down to the
// printable ASCII characters (as both font kinds).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/assets/catalog_manifest.h"
#include "engine/assets/remote_catalog.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/object_io.h"
#include "engine/base/process_reset.h"
#include "engine/base/ref.h"
#include "engine/base/value.h"
#include "engine/device/preferences.h"
#include "engine/render/model_asset.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_error.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/live_objects.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"
#include "game/instance/string_tables.h"
#include "per_process.h"

namespace fuzz_content_files {

namespace fs = std::filesystem;

enum class Reader : std::uint8_t { Asset, Template, Scene, Language, Preferences, Manifest, Art };
/// What an art file's loader gives.
enum class Art : std::uint8_t { None, Model, Picture, Sound, Font };

struct Kind {
    std::string_view name;
    /// Where the input is written: a content key for the content kinds, else a path in the user or cache folder.
    std::string_view file;
    Reader reader;
    Art art = Art::None;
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
    {"glb", "models/fuzz_input.glb", Reader::Art, Art::Model},
    {"gltf", "models/fuzz_input.gltf", Reader::Art, Art::Model},
    {"png", "icons/fuzz_input.png", Reader::Art, Art::Picture},
    {"wav", "sounds/fuzz_input.wav", Reader::Art, Art::Sound},
    {"ttf", "fonts/fuzz_input.ttf", Reader::Art, Art::Font},
    {"otf", "fonts/fuzz_input.otf", Reader::Art, Art::Font},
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
/// its time); a crash, which ends it at once, leaves it behind for the next run to remove.
class InputFolder {
public:
    InputFolder() : _path(fuzz_per_process::FolderOf("fuzz_content_files")) { fs::create_directories(_path); }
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

/// Uses a loaded art asset as the game first does: a model's triangles for its colliders, a picture's texture, a
/// clip's length, and a font laying out text in each style. False when it is not what the kind's loader gives.
bool UseArt(Art art, const Engine::Ref<Engine::Object>& asset)
{
    switch (art) {
        case Art::Model: {
            const Engine::Ref<Engine::ModelAsset> model = asset.As<Engine::ModelAsset>();
            return model && model->Triangles() && model->TemplateObject().IsTemplate();
        }
        case Art::Picture: {
            const Engine::Ref<Engine::TextureAsset> picture = asset.As<Engine::TextureAsset>();
            return picture && picture->Texture();
        }
        case Art::Sound: {
            const Engine::Ref<Engine::AudioClip> clip = asset.As<Engine::AudioClip>();
            return clip && clip->Length() >= 0.0f;
        }
        case Art::Font: {
            Engine::Ref<Engine::Font> font = asset.As<Engine::Font>();
            if (!font)
                return false;
            Engine::TextSettings settings;
            settings.font = font;
            settings.fontSize = 24;
            settings.extents = {200.0f, 60.0f};
            Engine::TextGenerator text;
            (void)text.Populate("Gold 5 <b>Ag</b> <i>wavy</i> <b><i>fi</i></b>", settings);
            return true;
        }
        case Art::None:
            break;
    }
    return false;
}

/// The file loaded on its own by what the kind's loader calls; it must fail, and with that reader's own error.
void RefusedByItsLoader(Art art, const fs::path& file)
{
    try {
        switch (art) {
            case Art::Model:
                (void)Engine::ModelAsset::Load(file.string(), "fuzz_input");
                break;
            case Art::Picture:
                (void)Engine::TextureAsset::LoadPng(file.string(), "fuzz_input");
                break;
            case Art::Sound:
                (void)Engine::AudioClip::FromWav(file);
                break;
            case Art::Font:
                (void)Engine::Font::LoadOwned(file.string(), "fuzz_input");
                break;
            case Art::None:
                break;
        }
    } catch (const Engine::AssetLoadError&) {
        if (art != Art::Sound)
            return;
    } catch (const Engine::AudioError&) {
        if (art == Art::Sound)
            return;
    }
    std::abort();  // the catalog failed a file its loader reads, or the loader failed with some other error
}

/// An art file as the catalog loads it for the game: its asset, which is used and then released and unloaded, or
/// the AssetError naming the file that its loader's own error became.
void ReadArt(Engine::AssetCatalog& catalog, const std::string& key, Art art, const fs::path& file)
{
    try {
        Engine::Ref<Engine::Object> asset = catalog.Load(key);
        if (!UseArt(art, asset))
            std::abort();
        if (!catalog.Release(key) || catalog.IsLoaded(key) || asset)
            std::abort();
    } catch (const Engine::AssetError& error) {
        if (error.File() != file.generic_string())
            std::abort();
        RefusedByItsLoader(art, file);
    }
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

/// Every text in the value, at any depth.
void AddTexts(const Engine::Value& value, std::vector<std::string>& texts)
{
    if (const std::string* text = value.TryString())
        texts.push_back(*text);
    else if (value.IsArray())
        for (const Engine::Value& item : value.AsArray())
            AddTexts(item, texts);
    else if (value.IsObject())
        for (const auto& [member, item] : value.AsObject())
            AddTexts(item, texts);
}

/// The names by which the object records in the list, and the objects below them, name other files: each object's
/// template, and every text in the fields of its components and overrides, where reference fields hold their keys.
/// Names, tags, ids, class names and the paths of overrides name no file.
void AddReferences(const Engine::Value& objects, std::vector<std::string>& names)
{
    if (!objects.IsArray())
        return;
    for (const Engine::Value& object : objects.AsArray()) {
        if (!object.IsObject())
            continue;
        if (const Engine::Value* name = object.Find("template"); name != nullptr && name->IsString())
            names.push_back(name->AsString());
        if (const Engine::Value* components = object.Find("components"); components != nullptr && components->IsArray())
            for (const Engine::Value& component : components->AsArray())
                if (component.IsObject())
                    for (const auto& [member, value] : component.AsObject())
                        if (member != Engine::TypeMember && member != "id" && member != "enabled")
                            AddTexts(value, names);
        if (const Engine::Value* overrides = object.Find("overrides"); overrides != nullptr && overrides->IsArray())
            for (const Engine::Value& change : overrides->AsArray())
                if (const Engine::Value* fields = change.IsObject() ? change.Find("fields") : nullptr)
                    AddTexts(*fields, names);
        if (const Engine::Value* children = object.Find("children"))
            AddReferences(*children, names);
    }
}

/// A scene load's error names the file (or the key) it is about, then ": ", as content and asset errors do: the scene
/// file itself or a file below a folder, which a file it names may name in turn, with a folder before the first
/// ": "; or a file at the top of the content ("a.json", or "a: b.json"), by the whole of a name that the scene file
/// gives it where it names a file, as it reads once its escapes are undone. A standard library error's text
/// ("vector::_M_range_check: ...", "filesystem error: ...") names none, nor does a name that the scene gives only
/// where it names no file (an object named "filesystem error").
bool NamesAFile(const std::string& error, std::string_view scene)
{
    const std::size_t colon = error.find(": ");
    if (colon != 0 && colon != std::string::npos && error.substr(0, colon).find('/') != std::string::npos)
        return true;
    std::vector<std::string> names;
    try {
        const Engine::Value document = Engine::Json::Parse(scene);
        if (const Engine::Value* objects = document.IsObject() ? document.Find("objects") : nullptr)
            AddReferences(*objects, names);
    } catch (const Engine::JsonError&) {
        return false;  // then the error is about the scene file itself, whose key has a folder
    }
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return !name.empty() && error.size() > name.size() + 2 && error.starts_with(name) &&
               error.compare(name.size(), 2, ": ") == 0;
    });
}

void ReadScene(const std::string& key, std::string_view bytes, fuzz_per_process::InputClock& clock)
{
    const std::size_t scenes = Engine::SceneManager::SceneCount();
    const Engine::Ref<Engine::SceneOperation> load = Engine::SceneManager::LoadSceneAsync(key);
    load->SetAllowSceneActivation(false);
    // Opening takes a frame, and each later one makes several root objects or reads several fields, each of which
    // takes at least a byte of the file.
    const std::size_t frameLimit = bytes.size() + 17;
    std::size_t frames = 0;
    while (!load->IsDone() && load->Progress() < 0.899f) {
        if (++frames > frameLimit)
            std::abort();  // a load that never ends
        clock.Advance(0.02);
        Engine::FrameLoop::Step();
    }
    if (load->IsDone()) {
        if (load->Error().empty() || !NamesAFile(load->Error(), bytes) || load->GetScene()) {
            std::fprintf(stderr, "the scene load ended with the error \"%s\"\n", load->Error().c_str());
            std::abort();
        }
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

std::uint32_t Get(std::string_view bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

void Put(std::string& bytes, std::uint32_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

void Set(std::string& bytes, std::size_t at, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * (width - 1 - i)) & 0xFF);
}

/// A TrueType font cut down to the printable ASCII characters (simple glyphs only; composite ones become empty) and
/// the tables FreeType needs to lay them out, so a seed of the game's font stays small.
std::string FontSubset(std::string_view font)
{
    std::vector<std::pair<std::string, std::string_view>> tables;
    for (std::uint32_t i = 0, count = Get(font, 4, 2); i < count; ++i) {
        const std::size_t record = 12 + 16 * static_cast<std::size_t>(i);
        tables.emplace_back(std::string(font.substr(record, 4)),
                            font.substr(Get(font, record + 8, 4), Get(font, record + 12, 4)));
    }
    const auto table = [&](std::string_view tag) {
        for (const auto& [name, body] : tables)
            if (name == tag)
                return body;
        std::abort();
    };
    const std::string_view head = table("head"), hhea = table("hhea"), hmtx = table("hmtx"), loca = table("loca"),
                           glyf = table("glyf"), cmap = table("cmap");
    const bool longOffsets = Get(head, 50, 2) != 0;
    const std::uint32_t metrics = Get(hhea, 34, 2);

    // The Windows Unicode map (format 4) gives each character its glyph.
    std::size_t map = 0;
    for (std::uint32_t i = 0, count = Get(cmap, 2, 2); i < count; ++i) {
        const std::size_t record = 4 + 8 * static_cast<std::size_t>(i);
        if (Get(cmap, record, 2) == 3 && Get(cmap, record + 2, 2) == 1)
            map = Get(cmap, record + 4, 4);
    }
    if (map == 0 || Get(cmap, map, 2) != 4)
        std::abort();
    const std::size_t segments = Get(cmap, map + 6, 2) / 2;
    const auto glyphOf = [&](std::uint32_t code) -> std::uint32_t {
        for (std::size_t s = 0; s < segments; ++s) {
            const std::size_t end = map + 14 + 2 * s, start = end + 2 * segments + 2;
            const std::size_t delta = start + 2 * segments, range = delta + 2 * segments;
            if (code > Get(cmap, end, 2) || code < Get(cmap, start, 2))
                continue;
            const std::uint32_t offset = Get(cmap, range, 2);
            std::uint32_t glyph = offset == 0 ? code : Get(cmap, range + offset + 2 * (code - Get(cmap, start, 2)), 2);
            if (glyph != 0)
                glyph += Get(cmap, delta, 2);
            return glyph & 0xFFFF;
        }
        return 0;
    };

    std::vector<std::uint32_t> kept{0};
    std::vector<std::uint32_t> codes;
    for (std::uint32_t code = 0x20; code < 0x7F; ++code)
        if (const std::uint32_t glyph = glyphOf(code); glyph != 0) {
            codes.push_back(code);
            kept.push_back(glyph);
        }

    std::string newGlyf, newLoca, newHmtx;
    for (const std::uint32_t glyph : kept) {
        Put(newLoca, static_cast<std::uint32_t>(newGlyf.size()), 4);
        const std::uint32_t from = longOffsets ? Get(loca, 4 * glyph, 4) : 2 * Get(loca, 2 * glyph, 2);
        const std::uint32_t to = longOffsets ? Get(loca, 4 * glyph + 4, 4) : 2 * Get(loca, 2 * glyph + 2, 2);
        if (to > from && static_cast<std::int16_t>(Get(glyf, from, 2)) >= 0)
            newGlyf += glyf.substr(from, to - from);
        while (newGlyf.size() % 4 != 0)
            newGlyf += '\0';
        const std::uint32_t at = std::min(glyph, metrics - 1);
        Put(newHmtx, Get(hmtx, 4 * at, 2), 2);
        Put(newHmtx, glyph < metrics ? Get(hmtx, 4 * glyph + 2, 2) : Get(hmtx, 4 * metrics + 2 * (glyph - metrics), 2),
            2);
    }
    Put(newLoca, static_cast<std::uint32_t>(newGlyf.size()), 4);

    // One segment a character, then the closing one.
    std::string subtable;
    const auto count = static_cast<std::uint32_t>(codes.size() + 1);
    Put(subtable, 4, 2);
    Put(subtable, 16 + 8 * count, 2);
    Put(subtable, 0, 2);
    Put(subtable, 2 * count, 2);
    std::uint32_t power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    Put(subtable, 2 * power, 2);
    Put(subtable, log, 2);
    Put(subtable, 2 * count - 2 * power, 2);
    for (const std::uint32_t code : codes)
        Put(subtable, code, 2);
    Put(subtable, 0xFFFF, 2);
    Put(subtable, 0, 2);
    for (const std::uint32_t code : codes)
        Put(subtable, code, 2);
    Put(subtable, 0xFFFF, 2);
    for (std::size_t i = 0; i < codes.size(); ++i)
        Put(subtable, (static_cast<std::uint32_t>(i + 1) - codes[i]) & 0xFFFF, 2);
    Put(subtable, 1, 2);
    for (std::uint32_t i = 0; i < count; ++i)
        Put(subtable, 0, 2);
    std::string newCmap;
    Put(newCmap, 0, 2);
    Put(newCmap, 1, 2);
    Put(newCmap, 3, 2);
    Put(newCmap, 1, 2);
    Put(newCmap, 12, 4);
    newCmap += subtable;

    std::string newHead(head), newHhea(hhea), newMaxp(table("maxp")), newPost(table("post").substr(0, 32));
    Set(newHead, 8, 0, 4);  // the whole file's checksum is not kept up
    Set(newHead, 50, 1, 2);
    Set(newHhea, 34, static_cast<std::uint32_t>(kept.size()), 2);
    Set(newMaxp, 4, static_cast<std::uint32_t>(kept.size()), 2);
    Set(newPost, 0, 0x00030000, 4);  // no glyph names
    const std::vector<std::pair<std::string, std::string>> out{{"OS/2", std::string(table("OS/2"))},
                                                               {"cmap", newCmap},
                                                               {"glyf", newGlyf},
                                                               {"head", newHead},
                                                               {"hhea", newHhea},
                                                               {"hmtx", newHmtx},
                                                               {"loca", newLoca},
                                                               {"maxp", newMaxp},
                                                               {"name", std::string(table("name"))},
                                                               {"post", newPost}};

    std::string bytes;
    Put(bytes, 0x00010000, 4);
    Put(bytes, static_cast<std::uint32_t>(out.size()), 2);
    Put(bytes, 128, 2);  // for the ten tables: 8 * 16, log2 8 = 3, 10 * 16 - 128
    Put(bytes, 3, 2);
    Put(bytes, 32, 2);
    std::size_t offset = 12 + 16 * out.size();
    std::string bodies;
    for (const auto& [tag, body] : out) {
        std::string padded = body;
        while (padded.size() % 4 != 0)
            padded += '\0';
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < padded.size(); i += 4)
            sum += Get(padded, i, 4);
        bytes += tag;
        Put(bytes, sum, 4);
        Put(bytes, static_cast<std::uint32_t>(offset + bodies.size()), 4);
        Put(bytes, static_cast<std::uint32_t>(body.size()), 4);
        bodies += padded;
    }
    return bytes + bodies;
}

std::string Base64(std::string_view bytes)
{
    constexpr std::string_view digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << 16;
        if (left > 1)
            group |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 1])) << 8;
        if (left > 2)
            group |= static_cast<std::uint8_t>(bytes[i + 2]);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= std::min<std::size_t>(left, 3) ? digits[group >> (18 - 6 * k) & 0x3F] : '=';
    }
    return out;
}

std::uint32_t Little32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
    return value;
}

/// A binary model as a text one: its JSON with the binary chunk given in the buffer's URI.
std::string TextModel(std::string_view glb)
{
    const std::uint32_t jsonLength = Little32(glb, 12);
    std::string json(glb.substr(20, jsonLength));
    const std::size_t binary = 20 + jsonLength;
    const std::string buffers = "\"buffers\":[{";
    const std::size_t at = json.find(buffers);
    if (at == std::string::npos)
        std::abort();
    const std::string data = Base64(glb.substr(binary + 8, Little32(glb, binary)));
    json.insert(at + buffers.size(), "\"uri\":\"data:application/octet-stream;base64," + data + "\",");
    while (!json.empty() && json.back() == ' ')
        json.pop_back();
    return json;
}

/// The smallest file of each folder of the art with the extension.
std::vector<fs::path> SmallestArt(const fs::path& art, std::string_view extension, std::size_t each)
{
    std::vector<fs::path> chosen;
    for (const fs::directory_entry& folder : fs::directory_iterator(art)) {
        std::vector<fs::path> files;
        if (folder.is_directory())
            for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
                if (entry.is_regular_file() && entry.path().extension() == extension)
                    files.push_back(entry.path());
        std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
            return std::pair(fs::file_size(a), a) < std::pair(fs::file_size(b), b);
        });
        files.resize(std::min(files.size(), each));
        chosen.insert(chosen.end(), files.begin(), files.end());
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

/// The art seeds: the smallest models (and the smallest as a text model), the smallest picture of each folder, the
/// smallest sounds and the game's font cut down.
void WriteArtSeeds(const fs::path& seeds, const fs::path& art)
{
    const auto write = [&](std::string_view kind, const fs::path& file, const std::string& bytes) {
        const std::string name = "art_" + fs::relative(file, art).replace_extension().generic_string();
        std::string seed = name + "." + std::string(kind);
        std::replace(seed.begin(), seed.end(), '/', '_');
        WriteFile(seeds / seed, Prefixed(KindIndex(kind), bytes));
    };
    const std::vector<fs::path> models = SmallestArt(art, ".glb", 3);
    for (const fs::path& file : models)
        write("glb", file, ReadFile(file).value());
    const fs::path smallest = *std::min_element(models.begin(), models.end(), [](const fs::path& a, const fs::path& b) {
        return fs::file_size(a) < fs::file_size(b);
    });
    write("gltf", smallest, TextModel(ReadFile(smallest).value()));
    for (const fs::path& file : SmallestArt(art, ".png", 1))
        write("png", file, ReadFile(file).value());
    for (const fs::path& file : SmallestArt(art, ".wav", 2))
        write("wav", file, ReadFile(file).value());
    for (const fs::path& file : SmallestArt(art, ".ttf", 1)) {
        const std::string subset = FontSubset(ReadFile(file).value());
        write("ttf", file, subset);
        write("otf", file, subset);
    }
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

    const std::vector<fs::path> roots = ContentRoots();
    if (roots.size() < 2)
        std::abort();  // the art is built beside the program
    WriteArtSeeds(seeds, roots.back());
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
        fuzz_per_process::InputClock& clock = fuzz_per_process::InputClock::Start();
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
                ReadScene(key, bytes, clock);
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
            case Reader::Art:
                WriteFile(Input().Content() / key, bytes);
                ReadArt(catalog, key, kind.art, Input().Content() / key);
                break;
        }
        // Templates and what they hold go back to the catalog before it ends.
        Engine::ProcessReset::ResetAll();
    }
    if (Engine::LiveObjects::SceneObjects() != objectsBefore || Engine::LiveObjects::Components() != componentsBefore)
        std::abort();  // something read was kept
    return 0;
}
