#include "key_set.h"

namespace {

// Small at first: the human-paced player's searches, a few thousand keys each, start a set
// every three ticks, and clearing a large one each time costs more than growing a small one.
constexpr size_t FIRST_SLOTS = 1 << 10;

// Keys are well mixed already, so the low bits pick the slot.
bool place(std::vector<uint64_t>* slots, uint64_t key) {
    const size_t mask = slots->size() - 1;
    for (size_t i = key & mask;; i = (i + 1) & mask) {
        uint64_t& slot = (*slots)[i];
        if (slot == key) return false;
        if (slot == 0) {
            slot = key;
            return true;
        }
    }
}

// At most half full, so that a probe stays short.
void grow(KeySet* set) {
    std::vector<uint64_t> bigger(set->slots.empty() ? FIRST_SLOTS : set->slots.size() * 2, 0);
    for (uint64_t key : set->slots)
        if (key != 0) place(&bigger, key);
    set->slots.swap(bigger);
}

} // namespace

bool key_set_insert(KeySet* set, uint64_t key) {
    if (key == 0) {
        bool added = !set->has_zero;
        set->has_zero = true;
        return added;
    }
    if ((set->count + 1) * 2 > set->slots.size()) grow(set);
    if (!place(&set->slots, key)) return false;
    ++set->count;
    return true;
}
