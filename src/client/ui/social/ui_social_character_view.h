#pragma once

#include "engine/base/ref.h"
#include "engine/net/net_messages.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class RawImage;
class SceneObject;
class TextureAsset;
}  // namespace Engine

namespace Korvane {

class UISocialCharacter;
class UISocialCharacterViewManager;
struct ResponseGetOnlineCharacterDataMessage;

/// The live figure of the character of the social entry on the same object. The slot is the object's position
/// among its siblings and the character the entry's id; when either changes the view asks the manager to load the
/// figure again, showing its placeholders until a successful answer enables `view` on the slot's texture; only the
/// answer to its latest load counts. Disabling the view empties its slot. A slot beyond the manager's keeps the
/// placeholders and asks nothing.
class UISocialCharacterView : public Engine::Component {
public:
    Engine::Ref<UISocialCharacterViewManager> manager;
    /// Slot in use; -1 for none.
    int index = -1;
    /// Character shown; empty for none.
    std::string id;
    Engine::Ref<Engine::RawImage> view;
    /// Shown while no figure is.
    std::vector<Engine::Ref<Engine::SceneObject>> noCharacterPlaceholders;

    void SetShowNoCharacterPlaceHolders(bool isShow);
    void Clear();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnLoaded(Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                  const ResponseGetOnlineCharacterDataMessage& response);

    Engine::Ref<UISocialCharacter> _uiSocialCharacter;
    Engine::Ref<Engine::TextureAsset> _renderTexture;
    /// Counts this view's loads; an answer to an earlier one (another slot or character) is ignored.
    std::uint64_t _loadSerial = 0;
};

}  // namespace Korvane
