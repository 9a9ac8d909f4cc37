/*
 * Holds one weight per slider option in a list that runs parallel to the options, and pushes the
 * weights to the mesh when a flag says they are due. Waking fills the list with defaults and lays
 * the saved values over them; later changes come from the setter or from the character's synced
 * floats. The next entity update applies the weights and clears the flag. Without an entity,
 * restoring or setting values applies them on the spot.
 */
#include "game/entities/player/appearance/player_character_blendshape_component.h"

#include "game/character/player_character_operations.h"
#include "game/core/generic_utils.h"
#include "game/entities/player/base_player_character_entity.h"

#include "engine/base/describe.h"
#include "engine/net/sync_list.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace Korvane {

std::string PlayerCharacterBlendshapeComponent::BlendshapeOption::Title() const
{
    return Language::GetText(languageSpecificTitles, defaultTitle);
}

std::string PlayerCharacterBlendshapeComponent::GetSettingId(const BlendshapeOption& option) const
{
    // The two parts are joined without a separator: prefix "body_" and shape "Waist" give
    // "body_Waist". Renaming either one changes the key, so values saved under the old name are no
    // longer found.
    return settingIdPrefix + option.blendshapeName;
}

int32_t PlayerCharacterBlendshapeComponent::GetHashedSettingId(const BlendshapeOption& option) const
{
    return GenericUtils::GenerateHashId(GetSettingId(option));
}

void PlayerCharacterBlendshapeComponent::EntityAwake()
{
    if (!skinnedMeshRenderer)
        return;
    _setupProperly = true;
    // Set before any saved value is looked up, so the defaults reach the mesh even when nothing
    // was saved.
    _applying = true;
    // Values are paired with options by position, so a second awake must not append to the old
    // list.
    _currentValues.clear();
    _optionsByHashedId.clear();
    _blendshapeIndexesByName.clear();
    for (const BlendshapeOption& option : options) {
        _currentValues.push_back(option.defaultValue);
        _optionsByHashedId.insert_or_assign(GetHashedSettingId(option), option);
        const int index = skinnedMeshRenderer->GetBlendShapeIndex(option.blendshapeName);
        // A negative index means the mesh has no shape of that name; the option still keeps its
        // value, but Apply skips it.
        if (index >= 0)
            _blendshapeIndexesByName.insert_or_assign(option.blendshapeName, index);
    }
    Engine::Ref<BasePlayerCharacterEntity> entity = Entity();
    if (!entity)
        return;
    // The saved shape is shown when the character enters, and again whenever the server's copy of it changes.
    if (auto* list = dynamic_cast<Engine::SyncList<CharacterDataFloat32>*>(&entity->PublicFloats())) {
        list->onOperation.RemoveListener(*this, &PlayerCharacterBlendshapeComponent::OnSavedFloatsOperation);
        list->onOperation.AddListener(*this, &PlayerCharacterBlendshapeComponent::OnSavedFloatsOperation);
    }
    // Comes last because restoring needs the setup flag and a filled value list to write into.
    RestoreSavedValues(entity->PublicFloats().ToVector());
}

void PlayerCharacterBlendshapeComponent::EntityOnDestroy()
{
    if (Engine::Ref<BasePlayerCharacterEntity> entity = Entity())
        if (auto* list = dynamic_cast<Engine::SyncList<CharacterDataFloat32>*>(&entity->PublicFloats()))
            list->onOperation.RemoveListener(*this, &PlayerCharacterBlendshapeComponent::OnSavedFloatsOperation);
}

void PlayerCharacterBlendshapeComponent::RestoreSavedValues(const std::vector<CharacterDataFloat32>& publicFloats)
{
    if (!_setupProperly)
        return;
    for (std::size_t i = 0; i < options.size() && i < _currentValues.size(); ++i) {
        const int32_t key = GetHashedSettingId(options[i]);
        // The first entry with the key wins. An option without an entry keeps its current value;
        // it does not go back to the default.
        for (const CharacterDataFloat32& entry : publicFloats)
            if (entry.hashedKey == key) {
                _currentValues[i] = entry.value;
                _applying = true;
                break;
            }
    }
    // A preview has no entity update to wait for.
    if (_applying && !Entity()) {
        Apply();
        _applying = false;
    }
}

void PlayerCharacterBlendshapeComponent::OnSavedFloatsOperation(Engine::ListOperation, int)
{
    // The whole list is read again whatever the operation was, so its kind and index can be
    // ignored.
    if (Engine::Ref<BasePlayerCharacterEntity> entity = Entity())
        RestoreSavedValues(entity->PublicFloats().ToVector());
}

void PlayerCharacterBlendshapeComponent::EntityUpdate()
{
    if (!_applying)
        return;
    Apply();
    _applying = false;
}

void PlayerCharacterBlendshapeComponent::Apply()
{
    if (!_setupProperly || !skinnedMeshRenderer)
        return;
    for (std::size_t i = 0; i < options.size() && i < _currentValues.size(); ++i) {
        // An option's position is not its index on the mesh: option 0 may be blend shape 7, so the
        // index found by name at awake is used.
        auto found = _blendshapeIndexesByName.find(options[i].blendshapeName);
        if (found != _blendshapeIndexesByName.end())
            skinnedMeshRenderer->SetBlendShapeWeight(found->second, _currentValues[i]);
    }
}

void PlayerCharacterBlendshapeComponent::SetData(int32_t optionIndex, float value)
{
    if (optionIndex < 0 || !_setupProperly || static_cast<std::size_t>(optionIndex) >= options.size() ||
        static_cast<std::size_t>(optionIndex) >= _currentValues.size())
        return;
    _currentValues[static_cast<std::size_t>(optionIndex)] = value;
    _applying = true;
    Engine::Ref<BasePlayerCharacterEntity> entity = Entity();
    if (!entity) {
        // A preview model: no entity update follows, and there is nothing to store.
        Apply();
        _applying = false;
        return;
    }
    PlayerCharacterDataExtensions::SetPublicFloat32(
        *entity, GetHashedSettingId(options[static_cast<std::size_t>(optionIndex)]), value);
}

float PlayerCharacterBlendshapeComponent::GetData(int32_t optionIndex) const
{
    if (optionIndex < 0 || !_setupProperly || static_cast<std::size_t>(optionIndex) >= _currentValues.size())
        return 0;
    // A stored 0 looks the same as the 0 returned for a bad index; IsSetupProperly tells whether
    // the component is ready.
    return _currentValues[static_cast<std::size_t>(optionIndex)];
}

DESCRIBE_RECORD(PlayerCharacterBlendshapeComponent::BlendshapeOption,
                FIELDS(defaultTitle, languageSpecificTitles, icon, blendshapeName, defaultValue, minValue, maxValue));
// The current values are not listed: EntityAwake rebuilds them from the options and the saved
// floats.
DESCRIBE(PlayerCharacterBlendshapeComponent, Engine::Component, FIELDS(settingIdPrefix, skinnedMeshRenderer, options));

}  // namespace Korvane
