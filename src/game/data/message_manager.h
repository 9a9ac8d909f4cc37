#pragma once

#include "engine/assets/data_asset.h"

#include <string>

namespace Korvane {

class IPlayerCharacterData;

/// Turns a designer's text with placeholders (such as "@characterName") into the text shown. The game instance
/// holds one; NPC dialogs pass their title and description through it each time they show.
class BaseMessageManager : public Engine::DataAsset {
public:
    virtual std::string ReplaceKeysToMessages(const std::string& format) = 0;
};

/// Replaces the local player's name, level, class, experience, hit points, mana, map and position. Placeholders
/// are replaced case-sensitively, one after another in a fixed order, as plain text: one inside a longer word is
/// replaced too, and a value that holds a later placeholder is replaced again. Without a playing character every
/// placeholder becomes "?".
class DefaultMessageManager : public BaseMessageManager {
public:
    std::string ReplaceKeysToMessages(const std::string& format) override;
    /// The same with `character` standing for the playing character (none: every placeholder becomes "?").
    static std::string ReplaceKeysToMessages(const std::string& format, const IPlayerCharacterData* character);
};

}  // namespace Korvane
