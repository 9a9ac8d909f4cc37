#pragma once

#include "engine/base/value.h"

#include <string_view>

namespace Korvane {

class SocialSystemSetting;

/// The JSON form of the social system setting for a settings export: its public properties under their own names
/// (MaxPartyMember, CreateGuildRequireItems, ...), never its authored fields. The founding cost maps are written
/// keyed by data object Id (GameDataIntDictJsonConverter over the registry's items and currencies), the exp tables
/// by their content key (null without one). Records of other classes inside it keep their own field names.
/// Pitfall: reading the cost maps builds the setting's memos, as any first read of those properties does.
namespace SocialSystemSettingContractResolver {

/// Whether a member is written: one declared by the social system setting only when it is a property; a member
/// of any other class always.
bool ShouldSerialize(bool declaredBySocialSystemSetting, bool isProperty);
Engine::Value Serialize(SocialSystemSetting& setting);

}  // namespace SocialSystemSettingContractResolver

}  // namespace Korvane
