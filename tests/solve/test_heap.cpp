// The search's heap takes states of the same priority in the very order the desktop's
// standard library does, so that the browser's solver (another library) finds the same ways.
#include "heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// A priority with many ties and the order each element came in, which the heap never compares.
using Item = std::pair<int, int>;
bool later(const Item& a, const Item& b) {
    return a.first > b.first;
}

TEST(SolveHeap, MovesTiesAsTheDesktopsLibraryDoes) {
    std::vector<Item> ours, theirs;
    uint64_t random = 12345;
    for (int i = 0; i < 4000; ++i) {
        random = random * 6364136223846793005ull + 1442695040888963407ull;
        const uint64_t r = random >> 33;
        if (r % 3 == 0 && !ours.empty()) {
            heap_pop(&ours, later);
            std::pop_heap(theirs.begin(), theirs.end(), later);
            ASSERT_EQ(ours.back(), theirs.back()) << "pop " << i;
            ours.pop_back();
            theirs.pop_back();
        } else {
            const Item item = {(int)(r % 7), i};
            ours.push_back(item);
            theirs.push_back(item);
            heap_push(&ours, later);
            std::push_heap(theirs.begin(), theirs.end(), later);
        }
        if (i % 997 == 0) {
            heap_make(&ours, later);
            std::make_heap(theirs.begin(), theirs.end(), later);
        }
        ASSERT_EQ(ours, theirs) << "after step " << i;
    }
}

} // namespace
