#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <memory>

namespace Korvane {

class IPlayerCharacterData;
class UICharacter;

/// Keeps a summary view's data equal to the playing character: set when created and on every change of the playing
/// character (none included). When destroyed the view is given no data and dropped.
class UIUpdateCurrentCharacter : public Engine::Component {
public:
    Engine::Ref<UICharacter> uiCharacter;

    void GameInstance_onSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>& record);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Korvane
