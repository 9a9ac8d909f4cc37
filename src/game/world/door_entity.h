#pragma once

#include "game/world/building_entity.h"

namespace Korvane {

/// A building that opens and closes; only the server sets the flag, every observer sees it. Closing needs no password.
class DoorEntity : public BuildingEntity {
public:
    bool lockable = false;
    Engine::AuthoredEvent<> onInitialOpen;
    Engine::AuthoredEvent<> onInitialClose;
    Engine::AuthoredEvent<> onOpen;
    Engine::AuthoredEvent<> onClose;

    bool Lockable() const override { return lockable; }
    bool IsOpen() const { return isOpen.Value(); }
    void SetIsOpen(bool value) { isOpen = value; }

    bool CanActivate() const override { return CurrentHp() >= 1; }
    /// Client: closes an open door, else asks to open it (through the password dialog when locked).
    void OnActivate() override;
    void OnSetup() override;

protected:
    void EntityOnDestroy() override;
    void SetupNetElements() override;
    void Clean() override;

    Engine::SyncField<bool> isOpen{*this};

private:
    void OnIsOpenChange(bool isInitial, const bool& value);
};

}  // namespace Korvane
