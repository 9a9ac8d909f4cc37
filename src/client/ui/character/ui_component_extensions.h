#pragma once

#include "engine/base/ref.h"

#include <span>
#include <string>
#include <vector>

namespace Engine {
class AudioSource;
class Component;
class ImageGraphic;
class RawImage;
class SceneObject;
class TextureAsset;
class UISprite;
}  // namespace Engine

namespace Korvane {

class BaseGameData;
class BaseNpcDialog;
struct CharacterItem;
struct UnlockableContent;

/// Puts pictures into image widgets and plays dialog voices. The loads run on and finish later (fire and forget);
/// a load applies only when it is still the widget's (or source's) latest request, so an entry reused for other data
/// never shows the picture of what it showed before. The caller owns the widgets and the data objects.
namespace UIComponentExtensions {

/// Shows `sprite` (none included): the widget's object is active unless deactivateIfNoContent and no sprite; every
/// placeholder is active exactly when there is no sprite. Nothing for a missing widget. Ends any earlier load for
/// the widget.
void SetImageSprite(const Engine::Ref<Engine::ImageGraphic>& image, const Engine::Ref<Engine::UISprite>& sprite,
                    bool deactivateIfNoContent = true,
                    std::span<const Engine::Ref<Engine::SceneObject>> placeHolders = {});
/// The data object's icon; none without a data object (at once, nothing loaded).
void SetImageGameDataIcon(const Engine::Ref<Engine::ImageGraphic>& image, const Engine::Ref<BaseGameData>& gameData,
                          bool deactivateIfNoContent = true,
                          std::vector<Engine::Ref<Engine::SceneObject>> placeHolders = {});
void SetImageNpcDialogIcon(const Engine::Ref<Engine::ImageGraphic>& image, const Engine::Ref<BaseNpcDialog>& npcDialog,
                           bool deactivateIfNoContent = true,
                           std::vector<Engine::Ref<Engine::SceneObject>> placeHolders = {});
/// The icon of the first item, else of the first unlockable content, else none. An item id that the registry does
/// not know is logged and leaves the widget as it was.
void SetImageItem(const Engine::Ref<Engine::ImageGraphic>& image, const std::vector<CharacterItem>& items,
                  const std::vector<UnlockableContent>& unlockableContents, bool deactivateIfNoContent = true);
/// Stops the source, then plays the dialog's voice once loaded if `uiRoot` is still enabled. With no dialog the
/// source is stopped and its clip cleared.
void PlayNpcDialogVoice(const Engine::Ref<Engine::AudioSource>& source, const Engine::Ref<Engine::Component>& uiRoot,
                        const Engine::Ref<BaseNpcDialog>& npcDialog);

/// Shows the picture downloaded from `url` (once per URL, shared by every widget), or `defaultTexture` when the
/// download fails. An empty or blank URL shows no texture, and not the default one. The widget's object is active
/// unless deactivateIfNoContent and no texture. Nothing for a missing widget.
void SetRawImageExternalTexture(const Engine::Ref<Engine::RawImage>& rawImage, const std::string& url,
                                const Engine::Ref<Engine::TextureAsset>& defaultTexture,
                                bool deactivateIfNoContent = true);

}  // namespace UIComponentExtensions

}  // namespace Korvane
