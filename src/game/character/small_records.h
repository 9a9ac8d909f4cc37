#pragma once

#include "engine/base/binary.h"
#include "engine/base/ref.h"

#include <cstdint>
#include <string>

namespace Korvane {

class Attribute;
class BaseSkill;
class Currency;
struct CharacterItem;
struct CharacterSkill;

/// Points spent in one attribute. Refers to the attribute by data id; an unknown id is no error here.
struct CharacterAttribute {
    int32_t dataId = 0;
    int32_t amount = 0;

    static const CharacterAttribute Empty;

    static CharacterAttribute Create(int32_t dataId, int32_t amount);
    static CharacterAttribute Create(const Attribute& attribute, int32_t amount);
    /// The registered attribute, or an empty Ref when the id is unknown.
    Engine::Ref<Attribute> GetAttribute() const;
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
    static CharacterSkill Create(const BaseSkill& skill, int32_t level);
    /// The registered skill, or an empty Ref when the id is unknown.
    Engine::Ref<BaseSkill> GetSkill() const;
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
    static CharacterCurrency Create(const Currency& currency, int32_t amount);
    Engine::Ref<Currency> GetCurrency() const;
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

    /// Equipment follows that one entry (its `id`); any other item names the item's string id, so its stacks share
    /// the hotkey. The entry's item must be registered.
    static CharacterHotkey Create(const std::string& hotkeyId, const CharacterItem& characterItem);
    /// Relates to the skill's string id; the skill must be registered.
    static CharacterHotkey Create(const std::string& hotkeyId, const CharacterSkill& characterSkill);
    CharacterHotkey Clone() const { return *this; }

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);

    bool operator==(const CharacterHotkey&) const = default;
};

}  // namespace Korvane
