#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>

namespace Korvane {

class BaseCharacterEntity;
class BasePlayerCharacterEntity;
class UICharacterEntity;
class UIPlayerFrame;
class UIPlayerIcon;
class UIPlayerTitle;

/// The icon, frame and title of a player character beside its nameplate. It follows its nameplate's entity and that
/// entity's changes of the three; another kind of character hides the views.
class UIPlayerCharacterEntityCosmetics final : public Engine::Component {
public:
    Engine::Ref<UICharacterEntity> uiCharacterEntity;
    Engine::Ref<UIPlayerIcon> uiPlayerIcon;
    Engine::Ref<UIPlayerFrame> uiPlayerFrame;
    Engine::Ref<UIPlayerTitle> uiPlayerTitle;

    void UpdateData();
    void OnUpdateData(const Engine::Ref<BaseCharacterEntity>& entity);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Follow(const Engine::Ref<BasePlayerCharacterEntity>& player);
    void OnCosmeticChange(std::int32_t);

    Engine::Ref<BasePlayerCharacterEntity> _player;
};

}  // namespace Korvane
