// The nearest-neighbour stretch, and the copy kept of the last one.
#include "media/fast_paths.h"
#include "media/plain_copy.h"
#include "media/surface_caches.h"

#include <cstring>

namespace {
// The kept copy for this stretch, made when it is not the last one; null when out of memory.
const PlatformSurface* stretched(const PlatformSurface* src, SurfaceRect from, int32_t w,
                                 int32_t h) {
    StretchCopy& k = g_surface_caches.stretch;
    const bool same = k.src == src && k.from == from && k.copy && k.copy->width == w &&
                      k.copy->height == h && !k.copy->lost;
    if (same) return k.copy;
    // Cleared before the rebuild, so that a failed surface_create leaves nothing for the next call
    // to match.
    k.src = nullptr;
    if (!k.copy || k.copy->width != w || k.copy->height != h) {
        surface_release(k.copy);
        k.copy = surface_create(w, h);
        if (!k.copy) return nullptr;
    }
    k.copy->lost = false;
    // plain_stretch leaves a target pixel alone where the source holds the key, so the copy starts
    // filled with the key; otherwise pixels of the previous stretch would stay there and be drawn.
    const uint8_t key = src->color_key <= 255 ? (uint8_t)src->color_key : 0;
    for (int32_t row = 0; row < h; ++row)
        std::memset(k.copy->pixels + (size_t)row * k.copy->pitch, key, (size_t)w);
    plain_stretch(k.copy, SurfaceRect{0, 0, w, h}, src, from);
    surface_set_color_key(k.copy, src->color_key);
    k.src = src;
    k.from = from;
    return k.copy;
}
} // namespace

BlitResult surface_blit_stretch(PlatformSurface* dst, SurfaceRect to, const PlatformSurface* src,
                                SurfaceRect from) {
    if (dst->lost || src->lost) return BLIT_SURFACE_LOST;
    if (!usable(to, dst) || !usable(from, src)) return BLIT_REJECTED;
    const int32_t w = to.right - to.left, h = to.bottom - to.top;
    // A surface stretched onto itself changes its own pixels, so a kept copy would be stale at
    // once.
    const PlatformSurface* copy =
        src != dst && surface_fast_path(FAST_KEPT_STRETCH) ? stretched(src, from, w, h) : nullptr;
    if (!copy) {
        plain_stretch(dst, to, src, from);
        return BLIT_OK;
    }
    // The copy is w by h, so an unscaled blit finishes; surface_blit_fast ignores the requested
    // key when it is above 255.
    return surface_blit_fast(dst, to.left, to.top, copy, 0, 0, w, h, true);
}
