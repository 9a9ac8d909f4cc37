#pragma once

#include "engine/base/ref.h"
#include "engine/net/net_messages.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Engine {
class Camera;
class TextureAsset;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseCharacterModel;
struct ResponseGetOnlineCharacterDataMessage;

/// Builds other players' figures for the social views, one slot per view: each slot is a container under which the
/// figure is made and the texture that the slot's camera draws it into. The camera and its light are scene
/// content; a slot without an authored texture gets one of `renderTextureSize` made for its camera, and a camera
/// draws only while its slot holds a load. Only the figures of the latest load are animated. An answer that is not
/// its slot's latest request (the slot was asked for another character, or cleared, before it came) is dropped.
class UISocialCharacterViewManager : public Engine::Component {
public:
    struct Entry {
        Engine::Ref<Engine::Transform> container;
        Engine::Ref<Engine::TextureAsset> renderTexture;
        Engine::Ref<Engine::Camera> camera;
    };
    std::vector<Entry> entries;
    glm::ivec2 renderTextureSize{256, 256};

    using LoadCallback = Engine::ResponseHandler<ResponseGetOnlineCharacterDataMessage>;

    /// The slot's texture, after emptying the slot and asking the server for the character; the callback gets the
    /// answer before the figure is built. None, and nothing sent, for a slot out of range.
    Engine::Ref<Engine::TextureAsset> LoadCharacter(int index, const std::string& characterId, LoadCallback callback);
    /// Destroys every child of the slot's container; nothing for a slot out of range.
    void ClearContainer(int index);
    /// The figures being animated, for tests and tools.
    const std::vector<Engine::Ref<BaseCharacterModel>>& CharacterModels() const noexcept { return _characterModels; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsSlot(int index) const { return index >= 0 && index < static_cast<int>(entries.size()); }
    void BuildModel(int index, const ResponseGetOnlineCharacterDataMessage& response);

    std::vector<Engine::Ref<BaseCharacterModel>> _characterModels;
    std::vector<std::uint64_t> _latestRequests;
    std::uint64_t _requestSerial = 0;
};

}  // namespace Korvane
