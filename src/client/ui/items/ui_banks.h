#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>

namespace Korvane {

class TextWrapper;

/// One amount of soft currency and two buttons that ask, through the global amount dialog, how much to move into
/// or out of a bank. The server moves it; the label follows the synchronised records every frame.
class UIBaseBank : public UIBase {
public:
    UILocaleKeySetting formatKeyAmount;
    Engine::Ref<TextWrapper> uiTextAmount;

    UIBaseBank();

    void OnClickDeposit();
    void OnClickWithdraw();
    virtual void OnDepositConfirm(std::int32_t amount) = 0;
    virtual void OnWithdrawConfirm(std::int32_t amount) = 0;
    virtual std::int64_t GetAmount() const = 0;

protected:
    void Update() override;
    void OnDestroy() override;
};

/// The user's bank: shows the soft currency that the playing character holds.
class UIPlayerBank : public UIBaseBank {
public:
    void OnDepositConfirm(std::int32_t amount) override;
    void OnWithdrawConfirm(std::int32_t amount) override;
    std::int64_t GetAmount() const override;
};

/// The bank of the character's guild: shows the guild's balance, 0 without a guild.
class UIGuildBank : public UIBaseBank {
public:
    void OnDepositConfirm(std::int32_t amount) override;
    void OnWithdrawConfirm(std::int32_t amount) override;
    std::int64_t GetAmount() const override;
};

}  // namespace Korvane
