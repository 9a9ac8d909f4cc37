/*
 * Takes a copy of a building's save data at construction and serves it back through the same
 * interface, with every getter and setter passing straight to that one held copy. Code that
 * handles IBuildingSaveData can thus read and change the record without a live building behind it.
 */
#pragma once

#include "game/character/building_save_data.h"

#include "engine/base/object.h"

namespace Korvane {

/// A saved building kept in the building registry without an entity (a scene building that was destroyed), so the
/// next save writes it again.
class SavedBuildingRecord final : public Engine::Object, public IBuildingSaveData {
public:
    // The record keeps no pointer or reference to `from`, only what CloneTo puts into _data, so
    // later setter calls here do not reach the source object. Being explicit, the constructor
    // stops a building from turning silently into a record in a call.
    explicit SavedBuildingRecord(const IBuildingSaveData& from) { BuildingSaveDataExtensions::CloneTo(from, _data); }

    // The string getters hand on the reference that _data returns, without a copy: text still
    // needed after a later setter call, or after the record is gone, has to be copied by the
    // caller.
    const std::string& Id() const override { return _data.Id(); }
    void SetId(std::string value) override { _data.SetId(std::move(value)); }
    const std::string& ParentId() const override { return _data.ParentId(); }
    void SetParentId(std::string value) override { _data.SetParentId(std::move(value)); }
    int32_t EntityId() const override { return _data.EntityId(); }
    void SetEntityId(int32_t value) override { _data.SetEntityId(value); }
    int32_t CurrentHp() const override { return _data.CurrentHp(); }
    void SetCurrentHp(int32_t value) override { _data.SetCurrentHp(value); }
    float RemainsLifeTime() const override { return _data.RemainsLifeTime(); }
    void SetRemainsLifeTime(float value) override { _data.SetRemainsLifeTime(value); }
    bool IsLocked() const override { return _data.IsLocked(); }
    void SetIsLocked(bool value) override { _data.SetIsLocked(value); }
    const std::string& LockPassword() const override { return _data.LockPassword(); }
    void SetLockPassword(std::string value) override { _data.SetLockPassword(std::move(value)); }
    glm::vec3 Position() const override { return _data.Position(); }
    void SetPosition(const glm::vec3& value) override { _data.SetPosition(value); }
    glm::vec3 Rotation() const override { return _data.Rotation(); }
    void SetRotation(const glm::vec3& value) override { _data.SetRotation(value); }
    const std::string& CreatorId() const override { return _data.CreatorId(); }
    void SetCreatorId(std::string value) override { _data.SetCreatorId(std::move(value)); }
    const std::string& CreatorName() const override { return _data.CreatorName(); }
    void SetCreatorName(std::string value) override { _data.SetCreatorName(std::move(value)); }
    const std::string& ExtraData() const override { return _data.ExtraData(); }
    void SetExtraData(std::string value) override { _data.SetExtraData(std::move(value)); }
    bool IsSceneObject() const override { return _data.IsSceneObject(); }
    void SetIsSceneObject(bool value) override { _data.SetIsSceneObject(value); }

private:
    BuildingSaveData _data;
};

}  // namespace Korvane
