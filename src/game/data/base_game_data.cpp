/*
 * Gives authored data objects their identity and their links to the patch, language and asset
 * services. An id string is hashed into a number once, and two process-wide maps remember the pair
 * in both directions. Each object also caches its own numbers on first read, so an id has to be
 * set before anything asks for them.
 */
#include "game/data/base_game_data.h"

#include "engine/base/describe.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/render/render_assets.h"
#include "game/assets/remote_assets_manager.h"
#include "game/core/dev_ext_utils.h"
#include "game/core/generic_utils.h"
#include "game/instance/language.h"
#include "game/instance/patch_data_manager.h"

#include <tsl/ordered_map.h>

#include <typeinfo>

namespace Korvane {

namespace BaseGameDataIds {

struct Maps {
    tsl::ordered_map<std::int32_t, std::string> idMap;
    tsl::ordered_map<std::string, std::int32_t> dataIdMap;
};

// A function-local static is built on first use, so static initialisers in other source files can
// already call this.
Maps& TheMaps()
{
    static Maps maps;
    return maps;
}

void Reset()
{
    // Both maps are replaced together, so neither direction keeps entries that the other has lost.
    TheMaps() = Maps();
}

const Engine::ProcessReset::Registration reset{"Korvane.BaseGameData ids", &Reset};

}  // namespace BaseGameDataIds

// The header only forward-declares LanguageData, and a vector of it can be destroyed only where
// that type is complete.
BaseGameData::BaseGameData() = default;
BaseGameData::~BaseGameData() = default;

std::string BaseGameData::Id() const
{
    return id.empty() ? Name() : id;
}

void BaseGameData::SetId(std::string value)
{
    id = std::move(value);
}

std::int32_t BaseGameData::DataId() const
{
    if (!_dataId)
        _dataId = MakeDataId(Id());
    return *_dataId;
}

std::int32_t BaseGameData::MakeDataId(const std::string& id)
{
    BaseGameDataIds::Maps& maps = BaseGameDataIds::TheMaps();
    if (auto found = maps.dataIdMap.find(id); found != maps.dataIdMap.end())
        return found->second;
    const std::int32_t value = GenericUtils::GenerateHashId(id);
    // Should two ids hash to the same number, this direction keeps the later one while `dataIdMap`
    // keeps both. Asking for the earlier id again returns above and does not change that.
    maps.idMap.insert_or_assign(value, id);
    maps.dataIdMap.insert_or_assign(id, value);
    return value;
}

// Finds only ids that have already passed through MakeDataId; a number alone cannot be turned back
// into its string.
std::string BaseGameData::IdOfDataId(std::int32_t dataId)
{
    const BaseGameDataIds::Maps& maps = BaseGameDataIds::TheMaps();
    auto found = maps.idMap.find(dataId);
    return found != maps.idMap.end() ? found->second : std::string();
}

std::string BaseGameData::ClassName() const
{
    // `typeid(*this)` yields the most derived class, so a subclass needs no override to report its
    // own name.
    if (const Engine::TypeInfo* type = Engine::Types::Find(typeid(*this)))
        return std::string(type->FullName());
    return Engine::Types::DottedName(typeid(*this).name());
}

std::int32_t BaseGameData::HashCode() const
{
    // The class name is part of the key, so an attribute and a skill sharing an `Id` are hashed
    // from different strings.
    if (!_hashCode)
        _hashCode = GenericUtils::GenerateHashId(ClassName() + "_" + Id());
    return *_hashCode;
}

std::int32_t BaseGameData::GetHashCode() const
{
    return IsAlive() ? HashCode() : 0;
}

bool BaseGameData::Equals(const BaseGameData* other) const
{
    return other != nullptr && other->GetHashCode() == GetHashCode();
}

int BaseGameData::CompareTo(const BaseGameData* other) const
{
    if (other == nullptr)
        return 1;
    // The class plays no part here, so objects of two classes with equal ids compare as 0. The
    // sign of `compare` is reduced to -1, 0 or 1.
    const int order = Id().compare(other->Id());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string BaseGameData::ToString() const
{
    return IsAlive() ? Id() : std::string();
}

std::string BaseGameData::Title() const
{
    return Language::GetText(languageSpecificTitles, defaultTitle);
}

std::string BaseGameData::Description() const
{
    return Language::GetText(languageSpecificDescriptions, defaultDescription);
}

bool BaseGameData::Validate()
{
    return ValidateHashAssetID();
}

bool BaseGameData::ValidateHashAssetID()
{
    return false;
}

void BaseGameData::PrepareRelatesData()
{
    // The hooks are looked up by this string, so it must stay in step with the name they are
    // declared for.
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "PrepareRelatesData");
}

void BaseGameData::OnEnable()
{
    PatchDataManager::Register(*this);
}

void BaseGameData::OnDisable()
{
    PatchDataManager::Unregister(*this);
}

void BaseGameData::TestExportData()
{
    Engine::Log::Info(ClassName(), "Exporting data is:\n{}",
                      Engine::Json::Write(PatchDataManager::GetExportData(this)));
}

Engine::Task<Engine::Ref<Engine::TextureAsset>> BaseGameData::GetIcon() const
{
    return RemoteAssetsManager::GetOrLoadObjectAsync<Engine::TextureAsset>(remoteIcon);
}

void BaseGameData::DebugDataId()
{
    Engine::Log::Info(ClassName(), "{}", DataId());
}

// The two cached numbers are left out because they are derived from the id and the class.
DESCRIBE(BaseGameData, Engine::DataAsset,
         FIELDS(id, defaultTitle, languageSpecificTitles, defaultDescription, languageSpecificDescriptions, category,
                remoteIcon));
DESCRIBE_RECORD(UnlockRequirement, FIELDS(isLocked, progression, softCurrency, hardCurrency, userHandleLevel));

}  // namespace Korvane
