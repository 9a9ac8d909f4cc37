#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/character/player_value_records.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Button;
enum class ResponseCode : std::uint8_t;
}  // namespace Engine

namespace Korvane {

class BasePlayerCharacterEntity;
class Faction;
class ICharacterData;
class IPlayerCharacterData;
class InputFieldWrapper;
class PlayerCharacter;
struct ResponseCreateCharacterMessage;

/// The short creation form: a character from a name alone. Kind, class, faction and looks come from the record
/// handed in by SetData, else from the authored `entity` (its first class, replaced by `data` when that is set) and
/// `faction`. The name goes out trimmed; the button takes no press while the request is out.
class UISimpleCharacterCreate : public UIBase {
public:
    Engine::Ref<InputFieldWrapper> uiInputCharacterName;
    Engine::Ref<Engine::Button> buttonCreate;
    Engine::AuthoredEvent<> eventOnCreateCharacter;
    Engine::Ref<BasePlayerCharacterEntity> entity;  ///< Optional.
    Engine::Ref<PlayerCharacter> data;              ///< Optional.
    Engine::Ref<Faction> faction;                   ///< Optional.
    std::vector<CharacterDataBoolean> publicBools;
    std::vector<CharacterDataInt32> publicInts;
    std::vector<CharacterDataFloat32> publicFloats;
    bool isUnlocking = false;

    void SetData(std::shared_ptr<IPlayerCharacterData> record) { _record = std::move(record); }
    /// Keeps the record only when it is a player character's; anything else clears the given record.
    void SetData(const std::shared_ptr<ICharacterData>& record);
    const std::shared_ptr<IPlayerCharacterData>& Data() const { return _record; }

    virtual void OnClickCreate();
    void OnCreateCharacter(Engine::ResponseCode code, const ResponseCreateCharacterMessage& response);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<IPlayerCharacterData> _record;
};

}  // namespace Korvane
