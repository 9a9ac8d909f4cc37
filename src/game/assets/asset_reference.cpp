/*
 * Converts asset references to and from three forms: content values, patch records with __TYPE and
 * __KEY, and field records marked __PATCHING. Reading content checks the path and reports failures
 * through the context, while the two Apply functions skip records they cannot use and store the id
 * unchecked. Subclasses add their own data through ReadMember and WriteMembers.
 */
#include "game/assets/asset_reference.h"

#include "engine/base/object_io.h"
#include "game/assets/asset_reference_kinds.h"
#include "game/assets/asset_reference_utils.h"

#include <fmt/core.h>

namespace Korvane {

bool AssetReference::RuntimeKeyIsValid() const
{
    const std::string_view key = _assetId;
    if (key.empty() || key.front() == '/' || key.find('\\') != std::string_view::npos ||
        key.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The bound includes key.size() so that a trailing slash is caught: "ui/" leaves start at 3,
    // the last part is empty and the key is refused.
    while (start <= key.size()) {
        std::size_t end = key.find('/', start);
        if (end == std::string_view::npos)
            end = key.size();
        const std::string_view part = key.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool AssetReference::ValidateAsset(const Engine::Object&) const
{
    return true;
}

bool AssetReference::ValidateAsset(std::string_view) const
{
    return true;
}

bool AssetReference::ReadMember(std::string_view, const Engine::Value&, Engine::ReadContext&)
{
    // False means the name is unknown, which ReadAssetReference reports in strict mode and ignores
    // otherwise.
    return false;
}

void AssetReference::WriteMembers(Engine::Value&) const {}

namespace Detail {

void ReadAssetReference(AssetReference& target, const Engine::Value& value, Engine::ReadContext& context)
{
    const Engine::Value* path = &value;
    if (value.IsObject()) {
        path = value.Find("asset");
        for (const auto& [name, member] : value.AsObject()) {
            // Never reaches ReadMember, so a subclass cannot use this name for a member of its
            // own.
            if (name == "asset")
                continue;
            Engine::ReadContext::Step step(context, name);
            if (!target.ReadMember(name, member, context) && context.IsStrict())
                context.Fail("no such member of an asset reference");
        }
    }
    // An object without "asset" also ends up here and clears the id, though its other members have
    // been read by then.
    if (path == nullptr || path->IsNull()) {
        target.SetAssetId({});
        return;
    }
    const std::string* text = path->TryString();
    // This relies on Fail not returning, as text is dereferenced next.
    if (text == nullptr)
        context.Fail(fmt::format("expected an asset path, got {}", Engine::DescribeKind(path->Kind())));
    target.SetAssetId(*text);
    // The id is already stored when this check fails. Empty text is exempt and means no asset.
    if (!text->empty() && !target.RuntimeKeyIsValid())
        context.Fail(fmt::format("'{}' is no content path", *text));
}

Engine::Value WriteAssetReference(const AssetReference& source)
{
    Engine::Value members = Engine::Value::MakeObject();
    source.WriteMembers(members);
    // A reference with no extra members is written as the bare path or null, and otherwise as an
    // object with "asset" beside them; ReadAssetReference takes both.
    if (members.Size() == 0)
        return source.RuntimeKey().empty() ? Engine::Value() : Engine::Value(source.RuntimeKey());
    Engine::Value record = Engine::Value::MakeObject();
    record.Set("asset", source.RuntimeKey().empty() ? Engine::Value() : Engine::Value(source.RuntimeKey()));
    for (const auto& [name, member] : members.AsObject())
        record.Set(name, member);
    return record;
}

Engine::Value AssetReferencePatchRecord(const AssetReference& source)
{
    if (!AssetReferenceUtils::IsDataValid(source))
        return Engine::Value();
    Engine::Value record = Engine::Value::MakeObject();
    // typeid on a reference to a polymorphic object gives its actual type, so a subclass is
    // recorded under its own name.
    record.Set("__TYPE", TypeNameOf(typeid(source)));
    record.Set("__KEY", source.RuntimeKey());
    return record;
}

void ApplyAssetReferencePatch(AssetReference& target, const Engine::Value& record, bool isNew)
{
    if (!record.IsObject())
        return;
    const std::string* key = record["__KEY"].TryString();
    // An existing target that is empty stays empty; only a new one takes a key without already
    // having one.
    if (key == nullptr || (!isNew && target.RuntimeKey().empty()))
        return;
    target.SetAssetId(*key);
}

Engine::Value AssetReferenceFieldsRecord(const AssetReference& source)
{
    Engine::Value record = Engine::Value::MakeObject();
    // Null is written out for an empty id so that ApplyAssetReferenceFields clears the target.
    record.Set("asset", source.AssetId().empty() ? Engine::Value() : Engine::Value(source.AssetId()));
    record.Set("__PATCHING", Engine::Value(true));
    return record;
}

void ApplyAssetReferenceFields(AssetReference& target, const Engine::Value& record)
{
    if (!record.IsObject() || !record.Contains("__PATCHING"))
        return;
    const Engine::Value* asset = record.Find("asset");
    // A missing "asset" leaves the id alone, null clears it, and a value that is neither null nor
    // a string is ignored.
    if (asset == nullptr)
        return;
    if (asset->IsNull())
        target.SetAssetId({});
    else if (const std::string* text = asset->TryString())
        target.SetAssetId(*text);
}

}  // namespace Detail
}  // namespace Korvane
