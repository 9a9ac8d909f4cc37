#pragma once

#include "engine/base/binary.h"

#include <cstdint>
#include <string>

namespace Korvane {

/// Points spent in one attribute. Refers to the attribute by data id; an unknown id is no error here.
struct CharacterAttribute {
    int32_t dataId = 0;
    int32_t amount = 0;

    static const CharacterAttribute Empty;

    static CharacterAttribute Create(int32_t dataId, int32_t amount);
    // TODO(game/instance): registry lookup — Create(attribute, amount) and GetAttribute.
    CharacterAttribute Clone() const { return *this; }

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);

    bool operator==(const CharacterAttribute&) const = default;
};

/// One learned skill at a level.
struct CharacterSkill {
    int32_t dataId = 0;
    int32_t level = 0;

    static const CharacterSkill Empty;

    static CharacterSkill Create(int32_t dataId, int32_t level);
    // TODO(game/instance): registry lookup — Create(skill, level) and GetSkill.
    CharacterSkill Clone() const { return *this; }

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);

    bool operator==(const CharacterSkill&) const = default;
};

/// An amount of one custom currency.
struct CharacterCurrency {
    int32_t dataId = 0;
    int32_t amount = 0;

    static const CharacterCurrency Empty;

    static CharacterCurrency Create(int32_t dataId, int32_t amount);
    // TODO(game/instance): registry lookup — Create(currency, amount) and GetCurrency.
    CharacterCurrency Clone() const { return *this; }

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);

    bool operator==(const CharacterCurrency&) const = default;
};

enum class HotkeyType : uint8_t { None = 0, Skill = 1, Item = 2, GuildSkill = 3 };

/// What one hotkey slot triggers: an item entry's own id (equipment) or an item or skill's string id.
struct CharacterHotkey {
    std::string hotkeyId;
    HotkeyType type = HotkeyType::None;
    std::string relateId;

    static const CharacterHotkey Empty;

    // TODO(game/instance): registry lookup — Create(hotkeyId, characterItem) relates equipment to the entry's own id
    // and anything else to the item's string id; Create(hotkeyId, characterSkill) to the skill's string id.
    CharacterHotkey Clone() const { return *this; }

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);

    bool operator==(const CharacterHotkey&) const = default;
};

}  // namespace Korvane
