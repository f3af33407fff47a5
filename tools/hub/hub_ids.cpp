/*
 * Turns bytes into lower-case hex: the digest OpenSSL computes, or bytes from its random
 * generator.
 */
#include "hub_ids.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <vector>

namespace {

std::string hex(const unsigned char* bytes, size_t count) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        // The high four bits come first, so 0xa7 gives "a7".
        text += DIGITS[bytes[i] >> 4];
        text += DIGITS[bytes[i] & 15];
    }
    return text;
}

} // namespace

std::string sha256_hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // A failed digest gives an empty string, which callers must not take for an id.
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr)) return "";
    return hex(digest, size);
}

std::string random_hex(size_t bytes) {
    std::vector<unsigned char> random(bytes);
    if (RAND_bytes(random.data(), (int)bytes) != 1) return "";
    return hex(random.data(), bytes);
}
