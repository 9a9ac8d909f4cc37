#pragma once

#include "game/rules/base_gm_commands.h"

#include <string_view>

namespace Korvane {

/// The stock commands. Words are split at every single space, so two spaces make an empty word that counts; the
/// command word is matched without regard to case, item, map and monster names exactly. Bad input never throws: a
/// wrong word count gives an empty reply, a bad number "Wrong input data".
class DefaultGMCommands : public BaseGMCommands {
public:
    static constexpr std::string_view Help = "/help";
    static constexpr std::string_view Level = "/level";
    static constexpr std::string_view StatPoint = "/statpoint";
    static constexpr std::string_view SkillPoint = "/skillpoint";
    static constexpr std::string_view SoftCurrency = "/sc";
    static constexpr std::string_view AddItem = "/add_item";
    static constexpr std::string_view GiveSoftCurrency = "/give_sc";
    static constexpr std::string_view GiveItem = "/give_item";
    static constexpr std::string_view SoftCurrencyRate = "/sc_rate";
    static constexpr std::string_view ExpRate = "/exp_rate";
    static constexpr std::string_view Warp = "/warp";
    static constexpr std::string_view WarpCharacter = "/warp_character";
    static constexpr std::string_view WarpToCharacter = "/warp_to_character";
    static constexpr std::string_view Summon = "/summon";
    static constexpr std::string_view Monster = "/monster";
    static constexpr std::string_view Kill = "/kill";
    static constexpr std::string_view Suicide = "/suicide";
    static constexpr std::string_view Mute = "/mute";
    static constexpr std::string_view Unmute = "/unmute";
    static constexpr std::string_view Ban = "/ban";
    static constexpr std::string_view Unban = "/unban";
    static constexpr std::string_view Kick = "/kick";
    static constexpr std::string_view Visible = "/visible";
    static constexpr std::string_view Invisible = "/invisible";

    /// The reply to "/help": one line per command, each ending with a line feed.
    static const std::string HelpResponse;

    bool IsGMCommand(const std::string& chatMessage, std::string& command) override;
    bool CanUseGMCommand(std::int32_t userLevel, const std::string& command) override;
    std::string HandleGMCommand(const std::string& sender, BasePlayerCharacterEntity* senderCharacter,
                                const std::string& chatMessage) override;
    virtual bool IsDataLengthValid(const std::string& command, std::size_t dataLength);
};

}  // namespace Korvane
