#pragma once

#include "game/character/player_value_records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Korvane::MMO {

/// Which e-mail addresses are acceptable: one plain address (local part, "@", domain) and nothing around it.
namespace EmailExtensions {
bool IsValidEmail(std::string_view email);
}

/// Which names are acceptable. User and handle names: ASCII letters, digits and "_"; character and guild names:
/// Unicode letters, combining marks, numbers and "_". The empty name passes; lengths are checked elsewhere. A set
/// hook alone decides its rule.
namespace NameExtensions {
using ValidateDelegate = std::function<bool(const std::string& name)>;
inline ValidateDelegate overrideUsernameValidating;
inline ValidateDelegate overrideUserHandleNameValidating;
inline ValidateDelegate overrideCharacterNameValidating;
inline ValidateDelegate overrideGuildNameValidating;

bool IsValidUsername(const std::string& name);
bool IsValidUserHandleName(const std::string& name);
bool IsValidCharacterName(const std::string& name);
bool IsValidGuildName(const std::string& name);
}  // namespace NameExtensions

/// How passwords are hashed and verified: by default the MD5 digest in lower-case hex. Verification compares the
/// hash that PasswordHash gives, so a replaced hash is verified by that same hash.
namespace PasswordHashing {
using HashDelegate = std::function<std::string(const std::string& password)>;
using VerifyDelegate = std::function<bool(const std::string& password, const std::string& hashedPassword)>;
inline HashDelegate overrideHash;
inline VerifyDelegate overrideVerify;

std::string PasswordHash(const std::string& password);
bool PasswordVerify(const std::string& password, const std::string& hashedPassword);
}  // namespace PasswordHashing

/// Inline icon tags of the rich-text renderer for the account, shop and reward texts.
namespace TextSprite {
inline constexpr std::string_view ZC = "<sprite name=zc>";
inline constexpr std::string_view ZC1 = "<sprite name=zc1>";
inline constexpr std::string_view ZC2 = "<sprite name=zc2>";
inline constexpr std::string_view ZC3 = "<sprite name=zc3>";
inline constexpr std::string_view ZC4 = "<sprite name=zc4>";
inline constexpr std::string_view ZC5 = "<sprite name=zc5>";
inline constexpr std::string_view DOLLAR = "<sprite name=dollar>";
inline constexpr std::string_view DOLLAR1 = "<sprite name=dollar1>";
inline constexpr std::string_view DOLLAR2 = "<sprite name=dollar2>";
inline constexpr std::string_view DOLLAR3 = "<sprite name=dollar3>";
inline constexpr std::string_view DOLLAR4 = "<sprite name=dollar4>";
inline constexpr std::string_view DOLLAR5 = "<sprite name=dollar5>";
inline constexpr std::string_view DOLLAR6 = "<sprite name=dollar6>";
inline constexpr std::string_view CHS = "<sprite name=cs>";
inline constexpr std::string_view PETS = "<sprite name=ps>";
inline constexpr std::string_view CLO = "<sprite name=clo>";
inline constexpr std::string_view MAT = "<sprite name=mat>";
inline constexpr std::string_view Guild_Point = "<sprite name=guild-point>";
inline constexpr std::string_view Guild_Coin = "<sprite name=guild-coin>";
inline constexpr std::string_view Guild_Dollar = "<sprite name=guild-dollar>";

/// The currency's tag; empty for the currencies without one and for unnamed values.
std::string_view CurrencyToTextSprice(CurrencyType currency);
}  // namespace TextSprite

}  // namespace Korvane::MMO
