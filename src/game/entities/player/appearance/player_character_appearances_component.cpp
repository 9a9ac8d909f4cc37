/*
 * Drives the six parts of a character's look and makes each follow the source animator's bones.
 * Awake collects the source bones, Start creates one PartPreparer per part and replays the request
 * recorded until then, and LateUpdate copies the pose onto the parts. A whole-look request
 * resolves the settings of each part and passes through ChangePart to the preparer, which loads in
 * the background. CurrentAppearances is updated part by part as those loads finish, so it can lag
 * behind the latest request. OnDestroy detaches from the entity and cleans the preparers.
 */
#include "game/entities/player/appearance/player_character_appearances_component.h"

#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"

#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/device/platform.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Korvane {

namespace player_character_appearances_component {

constexpr int HumanBoneIdCount = 55;

// Gives a reference, so callers can write the field as well as read it. Any value without a case
// of its own, None included, lands on shoes, so pass only real parts.
int32_t& PartOf(CharacterAppearances& appearances, CharacterPartType partType)
{
    switch (partType) {
        case CharacterPartType::Head:
            return appearances.head;
        case CharacterPartType::HeadAccessory:
            return appearances.headAccessory;
        case CharacterPartType::FaceAccessory:
            return appearances.faceAccessory;
        case CharacterPartType::Upper:
            return appearances.upper;
        case CharacterPartType::Lower:
            return appearances.lower;
        default:
            return appearances.shoes;
    }
}

// None is left out on purpose: PartOf would map it to shoes, and a loop over this list would then
// write that field twice.
constexpr CharacterPartType AllParts[] = {CharacterPartType::Head,          CharacterPartType::HeadAccessory,
                                          CharacterPartType::FaceAccessory, CharacterPartType::Upper,
                                          CharacterPartType::Lower,         CharacterPartType::Shoes};

}  // namespace player_character_appearances_component

PlayerCharacterAppearancesComponent::PlayerCharacterAppearancesComponent() = default;

PlayerCharacterAppearancesComponent::~PlayerCharacterAppearancesComponent() = default;

// Null means that the metadata id is unknown, its entry is empty or the part is None. The six
// getters below take null as the sign to use this component's own settings. A result points into
// the metadata itself, not into a copy.
const PartSettings* PlayerCharacterAppearancesComponent::MetaDataSettings(int32_t metaDataId,
                                                                          CharacterPartType partType) const
{
    const auto& list = GameInstance::PlayerCharacterEntityMetaDataList();
    auto found = list.find(metaDataId);
    if (found == list.end() || !found->second)
        return nullptr;
    PlayerCharacterEntityMetaData& metaData = *found->second;
    switch (partType) {
        case CharacterPartType::Head:
            return &metaData.headSettings;
        case CharacterPartType::HeadAccessory:
            return &metaData.headAccessorySettings;
        case CharacterPartType::FaceAccessory:
            return &metaData.faceAccessorySettings;
        case CharacterPartType::Upper:
            return &metaData.upperSettings;
        case CharacterPartType::Lower:
            return &metaData.lowerSettings;
        case CharacterPartType::Shoes:
            return &metaData.shoesSettings;
        default:
            return nullptr;
    }
}

// The cast drops const because ChangeHead writes to the settings it is given. The reference is to
// the metadata's own object or to the member here, so a write through it lasts beyond the call.
PartSettings& PlayerCharacterAppearancesComponent::GetHeadSettings(int32_t metaDataId)
{
    const PartSettings* found = MetaDataSettings(metaDataId, CharacterPartType::Head);
    return found ? const_cast<PartSettings&>(*found) : headSettings;
}

PartSettings& PlayerCharacterAppearancesComponent::GetHeadAccessorySettings(int32_t metaDataId)
{
    const PartSettings* found = MetaDataSettings(metaDataId, CharacterPartType::HeadAccessory);
    return found ? const_cast<PartSettings&>(*found) : headAccessorySettings;
}

PartSettings& PlayerCharacterAppearancesComponent::GetFaceAccessorySettings(int32_t metaDataId)
{
    const PartSettings* found = MetaDataSettings(metaDataId, CharacterPartType::FaceAccessory);
    return found ? const_cast<PartSettings&>(*found) : faceAccessorySettings;
}

PartSettings& PlayerCharacterAppearancesComponent::GetUpperSettings(int32_t metaDataId)
{
    const PartSettings* found = MetaDataSettings(metaDataId, CharacterPartType::Upper);
    return found ? const_cast<PartSettings&>(*found) : upperSettings;
}

PartSettings& PlayerCharacterAppearancesComponent::GetLowerSettings(int32_t metaDataId)
{
    const PartSettings* found = MetaDataSettings(metaDataId, CharacterPartType::Lower);
    return found ? const_cast<PartSettings&>(*found) : lowerSettings;
}

PartSettings& PlayerCharacterAppearancesComponent::GetShoesSettings(int32_t metaDataId)
{
    const PartSettings* found = MetaDataSettings(metaDataId, CharacterPartType::Shoes);
    return found ? const_cast<PartSettings&>(*found) : shoesSettings;
}

// Becomes true in Start and is not reset afterwards. It decides whether a whole-look request is
// carried out or only recorded.
bool PlayerCharacterAppearancesComponent::IsBound() const
{
    return _started;
}

// Asks for id 0 in every part. When a part has no option under 0, its preparer shows the naked
// one. Force is needed because 0 is also the id a new preparer starts with.
void PlayerCharacterAppearancesComponent::UseBases(int32_t metaDataId)
{
    // The metadata id is not recorded: Start calls this method again with the id of the entity it
    // has found.
    if (!IsBound()) {
        CurrentAppearances = _pendingData = CharacterAppearances{};
        _pendingMode = PendingMode::UseBase;
        return;
    }
    ChangeHead(GetHeadSettings(metaDataId), 0, true);
    ChangeHeadAccessory(GetHeadAccessorySettings(metaDataId), 0, true);
    ChangeFaceAccessory(GetFaceAccessorySettings(metaDataId), 0, true);
    ChangeUpper(GetUpperSettings(metaDataId), 0, true);
    ChangeLower(GetLowerSettings(metaDataId), 0, true);
    ChangeShoes(GetShoesSettings(metaDataId), 0, true);
}

// Works out all six ids before looking at the bound state, so that CurrentAppearances can already
// name the defaults while no model exists yet.
void PlayerCharacterAppearancesComponent::UseDefaults(int32_t metaDataId)
{
    using PartSettingsExtensions::GetDefaultDataId;
    using player_character_appearances_component::PartOf;
    CharacterAppearances defaults;
    for (CharacterPartType part : player_character_appearances_component::AllParts)
        if (const PartSettings* settings = MetaDataSettings(metaDataId, part))
            PartOf(defaults, part) = GetDefaultDataId(*settings);
    // Start computes the defaults again from the entity's metadata id and does not read the ids
    // stored here.
    if (!IsBound()) {
        CurrentAppearances = _pendingData = defaults;
        _pendingMode = PendingMode::UseDefault;
        return;
    }
    ChangeHead(GetHeadSettings(metaDataId), defaults.head, true);
    ChangeHeadAccessory(GetHeadAccessorySettings(metaDataId), defaults.headAccessory, true);
    ChangeFaceAccessory(GetFaceAccessorySettings(metaDataId), defaults.faceAccessory, true);
    ChangeUpper(GetUpperSettings(metaDataId), defaults.upper, true);
    ChangeLower(GetLowerSettings(metaDataId), defaults.lower, true);
    ChangeShoes(GetShoesSettings(metaDataId), defaults.shoes, true);
}

// Before Start only the ids are kept; the metadata id and the force flag are dropped. Start
// replays the ids with the entity's metadata id and with force on.
void PlayerCharacterAppearancesComponent::ChangeAllParts(int32_t metaDataId, const CharacterAppearances& appearances,
                                                         bool force)
{
    if (!IsBound()) {
        CurrentAppearances = _pendingData = appearances;
        _pendingMode = PendingMode::Changes;
        return;
    }
    ChangeHead(GetHeadSettings(metaDataId), appearances.head, force);
    ChangeHeadAccessory(GetHeadAccessorySettings(metaDataId), appearances.headAccessory, force);
    ChangeFaceAccessory(GetFaceAccessorySettings(metaDataId), appearances.faceAccessory, force);
    ChangeUpper(GetUpperSettings(metaDataId), appearances.upper, force);
    ChangeLower(GetLowerSettings(metaDataId), appearances.lower, force);
    ChangeShoes(GetShoesSettings(metaDataId), appearances.shoes, force);
    // ModelEquipItems gives null when there is no model, and then no part is hidden.
    CheckExcludeParts(ModelEquipItems());
}

void PlayerCharacterAppearancesComponent::ChangeAllParts(int32_t metaDataId, const CharacterAppearances& appearances)
{
    ChangeAllParts(metaDataId, appearances, false);
}

void PlayerCharacterAppearancesComponent::ChangeAllParts(const CharacterAppearances& appearances)
{
    ChangeAllParts(_entity ? _entity->EntityId() : 0, appearances, false);
}

// The flag is set before ChangePart copies the settings, so the preparer's copy carries it too.
// From then on GetDefaultDataId gives 0 for these settings, even when they hold an unlocked
// option.
void PlayerCharacterAppearancesComponent::ChangeHead(PartSettings& settings, int32_t dataId, bool force)
{
    settings.defaultIsNaked = true;
    ChangePart(CharacterPartType::Head, settings, dataId, force);
}

void PlayerCharacterAppearancesComponent::ChangeHeadAccessory(PartSettings& settings, int32_t dataId, bool force)
{
    settings.defaultIsNaked = true;
    ChangePart(CharacterPartType::HeadAccessory, settings, dataId, force);
}

void PlayerCharacterAppearancesComponent::ChangeFaceAccessory(PartSettings& settings, int32_t dataId, bool force)
{
    settings.defaultIsNaked = true;
    ChangePart(CharacterPartType::FaceAccessory, settings, dataId, force);
}

// Upper, lower and shoes leave defaultIsNaked as configured, so their default can be the first
// unlocked option.
void PlayerCharacterAppearancesComponent::ChangeUpper(PartSettings& settings, int32_t dataId, bool force)
{
    ChangePart(CharacterPartType::Upper, settings, dataId, force);
}

void PlayerCharacterAppearancesComponent::ChangeLower(PartSettings& settings, int32_t dataId, bool force)
{
    ChangePart(CharacterPartType::Lower, settings, dataId, force);
}

void PlayerCharacterAppearancesComponent::ChangeShoes(PartSettings& settings, int32_t dataId, bool force)
{
    ChangePart(CharacterPartType::Shoes, settings, dataId, force);
}

// A request for a part without a preparer is dropped. Unlike the whole-look methods, the
// single-part ones keep nothing for Start to replay.
void PlayerCharacterAppearancesComponent::ChangePart(CharacterPartType partType, PartSettings& settings, int32_t dataId,
                                                     bool force)
{
    Engine::Ref<PartPreparer> preparer = GetPartPreparer(partType);
    if (!preparer)
        return;
    // This has to come before the routine starts, because ChangeObject looks the id up in the
    // preparer's Settings.
    preparer->Settings = settings;
    // Forget lets the caller go on without waiting, so six parts can load side by side and finish
    // in any order.
    ChangePartRoutine(Engine::Ref<PlayerCharacterAppearancesComponent>(*this), preparer, partType, dataId, force)
        .Forget();
}

// Static, with the component passed as a Ref, because the component may be destroyed while the
// model loads. After the wait, self must be tested before any member is used.
Engine::Task<> PlayerCharacterAppearancesComponent::ChangePartRoutine(
    Engine::Ref<PlayerCharacterAppearancesComponent> self, Engine::Ref<PartPreparer> preparer,
    CharacterPartType partType, int32_t dataId, bool force)
{
    const std::optional<int32_t> shown = co_await preparer->ChangeObject(
        partType, dataId, force, self->layer.LayerIndex(), self->updateWhenOffScreen, self);
    // A superseded change, or a component gone meanwhile, records nothing.
    if (!self || !shown)
        co_return;
    // Records what the preparer reports, which can differ from the request. Asking for 7 when
    // there is neither an option 7 nor a naked option gives 0.
    player_character_appearances_component::PartOf(self->CurrentAppearances, partType) = *shown;
}

void PlayerCharacterAppearancesComponent::RaiseInstantiated(CharacterPartType partType, int32_t dataId,
                                                            Engine::Ref<Engine::SceneObject> object)
{
    onInstantiatedAppearanceObject.Invoke(partType, dataId, std::move(object));
}

const std::vector<CharacterItem>* PlayerCharacterAppearancesComponent::ModelEquipItems() const
{
    return _model ? &_model->EquipItems() : nullptr;
}

// Writes the ids of finished changes. Called while a part is still loading, it passes on that
// part's earlier id.
void PlayerCharacterAppearancesComponent::ApplyChanges()
{
    if (_entity)
        _entity->SetAppearances(CurrentAppearances);
}

// Takes the options from the same settings the change methods use: the metadata's if found, else
// this component's. Entries are copied as they are, so empty options and repeats stay in the list.
std::vector<Engine::Ref<CharacterAppearance>> PlayerCharacterAppearancesComponent::GetAllAppearances(int32_t metaDataId)
{
    std::vector<Engine::Ref<CharacterAppearance>> result;
    for (PartSettings* settings :
         {&GetHeadSettings(metaDataId), &GetHeadAccessorySettings(metaDataId), &GetFaceAccessorySettings(metaDataId),
          &GetUpperSettings(metaDataId), &GetLowerSettings(metaDataId), &GetShoesSettings(metaDataId)})
        for (const auto& [dataId, option] : settings->Options())
            result.push_back(option);
    return result;
}

// Prepares what Start hands to the preparers: the container and the list of bone ids.
// _sourceBoneLocations and _sourceBones grow together, so one index names the same bone in both.
void PlayerCharacterAppearancesComponent::Awake()
{
    if (!objectContainer)
        objectContainer = Engine::Ref<Engine::Transform>(
            Engine::CreateObject("_appearancesObjectContainer", GetTransform()).GetTransform());
    objectContainer->SetParent(GetTransform());
    objectContainer->SetLocalPosition(Engine::Vec3(0.0f));
    objectContainer->SetLocalRotation(Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    objectContainer->SetLocalScale(Engine::Vec3(1.0f));
    // The container stays inactive until Start has requested the first look.
    objectContainer->Owner().SetActive(false);
    _sourceBoneLocations.clear();
    _sourceBones.clear();
    if (!sourceAnimator)
        return;
    // Skipped bones close the gap, so an index is not a bone id. With 21 and 22 excluded and every
    // other bone present, the lists hold 53 entries and index 21 is bone 23.
    for (int bone = 0; bone < player_character_appearances_component::HumanBoneIdCount; ++bone) {
        if (std::find(excludeBones.begin(), excludeBones.end(), bone) != excludeBones.end())
            continue;
        Engine::Ref<Engine::Transform> transform = sourceAnimator->GetBoneTransform(bone);
        if (!transform)
            continue;
        _sourceBoneLocations.push_back(bone);
        _sourceBones.push_back(transform);
    }
}

// The order matters: the preparers must exist and the entity be known before the component counts
// as bound, and only then can the recorded request be replayed.
void PlayerCharacterAppearancesComponent::Start()
{
    _model = GetComponent<BaseCharacterModel>();
    // Cleans up any preparers already held, so that replacing them below leaves no part objects or
    // running changes behind.
    CleanPreparers();
    for (Engine::Ref<PartPreparer>* preparer : {&_headPreparer, &_headAccessoryPreparer, &_faceAccessoryPreparer,
                                                &_upperPreparer, &_lowerPreparer, &_shoesPreparer})
        *preparer = Engine::MakeShared<PartPreparer>(_sourceBoneLocations, objectContainer, isFps);
    if (_model)
        _entity = _model->Entity().As<BasePlayerCharacterEntity>();
    // Without a model the component serves the player entity it sits under.
    if (!_entity)
        _entity = GetComponentInParent<BasePlayerCharacterEntity>();
    // Set before the switch below; otherwise the calls there would take their unbound branch and
    // record the request again instead of showing it.
    _started = true;
    const int32_t metaDataId = _entity ? _entity->MetaDataId() : 0;
    // The handler captures this component, so it must not outlive it. OnDestroy removes it by the
    // same owner.
    if (_entity)
        _entity->onAppearancesChange.AddListener(
            *this, [this](const CharacterAppearances& appearances) { ChangeAllParts(appearances); });
    // Each path ends in forced changes, since the preparers are new and would otherwise ignore a
    // request for id 0.
    switch (_pendingMode) {
        case PendingMode::Changes:
            ChangeAllParts(metaDataId, _pendingData, true);
            break;
        case PendingMode::UseDefault:
            UseDefaults(metaDataId);
            break;
        case PendingMode::UseBase:
            UseBases(metaDataId);
            break;
        case PendingMode::None:
            // With no earlier request the entity's current appearances are shown, or
            // default-constructed ones when there is no entity.
            ChangeAllParts(metaDataId, _entity ? _entity->Appearances() : CharacterAppearances{}, true);
            break;
    }
    if (objectContainer)
        objectContainer->Owner().SetActive(true);
}

void PlayerCharacterAppearancesComponent::LateUpdate()
{
    // The parts are only seen: a server, which shows nothing, leaves their bones where they are.
    if (!Engine::Platform::IsServer())
        CopyBones();
}

// Reads the source pose once into arrays, then writes it to each part that has bones. Without a
// source animator the lists are empty and the parts keep their own pose.
void PlayerCharacterAppearancesComponent::CopyBones()
{
    if (_sourceBones.empty())
        return;
    std::vector<Engine::Vec3> positions(_sourceBones.size());
    std::vector<Engine::Quat> rotations(_sourceBones.size(), Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    std::vector<Engine::Vec3> scales(_sourceBones.size(), Engine::Vec3(1.0f));
    for (std::size_t i = 0; i < _sourceBones.size(); ++i) {
        if (!_sourceBones[i])
            continue;
        positions[i] = _sourceBones[i]->Position();
        rotations[i] = _sourceBones[i]->Rotation();
        scales[i] = _sourceBones[i]->LocalScale();
    }
    for (const Engine::Ref<PartPreparer>& preparer : {_headPreparer, _headAccessoryPreparer, _faceAccessoryPreparer,
                                                      _upperPreparer, _lowerPreparer, _shoesPreparer}) {
        // HasBones stays false until a preparer has shown its first instance, so a part still
        // loading its first model is passed over.
        if (!preparer || !preparer->HasBones)
            continue;
        // Both lists derive from _sourceBoneLocations, so index i is the same bone on both sides.
        // The smaller size keeps the loop inside both.
        const std::size_t count = std::min(preparer->Bones.size(), positions.size());
        for (std::size_t i = 0; i < count; ++i) {
            // An empty entry is a bone this part does not have; skipping it leaves the pairing of
            // later indices intact.
            const Engine::Ref<Engine::Transform>& bone = preparer->Bones[i];
            if (!bone)
                continue;
            // Position and rotation are taken and set through the non-local accessors, while scale
            // is copied as a local value.
            bone->SetPositionAndRotation(positions[i], rotations[i]);
            bone->SetLocalScale(scales[i]);
        }
    }
}

// The listener goes first, so that no change of the entity's appearances reaches the component
// once its preparers are gone.
void PlayerCharacterAppearancesComponent::OnDestroy()
{
    if (_entity)
        _entity->onAppearancesChange.RemoveListeners(*this);
    CleanPreparers();
}

// Loops over pointers to the members so that each one can be reset. Clean has to come before the
// reset: it cancels a change still waiting for its model and destroys the part object. Empty
// members are skipped, so a second call does nothing.
void PlayerCharacterAppearancesComponent::CleanPreparers()
{
    for (Engine::Ref<PartPreparer>* preparer : {&_headPreparer, &_headAccessoryPreparer, &_faceAccessoryPreparer,
                                                &_upperPreparer, &_lowerPreparer, &_shoesPreparer}) {
        if (*preparer)
            (*preparer)->Clean();
        *preparer = nullptr;
    }
}

DESCRIBE_ENUM(CharacterPartType, None, Head, HeadAccessory, FaceAccessory, Upper, Lower, Shoes);
// Lists the configurable fields only; run-time state such as CurrentAppearances and the pending
// request is not among them.
DESCRIBE(PlayerCharacterAppearancesComponent, Engine::Component,
         FIELDS(objectContainer, isFps, headSettings, headAccessorySettings, faceAccessorySettings, upperSettings,
                lowerSettings, shoesSettings, layer, updateWhenOffScreen, sourceAnimator, excludeBones));

}  // namespace Korvane
