// Ids and keys: a stage is named by the hash of its text, a player's key is kept only as its
// hash, and runs and sessions take random ids no one can guess.
#pragma once

#include <cstddef>
#include <string>

// The SHA-256 of the bytes as 64 lower-case hex digits.
std::string sha256_hex(const std::string& bytes);
// `bytes` random bytes from the system as hex digits; empty when the system gives none.
std::string random_hex(size_t bytes);
