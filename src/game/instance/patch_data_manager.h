#pragma once

#include "engine/base/ref.h"
#include "engine/base/value.h"

#include <tsl/ordered_map.h>

#include <string>
#include <string_view>

namespace Korvane {

class IPatchableData;
class BaseGameData;
class AssetReference;

/// Changes loaded game data field by field from patch records, and exports objects as such records. A game data
/// object registers under its patch key ("<full class name>_<Id>") when it is enabled and then receives the patch
/// pending under that key; a second object under a taken key is not registered and gets nothing. Pending patches
/// stay after they are applied. Only memory changes; references to other game data are exported but left as they
/// are when applied. Main thread only.
namespace PatchDataManager {

inline constexpr std::string_view KEY_PATCHING = "__PATCHING";
inline constexpr std::string_view KEY_TYPE = "__TYPE";
inline constexpr std::string_view KEY_ID = "__ID";
inline constexpr std::string_view KEY_KEY = "__KEY";

std::string GetPatchKey(const BaseGameData& data);
/// Null for no object; else the export with "__TYPE" and "__ID".
Engine::Value GetExportDataForPatching(const BaseGameData* data);
/// Null for no object; else every stored field by name, with "__PATCHING": true.
Engine::Value GetExportData(Engine::Object* target);
/// Writes the fields the record names; a record without "__PATCHING" changes nothing. Returns `target`.
Engine::Object* ApplyPatch(Engine::Object* target, const Engine::Value& patchingData);
/// A game data reference record, or null for no object or an empty id.
Engine::Value GetGameDataPatchData(const BaseGameData* data);
/// Appends (or stores under `fieldName`) the reference record of `data`; nothing for no object or an empty id.
void StoreGameDataPatchData(Engine::Value& list, const BaseGameData* data);
void StoreGameDataPatchData(Engine::Value& record, std::string_view fieldName, const BaseGameData* data);
/// A remote asset reference record {"__TYPE", "__KEY"}, or null when the reference is not valid.
Engine::Value GetRemotePatchData(const AssetReference* reference);
/// Appends (or stores under `fieldName`) the record of a valid reference; nothing otherwise.
void StoreRemotePatchData(Engine::Value& list, const AssetReference* reference);
void StoreRemotePatchData(Engine::Value& record, std::string_view fieldName, const AssetReference* reference);
/// Sets the held reference's key from the record's "__KEY"; a reference that names nothing stays empty.
void ApplyRemotePatchData(AssetReference& reference, const Engine::Value& record);
/// Sets the key of a reference, nothing else.
void ApplyRemotePatchData(AssetReference& reference, std::string key);

/// A copy of the registered objects by patch key. The manager itself does not hold them, so registering never keeps
/// a run-time object alive; a destroyed one gives up its key.
tsl::ordered_map<std::string, Engine::Ref<BaseGameData>> PatchableData();
/// Pending patches by patch key.
tsl::ordered_map<std::string, Engine::Value>& PatchingData();

/// What a game data object does when it is enabled and disabled.
void Register(BaseGameData& data);
void Unregister(BaseGameData& data);

}  // namespace PatchDataManager

}  // namespace Korvane
