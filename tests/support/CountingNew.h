/*
 * Sends the operator new forms defined here through two helpers that raise AllocationCounter's
 * call count and then take memory from the C library, while the delete forms just free it. A flag
 * set during static initialisation tells AccountingCounter's readers that counting is on; calls
 * made earlier in start-up are counted too.
 */
#pragma once

// Replaces the global operator new/delete with malloc-based ones that count calls for
// AllocationCounter. Include in exactly ONE source file of a program. Works under AddressSanitizer:
// it still sees every block through malloc/free.

#include <cstdlib>
#include <new>

#include "tests/support/AllocationCounter.h"

namespace Tarnvale::Testing::Detail {
// Counts before allocating, so a failed call counts as well. A size of 0 becomes 1 because
// malloc(0) may return null, which operator new must not do on success.
inline void* CountedAllocate(std::size_t size) {
    AllocationCounter::Calls().fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
inline void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
    AllocationCounter::Calls().fetch_add(1, std::memory_order_relaxed);
    std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc is given a multiple of the alignment: size 20 at 16 gives 35 / 16 * 16 = 32.
    // Size 0 rounds to 0 and takes one whole alignment unit instead.
    std::size_t rounded = (size + align - 1) / align * align;
    if (void* block = std::aligned_alloc(align, rounded ? rounded : align))
        return block;
    throw std::bad_alloc();
}
inline const bool g_countingInstalled = (AllocationCounter::Installed().store(true), true);
} // namespace Tarnvale::Testing::Detail

void* operator new(std::size_t size) { return Tarnvale::Testing::Detail::CountedAllocate(size); }
void* operator new[](std::size_t size) { return Tarnvale::Testing::Detail::CountedAllocate(size); }
// The exception must be caught here: leaving a noexcept function would end the program, and
// callers of this form expect null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Tarnvale::Testing::Detail::CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Tarnvale::Testing::Detail::CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Tarnvale::Testing::Detail::CountedAllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Tarnvale::Testing::Detail::CountedAllocateAligned(size, alignment);
}
// free accepts blocks from both malloc and aligned_alloc, so the delete forms need no distinction
// by size or alignment.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
