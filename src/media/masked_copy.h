// Keyed copies in byte-masked stores, on processors that have them.
#pragma once

#include "media/surface_copies.h"

// Whether this processor has byte-masked stores.
inline bool masked_stores_available() {
#if defined(__x86_64__) && defined(__GNUC__)
    return __builtin_cpu_supports("avx512bw");
#else
    return false;
#endif
}

// Copies r's rows, the key pixels left out, 64 pixels at a time; only where
// masked_stores_available(). The rows must not overlap.
void copy_rows_masked(Rows r);
