/*
 * Puts pictures and voice clips that load asynchronously onto widgets and audio sources, without
 * letting a slow load overwrite a newer one. A setter takes a token for its target and starts a
 * coroutine it does not wait for; after the load, the coroutine applies its result only if the
 * token is still the latest for that target. A call with null game data, a null dialog or a blank
 * address drops the pending token and sets the empty state directly. The token table is shared by
 * all targets.
 */
#include "client/ui/character/ui_component_extensions.h"

#include "client/components/external_texture_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/task.h"
#include "engine/render/render_assets.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/ui_sprite.h"
#include "game/character/character_item.h"
#include "game/character/unlockable_content.h"
#include "game/data/base_game_data.h"
#include "game/data/items/base_item.h"
#include "game/data/world/npc_dialog_base.h"
#include "game/instance/game_instance.h"

#include <cstdint>
#include <unordered_map>
#include <utility>

namespace Korvane {

namespace ui_component_extensions_cpp {

// The latest load started for each widget or audio source. A load applies only when its token is still the latest;
// the entry goes when that load lands, or when a direct setter replaces the picture.
struct Requests {
    // Keyed by the target as a plain object, so images, raw images and audio sources share one
    // table.
    std::unordered_map<Engine::Ref<Engine::Object>, uint64_t> latest;
    // One counter for all targets, so two requests never get the same token between resets.
    uint64_t next = 0;
};

Requests& State()
{
    // Built on first use, so the table does not depend on the order in which static objects of
    // different source files are initialized.
    static Requests state;
    return state;
}

void Reset()
{
    State() = Requests();
}

const Engine::ProcessReset::Registration registration{"UIComponentExtensions", &Reset};

uint64_t BeginRequest(const Engine::Ref<Engine::Object>& target)
{
    Requests& state = State();
    const uint64_t token = ++state.next;
    // Overwriting the entry is what outdates an earlier load: if load 4 is pending when load 5
    // begins for the same image, 4 later finds 5 here and gives up.
    state.latest[target] = token;
    return token;
}

/// True (and the request done) when `token` is the target's latest request.
bool FinishRequest(const Engine::Ref<Engine::Object>& target, uint64_t token)
{
    Requests& state = State();
    const auto found = state.latest.find(target);
    // In the case of a newer token the entry stays, because the newer load still needs it.
    if (found == state.latest.end() || found->second != token)
        return false;
    state.latest.erase(found);
    return true;
}

void DropRequest(const Engine::Ref<Engine::Object>& target)
{
    State().latest.erase(target);
}

void ApplySprite(const Engine::Ref<Engine::ImageGraphic>& image, const Engine::Ref<Engine::UISprite>& sprite,
                 bool deactivateIfNoContent, std::span<const Engine::Ref<Engine::SceneObject>> placeHolders)
{
    // Also reached after a load, when the image may have gone in the meantime.
    if (!image)
        return;
    const bool hasSprite = static_cast<bool>(sprite);
    // The image and its placeholders follow different rules. Without a sprite the placeholders
    // always appear, but the image is switched off only if deactivateIfNoContent is set; otherwise
    // it stays active with an empty sprite.
    image->Owner().SetActive(!deactivateIfNoContent || hasSprite);
    image->SetSprite(sprite);
    for (const Engine::Ref<Engine::SceneObject>& placeHolder : placeHolders) {
        if (placeHolder)
            placeHolder->SetActive(!hasSprite);
    }
}

Engine::Ref<Engine::UISprite> SpriteOf(const Engine::Ref<Engine::TextureAsset>& texture)
{
    // An asset may be present without a texture; both cases count as no content.
    if (!texture || !texture->Texture())
        return nullptr;
    return Engine::UISprite::Make(texture->Texture(), texture->DebugName());
}

// The parameters are taken by value because the coroutine can outlive the call that started it,
// and references to the caller's arguments would dangle after the co_await. That is also why the
// placeholders come as a vector and not as a span.
Engine::Task<> LoadGameDataIcon(Engine::Ref<Engine::ImageGraphic> image, Engine::Ref<BaseGameData> gameData,
                                bool deactivateIfNoContent, std::vector<Engine::Ref<Engine::SceneObject>> placeHolders,
                                uint64_t token)
{
    Engine::Ref<Engine::TextureAsset> icon = co_await gameData->GetIcon();
    if (FinishRequest(image, token))
        ApplySprite(image, SpriteOf(icon), deactivateIfNoContent, placeHolders);
}

Engine::Task<> LoadNpcDialogIcon(Engine::Ref<Engine::ImageGraphic> image, Engine::Ref<BaseNpcDialog> npcDialog,
                                 bool deactivateIfNoContent, std::vector<Engine::Ref<Engine::SceneObject>> placeHolders,
                                 uint64_t token)
{
    Engine::Ref<Engine::TextureAsset> icon = co_await npcDialog->GetIcon();
    // Checked after the co_await, since a newer request for the image can begin while this one
    // waits.
    if (FinishRequest(image, token))
        ApplySprite(image, SpriteOf(icon), deactivateIfNoContent, placeHolders);
}

Engine::Task<> LoadItemIcon(Engine::Ref<Engine::ImageGraphic> image, Engine::Ref<BaseItem> item,
                            UnlockableContent content, bool useContent, bool deactivateIfNoContent, uint64_t token)
{
    Engine::Ref<Engine::TextureAsset> icon;
    // An item takes precedence over unlockable content. With neither, the icon stays null and the
    // image ends up empty, still under the token check.
    if (item)
        icon = co_await item->GetIcon();
    else if (useContent)
        icon = co_await GameInstance::GetUnlockableContentIcon(content.type, content.dataId);
    // FinishRequest comes first in the condition so that the table entry is removed even when the
    // image is gone.
    if (!FinishRequest(image, token) || !image)
        co_return;
    Engine::Ref<Engine::UISprite> sprite = SpriteOf(icon);
    image->SetSprite(sprite);
    image->Owner().SetActive(!deactivateIfNoContent || static_cast<bool>(sprite));
}

Engine::Task<> LoadExternalTexture(Engine::Ref<Engine::RawImage> rawImage, std::string url,
                                   Engine::Ref<Engine::TextureAsset> defaultTexture, bool deactivateIfNoContent,
                                   uint64_t token)
{
    Engine::Ref<Engine::TextureAsset> texture;
    try {
        texture = co_await ExternalTextureManager::Load(url);
    } catch (const Engine::Cancelled&) {
        // Cancellation has to pass through; the handler below would otherwise log it as a failed
        // picture and the default texture would be applied.
        throw;
    } catch (const std::exception& error) {
        Engine::Log::Error("UIComponentExtensions", "no picture from '{}': {}", url, error.what());
    }
    // Covers both a failed load and one that returned nothing. The default may be null too, and
    // then the widget counts as having no content.
    if (!texture)
        texture = defaultTexture;
    if (!FinishRequest(rawImage, token) || !rawImage)
        co_return;
    rawImage->Owner().SetActive(!deactivateIfNoContent || static_cast<bool>(texture));
    rawImage->SetTexture(texture);
}

Engine::Task<> LoadNpcDialogVoice(Engine::Ref<Engine::AudioSource> source, Engine::Ref<Engine::Component> uiRoot,
                                  Engine::Ref<BaseNpcDialog> npcDialog, uint64_t token)
{
    Engine::Ref<Engine::AudioClip> clip = co_await npcDialog->GetVoice();
    if (!FinishRequest(source, token) || !source)
        co_return;
    source->clip = clip;
    // The clip is assigned in any case but starts only if the root is enabled now, so a dialog
    // closed during the load stays silent.
    if (clip && uiRoot && uiRoot->Enabled())
        source->Play();
}

}  // namespace ui_component_extensions_cpp

void UIComponentExtensions::SetImageSprite(const Engine::Ref<Engine::ImageGraphic>& image,
                                           const Engine::Ref<Engine::UISprite>& sprite, bool deactivateIfNoContent,
                                           std::span<const Engine::Ref<Engine::SceneObject>> placeHolders)
{
    if (!image)
        return;
    // Dropped first, so a load still under way for this image cannot replace the sprite set here.
    ui_component_extensions_cpp::DropRequest(image);
    ui_component_extensions_cpp::ApplySprite(image, sprite, deactivateIfNoContent, placeHolders);
}

void UIComponentExtensions::SetImageGameDataIcon(const Engine::Ref<Engine::ImageGraphic>& image,
                                                 const Engine::Ref<BaseGameData>& gameData, bool deactivateIfNoContent,
                                                 std::vector<Engine::Ref<Engine::SceneObject>> placeHolders)
{
    if (!gameData) {
        // Going through SetImageSprite also drops the pending request, which keeps the icon of
        // earlier game data from arriving late.
        SetImageSprite(image, nullptr, deactivateIfNoContent, placeHolders);
        return;
    }
    const uint64_t token = ui_component_extensions_cpp::BeginRequest(image);
    // Forget detaches the task, so the caller gets no result and no notice when the icon lands.
    ui_component_extensions_cpp::LoadGameDataIcon(image, gameData, deactivateIfNoContent, std::move(placeHolders),
                                                  token)
        .Forget();
}

void UIComponentExtensions::SetImageNpcDialogIcon(const Engine::Ref<Engine::ImageGraphic>& image,
                                                  const Engine::Ref<BaseNpcDialog>& npcDialog,
                                                  bool deactivateIfNoContent,
                                                  std::vector<Engine::Ref<Engine::SceneObject>> placeHolders)
{
    if (!npcDialog) {
        SetImageSprite(image, nullptr, deactivateIfNoContent, placeHolders);
        return;
    }
    const uint64_t token = ui_component_extensions_cpp::BeginRequest(image);
    ui_component_extensions_cpp::LoadNpcDialogIcon(image, npcDialog, deactivateIfNoContent, std::move(placeHolders),
                                                   token)
        .Forget();
}

void UIComponentExtensions::SetImageItem(const Engine::Ref<Engine::ImageGraphic>& image,
                                         const std::vector<CharacterItem>& items,
                                         const std::vector<UnlockableContent>& unlockableContents,
                                         bool deactivateIfNoContent)
{
    if (!image)
        return;
    Engine::Ref<BaseItem> item;
    // Only the first item counts: with two items and one unlockable content, the icon of the first
    // item is shown and the content is ignored.
    if (!items.empty()) {
        const auto found = GameInstance::Items().find(items.front().dataId);
        if (found == GameInstance::Items().end() || !found->second) {
            Engine::Log::Error("UIComponentExtensions", "no item has data id {}", items.front().dataId);
            return;
        }
        item = found->second;
    }
    const bool useContent = items.empty() && !unlockableContents.empty();
    const UnlockableContent content = useContent ? unlockableContents.front() : UnlockableContent();
    const uint64_t token = ui_component_extensions_cpp::BeginRequest(image);
    ui_component_extensions_cpp::LoadItemIcon(image, item, content, useContent, deactivateIfNoContent, token).Forget();
}

void UIComponentExtensions::SetRawImageExternalTexture(const Engine::Ref<Engine::RawImage>& rawImage,
                                                       const std::string& url,
                                                       const Engine::Ref<Engine::TextureAsset>& defaultTexture,
                                                       bool deactivateIfNoContent)
{
    if (!rawImage)
        return;
    // An address of nothing but whitespace counts as empty. The default texture is meant for loads
    // that bring no picture, so it is not used here.
    if (url.find_first_not_of(" \t\r\n\v\f") == std::string::npos) {
        ui_component_extensions_cpp::DropRequest(rawImage);
        rawImage->Owner().SetActive(!deactivateIfNoContent);
        rawImage->SetTexture(nullptr);
        return;
    }
    const uint64_t token = ui_component_extensions_cpp::BeginRequest(rawImage);
    ui_component_extensions_cpp::LoadExternalTexture(rawImage, url, defaultTexture, deactivateIfNoContent, token)
        .Forget();
}

void UIComponentExtensions::PlayNpcDialogVoice(const Engine::Ref<Engine::AudioSource>& source,
                                               const Engine::Ref<Engine::Component>& uiRoot,
                                               const Engine::Ref<BaseNpcDialog>& npcDialog)
{
    if (!source)
        return;
    // Stopped before the new clip is requested, so the previous line does not keep playing during
    // the load.
    source->Stop();
    if (!npcDialog) {
        // Without this, a voice still loading for an earlier dialog would start after that dialog
        // has gone.
        ui_component_extensions_cpp::DropRequest(source);
        source->clip = nullptr;
        return;
    }
    const uint64_t token = ui_component_extensions_cpp::BeginRequest(source);
    ui_component_extensions_cpp::LoadNpcDialogVoice(source, uiRoot, npcDialog, token).Forget();
}

}  // namespace Korvane
