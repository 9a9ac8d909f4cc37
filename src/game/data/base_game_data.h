#pragma once

#include "engine/assets/data_asset.h"
#include "game/assets/asset_reference_kinds.h"
#include "game/data/game_data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane {

struct LanguageData;

/// The base of every authored data object. Identity is by class and `Id`: `Equals` and `GetHashCode` say so, and
/// maps keyed by data objects use them. `DataId` and `HashCode` are computed on first read and never recomputed,
/// so writing `id` afterwards changes neither. Loaded objects belong to the asset catalog; Refs do not keep them.
class BaseGameData : public Engine::DataAsset, public IGameData, public IPatchableData {
public:
    BaseGameData();
    ~BaseGameData() override;

    std::string id;  ///< Empty: the asset name serves as the id.
    std::string defaultTitle;
    std::vector<LanguageData> languageSpecificTitles;
    std::string defaultDescription;
    std::vector<LanguageData> languageSpecificDescriptions;
    std::string category;  ///< Free label that list filters and buff categories match.
    AssetReferenceSprite remoteIcon;

    const AssetReferenceSprite& RemoteIcon() const { return remoteIcon; }
    void SetRemoteIcon(AssetReferenceSprite value) { remoteIcon = std::move(value); }
    /// The icon through the remote asset cache; null when the reference is not valid or the load fails.
    Engine::Task<Engine::Ref<Engine::TextureAsset>> GetIcon() const;

    std::string Id() const override;
    virtual void SetId(std::string value);
    std::int32_t DataId() const override;
    /// The string hash of "<full class name>_<Id>"; 0 for a destroyed object.
    std::int32_t HashCode() const;
    std::int32_t GetHashCode() const;
    /// Same class name and `Id`; false for no object.
    bool Equals(const BaseGameData* other) const;
    /// By `Id` in ordinal order; against no object the result is 1.
    int CompareTo(const BaseGameData* other) const;
    /// `Id`; empty for a destroyed object.
    std::string ToString() const;

    /// The title in the current language, else `defaultTitle`.
    virtual std::string Title() const;
    virtual std::string Description() const;
    virtual std::int32_t HashedDataId() const { return DataId(); }
    virtual std::string UnHashedDataId() const { return Id(); }

    bool Validate() override;
    virtual bool ValidateHashAssetID();
    /// Runs the "PrepareRelatesData" extension hooks; kinds call this first, then register what they refer to.
    void PrepareRelatesData() override;

    /// The data id of an id string, memoised for the process; 0 for "".
    static std::int32_t MakeDataId(const std::string& id);
    /// The id most recently hashed to a data id, or empty.
    static std::string IdOfDataId(std::int32_t dataId);

    /// Logs the patch export of this object as JSON.
    void TestExportData();
    void DebugDataId();

    /// The full class name as it travels in files, e.g. "Korvane.Attribute".
    std::string ClassName() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable std::optional<std::int32_t> _dataId;
    mutable std::optional<std::int32_t> _hashCode;
};

}  // namespace Korvane
