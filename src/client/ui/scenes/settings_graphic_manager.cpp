/*
 * Runs the two ways graphics values get applied: the stored ones at start-up, through the static
 * Load of each setting class, and the ones chosen on screen, through Apply on the collected
 * setting components. Post-processing is loaded again after each scene load.
 */
#include "client/ui/scenes/settings_graphic_manager.h"

#include "client/ui/scenes/settings_graphic_options.h"
#include "client/ui/scenes/settings_pipeline_options.h"
#include "client/ui/scenes/settings_quality_level.h"
#include "client/ui/scenes/settings_screen_resolution.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

DESCRIBE(Korvane::GraphicSettings::GraphicSettingManager, Engine::Component, METHODS(Apply));

namespace Korvane::GraphicSettings {

namespace settings_graphic_manager_cpp {

// A named function rather than a lambda, so that RemoveListener can be given the same address.
void OnSceneLoaded(Engine::Scene&, Engine::LoadSceneMode)
{
    PipelinePostProcessSetting::Load();
}

}  // namespace settings_graphic_manager_cpp

void GraphicSettingManager::Start()
{
    _graphicSettings = GetComponentsInChildren<IGraphicSetting>(true);
}

void GraphicSettingManager::Apply()
{
    // The list is filled once in Start, so a reference may have become empty since then.
    for (const Engine::Ref<IGraphicSetting>& setting : _graphicSettings)
        if (setting)
            setting->Apply();
}

void GraphicSettingInitializer::Initialize()
{
    // The quality level comes first, as quality options below ask it whether a custom level is
    // set.
    QualityLevelSetting::Load();
    FullScreenSetting::Load();
    ScreenResolutionSetting::Load();
    AnisotropicFilteringSetting::Load();
    AntiAliasingSetting::Load();
    TextureQualitySetting::Load();
    ShadowsSetting::Load();
    ShadowDistanceSetting::Load();
    SoftParticlesSetting::Load();
    RealtimeReflectionProbesSetting::Load();
    TargetFramerateSetting::Load();
    ResolutionScalingSetting::Load();
    PipelineAntiAliasingSetting::Load();
    PipelineShadowResolutionSetting::Load();
    PipelineShadowDistanceSetting::Load();
    PipelineShadowCascadeSetting::Load();
    PipelineSoftShadowSetting::Load();
    PipelineResolutionScalingSetting::Load();
    // Removing before adding keeps a single registration if Initialize runs again.
    Engine::SceneManager::SceneLoaded().RemoveListener(&settings_graphic_manager_cpp::OnSceneLoaded);
    Engine::SceneManager::SceneLoaded().AddListener(&settings_graphic_manager_cpp::OnSceneLoaded);
}

}  // namespace Korvane::GraphicSettings
