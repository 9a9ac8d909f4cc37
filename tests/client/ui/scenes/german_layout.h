/*
 * Holds what tests of the later screens in German share: which screen files to go through, which
 * errors each logs when opened alone, and a check of the text laid out on the open screen. A test
 * takes a path from the list, asks for the errors to expect from it, opens the screen and then
 * calls the layout check. That check finds the text through the engine's object search and is
 * given no screen, so the right one must already be open. It reports through gtest's non-fatal
 * EXPECT macros, so one pass can list several faulty texts. Everything is inline because the
 * header may be included by more than one test source.
 */
#pragma once

#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace german_layout {

/// The screens met after the first ones: in the lobby, in the town and with other players.
inline constexpr const char* laterScreens[] = {"ui/lobby/pet.json",
                                               "ui/lobby/battle_pass.json",
                                               "ui/lobby/gacha.json",
                                               "ui/items/gacha_panel.json",
                                               "ui/mmo/account_panel.json",
                                               "ui/mmo/login_panel.json",
                                               "ui/mmo/register_panel.json",
                                               "ui/lobby/user_handle_create.json",
                                               "ui/social/mailbox.json",
                                               "ui/social/mail_send.json",
                                               "ui/social/mail_reader.json",
                                               "ui/lobby/mail.json",
                                               "ui/lobby/shop.json",
                                               "ui/items/cash_shop.json",
                                               "ui/lobby/currency_exchange.json",
                                               "ui/lobby/item_exchange.json",
                                               "ui/lobby/unlockable_exchange.json",
                                               "ui/items/start_vending.json",
                                               "ui/items/vending.json",
                                               "ui/social/guild_panel.json",
                                               "ui/social/guild_share_exp.json",
                                               "ui/social/guild_list.json",
                                               "ui/social/guild_create.json",
                                               "ui/social/guild_invitation.json",
                                               "ui/lobby/guild_services.json",
                                               "ui/social/friends.json",
                                               "ui/social/party_panel.json",
                                               "ui/lobby/party_match_making.json",
                                               "ui/social/trade.json",
                                               "ui/social/duel.json",
                                               "ui/social/player_cosmetics.json",
                                               "ui/social/player_menu.json",
                                               "ui/social/online_characters.json",
                                               "ui/lobby/character_presets.json",
                                               "ui/lobby/character_appearance.json",
                                               "ui/lobby/daily_rewards.json",
                                               "ui/lobby/monthly_rewards.json",
                                               "ui/lobby/channels.json",
                                               "ui/lobby/missions.json",
                                               "ui/lobby/storage.json",
                                               "ui/items/crafting_queue.json",
                                               "ui/items/campfire.json",
                                               "ui/items/enhance_socket.json",
                                               "ui/items/modify_item.json",
                                               "ui/items/weapon_modify.json",
                                               "ui/items/item_crafts.json",
                                               "ui/items/quests_screen.json",
                                               "ui/items/repair_item.json",
                                               "ui/items/refine_item.json",
                                               "ui/items/dismantle_item.json",
                                               "ui/items/bulk_sell.json",
                                               "ui/items/bulk_dismantle.json",
                                               "ui/items/bank.json",
                                               "ui/items/guild_bank.json",
                                               "ui/items/gyroscope_settings.json",
                                               "ui/control/layout_editor.json",
                                               "ui/settings/settings_screen.json",
                                               "ui/dialogs/reward_dialog.json",
                                               "ui/lobby/lobby_chat.json",
                                               "ui/dialogs/global_dialogs.json",
                                               "ui/items/inventory_screen.json"};

/// The lobby's screens ask the lobby (and the user content service) for what they list, which a screen on its own
/// cannot reach: the errors that opening `file` alone logs.
inline std::vector<std::string> ErrorsOfAScreenAlone(std::string_view file)
{
    // Only the end of the path is compared, so the folder plays no part: "ui/lobby/channels.json"
    // matches "channels.json". A new screen in another folder whose name ends the same way would
    // get this error too.
    for (const char* asking : {"character_list.json", "character_presets.json", "channels.json"})
        if (file.ends_with(asking))
            return {"no lobby requests"};
    // The appearance screen logs two errors, so it can't join the loop above, which returns a
    // single one.
    if (file.ends_with("character_appearance.json"))
        return {"no lobby requests", "no user content requests"};
    // An empty list means that the screen is expected to open without logging any error.
    return {};
}

// Tells real wording from numbers, signs and single-letter labels, which the layout check has no
// interest in. "12:30" has no letters and "x4" has one, so both give false; "OK" has two and gives
// true.
inline bool HasWords(const std::string& text)
{
    // The count is of bytes, not of characters. In the default "C" locale the two UTF-8 bytes of
    // an umlaut are not letters, so "Übung" counts four. The cast to unsigned char is needed
    // because such bytes can be negative as plain char, and std::isalpha is undefined for negative
    // values other than EOF.
    int letters = 0;
    for (const char c : text)
        letters += std::isalpha(static_cast<unsigned char>(c)) ? 1 : 0;
    return letters >= 2;
}

/// German words run longer: a wrapped text of the open screen may break lines only between words or after a hyphen,
/// must keep its last line, and a button's label must fit inside its button, at the screen `size` it is laid out for.
inline void ExpectNoWordCut(glm::ivec2 size)
{
    // `size` goes only into the failure messages; nothing here resizes or lays out the screen for
    // it, so the caller must have done that before.
    for (const auto& text : Engine::FindObjectsOfType<Engine::TextGraphic>(true)) {
        const std::string& shown = text->GetText();
        // Text on inactive objects is left out, as a player would not see it. Any '<' leaves out
        // the whole text, even where it is a plain less-than sign.
        if (!text->Owner().ActiveInHierarchy() || !HasWords(shown) || shown.find('<') != std::string::npos)
            continue;
        // The mesh describes the same string as `shown`: its byte offsets are used below as
        // indexes into that string, so the two must come from the same state of the text.
        const Engine::TextMesh& mesh = text->Layout();
        // Starts at the second line, because the first has no break before it.
        for (std::size_t i = 1; i < mesh.lines.size(); ++i) {
            // A line can begin where no character is left, and its index would then read past the
            // end of `characters`. Such a line can't cut a word, so it is passed over.
            const int first = mesh.lines[i].firstCharacter;
            if (first <= 0 || first >= static_cast<int>(mesh.characters.size()))
                continue;
            // Line starts are counted in characters while the string is indexed in bytes, and the
            // two drift apart after an umlaut. In "Grüße jetzt" the j is character 6 but byte 8,
            // since ü and ß take two bytes each; byte 7 before it is the space, so a break there
            // passes.
            const std::size_t at = mesh.characters[static_cast<std::size_t>(first)].byteOffset;
            const char before = at > 0 ? shown[at - 1] : ' ';
            EXPECT_TRUE(before == ' ' || before == '-' || before == '\n')
                << "\"" << shown << "\" is cut inside a word at " << size.x << "x" << size.y;
        }
        // One invisible character anywhere in the mesh is enough, not just one in the last line.
        const bool hidden = std::any_of(mesh.characters.begin(), mesh.characters.end(),
                                        [](const Engine::TextCharacter& c) { return !c.visible; });
        // Hidden characters count as a loss only while the limit on visible characters is
        // negative. A text with a limit of zero or more may hide some of them because of that
        // limit.
        EXPECT_FALSE(hidden && text->MaxVisibleCharacters() < 0)
            << "\"" << shown << "\" loses its last line at " << size.x << "x" << size.y;
        // Only the direct parent is looked at, so a label nested deeper inside a button skips the
        // width check. Its line breaks and hidden characters have been checked by then.
        const Engine::Transform* parent = text->Owner().GetTransform().Parent();
        if (parent == nullptr || !parent->Owner().GetComponent<Engine::Button>())
            continue;
        // The room is the width of the label's own rectangle, not of the button around it. A label
        // under a button must have a RectTransform, since the result is used without a check.
        const float room = text->Owner().GetComponent<Engine::RectTransform>()->GetRect().width;
        // The mesh is measured at the layout scale, so its width is divided by that scale to
        // compare with the rectangle. A mesh 300 wide at scale 2 needs 150; the extra unit absorbs
        // rounding, so a room of 149 still passes and one of 148 fails.
        EXPECT_LE(mesh.width / text->LayoutScale(), room + 1.0f)
            << "\"" << shown << "\" runs past its button at " << size.x << "x" << size.y;
    }
}

}  // namespace german_layout
