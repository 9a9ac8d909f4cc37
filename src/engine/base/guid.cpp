/*
 * Creates, reads and writes 128-bit identifiers. Text and bytes correspond in plain order, two hex
 * digits per byte with the high half first, so Parse and ToString mirror each other.
 */
#include "engine/base/guid.h"

#include <openssl/rand.h>
#include <sys/random.h>
#include <stdexcept>

namespace Engine {

namespace guid {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void FillRandom(uint8_t* data, size_t size)
{
    if (RAND_bytes(data, static_cast<int>(size)) == 1)
        return;
    size_t done = 0;
    // getrandom may deliver fewer bytes than asked, so the loop goes on until the buffer is full.
    while (done < size) {
        ssize_t got = getrandom(data + done, size - done, 0);
        if (got < 0)
            throw std::runtime_error("no random source for identifiers");
        done += static_cast<size_t>(got);
    }
}

}  // namespace guid

Guid Guid::New()
{
    Guid id;
    guid::FillRandom(id.bytes.data(), id.bytes.size());
    // Sets the version in the high four bits and keeps the low four random: 0xAB becomes 0x4B.
    id.bytes[6] = static_cast<uint8_t>((id.bytes[6] & 0x0F) | 0x40);
    // Sets the top two bits to the variant 10: 0xFF becomes 0xBF.
    id.bytes[8] = static_cast<uint8_t>((id.bytes[8] & 0x3F) | 0x80);
    return id;
}

std::optional<Guid> Guid::Parse(std::string_view text)
{
    // Only a matching pair is stripped, and what remains must be the dashed form, as 36 characters
    // are left.
    if (text.size() == 38 &&
        ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
        text = text.substr(1, 36);
    bool dashed = text.size() == 36;
    if (!dashed && text.size() != 32)
        return std::nullopt;
    Guid id;
    size_t nibble = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (dashed && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-')
                return std::nullopt;
            continue;
        }
        int value = guid::HexValue(text[i]);
        if (value < 0)
            return std::nullopt;
        uint8_t& byte = id.bytes[nibble / 2];
        // The first digit sets the high half and the second is merged in: "4f" gives 0x40, then
        // 0x4F.
        byte = static_cast<uint8_t>(nibble % 2 == 0 ? value << 4 : byte | value);
        ++nibble;
    }
    return id;
}

bool Guid::IsEmpty() const
{
    for (uint8_t b : bytes)
        if (b != 0)
            return false;
    return true;
}

std::string Guid::ToString(char form) const
{
    static constexpr char digits[] = "0123456789abcdef";
    // Any letter other than N, B or P, in either case, gives the plain dashed form.
    bool dashed = form != 'N' && form != 'n';
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (dashed && (i == 4 || i == 6 || i == 8 || i == 10))
            out += '-';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    if (form == 'B' || form == 'b')
        return "{" + out + "}";
    if (form == 'P' || form == 'p')
        return "(" + out + ")";
    return out;
}

}  // namespace Engine
