/*
 * Keeps the icon, frame and title views in step with the player character that a nameplate shows.
 * News comes by two ways: the nameplate's data event, which may bring another entity, and the
 * followed player's own three change events. Both end in OnCosmeticChange, which reads the current
 * ids from the player, while Follow alone moves the subscriptions.
 */
#include "client/ui/character/ui_player_character_entity_cosmetics.h"

#include "client/ui/character/ui_character_entity.h"
#include "client/ui/character/ui_game_data_entries.h"
#include "engine/base/describe.h"
#include "game/entities/player/base_player_character_entity.h"

DESCRIBE(Korvane::UIPlayerCharacterEntityCosmetics, Engine::Component,
         FIELDS(uiCharacterEntity, uiPlayerIcon, uiPlayerFrame, uiPlayerTitle), METHODS(UpdateData));

namespace Korvane {

void UIPlayerCharacterEntityCosmetics::OnEnable()
{
    if (uiCharacterEntity) {
        // Removing first keeps a single listener even if one is already registered.
        uiCharacterEntity->onUpdateData.RemoveListeners(*this);
        uiCharacterEntity->onUpdateData.AddListener(
            *this, [this](const Engine::Ref<BaseCharacterEntity>& entity) { OnUpdateData(entity); });
    }
    // Fetches the present entity at once, since changes made while this was disabled raised no
    // call here.
    UpdateData();
}

void UIPlayerCharacterEntityCosmetics::OnDisable()
{
    if (uiCharacterEntity)
        uiCharacterEntity->onUpdateData.RemoveListeners(*this);
    Follow(nullptr);
}

void UIPlayerCharacterEntityCosmetics::OnDestroy()
{
    // Does nothing if OnDisable has already let go of the player, as null then equals null.
    Follow(nullptr);
    uiCharacterEntity = nullptr;
    uiPlayerIcon = nullptr;
    uiPlayerFrame = nullptr;
    uiPlayerTitle = nullptr;
}

void UIPlayerCharacterEntityCosmetics::UpdateData()
{
    OnUpdateData(uiCharacterEntity ? uiCharacterEntity->Entity() : Engine::Ref<BaseCharacterEntity>());
}

void UIPlayerCharacterEntityCosmetics::OnUpdateData(const Engine::Ref<BaseCharacterEntity>& entity)
{
    Follow(entity ? entity.As<BasePlayerCharacterEntity>() : Engine::Ref<BasePlayerCharacterEntity>());
    // Called even when the player is the same, because Follow returns early then and the views
    // would not be refreshed. The 0 is a filler; the argument is ignored.
    OnCosmeticChange(0);
}

void UIPlayerCharacterEntityCosmetics::Follow(const Engine::Ref<BasePlayerCharacterEntity>& player)
{
    // Without this, each data update for the same player would add the three listeners again.
    if (player == _player)
        return;
    if (_player)
        for (Engine::Event<int32_t>* event :
             {&_player->onIconDataIdChange, &_player->onFrameDataIdChange, &_player->onTitleDataIdChange})
            event->RemoveListener(*this, &UIPlayerCharacterEntityCosmetics::OnCosmeticChange);
    // Replaced only after the old listeners are removed, since the former player's events can no
    // longer be reached through _player afterwards.
    _player = player;
    if (_player)
        for (Engine::Event<int32_t>* event :
             {&_player->onIconDataIdChange, &_player->onFrameDataIdChange, &_player->onTitleDataIdChange})
            event->AddListener(*this, &UIPlayerCharacterEntityCosmetics::OnCosmeticChange);
}

void UIPlayerCharacterEntityCosmetics::OnCosmeticChange(std::int32_t)
{
    const bool shown = static_cast<bool>(_player);
    for (Engine::Component* view : std::initializer_list<Engine::Component*>{uiPlayerIcon ? &*uiPlayerIcon : nullptr,
                                                                             uiPlayerFrame ? &*uiPlayerFrame : nullptr,
                                                                             uiPlayerTitle ? &*uiPlayerTitle : nullptr})
        if (view)
            view->Owner().SetActive(shown);
    if (shown)
        ShowPlayerCosmetics(uiPlayerIcon, uiPlayerFrame, uiPlayerTitle, _player->IconDataId(), _player->FrameDataId(),
                            _player->TitleDataId());
}

}  // namespace Korvane
