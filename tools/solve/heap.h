// A binary heap over a vector, taken the same way on every standard library: which of several
// states of the same priority the search takes first decides the way it finds, and the
// standard heaps differ there from library to library. These move the elements exactly as
// GNU libstdc++'s push_heap, pop_heap and make_heap do, so the browser's solver (libc++) finds
// the ways the desktop's does.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace heap_detail {

// The value moved up from the hole towards the top as far as it goes.
template <class T, class Before>
void sift_up(std::vector<T>* v, std::ptrdiff_t hole, std::ptrdiff_t top, T value, Before before) {
    T* a = v->data();
    std::ptrdiff_t parent = (hole - 1) / 2;
    while (hole > top && before(a[parent], value)) {
        a[hole] = std::move(a[parent]);
        hole = parent;
        parent = (hole - 1) / 2;
    }
    a[hole] = std::move(value);
}

// The hole moved down to a leaf along the larger children, then the value moved up from there.
template <class T, class Before>
void adjust(std::vector<T>* v, std::ptrdiff_t hole, std::ptrdiff_t len, T value, Before before) {
    T* a = v->data();
    const std::ptrdiff_t top = hole;
    std::ptrdiff_t child = hole;
    while (child < (len - 1) / 2) {
        child = 2 * (child + 1);
        if (before(a[child], a[child - 1])) --child;
        a[hole] = std::move(a[child]);
        hole = child;
    }
    if ((len & 1) == 0 && child == (len - 2) / 2) {
        child = 2 * (child + 1);
        a[hole] = std::move(a[child - 1]);
        hole = child - 1;
    }
    sift_up(v, hole, top, std::move(value), before);
}

} // namespace heap_detail

// The last element taken into the heap of the elements before it.
template <class T, class Before> void heap_push(std::vector<T>* v, Before before) {
    const std::ptrdiff_t last = (std::ptrdiff_t)v->size() - 1;
    heap_detail::sift_up(v, last, 0, std::move((*v)[(size_t)last]), before);
}

// The top moved to the back, the rest made a heap again.
template <class T, class Before> void heap_pop(std::vector<T>* v, Before before) {
    const std::ptrdiff_t len = (std::ptrdiff_t)v->size() - 1;
    if (len < 1) return;
    T value = std::move((*v)[(size_t)len]);
    (*v)[(size_t)len] = std::move((*v)[0]);
    heap_detail::adjust(v, 0, len, std::move(value), before);
}

template <class T, class Before> void heap_make(std::vector<T>* v, Before before) {
    const std::ptrdiff_t len = (std::ptrdiff_t)v->size();
    if (len < 2) return;
    for (std::ptrdiff_t parent = (len - 2) / 2;; --parent) {
        heap_detail::adjust(v, parent, len, std::move((*v)[(size_t)parent]), before);
        if (parent == 0) return;
    }
}
