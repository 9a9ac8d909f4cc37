#pragma once

#include "engine/base/codec.h"
#include "engine/base/value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {
class Object;
}  // namespace Engine

namespace Korvane {

/// An authored name of one asset of the asset catalog. Its identifier is the asset's content path
/// ("models/rifle.glb", "templates/crate.json"), which is also its run-time key, so two references that name one asset
/// share one cache entry. Content writes it as the path text, or as a record {"asset": path, ...} with the extra
/// members of a kind (a scene's "sceneName", a template's "hashAssetId"); null or "" is no asset. A plain value.
/// Pitfall: reading content checks only that the path is a content path; whether the catalog holds the asset is asked
/// at use (AssetReferenceUtils::IsDataValid), since a reference may name what this build does not ship.
class AssetReference {
public:
    /// Keeps the record codecs off it: its own codec reads the path text.
    using element_type = AssetReference;

    AssetReference() = default;
    explicit AssetReference(std::string assetId) : _assetId(std::move(assetId)) {}
    AssetReference(const AssetReference&) = default;
    AssetReference& operator=(const AssetReference&) = default;
    virtual ~AssetReference() = default;

    const std::string& AssetId() const noexcept { return _assetId; }
    void SetAssetId(std::string assetId) { _assetId = std::move(assetId); }
    const std::string& RuntimeKey() const noexcept { return _assetId; }
    /// A non-empty content path that stays inside the content roots; says nothing of whether the asset exists.
    bool RuntimeKeyIsValid() const;

    /// Whether a loaded object may be what this reference names; any object for the untyped kinds.
    virtual bool ValidateAsset(const Engine::Object& asset) const;
    /// A check by path alone: true for the untyped kinds.
    virtual bool ValidateAsset(std::string_view path) const;

    /// The members of a kind beyond "asset": false for a name that it does not know. Throw through `context`.
    virtual bool ReadMember(std::string_view name, const Engine::Value& value, Engine::ReadContext& context);
    /// Adds the members that differ from their defaults.
    virtual void WriteMembers(Engine::Value& record) const;

private:
    std::string _assetId;
};

namespace Detail {

void ReadAssetReference(AssetReference& target, const Engine::Value& value, Engine::ReadContext& context);
Engine::Value WriteAssetReference(const AssetReference& source);
/// The patch record of a reference: {"__TYPE": its kind, "__KEY": its key}, or null when it is not valid.
Engine::Value AssetReferencePatchRecord(const AssetReference& source);
/// Sets the key from a patch record's "__KEY": always for a new list element, else only on a reference that names
/// an asset (an empty one stays empty).
void ApplyAssetReferencePatch(AssetReference& target, const Engine::Value& record, bool isNew);
/// A field declared as the base class itself is patched as a nested record of its stored fields, {"asset": path or
/// null, "__PATCHING": true}, not as a reference record; applying one without the patching mark changes nothing.
Engine::Value AssetReferenceFieldsRecord(const AssetReference& source);
void ApplyAssetReferenceFields(AssetReference& target, const Engine::Value& record);

template <class T>
class AssetReferenceCodec final : public Engine::Detail::BoxingCodec<T> {
public:
    AssetReferenceCodec() : Engine::Detail::BoxingCodec<T>(Engine::FieldKind::Plain, typeid(T)) {}
    void Read(void* target, const Engine::Value& value, Engine::ReadContext& context) const override
    {
        ReadAssetReference(*static_cast<T*>(target), value, context);
    }
    Engine::Value Write(const void* source, Engine::WriteContext&) const override
    {
        return WriteAssetReference(*static_cast<const T*>(source));
    }
    void Copy(void* target, const void* source, Engine::CopyContext&) const override
    {
        *static_cast<T*>(target) = *static_cast<const T*>(source);
    }
    bool HasPatchForm() const noexcept override { return true; }
    Engine::Value ExportPatch(const void* source) const override
    {
        if constexpr (std::is_same_v<T, AssetReference>)
            return AssetReferenceFieldsRecord(*static_cast<const T*>(source));
        else
            return AssetReferencePatchRecord(*static_cast<const T*>(source));
    }
    void ApplyPatch(void* target, const Engine::Value& value, bool isNew) const override
    {
        if constexpr (std::is_same_v<T, AssetReference>)
            ApplyAssetReferenceFields(*static_cast<T*>(target), value);
        else
            ApplyAssetReferencePatch(*static_cast<T*>(target), value, isNew);
    }
    bool IsAbsent(const void* source) const override
    {
        return static_cast<const T*>(source)->RuntimeKey().empty() &&
               WriteAssetReference(*static_cast<const T*>(source)).IsNull();
    }
};

}  // namespace Detail
}  // namespace Korvane

namespace Engine {

template <class T>
struct CodecOf<T, std::enable_if_t<std::is_base_of_v<Korvane::AssetReference, T>>> {
    static const Codec& Get()
    {
        static const Korvane::Detail::AssetReferenceCodec<T> codec;
        return codec;
    }
};

}  // namespace Engine
