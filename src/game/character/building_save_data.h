/*
 * Declares a placed building's properties as an interface, a plain record that stores them, and
 * the free functions that copy, write and read them. The functions work on the interface, so a
 * record and any other implementer can stand on either side of a copy. The plain record adds only
 * storage and two member shortcuts to those functions. A new property has to be added to the
 * interface, the record, and the copy, write and read functions together.
 */
#pragma once

#include "engine/base/binary.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace Korvane {

/// The stored form of one placed building; the building entity offers the same properties, so a copy works from a
/// live entity as well as from a record.
class IBuildingSaveData {
public:
    virtual ~IBuildingSaveData() = default;

    // String getters return references, so an implementer must hold a real string that outlives
    // the call and cannot build one on the fly. The caller's reference follows later changes, so
    // take a copy to keep the old value.
    virtual const std::string& Id() const = 0;
    // Taken by value, so a caller can move a string in, while passing another record's getter
    // result makes a copy and leaves that record intact.
    virtual void SetId(std::string value) = 0;
    virtual const std::string& ParentId() const = 0;
    virtual void SetParentId(std::string value) = 0;
    virtual int32_t EntityId() const = 0;
    virtual void SetEntityId(int32_t value) = 0;
    virtual int32_t CurrentHp() const = 0;
    virtual void SetCurrentHp(int32_t value) = 0;
    virtual float RemainsLifeTime() const = 0;
    virtual void SetRemainsLifeTime(float value) = 0;
    virtual bool IsLocked() const = 0;
    virtual void SetIsLocked(bool value) = 0;
    virtual const std::string& LockPassword() const = 0;
    virtual void SetLockPassword(std::string value) = 0;
    // Vectors are returned by value, unlike strings, so an implementer is free to compute them at
    // the moment of the call.
    virtual glm::vec3 Position() const = 0;
    virtual void SetPosition(const glm::vec3& value) = 0;
    virtual glm::vec3 Rotation() const = 0;
    virtual void SetRotation(const glm::vec3& value) = 0;
    virtual const std::string& CreatorId() const = 0;
    virtual void SetCreatorId(std::string value) = 0;
    virtual const std::string& CreatorName() const = 0;
    virtual void SetCreatorName(std::string value) = 0;
    virtual const std::string& ExtraData() const = 0;
    virtual void SetExtraData(std::string value) = 0;
    virtual bool IsSceneObject() const = 0;
    virtual void SetIsSceneObject(bool value) = 0;
};

// Stores what it is given without checks or clamping: a negative HP or life time is kept and
// written as it stands. It has no hidden state, so copying the object copies the whole record.
class BuildingSaveData final : public IBuildingSaveData {
public:
    const std::string& Id() const override { return _id; }
    void SetId(std::string value) override { _id = std::move(value); }
    const std::string& ParentId() const override { return _parentId; }
    void SetParentId(std::string value) override { _parentId = std::move(value); }
    int32_t EntityId() const override { return _entityId; }
    void SetEntityId(int32_t value) override { _entityId = value; }
    int32_t CurrentHp() const override { return _currentHp; }
    void SetCurrentHp(int32_t value) override { _currentHp = value; }
    float RemainsLifeTime() const override { return _remainsLifeTime; }
    void SetRemainsLifeTime(float value) override { _remainsLifeTime = value; }
    bool IsLocked() const override { return _isLocked; }
    // The flag and the password are independent: unlocking leaves the stored password in place,
    // and setting a password does not lock.
    void SetIsLocked(bool value) override { _isLocked = value; }
    const std::string& LockPassword() const override { return _lockPassword; }
    void SetLockPassword(std::string value) override { _lockPassword = std::move(value); }
    glm::vec3 Position() const override { return _position; }
    void SetPosition(const glm::vec3& value) override { _position = value; }
    glm::vec3 Rotation() const override { return _rotation; }
    void SetRotation(const glm::vec3& value) override { _rotation = value; }
    const std::string& CreatorId() const override { return _creatorId; }
    void SetCreatorId(std::string value) override { _creatorId = std::move(value); }
    const std::string& CreatorName() const override { return _creatorName; }
    void SetCreatorName(std::string value) override { _creatorName = std::move(value); }
    const std::string& ExtraData() const override { return _extraData; }
    void SetExtraData(std::string value) override { _extraData = std::move(value); }
    bool IsSceneObject() const override { return _isSceneObject; }
    void SetIsSceneObject(bool value) override { _isSceneObject = value; }

    // Not part of the interface. Code that holds only an IBuildingSaveData calls
    // SerializeBuildingSaveData instead, with the same result.
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);

private:
    std::string _id;
    std::string _parentId;
    int32_t _entityId = 0;
    int32_t _currentHp = 0;
    float _remainsLifeTime = 0;
    bool _isLocked = false;
    std::string _lockPassword;
    // The explicit zero matters because a default-constructed glm vector may be left
    // uninitialised, and a new record would then start at an arbitrary place.
    glm::vec3 _position{0.0f};
    glm::vec3 _rotation{0.0f};
    std::string _creatorId;
    std::string _creatorName;
    std::string _extraData;
    bool _isSceneObject = false;
};

/// Runs the static extension hooks "CloneTo", "SerializeBuildingSaveData" and "DeserializeBuildingSaveData" of
/// "Korvane.BuildingSaveDataExtensions" after its own fields, so an add-on may copy, write and read more.
namespace BuildingSaveDataExtensions {

/// Copies the thirteen properties in order and returns `to`.
IBuildingSaveData& CloneTo(const IBuildingSaveData& from, IBuildingSaveData& to);
/// The thirteen fields; the ids and numbers fixed-width.
void SerializeBuildingSaveData(const IBuildingSaveData& record, Engine::BinaryWriter& writer);
// Fills the caller's object and returns that same object, so the result must not outlive `record`.
IBuildingSaveData& DeserializeBuildingSaveData(IBuildingSaveData& record, Engine::BinaryReader& reader);
// Builds a new record for callers that have none yet; the number of arguments tells the two
// overloads apart.
BuildingSaveData DeserializeBuildingSaveData(Engine::BinaryReader& reader);

}  // namespace BuildingSaveDataExtensions

}  // namespace Korvane
