#include "app/run.h"

#include "app/frame_times.h"
#include "app/lan_play.h"
#include "app/object_counts.h"
#include "app/quit_request.h"
#include "client/ui/framework/event_system_manager.h"
#include "client/ui/scenes/settings_graphic_manager.h"
#include "engine/animation/clip_library.h"
#include "engine/assets/asset_catalog.h"
#include "engine/assets/remote_catalog.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/device/data_folder.h"
#include "engine/device/platform.h"
#include "engine/device/sign_in_provider.h"
#include "engine/device/store_billing.h"
#include "engine/input/input.h"
#include "engine/render/graphics_device.h"
#include "engine/render/model_asset.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/font.h"
#include "game/assets/remote_asset_download_manager.h"
#include "game/entities/entity_chat_bubbles.h"
#include "game/entities/entity_nameplates.h"
#include "game/instance/game_instance.h"
#include "game/instance/string_tables.h"
#include "services/mmo/config/config_manager.h"
#include "services/voice/voice_relay_network_manager.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Dravel {
namespace run_cpp {

constexpr int serverFrameRate = 30;
/// With a remote catalog, this scene downloads it (with its progress panel) before the first scene opens.
constexpr std::string_view downloadScene = "download";
constexpr std::string_view voiceRelayScene = "voice_relay";

/// The art made at build time lies in art/ beside the program.
std::vector<std::filesystem::path> ContentRoots(const Arguments& arguments)
{
    std::vector<std::filesystem::path> roots{*arguments.contentDir};
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && std::filesystem::is_directory(program.parent_path() / "art"))
        roots.push_back(program.parent_path() / "art");
    return roots;
}

/// The exit code of a run whose first scene could not open.
constexpr int firstSceneFailed = 1;

/// The first scene holds the game instance and the loading screen; the instance loads the game data and then opens
/// the home scene, whose screen starts play. False, with the reason logged, when it did not open.
bool OpenFirstScene(const std::string& firstScene)
{
    try {
        Engine::SceneManager::LoadScene(firstScene);
        // The game instance's object keeps the UI event system set up after every later scene load; the first scene
        // has loaded already, so it is set up here.
        if (const auto instance = Engine::FindObjectOfType<Korvane::GameInstance>())
            if (!instance->GetComponent<Korvane::EventSystemManager>())
                instance->Owner().AddComponent<Korvane::EventSystemManager>();
        Korvane::EventSystemManager::SetUpEventSystem();
        // The player's key bindings, kept across scene loads; a server reads no devices.
        if (!Engine::Platform::IsServer())
            Engine::Instantiate(Engine::SceneManager::LoadTemplateFile("templates/control/input_settings.json"));
    } catch (const std::exception& error) {
        Engine::Log::Error("Dravel", "The first scene did not open: {}", error.what());
        return false;
    }
    return true;
}

/// The relay's scene holds its manager, which starts the server on its first frame.
bool OpenVoiceRelay(const Arguments& arguments)
{
    try {
        Engine::SceneManager::LoadScene(std::string(voiceRelayScene));
    } catch (const std::exception& error) {
        Engine::Log::Error("Dravel", "The voice relay's scene did not open: {}", error.what());
        return false;
    }
    const auto relay = Engine::FindObjectOfType<Korvane::VoiceRelayNetworkManager>();
    if (!relay) {
        Engine::Log::Error("Dravel", "The voice relay's scene holds no relay manager");
        return false;
    }
    if (arguments.voiceRelayConfig)
        relay->configPath = arguments.voiceRelayConfig->string();
    return true;
}

/// Opens the first scene and starts play in it; without it there is nothing to play, and the run ends at the end of
/// this frame (in order: every scene is torn down) with a failing exit code.
void OpenFirstSceneOrQuit(const Arguments& arguments)
{
    if (arguments.playMode == PlayMode::VoiceRelay) {
        if (!OpenVoiceRelay(arguments))
            Engine::Application::ForceQuit(firstSceneFailed);
        return;
    }
    if (OpenFirstScene(arguments.firstScene)) {
        StartPlayWhenLoaded(arguments);
        return;
    }
    Engine::Application::ForceQuit(firstSceneFailed);
}

/// Opens the download scene; `downloaded` is set when its manager has ended. False when it did not open (then the
/// game goes on from what the cache and the local content hold).
bool OpenDownloadScene(bool& downloaded)
{
    try {
        Engine::SceneManager::LoadScene(downloadScene);
    } catch (const std::exception& error) {
        Engine::Log::Error("Dravel", "The download scene did not open: {}", error.what());
        return false;
    }
    const auto manager = Engine::FindObjectOfType<Korvane::RemoteAssetDownloadManager>();
    if (!manager) {
        Engine::Log::Error("Dravel", "The download scene holds no download manager");
        return false;
    }
    manager->onEnd.AddListener(*manager, [&downloaded] { downloaded = true; });
    return true;
}

}  // namespace run_cpp

int RunGame(const Arguments& arguments)
{
    Engine::DataFolder::SetPath(arguments.dataDir);
    Engine::Log::OpenFiles((arguments.dataDir / "logs").string(), "dravel");

    const std::vector<std::filesystem::path> roots = run_cpp::ContentRoots(arguments);
    Engine::AssetCatalog catalog(roots);
    // The character models play clips that lie in the model files of the same roots.
    for (const std::filesystem::path& root : roots)
        Engine::ClipLibrary::AddRoot(root);
    catalog.RegisterLoader(".wav", std::make_shared<Engine::WavLoader>());
    Engine::RenderAssets::RegisterLoaders(catalog);
    Engine::Font::RegisterLoaders(catalog);
    Engine::SceneManager::UseAssetCatalog(&catalog);
    // The copy of the client configuration that ships with the game.
    Korvane::MMO::ConfigManager::SetReadOnlyDataFolder(*arguments.contentDir);
    // Downloaded files are kept in the data folder and found ahead of the local content once the catalog starts.
    Engine::RemoteCatalog remoteCatalog(arguments.dataDir / "catalog", arguments.catalogUrl);
    if (!arguments.catalogUrl.empty()) {
        // Content without the settings file keeps the bounds' defaults.
        constexpr std::string_view limitsKey = "settings/remote_catalog.json";
        if (catalog.Locate(limitsKey)) {
            const Engine::Ref<Engine::RemoteCatalogSettings> settings =
                catalog.Load<Engine::RemoteCatalogSettings>(limitsKey);
            remoteCatalog.SetLimits({settings->maxManifestBytes, settings->maxFileBytes, settings->stallSeconds});
        }
        Engine::RemoteCatalog::Use(&remoteCatalog);
    }
    // The language tables of every content root, read by the language manager of the first scene.
    Korvane::StringTables::Install(std::make_shared<Korvane::ContentStringTables>(roots));

    // A server plays nothing and reads no devices; a player's machine may still lack a sound card: then it is silent.
    if (!arguments.headless) {
        Engine::Input::Install();
        Engine::Input::SetSettings(catalog.Load<Engine::InputSettings>("settings/input.json"));
        Engine::Audio::Open();
    } else if (arguments.playMode == PlayMode::Online && arguments.inputScript) {
        // The keys an input script presses on a headless online client mean what they mean to a player.
        Engine::Input::SetSettings(catalog.Load<Engine::InputSettings>("settings/input.json"));
    }

    // A quit signal is honoured at the start of a frame, so it takes the same orderly road as the window's close
    // button: the listeners may veto, then every component hears of it and the scenes are torn down.
    // The load benchmark times the host's frames, from the marks the frame loop sets at either end of a frame's work.
    // With DRAVEL_FRAME_PARTS it also writes where in each frame the time went.
    if (const char* frameTimes = std::getenv("DRAVEL_FRAME_TIMES"); frameTimes != nullptr && *frameTimes != '\0') {
        const char* parts = std::getenv("DRAVEL_FRAME_PARTS");
        RecordFrameTimes(frameTimes, parts != nullptr ? parts : "");
    }
    // The churn benchmark watches the live objects and memory of a long run.
    if (const char* counts = std::getenv("DRAVEL_OBJECT_COUNTS"); counts != nullptr && *counts != '\0')
        RecordObjectCounts(counts);
    Engine::Object loop;
    Engine::FrameLoop::AddPhaseHandler(Engine::Phase::FrameStart, loop, [&catalog] {
        if (QuitRequested()) {
            ResetQuitRequest();
            Engine::Application::Quit();
        }
        catalog.Poll();
    });

    // Headless runs on the null device: every render component exists and keeps its state, and nothing is drawn.
    // A window that cannot be opened falls back to it too, with the reason in the log.
    Engine::DeviceOptions deviceOptions;
    deviceOptions.kind = arguments.headless ? Engine::DeviceKind::Null : Engine::DeviceKind::Window;
    std::string deviceFailure;
    std::unique_ptr<Engine::GraphicsDevice> device =
        Engine::GraphicsDevice::CreateOrNull(deviceOptions, &deviceFailure);
    if (!deviceFailure.empty())
        Engine::Log::Warning("render", "no window: {}", deviceFailure);
    auto renderer = std::make_unique<Engine::Renderer>(*device);
    Engine::RenderSystem::SetRenderer(renderer.get());
    if (!device->HasGraphics())
        Engine::Time::SetTargetFrameRate(run_cpp::serverFrameRate);
    // A server shows nothing: no nameplate is made over an entity, whose canvas would be laid out every frame.
    if (arguments.headless) {
        Engine::Platform::SetKind(Engine::PlatformKind::Server);
        Korvane::IEntityNameplates::Install(nullptr);
        Korvane::IEntityChatBubbles::Install(nullptr);
    }
    // A run driven from outside signs in to outside providers with the answers of a file, as no provider is there.
    if (const char* answers = std::getenv("DRAVEL_SIGN_IN_ANSWERS"); answers != nullptr && *answers != '\0') {
        auto kits = std::make_shared<Engine::ScriptedSignInProviders>(answers);
        if (!kits->Problem().empty())
            Engine::Log::Error("Dravel", "{}", kits->Problem());
        Engine::SignInProviders::Install(std::move(kits));
    }
    // Likewise it buys through a scripted store, whose open purchases stay in the data folder from run to run.
    if (const char* script = std::getenv("DRAVEL_STORE_SCRIPT"); script != nullptr && *script != '\0') {
        std::string problem;
        if (auto store =
                Engine::ScriptedStoreBilling::FromScript(script, arguments.dataDir / "scripted_store.json", problem))
            Engine::StoreBilling::Install(std::move(store));
        else
            Engine::Log::Error("Dravel", "{}", problem);
    }
    // The player's graphics choices hold from the first frame on.
    if (device->HasGraphics())
        Korvane::GraphicSettings::GraphicSettingInitializer::Initialize();
    // The first scene opens at the start of the frame after the download has ended, not inside its last step.
    bool downloaded = false;
    bool waitingForDownload = !arguments.catalogUrl.empty() && run_cpp::OpenDownloadScene(downloaded);
    if (!waitingForDownload)
        run_cpp::OpenFirstSceneOrQuit(arguments);
    Engine::FrameLoop::AddPhaseHandler(Engine::Phase::FrameStart, loop, [&] {
        if (waitingForDownload && downloaded) {
            waitingForDownload = false;
            run_cpp::OpenFirstSceneOrQuit(arguments);
        }
    });

    const int exitCode = Engine::FrameLoop::Run();
    StopRecordingFrameTimes();
    StopRecordingObjectCounts();
    Engine::FrameLoop::RemovePhaseHandlers(loop);
    Engine::RenderSystem::SetRenderer(nullptr);
    renderer.reset();
    device.reset();
    Engine::RemoteCatalog::Use(nullptr);
    Engine::SceneManager::UseAssetCatalog(nullptr);
    Engine::ClipLibrary::Clear();
    Engine::Audio::Close();
    Engine::Log::CloseFiles();
    return exitCode;
}

}  // namespace Dravel
