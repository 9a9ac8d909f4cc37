/*
 * Swaps the model instance of one appearance part and rebuilds the bone list through which that
 * part follows the character. ChangeObject picks an option from Settings, waits for its prefab,
 * replaces the old instance and then calls PrepareBones. A change that has to load holds a shared
 * flag which Cancel sets, and it reads the flag after waiting, before it touches the part.
 * Settings must be assigned before ChangeObject runs. The helpers at the end choose a part's
 * default option.
 */
#include "game/entities/player/appearance/part_preparer.h"

#include "game/assets/remote_assets_manager.h"
#include "game/entities/player/appearance/player_character_appearances_component.h"

#include "engine/animation/animator.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

PartPreparer::PartPreparer(std::vector<int> sourceBoneLocations, Engine::Ref<Engine::Transform> objectContainer,
                           bool isFps)
    : SourceBoneLocations(std::move(sourceBoneLocations)), ObjectContainer(std::move(objectContainer)), IsFps(isFps)
{}

PartPreparer::~PartPreparer() = default;

Engine::Task<std::optional<int32_t>> PartPreparer::ChangeObject(
    CharacterPartType partType, int32_t dataId, bool force, int32_t layer, bool updateWhenOffScreen,
    Engine::Ref<PlayerCharacterAppearancesComponent> notified)
{
    // Force gets past this check. A new preparer has CurrentDataId 0, so an unforced request for 0
    // ends here and no naked model is created.
    if (CurrentDataId == dataId && !force)
        co_return CurrentDataId;
    Cancel();
    Engine::Ref<CharacterAppearance> option;
    const auto& options = Settings.Options();
    if (auto found = options.find(dataId); found != options.end())
        option = found->second;
    else
        option = Settings.naked;
    if (!option) {
        Clear();
        co_return 0;
    }
    // This change's own token: a later change or a clean-up cancels it, and then this change touches nothing.
    auto token = std::make_shared<bool>(false);
    _cancellation = token;
    Engine::Ref<PartPreparer> self(*this);
    Engine::Ref<Engine::SceneObject> prefab = co_await GetPrefab(option);
    // The naked option stands in when the wanted prefab does not load. The flag is read first so
    // that a superseded change starts no second load.
    if (!prefab && !*token && self)
        prefab = co_await GetPrefab(Settings.naked);
    if (*token || !self)
        co_return std::nullopt;
    // This change is settled: it is no longer in flight.
    _cancellation.reset();
    Engine::Ref<Engine::Transform> container = ObjectContainer;
    if (!prefab || !container) {
        Clear();
        co_return 0;
    }
    // The old instance goes only now, with the new prefab at hand, so the part stays in place
    // while loading.
    if (Engine::Ref<Engine::SceneObject> old = CurrentObject)
        Engine::Destroy(*old);
    Engine::SceneObject& instance = Engine::Instantiate(*prefab, *container);
    CurrentObject = Engine::Ref<Engine::SceneObject>(instance);
    CurrentAppearanceId = option->DataId();
    instance.GetTransform().SetLocalPosition(Engine::Vec3(0.0f));
    instance.GetTransform().SetLocalRotation(Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    instance.GetTransform().SetLocalScale(Engine::Vec3(1.0f));
    for (const Engine::Ref<Engine::Transform>& part : instance.GetComponentsInChildren<Engine::Transform>(true))
        if (part)
            part->Owner().SetLayer(layer);
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer :
         instance.GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
        if (renderer && renderer->updateWhenOffscreen != updateWhenOffScreen)
            renderer->updateWhenOffscreen = updateWhenOffScreen;
    if (Engine::Ref<Engine::Animator> animator = instance.GetComponent<Engine::Animator>())
        animator->SetEnabled(true);
    // Listeners run before the two steps below, so they find the new CurrentObject but still the
    // previous CurrentDataId and Bones.
    if (notified)
        notified->RaiseInstantiated(partType, dataId, Engine::Ref<Engine::SceneObject>(instance));
    CurrentDataId = dataId;
    PrepareBones();
    co_return dataId;
}

Engine::Task<Engine::Ref<Engine::SceneObject>> PartPreparer::GetPrefab(Engine::Ref<CharacterAppearance> option) const
{
    if (!option)
        co_return nullptr;
    const AssetReferenceGameObject& reference = IsFps ? option->RemoteFpsModelPrefab() : option->RemoteModelPrefab();
    co_return co_await RemoteAssetsManager::GetOrLoadAssetAsync(reference);
}

// Adds one entry per source bone, even an empty one, because CopyBones pairs the lists by index.
// With locations {0, 1, 5} and a part lacking bone 1, index 1 is empty and index 2 is still bone
// 5.
void PartPreparer::PrepareBones()
{
    if (!CurrentObject)
        return;
    Engine::Ref<Engine::Animator> animator = CurrentObject->GetComponent<Engine::Animator>();
    Bones.clear();
    for (int bone : SourceBoneLocations)
        Bones.push_back(animator ? animator->GetBoneTransform(bone) : Engine::Ref<Engine::Transform>());
    HasBones = true;
}

// Only sets the flag that the waiting change shares; the load itself runs on and its result is
// dropped.
void PartPreparer::Cancel()
{
    if (_cancellation && !*_cancellation)
        *_cancellation = true;
}

// Leaves the flag alone: both callers in ChangeObject have already cancelled or settled the
// change.
void PartPreparer::Clear()
{
    if (Engine::Ref<Engine::SceneObject> old = CurrentObject)
        Engine::Destroy(*old);
    CurrentObject = nullptr;
    CurrentDataId = 0;
    PrepareBones();
}

void PartPreparer::Clean()
{
    Cancel();
    Bones.clear();
    HasBones = false;
    if (Engine::Ref<Engine::SceneObject> old = CurrentObject)
        Engine::Destroy(*old);
    CurrentObject = nullptr;
}

namespace PartSettingsExtensions {

Engine::Ref<CharacterAppearance> GetDefault(const PartSettings& settings)
{
    if (settings.defaultIsNaked)
        return settings.naked;
    for (const auto& [dataId, option] : settings.Options())
        if (option && !option->UnlockRequirement().isLocked)
            return option;
    return settings.naked;
}

// With defaultIsNaked the answer is 0, whatever the naked option's own id. Without it, when every
// option is locked, the naked option's own id is returned.
int32_t GetDefaultDataId(const PartSettings& settings)
{
    Engine::Ref<CharacterAppearance> found = GetDefault(settings);
    return !found || settings.defaultIsNaked ? 0 : found->DataId();
}

}  // namespace PartSettingsExtensions

}  // namespace Korvane
