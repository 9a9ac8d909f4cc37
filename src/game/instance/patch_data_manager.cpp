/*
 * Exports objects as records of named fields and writes such records back into game data. Two
 * process-wide maps share one patch key: one finds the registered object, the other holds the
 * record waiting for it. Register joins them by entering the object and applying the record found
 * under its key. The Store functions build lists and fields of reference records for callers, and
 * leave the container alone when there is nothing to store.
 */
#include "game/instance/patch_data_manager.h"

#include "engine/base/log.h"
#include "engine/base/patch.h"
#include "engine/base/process_reset.h"
#include "engine/base/type.h"
#include "game/assets/asset_reference.h"
#include "game/data/base_game_data.h"

namespace Korvane {

namespace patch_data_manager_cpp {

/// Names game data by its id, so that a reference record reads { "__TYPE": class, "__ID": id }. Other objects
/// have no name and are left out of exports, lists of them altogether.
class GameDataNames final : public Engine::ReferenceResolver, public Engine::Patch::NamedClasses {
public:
    bool NamesClass(const Engine::TypeInfo& type) const override { return type.IsA(Engine::TypeOf<BaseGameData>()); }
    // Finds nothing because the class is made just for GetExportData, and ApplyPatch uses no
    // resolver.
    Engine::Ref<Engine::Object> Resolve(std::string_view) override { return nullptr; }
    std::string KeyOf(const Engine::Object& object) override
    {
        const auto* data = dynamic_cast<const BaseGameData*>(&object);
        return data != nullptr ? data->Id() : std::string();
    }
    std::string_view Noun() const override { return "game data"; }
};

/// The registered object, without holding it: the anchor reads null once the object is gone.
struct Registered {
    std::shared_ptr<Engine::Detail::Anchor> anchor;
    BaseGameData* Object() const
    {
        return anchor && anchor->object != nullptr ? dynamic_cast<BaseGameData*>(anchor->object) : nullptr;
    }
};

struct Maps {
    tsl::ordered_map<std::string, Registered> patchable;
    tsl::ordered_map<std::string, Engine::Value> patching;
};

Maps& TheMaps()
{
    static Maps maps;
    return maps;
}

void Reset()
{
    TheMaps() = Maps();
}

const Engine::ProcessReset::Registration reset{"Korvane.PatchDataManager", &Reset};

}  // namespace patch_data_manager_cpp

namespace PatchDataManager {

std::string GetPatchKey(const BaseGameData& data)
{
    // Class name "A" with id "b" gives "A_b". Computed anew on each call, so the id must stay the
    // same from Register to Unregister; otherwise Unregister looks under another key.
    return data.ClassName() + "_" + data.Id();
}

Engine::Value GetExportData(Engine::Object* target)
{
    if (target == nullptr || !target->IsAlive())
        return Engine::Value();
    patch_data_manager_cpp::GameDataNames names;
    return Engine::Patch::Export(Engine::InstanceOf(*target), &names);
}

Engine::Value GetExportDataForPatching(const BaseGameData* data)
{
    if (data == nullptr)
        return Engine::Value();
    Engine::Value record = GetExportData(const_cast<BaseGameData*>(data));
    if (record.IsNull())
        return record;
    record.Set(KEY_TYPE, Engine::Value(data->ClassName()));
    record.Set(KEY_ID, Engine::Value(data->Id()));
    return record;
}

Engine::Object* ApplyPatch(Engine::Object* target, const Engine::Value& patchingData)
{
    // Only the presence of "__PATCHING" is tested, so a record with "__PATCHING": false is applied
    // too.
    if (target == nullptr || !target->IsAlive() || !patchingData.IsObject() || !patchingData.Contains(KEY_PATCHING))
        return target;
    // No resolver: references to other game data stay as they are.
    Engine::Patch::Apply(Engine::InstanceOf(*target), patchingData);
    return target;
}

Engine::Value GetGameDataPatchData(const BaseGameData* data)
{
    if (data == nullptr || data->Id().empty())
        return Engine::Value();
    // Carries no "__PATCHING", so ApplyPatch ignores such a record: it points to an object and
    // holds no field values.
    Engine::Value record = Engine::Value::MakeObject();
    record.Set(KEY_TYPE, Engine::Value(data->ClassName()));
    record.Set(KEY_ID, Engine::Value(data->Id()));
    return record;
}

void StoreGameDataPatchData(Engine::Value& list, const BaseGameData* data)
{
    Engine::Value record = GetGameDataPatchData(data);
    if (record.IsNull())
        return;
    // Any other value is replaced and its content lost, but only once there is a record to add; a
    // null record has returned above and left the list untouched.
    if (!list.IsArray())
        list = Engine::Value::MakeArray();
    list.Push(std::move(record));
}

void StoreGameDataPatchData(Engine::Value& record, std::string_view fieldName, const BaseGameData* data)
{
    Engine::Value reference = GetGameDataPatchData(data);
    if (reference.IsNull())
        return;
    if (!record.IsObject())
        record = Engine::Value::MakeObject();
    record.Set(fieldName, std::move(reference));
}

Engine::Value GetRemotePatchData(const AssetReference* reference)
{
    return reference != nullptr ? Detail::AssetReferencePatchRecord(*reference) : Engine::Value();
}

void StoreRemotePatchData(Engine::Value& list, const AssetReference* reference)
{
    Engine::Value record = GetRemotePatchData(reference);
    if (record.IsNull())
        return;
    if (!list.IsArray())
        list = Engine::Value::MakeArray();
    list.Push(std::move(record));
}

void StoreRemotePatchData(Engine::Value& record, std::string_view fieldName, const AssetReference* reference)
{
    Engine::Value remote = GetRemotePatchData(reference);
    if (remote.IsNull())
        return;
    if (!record.IsObject())
        record = Engine::Value::MakeObject();
    record.Set(fieldName, std::move(remote));
}

void ApplyRemotePatchData(AssetReference& reference, const Engine::Value& record)
{
    Detail::ApplyAssetReferencePatch(reference, record, false);
}

void ApplyRemotePatchData(AssetReference& reference, std::string key)
{
    reference.SetAssetId(std::move(key));
}

tsl::ordered_map<std::string, Engine::Ref<BaseGameData>> PatchableData()
{
    tsl::ordered_map<std::string, Engine::Ref<BaseGameData>> live;
    // Destroyed objects can leave their entries in the map; these are skipped here, not erased.
    for (const auto& [key, registered] : patch_data_manager_cpp::TheMaps().patchable)
        if (BaseGameData* data = registered.Object())
            live.insert_or_assign(key, Engine::Ref<BaseGameData>(*data));
    return live;
}

tsl::ordered_map<std::string, Engine::Value>& PatchingData()
{
    return patch_data_manager_cpp::TheMaps().patching;
}

void Register(BaseGameData& data)
{
    const std::string key = GetPatchKey(data);
    auto& patchable = patch_data_manager_cpp::TheMaps().patchable;
    // A live holder keeps the key, also when it is this very object, so registering it twice in a
    // row does not apply the patch twice. A dead holder's entry is overwritten below.
    if (auto found = patchable.find(key); found != patchable.end() && found->second.Object() != nullptr)
        return;
    patchable.insert_or_assign(key, patch_data_manager_cpp::Registered{data.AnchorOf()});
    // Looks once: a record put into PatchingData() after this does not reach the object until a
    // caller uses ApplyPatch or the object unregisters and registers again.
    if (auto pending = PatchingData().find(key); pending != PatchingData().end())
        ApplyPatch(&data, pending->second);
}

// If A holds the key and B was refused, unregistering B finds A's anchor, which differs from B's,
// and A stays registered. The pending patch is kept as well, so a later Register applies it again.
void Unregister(BaseGameData& data)
{
    const std::string key = GetPatchKey(data);
    auto& patchable = patch_data_manager_cpp::TheMaps().patchable;
    // Only the object that holds the key gives it up.
    if (auto found = patchable.find(key); found != patchable.end() && found->second.anchor == data.AnchorOf())
        patchable.erase(found);
}

}  // namespace PatchDataManager

}  // namespace Korvane
