#pragma once

#include "game/entities/game_entity_component.h"

#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Korvane {

class BasePlayerCharacterEntity;
class BaseGameEntity;
enum class UITextKeys : std::uint16_t;

/// The player's building commands. Each is a pair: the owning client's `CallCmd...` checks cheaply and sends (false
/// when nothing was sent), the server's `Cmd...` tests again and acts. A command aimed at a missing object or one
/// of the wrong kind, or by a character that cannot act, ends silently; the target must be within its activation
/// distance + 1. Failures reach only the commanding player, as game messages.
/// Pitfall: the construct command waits for the building template; the item is taken only after that wait, and
/// only when the same entry still sits at the index.
class PlayerCharacterBuildingComponent : public BaseNetworkedGameEntityComponent<BasePlayerCharacterEntity> {
public:
    static constexpr std::string_view LogTag = "PlayerCharacterBuildingComponent";

    PlayerCharacterBuildingComponent();
    ~PlayerCharacterBuildingComponent() override;

    bool CallCmdConstructBuilding(int32_t itemIndex, glm::vec3 position, glm::vec3 rotation, uint32_t parentObjectId);
    bool CallCmdRepairBuilding(uint32_t objectId);
    bool CallCmdDestroyBuilding(uint32_t objectId);
    bool CallCmdOpenStorage(uint32_t objectId, const std::string& password);
    bool CallCmdOpenDoor(uint32_t objectId, const std::string& password);
    bool CallCmdCloseDoor(uint32_t objectId);
    bool CallCmdTurnOnCampFire(uint32_t objectId);
    bool CallCmdTurnOffCampFire(uint32_t objectId);
    bool CallCmdCraftItemByWorkbench(uint32_t objectId, int32_t dataId);
    bool CallCmdSetBuildingPassword(uint32_t objectId, const std::string& password);
    bool CallCmdLockBuilding(uint32_t objectId);
    bool CallCmdUnlockBuilding(uint32_t objectId);

    /// The server's construct routine; non-finite or far placements and a changed item entry end it.
    virtual Engine::Task<> CmdConstructBuildingBody(int32_t itemIndex, glm::vec3 position, glm::vec3 rotation,
                                                    uint32_t parentObjectId);

protected:
    virtual void CmdConstructBuilding(int32_t itemIndex, glm::vec3 position, glm::vec3 rotation,
                                      uint32_t parentObjectId);
    virtual void CmdRepairBuilding(uint32_t objectId);
    virtual void CmdDestroyBuilding(uint32_t objectId);
    virtual void CmdOpenStorage(uint32_t objectId, std::string password);
    virtual void CmdOpenDoor(uint32_t objectId, std::string password);
    virtual void CmdCloseDoor(uint32_t objectId);
    virtual void CmdTurnOnCampFire(uint32_t objectId);
    virtual void CmdTurnOffCampFire(uint32_t objectId);
    virtual void CmdCraftItemByWorkbench(uint32_t objectId, int32_t dataId);
    virtual void CmdSetBuildingPassword(uint32_t objectId, std::string password);
    virtual void CmdLockBuilding(uint32_t objectId);
    virtual void CmdUnlockBuilding(uint32_t objectId);

private:
    /// Client: whether the rule lets the character interact; shows the too-far message locally when not.
    bool CanInteract(uint32_t objectId);
    /// Server: the spawned target of kind T within reach of an acting character; none (after any message) else.
    template <class T>
    Engine::Ref<T> FindTarget(uint32_t objectId);
    void SendGameMessage(UITextKeys message);
};

}  // namespace Korvane
