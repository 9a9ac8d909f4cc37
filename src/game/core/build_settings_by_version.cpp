/*
 * Answers whether the offline and no-spawn switches are on by searching the version text for keys
 * held by a single component. Singleton makes that component on first use, Awake records it as the
 * shared instance and keeps it across scene loads, and OnDestroy and the process reset clear the
 * record.
 */
#include "game/core/build_settings_by_version.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/device/application.h"
#include "engine/device/command_line.h"
#include "engine/device/development_run.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"

DESCRIBE(Korvane::BuildSettingsByVersion, Engine::Component, FIELDS(offlineKey, noSpawnKey));

namespace Korvane {
namespace build_settings_by_version {

Engine::Ref<BuildSettingsByVersion>& Instance()
{
    static Engine::Ref<BuildSettingsByVersion> instance;
    return instance;
}

void Reset()
{
    Instance() = {};
}

const Engine::ProcessReset::Registration registration{"build settings by version", &Reset};

bool HasSwitch(const std::string& key)
{
    // An empty key would be found in every text, so it counts as switched off.
    if (!Engine::DevelopmentRun::IsOn() || key.empty())
        return false;
    return BuildSettingsByVersion::VersionText().find(key) != std::string::npos;
}

}  // namespace build_settings_by_version

Engine::Ref<BuildSettingsByVersion> BuildSettingsByVersion::Singleton()
{
    Engine::Ref<BuildSettingsByVersion>& instance = build_settings_by_version::Instance();
    // Awake of the added component fills the shared reference, so it must have run by the time
    // AddComponent returns.
    if (!instance)
        Engine::CreateObject("_BuildSettingsByVersion").AddComponent<BuildSettingsByVersion>();
    return instance;
}

std::string BuildSettingsByVersion::OfflineKey()
{
    return Singleton()->offlineKey;
}

std::string BuildSettingsByVersion::NoSpawnKey()
{
    return Singleton()->noSpawnKey;
}

bool BuildSettingsByVersion::IsOffline()
{
    // Testing the run first keeps OfflineKey from creating the settings object outside a
    // development run.
    return Engine::DevelopmentRun::IsOn() && build_settings_by_version::HasSwitch(OfflineKey());
}

bool BuildSettingsByVersion::IsNoSpawn()
{
    return Engine::DevelopmentRun::IsOn() && build_settings_by_version::HasSwitch(NoSpawnKey());
}

std::string BuildSettingsByVersion::VersionText()
{
    std::string text = Engine::GetApplicationIdentity().version;
    // Version 1.4 with the arguments --dev and -offline gives "1.4 --dev -offline", in which the
    // default offline key is found.
    for (const std::string& argument : Engine::CommandLine::Arguments())
        text += " " + argument;
    return text;
}

void BuildSettingsByVersion::Awake()
{
    Engine::Ref<BuildSettingsByVersion>& instance = build_settings_by_version::Instance();
    if (instance && instance.Get() != this) {
        Engine::Destroy(Owner());
        return;
    }
    instance = Engine::Ref<BuildSettingsByVersion>(*this);
    Engine::SceneManager::KeepAcrossLoads(Owner());
}

void BuildSettingsByVersion::OnDestroy()
{
    Engine::Ref<BuildSettingsByVersion>& instance = build_settings_by_version::Instance();
    // A duplicate that Awake destroyed also ends up here and must not clear the reference to the
    // real instance.
    if (instance.Get() == this)
        instance = {};
}

}  // namespace Korvane
