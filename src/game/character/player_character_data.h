/*
 * Holds a player character's state behind an interface, so that the extension functions can work
 * on any implementation while PlayerCharacterData stores the values in plain members. The
 * accessors check nothing and touch no field but their own; limits, refunds and currency rules
 * belong to the functions that call them. Currency, appearance and vector values go out as copies
 * and return through a setter, while lists go out by reference and can be edited in place.
 * Serialize and Deserialize move the whole record through the shared wire format, and the comparer
 * sorts records by the stored LastUpdate.
 */
#pragma once

#include "game/character/character_data.h"
#include "game/character/character_quest.h"

#include "engine/base/binary.h"
#include "engine/base/ref.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

/// What a player character offers beyond ICharacterData: owner, points, currencies, party and guild, location,
/// timestamps, appearance, hotkeys, quests, guild skills and the user's benefits.
class IPlayerCharacterData : public virtual ICharacterData {
public:
    virtual const std::string& UserId() const = 0;
    virtual void SetUserId(std::string value) = 0;
    // Fractions are possible. CanIncreaseAmount asks only for a balance above 0, so 0.5 passes it;
    // ResetAttributes adds whole points back.
    virtual float StatPoint() const = 0;
    virtual void SetStatPoint(float value) = 0;
    virtual float SkillPoint() const = 0;
    virtual void SetSkillPoint(float value) = 0;
    // The type is written with its namespace because the method has the same name and hides it
    // inside the class. The result is a copy: change it, then hand it to SetCharacterCurrencies,
    // or the record keeps its old amounts.
    virtual Korvane::CharacterCurrencies CharacterCurrencies() const = 0;
    // Replaces the whole currency record. Soft currency may be kept in UserCurrencies instead,
    // depending on the game's setting, so change it through ChangeCharacterSoftCurrency or
    // SetCharacterSoftCurrency, which pick the right place.
    virtual void SetCharacterCurrencies(const Korvane::CharacterCurrencies& value) = 0;
    virtual Korvane::UserCurrencies UserCurrencies() const = 0;
    // Changes only the user currencies carried by this character's record; another record of the
    // same user keeps its own values.
    virtual void SetUserCurrencies(const Korvane::UserCurrencies& value) = 0;
    virtual int32_t PartyId() const = 0;
    virtual void SetPartyId(int32_t value) = 0;
    virtual int32_t GuildId() const = 0;
    virtual void SetGuildId(int32_t value) = 0;
    virtual uint8_t GuildRole() const = 0;
    virtual void SetGuildRole(uint8_t value) = 0;
    virtual const std::string& CurrentChannel() const = 0;
    virtual void SetCurrentChannel(std::string value) = 0;
    virtual const std::string& CurrentMapName() const = 0;
    virtual void SetCurrentMapName(std::string value) = 0;
    virtual glm::vec3 CurrentPosition() const = 0;
    virtual void SetCurrentPosition(const glm::vec3& value) = 0;
    virtual glm::vec3 CurrentRotation() const = 0;
    virtual void SetCurrentRotation(const glm::vec3& value) = 0;
    virtual const std::string& CurrentSafeArea() const = 0;
    virtual void SetCurrentSafeArea(std::string value) = 0;
    virtual int32_t MountDataId() const = 0;
    virtual void SetMountDataId(int32_t value) = 0;
    virtual int32_t PetDataId() const = 0;
    virtual void SetPetDataId(int32_t value) = 0;
    virtual int64_t LastDeadTime() const = 0;
    virtual void SetLastDeadTime(int64_t value) = 0;
    /// Unix seconds until which chat is muted; below 1 means not muted.
    virtual int64_t UnmuteTime() const = 0;
    // Takes a moment, not a duration, in the same seconds as the server time. With 1000 stored,
    // IsMuting holds at 999 and no longer at 1000.
    virtual void SetUnmuteTime(int64_t value) = 0;
    virtual int64_t LastUpdate() const = 0;
    // Setters of other fields do not advance this time, so the comparer's order is only as current
    // as the last value a caller put here.
    virtual void SetLastUpdate(int64_t value) = 0;
    virtual int32_t Reputation() const = 0;
    virtual void SetReputation(int32_t value) = 0;
    virtual Korvane::CharacterAppearances Appearances() const = 0;
    virtual void SetAppearances(const Korvane::CharacterAppearances& value) = 0;
    // Gives the live list: adding, setting or removing an entry through it changes the record at
    // once, with no setter call afterwards. Code that holds a const record gets the read-only
    // overload.
    virtual IRecordList<CharacterHotkey>& Hotkeys() = 0;
    virtual const IRecordList<CharacterHotkey>& Hotkeys() const = 0;
    virtual void SetHotkeys(std::vector<CharacterHotkey> values) = 0;
    virtual IRecordList<CharacterQuest>& Quests() = 0;
    virtual const IRecordList<CharacterQuest>& Quests() const = 0;
    virtual void SetQuests(std::vector<CharacterQuest> values) = 0;
    virtual IRecordList<CharacterSkill>& GuildSkills() = 0;
    virtual const IRecordList<CharacterSkill>& GuildSkills() const = 0;
    virtual void SetGuildSkills(std::vector<CharacterSkill> values) = 0;
    /// Values that everyone may see, one entry to a hashed key (body-part and blend-shape choices); saved with the
    /// character. Write them through PlayerCharacterDataExtensions::SetPublicInt32 and SetPublicFloat32.
    virtual IRecordList<CharacterDataInt32>& PublicInts() = 0;
    virtual const IRecordList<CharacterDataInt32>& PublicInts() const = 0;
    // Takes the list as it is given. The rule of one entry to a key is not checked by
    // PlayerCharacterData's setter, so the vector must already keep it.
    virtual void SetPublicInts(std::vector<CharacterDataInt32> values) = 0;
    virtual IRecordList<CharacterDataFloat32>& PublicFloats() = 0;
    virtual const IRecordList<CharacterDataFloat32>& PublicFloats() const = 0;
    virtual void SetPublicFloats(std::vector<CharacterDataFloat32> values) = 0;
    /// May be empty.
    virtual Engine::Ref<Korvane::UserBenefits> UserBenefits() const = 0;
    // Passes a reference to a benefits object, not its content. Two records given the same Ref
    // look at the same benefits; CloneTo makes a deep copy where they must be separate.
    virtual void SetUserBenefits(Engine::Ref<Korvane::UserBenefits> value) = 0;
};

/// The complete record of a player's character as servers, the LAN host, the lobby and the client hold it. Its own
/// network form is the character wire format with every group on.
class PlayerCharacterData : public CharacterData, public IPlayerCharacterData {
public:
    // Numbers, positions and rotations start at zero and strings start empty; the currency and
    // appearance members start as their own types define.
    PlayerCharacterData() = default;

    // Refers to the stored string itself, so a later SetUserId changes what the caller sees, and
    // the reference ends with the record. Copy the text if it must outlive either.
    const std::string& UserId() const override { return _userId; }
    // Taking the string by value and moving it in lets a caller with a temporary avoid a copy, and
    // makes it harmless to pass the record's own UserId().
    void SetUserId(std::string value) override { _userId = std::move(value); }
    float StatPoint() const override { return _statPoint; }
    void SetStatPoint(float value) override { _statPoint = value; }
    float SkillPoint() const override { return _skillPoint; }
    void SetSkillPoint(float value) override { _skillPoint = value; }
    Korvane::CharacterCurrencies CharacterCurrencies() const override { return _characterCurrencies; }
    void SetCharacterCurrencies(const Korvane::CharacterCurrencies& value) override { _characterCurrencies = value; }
    Korvane::UserCurrencies UserCurrencies() const override { return _userCurrencies; }
    void SetUserCurrencies(const Korvane::UserCurrencies& value) override { _userCurrencies = value; }
    int32_t PartyId() const override { return _partyId; }
    void SetPartyId(int32_t value) override { _partyId = value; }
    int32_t GuildId() const override { return _guildId; }
    void SetGuildId(int32_t value) override { _guildId = value; }
    uint8_t GuildRole() const override { return _guildRole; }
    void SetGuildRole(uint8_t value) override { _guildRole = value; }
    const std::string& CurrentChannel() const override { return _currentChannel; }
    void SetCurrentChannel(std::string value) override { _currentChannel = std::move(value); }
    const std::string& CurrentMapName() const override { return _currentMapName; }
    void SetCurrentMapName(std::string value) override { _currentMapName = std::move(value); }
    // A copy, so changing one component of the result does not move the character; pass the full
    // vector to SetCurrentPosition.
    glm::vec3 CurrentPosition() const override { return _currentPosition; }
    void SetCurrentPosition(const glm::vec3& value) override { _currentPosition = value; }
    glm::vec3 CurrentRotation() const override { return _currentRotation; }
    void SetCurrentRotation(const glm::vec3& value) override { _currentRotation = value; }
    const std::string& CurrentSafeArea() const override { return _currentSafeArea; }
    void SetCurrentSafeArea(std::string value) override { _currentSafeArea = std::move(value); }
    int32_t MountDataId() const override { return _mountDataId; }
    void SetMountDataId(int32_t value) override { _mountDataId = value; }
    int32_t PetDataId() const override { return _petDataId; }
    void SetPetDataId(int32_t value) override { _petDataId = value; }
    int64_t LastDeadTime() const override { return _lastDeadTime; }
    void SetLastDeadTime(int64_t value) override { _lastDeadTime = value; }
    int64_t UnmuteTime() const override { return _unmuteTime; }
    void SetUnmuteTime(int64_t value) override { _unmuteTime = value; }
    int64_t LastUpdate() const override { return _lastUpdate; }
    void SetLastUpdate(int64_t value) override { _lastUpdate = value; }
    int32_t Reputation() const override { return _reputation; }
    void SetReputation(int32_t value) override { _reputation = value; }
    Korvane::CharacterAppearances Appearances() const override { return _appearances; }
    void SetAppearances(const Korvane::CharacterAppearances& value) override { _appearances = value; }
    IRecordList<CharacterHotkey>& Hotkeys() override { return _hotkeys; }
    const IRecordList<CharacterHotkey>& Hotkeys() const override { return _hotkeys; }
    // Hands over the complete new list; to change a single hotkey, edit the list that Hotkeys()
    // returns.
    void SetHotkeys(std::vector<CharacterHotkey> values) override { _hotkeys.Assign(std::move(values)); }
    IRecordList<CharacterQuest>& Quests() override { return _quests; }
    const IRecordList<CharacterQuest>& Quests() const override { return _quests; }
    void SetQuests(std::vector<CharacterQuest> values) override { _quests.Assign(std::move(values)); }
    IRecordList<CharacterSkill>& GuildSkills() override { return _guildSkills; }
    const IRecordList<CharacterSkill>& GuildSkills() const override { return _guildSkills; }
    void SetGuildSkills(std::vector<CharacterSkill> values) override { _guildSkills.Assign(std::move(values)); }
    IRecordList<CharacterDataInt32>& PublicInts() override { return _publicInts; }
    const IRecordList<CharacterDataInt32>& PublicInts() const override { return _publicInts; }
    void SetPublicInts(std::vector<CharacterDataInt32> values) override { _publicInts.Assign(std::move(values)); }
    IRecordList<CharacterDataFloat32>& PublicFloats() override { return _publicFloats; }
    const IRecordList<CharacterDataFloat32>& PublicFloats() const override { return _publicFloats; }
    void SetPublicFloats(std::vector<CharacterDataFloat32> values) override { _publicFloats.Assign(std::move(values)); }
    Engine::Ref<Korvane::UserBenefits> UserBenefits() const override { return _userBenefits; }
    void SetUserBenefits(Engine::Ref<Korvane::UserBenefits> value) override { _userBenefits = std::move(value); }

    /// The character wire format with every group.
    void Serialize(Engine::BinaryWriter& writer) const;
    // The data must have been written with every group on, or the fields after the first
    // difference are misread. A read that throws leaves the record partly replaced, so read into a
    // spare record when the old content must survive.
    void Deserialize(Engine::BinaryReader& reader);

private:
    std::string _userId;
    float _statPoint = 0;
    float _skillPoint = 0;
    Korvane::CharacterCurrencies _characterCurrencies;
    Korvane::UserCurrencies _userCurrencies;
    int32_t _partyId = 0;
    int32_t _guildId = 0;
    uint8_t _guildRole = 0;
    std::string _currentChannel;
    std::string _currentMapName;
    glm::vec3 _currentPosition{0.0f};
    glm::vec3 _currentRotation{0.0f};
    std::string _currentSafeArea;
    int32_t _mountDataId = 0;
    int32_t _petDataId = 0;
    int64_t _lastDeadTime = 0;
    int64_t _unmuteTime = 0;
    int64_t _lastUpdate = 0;
    int32_t _reputation = 0;
    Korvane::CharacterAppearances _appearances;
    // The lists are members by value, so the reference getters have a list to return from
    // construction on, which SerializeCharacterData relies on.
    RecordList<CharacterHotkey> _hotkeys;
    RecordList<CharacterQuest> _quests;
    RecordList<CharacterSkill> _guildSkills;
    RecordList<CharacterDataInt32> _publicInts;
    RecordList<CharacterDataFloat32> _publicFloats;
    Engine::Ref<Korvane::UserBenefits> _userBenefits;
};

/// Orders player records by LastUpdate; absent records come first in both directions.
class PlayerCharacterDataLastUpdateComparer {
public:
    // Multiplies the result for two present records only: 1 puts the oldest update first, -1 the
    // newest. With 0, any two present records would tie.
    int sortMultiplier = 1;

    // Changes this comparer and returns it, so the call can be chained; others holding the same
    // comparer get the new direction too.
    PlayerCharacterDataLastUpdateComparer& Asc();
    PlayerCharacterDataLastUpdateComparer& Desc();
    // Gives a negative, zero or positive number, not a bool: a sort that wants "less than" must
    // test for a result below 0. Equal times give 0, which leaves their order to the sort.
    int Compare(const IPlayerCharacterData* x, const IPlayerCharacterData* y) const;
};

}  // namespace Korvane
