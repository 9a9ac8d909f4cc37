#pragma once

#include "engine/base/binary.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

enum class UnlockableContentType : uint8_t {
    Icon = 0,
    Frame = 1,
    Title = 2,
    CharacterPreset = 3,
    CharacterEntity = 4,
    CharacterData = 5,
    Pet = 6,
    Skin = 7,
};

/// A cosmetic or character content that a user owns or progresses towards.
struct UnlockableContent {
    UnlockableContentType type = UnlockableContentType::Icon;
    int32_t dataId = 0;
    int32_t progression = 0;
    bool unlocked = false;

    /// The type's number followed by the data id, no separator ("2512" for title 512).
    std::string GetId() const;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const UnlockableContent&) const = default;
};

/// The public handle of a user.
struct UserHandleData {
    std::string id;
    std::string handleName;
    int32_t level = 0;
    int32_t exp = 0;
    int32_t iconDataId = 0;
    int32_t frameDataId = 0;
    int32_t titleDataId = 0;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const UserHandleData&) const = default;
};

/// The preset slot a character occupies.
struct PresetLocation {
    std::string characterId;
    int32_t location = 0;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const PresetLocation&) const = default;
};

/// A flat summary of an item definition. `ItemType` holds the item kind's number (Junk 0 ... Skill 10).
class MinimalItem {
public:
    std::string Id;
    int32_t DataId = 0;
    int32_t ItemType = 0;
    int32_t SellPrice = 0;
    float Weight = 0;
    int32_t MaxStack = 0;
    int32_t MaxLevel = 0;
    float LockDuration = 0;
    int32_t ExpireDuration = 0;
    float MaxDurability = 0;
    bool DestroyIfBroken = false;
    int32_t MaxSocket = 0;
    int32_t AmmoCapacity = 0;

    bool IsJunk() const { return ItemType == 0; }
    bool IsArmor() const { return ItemType == 1; }
    bool IsWeapon() const { return ItemType == 2; }
    bool IsShield() const { return ItemType == 3; }
    bool IsPotion() const { return ItemType == 4; }
    bool IsAmmo() const { return ItemType == 5; }
    bool IsBuilding() const { return ItemType == 6; }
    bool IsPet() const { return ItemType == 7; }
    bool IsSocketEnhancer() const { return ItemType == 8; }
    bool IsMount() const { return ItemType == 9; }
    bool IsSkill() const { return ItemType == 10; }
    bool IsDefendEquipment() const { return IsArmor() || IsShield(); }
    bool IsEquipment() const { return IsArmor() || IsWeapon() || IsShield(); }
    /// Potions, buildings, pets, mounts and skills; not ammunition or socket enhancers.
    bool IsUsable() const { return IsPotion() || IsBuilding() || IsPet() || IsMount() || IsSkill(); }
};

namespace UserDataExtensions {

/// "type:dataId:progression:True;" per entry. Pieces without exactly four parts, or whose type is no 8-bit number,
/// are skipped; a data id that is not a number is the data id hash of its text.
std::vector<UnlockableContent> ReadUnlockableContents(std::string_view text);
std::string WriteUnlockableContents(const std::vector<UnlockableContent>& list);
bool HasUnlockableContentOfType(const std::vector<UnlockableContent>& list, UnlockableContentType type);

}  // namespace UserDataExtensions

}  // namespace Korvane
