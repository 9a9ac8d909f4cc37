#pragma once

#include "game/network/records/base_response_message.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

// The records of the character requests: attributes, skills, respawn, and the icon, frame and title shown.

struct RequestIncreaseAttributeAmountMessage {
    int32_t dataId = 0;
    WIRE_OPERATIONS;
};
struct ResponseIncreaseAttributeAmountMessage : BaseResponseMessage {};

struct RequestIncreaseSkillLevelMessage {
    int32_t dataId = 0;
    std::string characterId;
    WIRE_OPERATIONS;
};
/// Plain: every field travels, also with an error key.
struct ResponseIncreaseSkillLevelMessage {
    UITextKeys message{};
    int32_t skillPoint = 0;
    int32_t skillLevel = 0;
    int32_t dataId = 0;
    WIRE_OPERATIONS;
};

struct RequestRespawnMessage {
    int32_t option = 0;
    WIRE_OPERATIONS;
};
struct ResponseRespawnMessage : BaseResponseMessage {};

/// The request of SetIcon, SetFrame and SetTitle alike: the data id to show.
struct RequestSetIconMessage {
    int32_t dataId = 0;
    WIRE_OPERATIONS;
};
struct RequestSetFrameMessage : RequestSetIconMessage {};
struct RequestSetTitleMessage : RequestSetIconMessage {};

/// Plain: the key and the data id that is shown now.
struct ResponseSetIconMessage {
    UITextKeys message{};
    int32_t dataId = 0;
    WIRE_OPERATIONS;
};
struct ResponseSetFrameMessage : ResponseSetIconMessage {};
struct ResponseSetTitleMessage : ResponseSetIconMessage {};

struct ResponseAvailableIconsMessage {
    UITextKeys message{};
    std::vector<int32_t> iconIds;
    WIRE_OPERATIONS;
};
struct ResponseAvailableFramesMessage {
    UITextKeys message{};
    std::vector<int32_t> frameIds;
    WIRE_OPERATIONS;
};
struct ResponseAvailableTitlesMessage {
    UITextKeys message{};
    std::vector<int32_t> titleIds;
    WIRE_OPERATIONS;
};

}  // namespace Korvane
