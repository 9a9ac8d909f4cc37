#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::Digest {

/// MD5 of the bytes as given (UTF-8 for text). For checksums and ids only, never for passwords.
std::array<uint8_t, 16> Md5(std::string_view bytes);
/// The same as 32 lower-case hex digits.
std::string Md5Hex(std::string_view bytes);

}  // namespace Engine::Digest
