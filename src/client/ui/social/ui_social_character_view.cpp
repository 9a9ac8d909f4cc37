/*
 * Polls the object's sibling position and the entry's id each frame and, when either changes,
 * hides the image, shows the placeholders and starts a load through the manager. The answer
 * arrives later by callback, and the serial captured with the request decides whether it still
 * counts. Clear runs on enable as well as on disable and forgets slot and id, so the next Update
 * finds a change and loads again.
 */
#include "client/ui/social/ui_social_character_view.h"

#include "client/ui/social/ui_social_character.h"
#include "client/ui/social/ui_social_character_view_manager.h"
#include "engine/base/describe.h"
#include "engine/render/render_assets.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/raw_image.h"
#include "game/network/online_character_records.h"

DESCRIBE(Korvane::UISocialCharacterView, Engine::Component, FIELDS(manager, index, id, view, noCharacterPlaceholders),
         METHODS(Clear));

namespace Korvane {

void UISocialCharacterView::Start()
{
    _uiSocialCharacter = Owner().GetComponent<UISocialCharacter>();
    SetShowNoCharacterPlaceHolders(true);
}

void UISocialCharacterView::OnEnable()
{
    Clear();
}

void UISocialCharacterView::OnDisable()
{
    Clear();
}

void UISocialCharacterView::SetShowNoCharacterPlaceHolders(bool isShow)
{
    for (const Engine::Ref<Engine::SceneObject>& placeholder : noCharacterPlaceholders)
        if (placeholder)
            placeholder->SetActive(isShow);
}

void UISocialCharacterView::Clear()
{
    // The slot is emptied while `index` still names it. The -1 that follows matches no sibling
    // position, which is what makes Update load again.
    if (index >= 0 && manager)
        manager->ClearContainer(index);
    index = -1;
    id.clear();
    ++_loadSerial;
}

void UISocialCharacterView::Update()
{
    const int wantedIndex = Owner().SiblingIndex();
    // Gives the reference below an empty string to refer to while there is no entry component.
    static const std::string noId;
    const std::string& wantedId = _uiSocialCharacter ? _uiSocialCharacter->Data().id : noId;
    if (wantedIndex == index && wantedId == id)
        return;
    index = wantedIndex;
    id = wantedId;
    SetShowNoCharacterPlaceHolders(true);
    if (view)
        view->SetEnabled(false);
    // A moved view may still have an answer coming for its old slot; that one must not show the new slot's texture.
    const std::uint64_t load = ++_loadSerial;
    if (!manager)
        return;
    _renderTexture = manager->LoadCharacter(
        index, id,
        [self = Engine::RefTo(*this), load](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                            const ResponseGetOnlineCharacterDataMessage& response) {
            if (self && self->_loadSerial == load)
                self->OnLoaded(data, code, response);
        });
}

void UISocialCharacterView::OnLoaded(Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                     const ResponseGetOnlineCharacterDataMessage&)
{
    const bool success = code == Engine::ResponseCode::Success;
    SetShowNoCharacterPlaceHolders(!success);
    if (view) {
        // After a failure the image gets the texture too but stays disabled, so the placeholders
        // are what is seen.
        view->SetEnabled(success);
        view->SetTexture(_renderTexture);
    }
}

}  // namespace Korvane
