/*
 * Writes and reads the small value records of a character, copies some of them and describes the
 * keyed ones for content. The binary form holds bare values in a fixed order, with no names,
 * counts or version, so each Deserialize must read exactly what its Serialize wrote, in the same
 * order. A field added or moved on one side alone shifts every value that follows it in the
 * stream.
 */
#include "game/character/player_value_records.h"

#include "engine/base/describe.h"
#include "game/core/dev_ext_utils.h"

#include <fmt/format.h>

namespace Korvane {

const EquipWeapons EquipWeapons::Empty{};

void CharacterCurrencies::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedLong(softCurrency);
}

void CharacterCurrencies::Deserialize(Engine::BinaryReader& reader)
{
    softCurrency = reader.GetPackedLong();
}

// Tests each amount instead of a sum, because 5 and -5 would cancel out and look empty.
bool UserCurrencies::NoCurrencies() const
{
    return softCurrency == 0 && hardCurrency == 0 && friendCurrency == 0 && guildCurrency == 0 && equipmentShard == 0 &&
           characterShard == 0 && petShard == 0 && skinShard == 0;
}

void UserCurrencies::Serialize(Engine::BinaryWriter& writer) const
{
    // This order is the binary format. A new currency belongs at the same position in Deserialize,
    // and in NoCurrencies too.
    for (int64_t amount : {softCurrency, hardCurrency, friendCurrency, guildCurrency, equipmentShard, characterShard,
                           petShard, skinShard})
        writer.PutPackedLong(amount);
}

void UserCurrencies::Deserialize(Engine::BinaryReader& reader)
{
    // Pointers let the loop write into the fields themselves; a list of plain values would only
    // fill copies.
    for (int64_t* amount : {&softCurrency, &hardCurrency, &friendCurrency, &guildCurrency, &equipmentShard,
                            &characterShard, &petShard, &skinShard})
        *amount = reader.GetPackedLong();
}

std::string CharacterAppearances::ToString() const
{
    // Ids that are not set still appear, so a default record gives "0_0_0_0_0_0" and the number of
    // parts stays fixed.
    return fmt::format("{}_{}_{}_{}_{}_{}", head, headAccessory, faceAccessory, upper, lower, shoes);
}

void CharacterAppearances::Serialize(Engine::BinaryWriter& writer) const
{
    for (int32_t part : {head, headAccessory, faceAccessory, upper, lower, shoes})
        writer.PutPackedInt(part);
}

void CharacterAppearances::Deserialize(Engine::BinaryReader& reader)
{
    for (int32_t* part : {&head, &headAccessory, &faceAccessory, &upper, &lower, &shoes})
        *part = reader.GetPackedInt();
}

Engine::Ref<UserBenefits> UserBenefits::Clone()
{
    // Fields are copied one by one, so a new field stays at its default in the clone until a line
    // is added here.
    auto copy = Engine::MakeShared<UserBenefits>();
    copy->increaseCharacterStats = increaseCharacterStats;
    copy->enablePremiumBattlePass = enablePremiumBattlePass;
    copy->enablePremiumDailyRewards = enablePremiumDailyRewards;
    copy->enablePremiumMonthlyRewards = enablePremiumMonthlyRewards;
    copy->enableSafeAreaGameEntering = enableSafeAreaGameEntering;
    // Runs last so that the hooks receive a copy whose built-in fields are already filled.
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "Clone", copy);
    return copy;
}

EquipWeapons EquipWeapons::Clone(bool generateNewId) const
{
    // Both hands get the same flag, so a set is never cloned with new ids on one side only.
    return {rightHand.Clone(generateNewId), leftHand.Clone(generateNewId)};
}

void EquipWeapons::Serialize(Engine::BinaryWriter& writer) const
{
    // No flag marks an empty hand: both entries are written whatever they hold, right hand first.
    rightHand.Serialize(writer);
    leftHand.Serialize(writer);
}

void EquipWeapons::Deserialize(Engine::BinaryReader& reader)
{
    rightHand.Deserialize(reader);
    leftHand.Deserialize(reader);
}

void CharacterDataBoolean::Serialize(Engine::BinaryWriter& writer) const
{
    // The kind of value is not written, so the reader must already know which of the three keyed
    // records comes next.
    writer.PutPackedInt(hashedKey);
    writer.PutBool(value);
}

void CharacterDataBoolean::Deserialize(Engine::BinaryReader& reader)
{
    hashedKey = reader.GetPackedInt();
    value = reader.GetBool();
}

void CharacterDataInt32::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedInt(hashedKey);
    writer.PutPackedInt(value);
}

void CharacterDataInt32::Deserialize(Engine::BinaryReader& reader)
{
    hashedKey = reader.GetPackedInt();
    value = reader.GetPackedInt();
}

void CharacterDataFloat32::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedInt(hashedKey);
    writer.PutFloat(value);
}

void CharacterDataFloat32::Deserialize(Engine::BinaryReader& reader)
{
    hashedKey = reader.GetPackedInt();
    value = reader.GetFloat();
}

// Authored in content where a form sends fixed custom values.
DESCRIBE_RECORD(CharacterDataBoolean, FIELDS(hashedKey, value));
// Only fields listed here are described; a new field must be added to the list as well.
DESCRIBE_RECORD(CharacterDataInt32, FIELDS(hashedKey, value));
DESCRIBE_RECORD(CharacterDataFloat32, FIELDS(hashedKey, value));

}  // namespace Korvane
