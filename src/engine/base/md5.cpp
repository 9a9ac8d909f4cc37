/*
 * Hashes a byte string with OpenSSL's EVP interface and can render the 16 digest bytes as hex
 * text.
 */
#include "engine/base/md5.h"

#include <openssl/evp.h>
#include <memory>
#include <stdexcept>

namespace Engine::Digest {

std::array<uint8_t, 16> Md5(std::string_view bytes)
{
    // The smart pointer frees the context on the throwing path too.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::array<uint8_t, 16> digest{};
    unsigned int length = 0;
    // The checks short-circuit, so no step runs after one that failed.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != digest.size())
        throw std::runtime_error("MD5 is not available from the crypto library");
    return digest;
}

std::string Md5Hex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : Md5(bytes)) {
        // High half first, so byte 10 becomes "0a".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

}  // namespace Engine::Digest
