#pragma once

#include "engine/base/ref.h"

#include <string>

namespace Engine {

class AssetCatalog;
class FieldRanges;

/// Authored data made of described fields: loaded by the asset catalog from content JSON (which then owns it), or
/// made at run time with Create. Its references may be empty or cyclic. OnEnable runs once it is loaded (or made),
/// OnDisable before it is unloaded (or destroyed); fields may already be read and operations called in between.
class DataAsset : public Object {
public:
    DataAsset() = default;
    ~DataAsset() override = default;

    /// The file's name without its extension, or what was given at run time.
    const std::string& Name() const noexcept { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// The catalog key it was loaded under ("data/items/pistol.json"); empty for one made at run time.
    const std::string& Key() const noexcept { return _key; }
    bool IsEnabled() const noexcept { return _enabled; }
    std::string DebugName() const override;

    /// A run-time asset held by its Refs, already enabled. It is freed when the last Ref goes; call Destroy first
    /// to give it its OnDisable.
    template <class T>
        requires std::is_base_of_v<DataAsset, T>
    static Ref<T> Create(std::string name = {})
    {
        Ref<T> asset = MakeShared<T>();
        asset->SetName(std::move(name));
        asset->Enable();
        return asset;
    }
    /// Disables and ends a run-time asset: every Ref to it reads as null from now on.
    static void Destroy(DataAsset& asset);

protected:
    /// Checks what the file gave against the ranges its class reads (FieldRanges throws naming the field); runs
    /// once its fields are read, before it is enabled.
    virtual void CheckRanges(const FieldRanges& ranges) const {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}

private:
    friend class AssetCatalog;
    /// Runs OnEnable once; an exception from it is reported and the asset stays enabled.
    void Enable();
    void Disable();

    std::string _name;
    std::string _key;
    bool _enabled = false;
};

}  // namespace Engine
