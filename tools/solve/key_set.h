// A set of 64-bit state keys in one flat table (open addressing): a few bytes a key, where a
// node-based set would spend forty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct KeySet {
    std::vector<uint64_t> slots; // 0 marks an empty slot; the key 0 is kept aside
    size_t count = 0;
    bool has_zero = false;
};

// Adds the key; false when it was there already.
bool key_set_insert(KeySet* set, uint64_t key);
