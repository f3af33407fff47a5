#include "media/masked_copy.h"

#include <cstdlib>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

// The opaque pixels are written and the target never read, which a select must do first: a row
// of a tile is one load and one store. The masked load reads nothing past the row's end.
[[gnu::target("avx512bw")]] void copy_rows_masked(Rows r) {
    const __m512i key = _mm512_set1_epi8((char)r.key);
    // The last piece of a row holds 1 to 64 pixels.
    const int32_t whole = (r.width - 1) / 64 * 64;
    const __mmask64 last = ~0ull >> (64 - (r.width - whole));
    for (int32_t row = 0; row < r.height; ++row, r.s += r.src_pitch, r.d += r.dst_pitch) {
        for (int32_t i = 0; i < whole; i += 64) {
            const __m512i p = _mm512_loadu_si512(r.s + i);
            _mm512_mask_storeu_epi8(r.d + i, _mm512_cmpneq_epi8_mask(p, key), p);
        }
        const __m512i p = _mm512_maskz_loadu_epi8(last, r.s + whole);
        _mm512_mask_storeu_epi8(r.d + whole, _mm512_mask_cmpneq_epi8_mask(last, p, key), p);
    }
}
#else
// No processor this is built for has them, so nothing calls it.
void copy_rows_masked(Rows) {
    std::abort();
}
#endif
