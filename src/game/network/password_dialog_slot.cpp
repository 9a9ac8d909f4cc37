/*
 * Holds the current password dialog in one function-local static, created on first use. Reading,
 * setting and the registered process reset all go through it, so a reset drops the held reference.
 */
#include "engine/base/process_reset.h"
#include "game/network/network_ui_interfaces.h"

namespace Korvane {

namespace password_dialog_slot_cpp {

Engine::Ref<IPasswordDialog>& Slot()
{
    static Engine::Ref<IPasswordDialog> dialog;
    return dialog;
}

void Reset()
{
    Slot() = {};
}

const Engine::ProcessReset::Registration reset{"Korvane.IPasswordDialog", &Reset};

}  // namespace password_dialog_slot_cpp

const Engine::Ref<IPasswordDialog>& IPasswordDialog::Current()
{
    return password_dialog_slot_cpp::Slot();
}

void IPasswordDialog::SetCurrent(Engine::Ref<IPasswordDialog> dialog)
{
    password_dialog_slot_cpp::Slot() = std::move(dialog);
}

}  // namespace Korvane
