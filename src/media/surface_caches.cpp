#include "media/surface_caches.h"
#include "media/fast_paths.h"

#include <cstdlib>
#include <cstring>

SurfaceCaches g_surface_caches;

namespace {
uint32_t g_fast_paths = FAST_ALL;
} // namespace

void surface_use_fast_paths(uint32_t paths) {
    g_fast_paths = paths;
    surface_caches_clear();
}

bool surface_fast_path(SurfaceFastPath path) {
    return (g_fast_paths & path) != 0;
}

void caches_forget(const PlatformSurface* src) {
    if (g_surface_caches.stretch.src == src) g_surface_caches.stretch.src = nullptr;
    if (g_surface_caches.band.src == src) g_surface_caches.band.src = nullptr;
}

void surface_caches_clear() {
    SurfaceCaches& k = g_surface_caches;
    // The kept stretch is a live surface itself: taken off the list before it is dropped.
    PlatformSurface* copy = k.stretch.copy;
    k.stretch.copy = nullptr;
    surface_release(copy);
    std::free(k.band.pixels);
    std::memset(&k, 0, sizeof k);
    surfaces_forget_runs();
}
