/*
 * Shows one preset place with its character, lock state and unlock price, and handles the clicks
 * on it and on the marker of its model. UICharacterPreset::SetData hands itself and its location
 * to the unlock view, which looks up the price and sends the unlock request; a successful answer
 * marks the place unlocked and has the manager load again. Manager and Location have to be set
 * from outside before the data is set, and selecting without a manager does nothing.
 */
#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_character.h"
#include "client/ui/scenes/ui_character_presets.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/net/net_messages.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/character/player_character_data.h"
#include "game/character/unlockable_content.h"
#include "game/data/game_data.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/shop_request_records.h"

DESCRIBE(Korvane::UICharacterPreset, Korvane::UIBase,
         FIELDS(uiCharacter, hasCharacterObjects, noCharacterObjects, lockedObjects, unlockedObjects, uiPresetUnlock),
         METHODS(ResetView, OnClickSelect));
DESCRIBE(Korvane::UICharacterPresetUnlock, Korvane::UIBase,
         FIELDS(formatKeyRequireSoftCurrency, formatKeyRequireHardCurrency, textRequireSoftCurrencyRoot,
                textRequireHardCurrencyRoot, textRequireSoftCurrency, textRequireHardCurrency, buttonUnlock),
         METHODS(OnClickUnlock));
DESCRIBE(Korvane::UISelectCharacterFromPreset, Engine::Component, FIELDS(selectedObjects, onClickSelect),
         METHODS(OnClickSelect));
DESCRIBE(Korvane::UISelectEmptyCharacterFromPreset, Engine::Component, FIELDS(onClickSelect), METHODS(OnClickSelect));

namespace Korvane {

namespace ui_character_preset_cpp {
void ShowAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool shown)
{
    // Empty slots in the list are skipped.
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(shown);
}
}  // namespace ui_character_preset_cpp

void UICharacterPreset::SetData(bool isLocked, std::shared_ptr<IPlayerCharacterData> playerCharacter)
{
    using ui_character_preset_cpp::ShowAll;
    _isLocked = isLocked;
    _playerCharacter = std::move(playerCharacter);
    if (uiCharacter)
        uiCharacter->SetData(CharacterDataHandle(_playerCharacter));
    // Character and lock are shown independently, so a place can be locked and still show a
    // character, or be unlocked and empty.
    ShowAll(hasCharacterObjects, _playerCharacter != nullptr);
    ShowAll(noCharacterObjects, _playerCharacter == nullptr);
    ShowAll(lockedObjects, _isLocked);
    ShowAll(unlockedObjects, !_isLocked);
    if (uiPresetUnlock) {
        // Preset and Location go in before SetData, which uses the location to find the price.
        uiPresetUnlock->Preset = Engine::RefTo(*this);
        uiPresetUnlock->Location = Location;
        uiPresetUnlock->SetData();
    }
}

void UICharacterPreset::ResetView()
{
    // Locked and empty is the resting state, in which OnClickSelect does nothing until new data
    // arrives.
    SetData(true, nullptr);
}

void UICharacterPreset::OnEnable()
{
    if (uiCharacter)
        uiCharacter->SetNotForOwningCharacter(true);
}

void UICharacterPreset::OnDisable()
{
    ResetView();
}

void UICharacterPreset::OnClickSelect()
{
    if (_isLocked || !Manager)
        return;
    Manager->SelectLocation(Location);
}

void UICharacterPresetUnlock::SetData()
{
    // Stays default-constructed when the location has no entry: with 4 requirements, locations 0
    // to 3 find one, while -1 and 4 do not. The sign is tested before the cast to an unsigned
    // type.
    UnlockRequirement requirement;
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && Location >= 0 &&
        static_cast<std::size_t>(Location) < instance->characterPresetUnlockRequirements.size())
        requirement = instance->characterPresetUnlockRequirements[static_cast<std::size_t>(Location)];
    // Each currency is judged by itself: a price of 0 soft and 50 hard hides the soft root and
    // shows the hard one.
    const bool soft = requirement.softCurrency != 0;
    const bool hard = requirement.hardCurrency != 0;
    if (textRequireSoftCurrencyRoot)
        textRequireSoftCurrencyRoot->SetActive(soft);
    FormattedLabel::Show(textRequireSoftCurrency, soft, formatKeyRequireSoftCurrency,
                         FormattedLabel::N0(static_cast<std::int64_t>(requirement.softCurrency)));
    if (textRequireHardCurrencyRoot)
        textRequireHardCurrencyRoot->SetActive(hard);
    FormattedLabel::Show(textRequireHardCurrency, hard, formatKeyRequireHardCurrency,
                         FormattedLabel::N0(static_cast<std::int64_t>(requirement.hardCurrency)));
}

void UICharacterPresetUnlock::OnEnable()
{
    if (!buttonUnlock)
        return;
    // Removed before it is added, so enabling the view repeatedly leaves a single listener and one
    // click sends one request.
    buttonUnlock->onClick.RemoveListener(*this, &UICharacterPresetUnlock::OnClickUnlock);
    buttonUnlock->onClick.AddListener(*this, &UICharacterPresetUnlock::OnClickUnlock);
    buttonUnlock->SetInteractable(true);
}

void UICharacterPresetUnlock::OnDestroy()
{
    UIBase::OnDestroy();
    buttonUnlock = nullptr;
    textRequireSoftCurrencyRoot = nullptr;
    textRequireHardCurrencyRoot = nullptr;
    textRequireSoftCurrency = nullptr;
    textRequireHardCurrency = nullptr;
}

void UICharacterPresetUnlock::OnClickUnlock()
{
    const Engine::Ref<IClientUserContentHandlers>& handlers = GameInstance::ClientUserContentHandlers();
    if (!handlers) {
        Engine::Log::Error("Korvane.UICharacterPresetUnlock", "There are no requests to unlock a place with");
        return;
    }
    // Off until the answer comes, so a second click cannot send the same request again.
    if (buttonUnlock)
        buttonUnlock->SetInteractable(false);
    RequestUnlockContentMessage request;
    request.type = UnlockableContentType::CharacterPreset;
    request.dataId = Location;
    const bool sent = handlers->RequestUnlockContent(
        request, [self = Engine::RefTo(*this)](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                               const ResponseUnlockContentMessage& response) {
            if (!self)
                return;
            // Turned back on before the code is checked, so the player can try again after a
            // refusal.
            if (self->buttonUnlock)
                self->buttonUnlock->SetInteractable(true);
            if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
                return;
            if (self->Preset) {
                // Shows the place as unlocked at once and keeps its character; the manager's load
                // then brings the lobby's own state.
                self->Preset->SetData(false, self->Preset->PlayerCharacter());
                if (self->Preset->Manager)
                    self->Preset->Manager->Load();
            }
        });
    // A request that was not sent gets no answer, so the callback cannot turn the button back on.
    if (!sent && buttonUnlock)
        buttonUnlock->SetInteractable(true);
}

void UISelectCharacterFromPreset::Start()
{
    // A marker nobody has claimed switches itself off. UICharacterPresetManager::SetupModel
    // enables it again after setting its manager.
    if (!Manager)
        SetEnabled(false);
}

void UISelectCharacterFromPreset::OnClickSelect()
{
    if (!Manager)
        return;
    // A click on the place already selected is ignored. On page 2 with five places a page, index 3
    // is location 3 + (2 - 1) * 5 = 8.
    if (Location == UICharacterPresetManager::GetLocation(Manager->Page(), Manager->SelectedCharacterIndex()))
        return;
    // Set before the selection is sent, because the answer's callback reads it and may run before
    // SelectCharacter returns.
    Manager->ReloadOnSelected = true;
    Manager->SelectCharacter(Location, false);
    // Reports the click, not the lobby's consent, which may still be pending.
    onClickSelect.Invoke();
}

void UISelectCharacterFromPreset::SetupSelectedState(bool isSelected)
{
    ui_character_preset_cpp::ShowAll(selectedObjects, isSelected);
}

}  // namespace Korvane
