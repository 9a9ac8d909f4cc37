/*
 * Decides which account, character and guild names and which email addresses are acceptable,
 * hashes and checks passwords, and maps currencies to their text constants. User names and handles
 * are held to ASCII, character and guild names to Unicode categories. Name and password functions
 * ask a replaceable hook first and use the built-in rule only when none is set; the email check
 * has no hook.
 */
#include "services/mmo/auth/account_rules.h"

#include "engine/base/md5.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cctype>

namespace Korvane::MMO {

namespace account_rules_cpp {

// Takes an unsigned char because isalnum is undefined for negative values. Its answer depends on
// the C locale for high bytes, which IsAsciiName refuses beforehand.
bool IsAsciiNameCharacter(unsigned char c)
{
    return std::isalnum(c) || c == '_';
}

bool IsAsciiName(const std::string& name)
{
    // An empty name passes, since the loop finds nothing to refuse; length is not judged here.
    for (unsigned char c : name)
        if (c >= 0x80 || !IsAsciiNameCharacter(c))
            return false;
    return true;
}

/// Letters, marks, numbers and "_", by Unicode category; text that is no UTF-8 fails.
bool IsUnicodeName(const std::string& name)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    const std::int32_t length = static_cast<std::int32_t>(name.size());
    std::int32_t at = 0;
    while (at < length) {
        UChar32 c = 0;
        // Moves `at` past one whole code point and makes `c` negative when the bytes are
        // ill-formed.
        U8_NEXT(bytes, at, length, c);
        if (c < 0)
            return false;
        // The underscore is punctuation in Unicode, so the category mask below would refuse it.
        if (c == '_')
            continue;
        const std::uint32_t mask = U_GET_GC_MASK(c);
        if ((mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) == 0)
            return false;
    }
    return true;
}

// A set hook replaces the rule altogether; the two are not combined.
bool Decide(const NameExtensions::ValidateDelegate& hook, const std::string& name, bool (*rule)(const std::string&))
{
    return hook ? hook(name) : rule(name);
}

// A mailbox's address: dot-atom or quoted local part, "@", dot-atom or bracketed domain.
bool IsAtomText(unsigned char c)
{
    if (c >= 0x80)
        return true;  // international addresses
    if (std::isalnum(c))
        return true;
    // The dot is left out because IsDotAtom handles it before asking.
    static constexpr std::string_view specials = "!#$%&'*+-/=?^_`{|}~";
    return specials.find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsDotAtom(std::string_view text)
{
    if (text.empty() || text.front() == '.' || text.back() == '.')
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '.') {
            // Reading i + 1 stays in range because a text ending in a dot was refused above. In
            // "a..b" the dot at 1 sees the one at 2 and fails.
            if (text[i + 1] == '.')
                return false;
            continue;
        }
        if (!IsAtomText(c))
            return false;
    }
    return true;
}

bool IsQuoted(std::string_view text)
{
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return false;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            // Skips the escaped character, which must not be the closing quote. In "a\" with its
            // quotes (four characters), i goes from 2 to 3 and 3 + 1 reaches the size, so the text
            // is refused.
            if (++i + 1 >= text.size())
                return false;
            continue;
        }
        if (c == '"' || c == '\r' || c == '\n')
            return false;
    }
    return true;
}

bool IsDomainLiteral(std::string_view text)
{
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return false;
    // Only the characters are checked, not whether they form an IP address.
    for (char c : text.substr(1, text.size() - 2))
        if (c == '[' || c == ']' || c == '\\' || std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

}  // namespace account_rules_cpp

bool EmailExtensions::IsValidEmail(std::string_view email)
{
    using namespace account_rules_cpp;
    std::string_view trimmed = email;
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front())))
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
        trimmed.remove_suffix(1);
    if (trimmed.empty() || trimmed.back() == '.')
        return false;
    // The whole input must be the address, so surrounding white space or a display name makes it invalid.
    const std::size_t at = email.rfind('@');
    if (at == std::string_view::npos)
        return false;
    // Splitting at the last "@" lets a quoted local part hold one: "a@b"@c.d gives the local part
    // "a@b", quotes included, and the domain c.d. A domain without a dot passes too.
    const std::string_view local = email.substr(0, at);
    const std::string_view domain = email.substr(at + 1);
    return (IsDotAtom(local) || IsQuoted(local)) && (IsDotAtom(domain) || IsDomainLiteral(domain));
}

bool NameExtensions::IsValidUsername(const std::string& name)
{
    return account_rules_cpp::Decide(overrideUsernameValidating, name, &account_rules_cpp::IsAsciiName);
}

bool NameExtensions::IsValidUserHandleName(const std::string& name)
{
    return account_rules_cpp::Decide(overrideUserHandleNameValidating, name, &account_rules_cpp::IsAsciiName);
}

bool NameExtensions::IsValidCharacterName(const std::string& name)
{
    return account_rules_cpp::Decide(overrideCharacterNameValidating, name, &account_rules_cpp::IsUnicodeName);
}

bool NameExtensions::IsValidGuildName(const std::string& name)
{
    return account_rules_cpp::Decide(overrideGuildNameValidating, name, &account_rules_cpp::IsUnicodeName);
}

std::string PasswordHashing::PasswordHash(const std::string& password)
{
    if (overrideHash)
        return overrideHash(password);
    return Engine::Digest::Md5Hex(password);
}

bool PasswordHashing::PasswordVerify(const std::string& password, const std::string& hashedPassword)
{
    if (overrideVerify)
        return overrideVerify(password, hashedPassword);
    // Hashes again through PasswordHash, so overrideHash applies here as well. A hash that differs
    // on each call, such as a salted one, therefore needs overrideVerify set too. The comparison
    // is exact, including letter case.
    return PasswordHash(password) == hashedPassword;
}

std::string_view TextSprite::CurrencyToTextSprice(CurrencyType currency)
{
    // A value without a case, such as 2 or 8, gives an empty view.
    switch (static_cast<std::uint8_t>(currency)) {
        case 0:
            return DOLLAR;
        case 1:
            return ZC;
        case 3:
            return Guild_Coin;
        case 4:
            return MAT;
        case 5:
            return CHS;
        case 6:
            return PETS;
        case 7:
            return CLO;
        default:
            return {};
    }
}

}  // namespace Korvane::MMO
