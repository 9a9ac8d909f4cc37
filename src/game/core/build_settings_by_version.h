#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>

namespace Korvane {

/// The developer's start switches: in a development run (`--dev`) the version text (the application's version
/// followed by the program's arguments) is searched for the keys; in any other run both switches are false.
/// One instance per process, kept across scene loads, made on first use; a second one destroys its own object.
class BuildSettingsByVersion : public Engine::Component {
public:
    std::string offlineKey = "-offline";
    std::string noSpawnKey = "-no-spawn";

    static Engine::Ref<BuildSettingsByVersion> Singleton();
    static std::string OfflineKey();
    static std::string NoSpawnKey();
    static bool IsOffline();
    static bool IsNoSpawn();
    static std::string VersionText();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Korvane
