/*
 * Asks the server for a character's record and turns the answer into a model under the slot's
 * container, where the slot's camera draws it into a texture. A load empties the slot, switches
 * its camera on, stamps it with a new serial and sends the request. When the answer comes, the
 * stamp is compared first, then the caller's callback runs, and then the model is built. Update
 * animates the models built since the latest load began.
 */
#include "client/ui/social/ui_social_character_view_manager.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/render_assets.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/character_model_setup.h"
#include "game/models/base_character_model.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/online_character_records.h"

#include <utility>

DESCRIBE_RECORD(Korvane::UISocialCharacterViewManager::Entry, FIELDS(container, renderTexture, camera));
DESCRIBE(Korvane::UISocialCharacterViewManager, Engine::Component, FIELDS(entries, renderTextureSize),
         METHODS(ClearContainer));

namespace Korvane {

void UISocialCharacterViewManager::Awake()
{
    // 0 stands for "no request": serials are incremented before use, so the first one is 1.
    _latestRequests.assign(entries.size(), 0);
    for (Entry& entry : entries) {
        if (!entry.renderTexture && entry.camera)
            entry.renderTexture = Engine::TextureAsset::MakeRenderTexture(renderTextureSize.x, renderTextureSize.y);
        if (entry.camera) {
            entry.camera->targetTexture = entry.renderTexture;
            entry.camera->SetEnabled(false);
        }
    }
}

Engine::Ref<Engine::TextureAsset> UISocialCharacterViewManager::LoadCharacter(int index, const std::string& characterId,
                                                                              LoadCallback callback)
{
    if (!IsSlot(index))
        return {};
    const Entry& entry = entries[static_cast<std::size_t>(index)];
    // Models join this list only when answers arrive. If slots 0, 1 and 2 are loaded in one frame
    // and answered later, each load empties the list, yet all three models end up in it and are
    // animated.
    _characterModels.clear();
    // Has to come before the two steps below, because it switches the camera off and sets the
    // slot's stamp to 0.
    ClearContainer(index);
    if (entry.camera)
        entry.camera->SetEnabled(true);
    // Follows a change in the size of `entries` since Awake; stamps already held are kept and new
    // ones start at 0.
    _latestRequests.resize(entries.size(), 0);
    const std::uint64_t request = ++_requestSerial;
    // If a slot is asked twice, as requests 5 and 6, the answer to 5 finds 6 here and is dropped.
    // After a clear both find 0.
    _latestRequests[static_cast<std::size_t>(index)] = request;
    if (const Engine::Ref<BaseGameNetworkManager> network = BaseGameNetworkManager::Singleton()) {
        const Engine::Ref<UISocialCharacterViewManager> self = Engine::RefTo(*this);
        network->RequestGetOnlineCharacterData(
            characterId, [self, index, request, callback = std::move(callback)](
                             Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                             const ResponseGetOnlineCharacterDataMessage& response) {
                // The slot is tested again because `entries` can change while the request is out;
                // OnDestroy empties it, after which no index is a slot.
                if (!self || !self->IsSlot(index) || self->_latestRequests[static_cast<std::size_t>(index)] != request)
                    return;
                if (callback)
                    callback(data, code, response);
                // `self` is tested a second time because the callback may have destroyed the
                // manager.
                if (self && code == Engine::ResponseCode::Success)
                    self->BuildModel(index, response);
            });
    }
    return entry.renderTexture;
}

void UISocialCharacterViewManager::BuildModel(int index, const ResponseGetOnlineCharacterDataMessage& response)
{
    const Entry& entry = entries[static_cast<std::size_t>(index)];
    if (!entry.container)
        return;
    const PlayerCharacterData& character = response.character;
    BaseCharacterModel* model = PlayerCharacterDataExtensions::InstantiateModel(character, *entry.container);
    if (!model)
        return;
    PlayerCharacterDataExtensions::SetupModelBodyParts(model, character);
    model->SetEquipItemsImmediately(character.EquipItems().ToVector(), character.SelectableWeaponSets().ToVector(),
                                    character.EquipWeaponSet(), true);
    PlayerCharacterDataExtensions::SetupModelAppearances(model, character);
    model->SetVisibleState(GameEntityModel::EVisibleState::Visible);
    // This list serves animation only; ClearContainer finds the models to destroy through the
    // container's children.
    _characterModels.push_back(Engine::RefTo(*model));
}

void UISocialCharacterViewManager::ClearContainer(int index)
{
    if (!IsSlot(index))
        return;
    // A load still on its way for this slot no longer belongs to it.
    if (static_cast<std::size_t>(index) < _latestRequests.size())
        _latestRequests[static_cast<std::size_t>(index)] = 0;
    const Entry& entry = entries[static_cast<std::size_t>(index)];
    // Comes before the container test, so a slot without a container stops drawing too.
    if (entry.camera)
        entry.camera->SetEnabled(false);
    if (!entry.container)
        return;
    for (std::size_t i = 0; i < entry.container->ChildCount(); ++i)
        Engine::Destroy(entry.container->GetChild(i).Owner());
}

void UISocialCharacterViewManager::Update()
{
    const float deltaTime = Engine::Time::DeltaTime();
    for (const Engine::Ref<BaseCharacterModel>& model : _characterModels)
        if (model)
            model->UpdateAnimation(deltaTime);
}

void UISocialCharacterViewManager::OnDestroy()
{
    _characterModels.clear();
    entries.clear();
}

}  // namespace Korvane
